// The plugin sheet's sound controller: whole tracks rendered through the test synth, the
// renders it follows and drops, the rows' previews and the use button.
#include "PluginSoundFixture.h"
#include "App/Export/ExportFeature.h"
#include "App/Project/ProjectMenusFeature.h"

#include "App/Plugins/PluginSound.h"
#include "App/Plugins/PluginsFeature.h"
#include "Audio/Devices/OfflineAudioDevice.h"

namespace tonvik::test
{
namespace
{
using PluginSoundController = PluginSoundFixture;

// The tests call this list's callbacks directly, in the way its rows would, and then read the rows
// back to see what the controller made of it.
PluginSoundList& soundList (MainContent& made) { return made.pluginViewForTest().pluginSheet().soundList; }

// Follows one render from request to finished file, and checks that neither a repeat during the
// render nor one after it starts another.
TEST_F (PluginSoundController, RendersAWholeTrackOnceIntoTheSoundsFolder)
{
    auto& made = sheet();
    auto& state = made.pluginsForTest().pluginStateForTest();
    auto& list = soundList (made);
    const auto keys = track (made, "Lead/Keys").id;
    const auto project = projectId (made);

    // The last argument is the component a drag starts from; null stands for a plain press of the
    // button.
    list.onAudioRequested (project, keys, nullptr);
    // Kept as a copy, so it can be compared with the job in the state after the second press.
    const auto job = state.wholeTrackJob;
    ASSERT_NE (job, nullptr);
    list.onAudioRequested (project, keys, nullptr);
    EXPECT_EQ (state.wholeTrackJob, job) << "a second press while it renders starts nothing";
    EXPECT_EQ (state.renderingTracks, std::set<std::int64_t> { keys });
    ASSERT_NE (list.rowFor (keys), nullptr);
    // No messages have been pumped yet, so the row shows progress 0 from the moment of the request
    // and not from the first report.
    EXPECT_EQ (list.rowFor (keys)->renderProgress(), 0.0);

    ASSERT_TRUE (pumpMessagesUntil ([&] { return state.renderingTracks.empty(); }, 90000));
    // The track is named "Lead/Keys", but a slash would split the path, so the file name has an
    // underscore in its place.
    const auto file = lib.library.dataFolder().getChildFile ("sounds").getChildFile ("TonvikTestSynth - Lead_Keys (Song).wav");
    EXPECT_TRUE (file.existsAsFile());
    // Track id 0 means that no render is being followed.
    EXPECT_EQ (state.wholeTrackId, 0);
    EXPECT_EQ (state.wholeTrackJob, nullptr);
    // Finished files are kept by track and plugin together, so the same track under another plugin
    // has its own entry.
    EXPECT_EQ ((state.wholeTrackFiles[{ keys, choice.pluginId }]), file);
    EXPECT_TRUE (list.rowFor (keys)->isWholeTrackReady());
    EXPECT_FALSE (list.rowFor (keys)->renderProgress().has_value());
    EXPECT_EQ (log.count ("Preview | whole track | TonvikTestSynth | outcome 0 | notes "), 1);
    EXPECT_TRUE (log.contains ("Plugin whole track | cut to the shown bars")) << "12 bars are cut to the 8 shown";

    // Once there, the button only marks the row ready again.
    list.rowFor (keys)->setWholeTrackReady (false);
    list.onAudioRequested (project, keys, nullptr);
    EXPECT_EQ (state.wholeTrackJob, nullptr);
    EXPECT_TRUE (list.rowFor (keys)->isWholeTrackReady());
    EXPECT_EQ (log.count ("Preview | whole track | "), 1);
}

// Following a render and running it are separate: a cancelled one is dropped from view at once,
// but its track stays in `renderingTracks` until the thread has ended.
TEST_F (PluginSoundController, AnotherTrackCancelsTheFollowedRenderWhichStartsAgainWhenItsThreadEnds)
{
    auto& made = sheet();
    auto& state = made.pluginsForTest().pluginStateForTest();
    auto& list = soundList (made);
    const auto stuck = track (made, "Stuck").id;
    const auto keys = track (made, "Lead/Keys").id;
    const auto project = projectId (made);

    list.onAudioRequested (project, stuck, nullptr);
    ASSERT_EQ (state.wholeTrackId, stuck);
    // Copied, because the state lets go of its flag on cancelling while the test still has to read
    // it and tell it from the next one.
    const auto firstFlag = state.wholeTrackCancel;
    list.onTrackSelected (project, keys);
    EXPECT_TRUE (firstFlag->load());
    EXPECT_EQ (state.wholeTrackId, 0);
    EXPECT_FALSE (list.rowFor (stuck)->renderProgress().has_value());
    EXPECT_EQ (state.renderingTracks.count (stuck), 1u) << "its thread ends by itself";

    // Asked for again before that thread ends: it starts once the thread has ended.
    list.onAudioRequested (project, stuck, nullptr);
    // Only remembered for now: there is no new cancel flag, as two renders of one track must not
    // overlap.
    EXPECT_EQ (state.pendingWholeTrack, stuck);
    EXPECT_EQ (state.wholeTrackCancel, nullptr);
    // The track id alone could not tell the new render from the old, so the wait also asks for a
    // different flag.
    ASSERT_TRUE (pumpMessagesUntil ([&] { return state.wholeTrackId == stuck && state.wholeTrackCancel != firstFlag; }, 20000))
        << list.rowFor (stuck)->status();
    EXPECT_EQ (state.pendingWholeTrack, 0);
    EXPECT_EQ (list.rowFor (stuck)->renderProgress(), 0.0);

    // Dropped for good once the sheet shows another plugin: nothing is stored or shown for it.
    const auto secondFlag = state.wholeTrackCancel;
    // Taken before the sheet is emptied, so that the same tracks can be put back below.
    const auto shownProjects = state.soundProjects;
    made.pluginsForTest().loadPluginSoundSheet ({});
    EXPECT_TRUE (secondFlag->load());
    EXPECT_EQ (state.wholeTrackId, 0);
    // The same tracks again, as if the plugin were chosen once more.
    state.soundProjects = shownProjects;
    // The rows have to exist again, otherwise there would be nothing on which a late result could
    // wrongly show up.
    list.setProjects (exportSoundUiProjects (state.soundProjects));
    list.setAllOpen (true);
    ASSERT_TRUE (pumpMessagesUntil ([&] { return state.renderingTracks.empty(); }, 20000));
    // Delivers messages the ended thread may have left in the queue, so a late answer would be
    // seen by the checks that follow.
    pumpMessagesFor (100);
    EXPECT_TRUE (state.wholeTrackFiles.empty());
    EXPECT_FALSE (list.rowFor (stuck)->renderProgress().has_value());
    EXPECT_EQ (list.rowFor (stuck)->status(), "");
    EXPECT_FALSE (lib.library.dataFolder().getChildFile ("sounds").getChildFile ("TonvikTestSynth - Stuck (Song).wav").exists());
}

// Covers three causes: a track that was not matched, an id that is not in the sheet, and no plugin
// scan to render from.
TEST_F (PluginSoundController, TellsWhyATrackCannotBeRendered)
{
    auto& made = sheet();
    auto& state = made.pluginsForTest().pluginStateForTest();
    auto& list = soundList (made);
    const auto project = projectId (made);
    const auto& two = track (made, "Two");
    ASSERT_FALSE (two.matched);
    // Stands for the component a drag starts from; only whether one is given matters here.
    juce::Component grip;

    // An unmatched track says why only when dragged; the button alone stays silent.
    list.onAudioRequested (project, two.id, nullptr);
    EXPECT_EQ (list.rowFor (two.id)->status(), "");
    list.onAudioRequested (project, two.id, &grip);
    EXPECT_EQ (list.rowFor (two.id)->status(), juce::String (two.matchReason));

    // This id has no row to show a reason on, so the reason is looked for in the log instead.
    list.onAudioRequested (project, 999999, &grip);
    EXPECT_TRUE (log.contains ("The track could not be matched"));
    EXPECT_EQ (state.wholeTrackJob, nullptr);

    // Without a scan result the plugin counts as not installed, and the request ends before a job
    // is made.
    made.pluginsForTest().pluginScanForTest().reset();
    const auto keys = track (made, "Lead/Keys").id;
    list.onAudioRequested (project, keys, nullptr);
    EXPECT_EQ (list.rowFor (keys)->status(), "Plugin not installed");
    EXPECT_EQ (state.wholeTrackJob, nullptr);
    EXPECT_TRUE (state.renderingTracks.empty());

}

// The button must do nothing while an export runs, for an unmatched track or for an unknown
// project. Each refusal is tried before the one request that succeeds.
TEST_F (PluginSoundController, UseButtonOpensTheExportOfTheTracksProjectWithLiveOnlyWhileNoExportRuns)
{
    auto& made = sheet();
    auto& list = soundList (made);
    auto& window = made.exportForTest().window;
    const auto project = projectId (made);
    const auto keys = track (made, "Lead/Keys").id;
    bool idle = false;
    // Replaces the check for a running export. It reads the local by reference, so changing `idle`
    // below takes effect at once.
    made.projectMenusForTest().laterSlices.exportIdle = [&] { return idle; };

    list.onUseInNewProject (project, keys);
    EXPECT_FALSE (window.isVisible()) << "an export runs";
    idle = true;
    list.onUseInNewProject (project, track (made, "Two").id);
    list.onUseInNewProject (project + 1, keys);
    EXPECT_FALSE (window.isVisible()) << "an unmatched track, a project not in the sheet";

    list.onUseInNewProject (project, keys);
    ASSERT_TRUE (window.isVisible());
    EXPECT_EQ (window.format, ExportFormat::abletonLive);
    // Just the track's own project goes into the export.
    ASSERT_EQ (made.exportForTest().exportProjectsForTest().size(), 1u);
}

// Note pictures are loaded in the background, and an answer counts only if the sheet's generation
// is still the one it was asked under.
TEST_F (PluginSoundController, NotePicturesOfTheShownPluginReachTheRows)
{
    auto& made = sheet();
    auto& state = made.pluginsForTest().pluginStateForTest();
    auto& list = soundList (made);
    const auto project = projectId (made);
    const auto keys = track (made, "Lead/Keys").id;
    // Number of notes in the picture of "Lead/Keys", read from what the list shows; 0 until a
    // picture has arrived.
    const auto pictureOf = [&]
    {
        for (const auto& track : list.shownProjects().at (0).tracks)
            if (track.id == keys)
                return track.picture.notes.size();
        return std::size_t { 0 };
    };

    // The list asks by itself as it lays out; here only the test asks.
    const auto load = list.onPicturesNeeded;
    list.onPicturesNeeded = nullptr;

    // Asked for under one plugin, answered after the sheet moved on: dropped.
    load (project);
    // Acts as the move to another plugin without reloading the sheet, so the tracks stay the same
    // and only the generation differs.
    ++state.generation;
    ASSERT_TRUE (pumpMessagesUntil ([&] { return made.pluginsForTest().pluginSheetPoolForTest().getNumJobs() == 0; }, 10000));
    // The empty pool shows that the work is done; pumping afterwards delivers its answer, which
    // must then be dropped.
    pumpMessagesFor (300);
    EXPECT_EQ (pictureOf(), 0u);

    // Asked again under the current generation, the same request goes through, so the dropped
    // answer does not block later ones.
    load (project);
    EXPECT_TRUE (pumpMessagesUntil ([&] { return pictureOf() > 0; }, 10000));
}

// Goes through the preview controls on one prepared track, then on one whose sound is not ready.
TEST_F (PluginSoundController, RowsPlayPrepareSeekAndStopTheirPreviews)
{
    auto& made = sheet();
    auto& state = made.pluginsForTest().pluginStateForTest();
    auto& list = soundList (made);
    auto& player = made.samplePlayerForTest();
    const auto project = projectId (made);
    const auto keys = track (made, "Lead/Keys").id;
    const auto stuck = track (made, "Stuck").id;

    // A click prepares the sound without playing it.
    list.onTrackClicked (project, keys);
    ASSERT_TRUE (pumpMessagesUntil ([&] { return state.preview->readyFile (keys).existsAsFile(); }, 60000))
        << list.rowFor (keys)->status();
    EXPECT_TRUE (player.playingKey().isEmpty());
    EXPECT_TRUE (player.loadingKey().isEmpty());

    // A seek before it plays starts it; once it plays, a seek only moves it.
    list.onSeekRequested (project, keys, 0.5);
    ASSERT_TRUE (pumpMessagesUntil ([&] { return player.playingKey().startsWith (PreviewPlayback::pluginSheetKeyPrefix); }, 20000));
    EXPECT_TRUE (list.isPreviewPlaying());
    EXPECT_EQ (list.previewTrackId(), keys);
    // The offline device moves on only when the test pumps it, so the playhead does not depend on
    // the machine's speed.
    auto* device = dynamic_cast<OfflineAudioDevice*> (made.audioSetupForTest().deviceManager().getCurrentAudioDevice());
    ASSERT_NE (device, nullptr);
    // The player moves as its device plays: 3 s of sound reach the middle only from there.
    for (int i = 0; i < 60 && list.playheadFraction() < 0.49; ++i)
    {
        ASSERT_TRUE (device->pumpSeconds (0.05));
        pumpMessagesFor (40);
    }
    EXPECT_GE (list.playheadFraction(), 0.49);
    // Kept to compare after the seek: an unchanged key shows that the same playback goes on.
    const auto key = player.playingKey();
    list.onSeekRequested (project, keys, 0.1);
    EXPECT_EQ (player.playingKey(), key) << "moved, not started again";

    list.onStopRequested();
    EXPECT_TRUE (player.playingKey().isEmpty());

    // Play asks for a render of a track whose sound is not ready; a missing plugin says so.
    list.onPlayRequested (project, stuck);
    EXPECT_TRUE (state.preview->runningForTest());
    // Stop also ends a render that has not yet produced any sound.
    list.onStopRequested();
    EXPECT_FALSE (state.preview->runningForTest());
    made.pluginsForTest().pluginScanForTest().reset();
    // The sound of this track was prepared earlier, yet without a scan result the missing plugin
    // is still what the row reports.
    list.onPlayRequested (project, keys);
    EXPECT_EQ (list.rowFor (keys)->status(), "Plugin not installed");
}

// The list knows projects by numeric id, which has to be found in the library list before a page
// can open.
TEST_F (PluginSoundController, AProjectHeadOpensItsProject)
{
    auto& made = sheet();
    made.tabBar().setSelectedTab (3);
    // One above the only id used here, so it matches nothing and the tab stays.
    soundList (made).onOpenProject (projectId (made) + 1);
    EXPECT_EQ (made.shownTab(), 3) << "a project not in the library list";
    soundList (made).onOpenProject (projectId (made));
    // The tab changes within the call, while the project itself loads later and has to be waited
    // for.
    EXPECT_EQ (made.shownTab(), 0);
    EXPECT_TRUE (pumpMessagesUntil ([&] { return made.openProjectForTest().uid == uid && made.openProjectForTest().loaded; }, 20000));
}

} // namespace
} // namespace tonvik::test
