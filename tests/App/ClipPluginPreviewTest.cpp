// A MIDI clip of the project page played through its track's instrument plugin: the row's
// state and playhead, the answers that come too late, and why a clip cannot be played.
#include "PluginSoundFixture.h"

#include "App/Plugins/MainContentClipPluginPreview.h"
#include "App/Plugins/PluginsFeature.h"
#include "App/Plugins/ClipPluginPreviewFeature.h"
#include "App/Playback/PlaybackFeature.h"
#include "Audio/Devices/OfflineAudioDevice.h"
#include "UI/Project/ClipsView.h"

namespace tonvik::test
{
namespace
{
TEST (ClipPluginPreviewDisplay, PutsThePlayheadOnTheNotePictureAtTheProjectsTempo)
{
    TONVIK_REQUIRE_DISPLAY();
    ClipsView view;
    ClipRowView row;
    row.clipId = 7;
    // The boxes are out of order on purpose: the smallest x, 0.25, has to become the start, not
    // the x of the first box in the list.
    row.notes.notes = { NoteBoxView { 0.5, 0, 0.1, 0.1, {} }, NoteBoxView { 0.25, 0, 0.1, 0.1, {} } };
    row.notes.beatFraction = 1.0 / 16;
    view.setRows ({ row });
    MainContentClipPluginPreview::Display display (view);

    // The expected value is 0.25 + position * seconds * tempo / 60 / 16, held at 1. For "60": 0.5
    // * 4 s = 2 beats = 0.125, which gives 0.375. For "120" with 40 s: 80 beats would be five
    // pictures, so 1.0 is shown. A length of 0 gives no playhead.
    struct Case
    {
        const char* tempo;
        double seconds, position;
        std::optional<double> shown;
    };
    // One beat is 1/16 of the picture, the first note a quarter in.
    for (const auto& c : std::vector<Case> { { "120", 4, 0.5, 0.5 },   // 2 s = 4 beats
                                             { "60", 4, 0.5, 0.375 },  // 2 beats
                                             { "0", 4, 0.5, 0.5 },     // no tempo: 120
                                             { "fast", 4, 0.5, 0.5 },
                                             { "120", 40, 1, 1.0 },    // held at the picture's end
                                             { "120", 0, 0.5, std::nullopt } })
    {
        display.showClip (7, &row, c.tempo);
        // The id 1234 is not the clip shown, yet the playhead lands on row 7: the row comes from
        // showClip(), which therefore has to be called first.
        display.setPreviewLength (1234, c.seconds);
        display.setPreviewPlayhead (1234, c.position);
        EXPECT_EQ (view.pluginPlayheadForTest (7), c.shown) << c.tempo << " " << c.seconds;
        // Clears the row, so that no case can pass on the playhead of the one before. The last
        // case, which expects none, depends on this.
        view.setPluginPlayhead (7, std::nullopt, std::nullopt);
    }
    display.showClip (7, &row, "120");
    EXPECT_EQ (display.tempoBpm, 120);
    EXPECT_EQ (display.startFraction, 0.25);

    // Without boxes the playhead stays at the right edge; without a beat share none shows.
    auto bare = row;
    // Half of 4 s at 120 is 4 beats, a quarter of the picture. Counted from the left edge that
    // would show 0.25, so the 1.0 below proves that a picture without boxes does not start at 0.
    bare.notes.notes.clear();
    display.showClip (7, &bare, "120");
    display.setPreviewLength (7, 4);
    display.setPreviewPlayhead (7, 0.5);
    EXPECT_EQ (view.pluginPlayheadForTest (7), 1.0);
    bare.notes.beatFraction.reset();
    // The 1.0 from the check before is still in the row and would hide that nothing new is shown.
    view.setPluginPlayhead (7, std::nullopt, std::nullopt);
    display.showClip (7, &bare, "120");
    display.setPreviewLength (7, 4);
    display.setPreviewPlayhead (7, 0.5);
    EXPECT_EQ (view.pluginPlayheadForTest (7), std::nullopt);

    // Playing (busy without text) keeps the playhead; anything else clears it.
    display.showClip (7, &row, "120");
    display.setPreviewLength (7, 4);
    display.setPreviewPlayhead (7, 0.5);
    display.setPreviewState (7, {}, true);
    EXPECT_TRUE (view.pluginPlayheadForTest (7).has_value());
    EXPECT_TRUE (display.previewBusy);
    display.setPreviewState (7, "The plugin crashed", false);
    EXPECT_FALSE (view.pluginPlayheadForTest (7).has_value());
    EXPECT_FALSE (display.previewBusy);
    EXPECT_EQ (view.rowsShown().at (0).pluginProgress, "The plugin crashed");
}

using ClipPluginPreview = PluginSoundFixture;

// Calls the look-up directly, without a window: first a clip that can be played, then the reasons
// for refusing, which come back as text in error.
TEST_F (ClipPluginPreview, FindsTheClipsTrackOrSaysWhyItCannotBePlayed)
{
    auto& made = sheet();
    const auto project = projectId (made);
    const auto keys = track (made, "Lead/Keys").id;
    const auto scan = std::optional<InstalledPluginScan> (synthScan());

    const auto found = findClipPluginPreviewSource (lib.library.databaseFile(), choice, project, keys, 4242, scan);
    EXPECT_EQ (found.error, "");
    EXPECT_EQ (found.track.id, keys);
    EXPECT_EQ (found.track.clipId, 4242) << "this clip's notes, not the track's first clip's";
    EXPECT_EQ (found.project.checksum, checksum);
    EXPECT_EQ (found.pluginFile, testSynthBundle());

    // Stands in for the check of the plugin's processor type and refuses every file, so the Intel
    // message can be tested on whatever Mac runs this.
    const auto intelOnly = [] (const juce::File&) { return false; };
    struct Case
    {
        juce::File database;
        std::int64_t track;
        std::optional<InstalledPluginScan> scan;
        tonvik::PluginRunsHere runsHere;
        juce::String error;
    };
    // Apart from the clip id, a case changes one thing against the look-up that succeeded above:
    // the machine check, the scan or the track. The error can thus be put down to that change. An
    // unknown track id gets the same text as a track that cannot be matched.
    for (const auto& c : std::vector<Case> {
             { lib.library.databaseFile(), keys, scan, intelOnly, "This plugin runs only on Intel Macs, so Tonvik cannot play it." },
             { lib.library.databaseFile(), keys, std::nullopt, &pluginRunsOnThisMac, "Plugin not installed" },
             { lib.library.databaseFile(), track (made, "Two").id, scan, &pluginRunsOnThisMac, "Cannot be matched to the file" },
             { lib.library.databaseFile(), 999999, scan, &pluginRunsOnThisMac, "Cannot be matched to the file" } })
        EXPECT_EQ (findClipPluginPreviewSource (c.database, choice, project, c.track, 1, c.scan, c.runsHere).error, c.error)
            << c.track;
    // A database that does not exist must also end in an error text. Its wording is left open.
    EXPECT_NE (findClipPluginPreviewSource (juce::File ("/nonexistent/tonvik.db"), choice, project, keys, 1, scan).error, "");
}

// Adds a loaded project page to the plugin sound fixture, with helpers that find a clip by its
// track and read its row as the view shows it.
struct OpenPage : PluginSoundFixture
{
    MainContent& page()
    {
        auto& made = sheet();
        made.openProject (uid);
        // ASSERT macros return without a value, so a function that returns a reference has to use
        // EXPECT. A page that is not loaded after 20 seconds fails the test, but the test runs on.
        EXPECT_TRUE (pumpMessagesUntil ([&] { return made.openProjectForTest().loaded; }, 20000));
        made.pluginsForTest().takePluginScan (synthScan());
        return made;
    }

    // Gives the first clip whose track column has exactly this text. If there is none, the test
    // fails with a list of the tracks and clip ids that were there, and 0 is returned.
    std::int64_t clipOn (MainContent& made, const juce::String& trackName)
    {
        for (const auto& row : made.pageModelForTest().clips())
            if (row.cells[ClipRowView::trackColumn].text == trackName)
                return row.clipId;
        juce::StringArray seen;
        for (const auto& row : made.pageModelForTest().clips())
            seen.add (row.cells[ClipRowView::trackColumn].text + "=" + juce::String (row.clipId));
        ADD_FAILURE() << trackName << ": " << seen.joinIntoString (", ");
        return 0;
    }

    ClipsView& clips (MainContent& made) { return made.libraryViewForTest().projectDetail().clipsView(); }

    // The pointer leads into the view's own rows, so the tests ask again for each check instead of
    // keeping it across a change. It is null when the clip has no row.
    const ClipRowView* shown (MainContent& made, std::int64_t clipId)
    {
        for (const auto& row : clips (made).rowsShown())
            if (row.clipId == clipId)
                return &row;
        return nullptr;
    }
};

TEST_F (OpenPage, PlaysAClipThroughItsInstrumentWithAMovingPlayheadUntilPressedAgain)
{
    auto& made = page();
    const auto clip = clipOn (made, "Lead/Keys");
    auto& view = clips (made);
    ASSERT_NE (shown (made, clip), nullptr);
    EXPECT_TRUE (shown (made, clip)->pluginPlayable);
    EXPECT_FALSE (view.isTimerRunningForTest());

    view.onPlayWithPlugin (clip);
    // No messages have been pumped since the press, so the row must change within the call itself,
    // before any look-up or sound is ready.
    EXPECT_EQ (shown (made, clip)->pluginProgress, "Preparing preview");
    EXPECT_TRUE (shown (made, clip)->pluginPreviewing);
    EXPECT_TRUE (view.isTimerRunningForTest()) << "the row's timer follows the preview";

    std::optional<double> first;
    // The condition stores what it reads, so once it turns true, first holds the earliest playhead
    // seen. The later check for movement compares with it.
    ASSERT_TRUE (pumpMessagesUntil ([&] { return (first = view.pluginPlayheadForTest (clip)).has_value(); }, 60000))
        << shown (made, clip)->pluginProgress;
    EXPECT_EQ (shown (made, clip)->pluginProgress, "");
    EXPECT_TRUE (shown (made, clip)->pluginPreviewing);
    EXPECT_TRUE (made.samplePlayerForTest().playingKey().startsWith (MainContentClipPluginPreview::keyPrefix));
    auto* device = dynamic_cast<OfflineAudioDevice*> (made.audioSetupForTest().deviceManager().getCurrentAudioDevice());
    ASSERT_NE (device, nullptr);
    // The test drives the offline device itself: a second of audio first, then messages until the
    // row shows a later position. A missing playhead counts as 0 and cannot pass for movement.
    ASSERT_TRUE (device->pumpSeconds (1.0));
    ASSERT_TRUE (pumpMessagesUntil ([&] { return view.pluginPlayheadForTest (clip).value_or (0) > *first; }, 5000));

    // Pressed again while it plays: it stops, and the row's timer with it.
    view.onPlayWithPlugin (clip);
    EXPECT_FALSE (shown (made, clip)->pluginPreviewing);
    EXPECT_FALSE (view.pluginPlayheadForTest (clip).has_value());
    EXPECT_EQ (made.clipPreviewForTest().clipPluginPreviewForTest()->activeClip, 0);
    EXPECT_TRUE (made.samplePlayerForTest().playingKey().isEmpty());
    // The row is cleared at once, but the timer may stop a little later, hence the wait.
    EXPECT_TRUE (pumpMessagesUntil ([&] { return ! view.isTimerRunningForTest(); }, 3000));

    // Playing a clip the usual way stops it too, its row cleared.
    view.onPlayWithPlugin (clip);
    ASSERT_TRUE (pumpMessagesUntil ([&] { return view.pluginPlayheadForTest (clip).has_value(); }, 60000));
    made.playbackForTest().toggleClipPlayback (clipOn (made, "Drums"));
    EXPECT_FALSE (shown (made, clip)->pluginPreviewing);
    EXPECT_FALSE (view.pluginPlayheadForTest (clip).has_value());
    // The player may now hold the key of the drums clip, so the check is for the prefix and not
    // for an empty key.
    EXPECT_FALSE (made.samplePlayerForTest().playingKey().startsWith (MainContentClipPluginPreview::keyPrefix));
}

TEST_F (OpenPage, AnswersForAnEarlierPressChangeNothing)
{
    auto& made = page();
    const auto keys = clipOn (made, "Lead/Keys");
    const auto two = clipOn (made, "Two");
    auto& view = clips (made);

    // Another clip pressed before the first's look-up answers.
    view.onPlayWithPlugin (keys);
    view.onPlayWithPlugin (two);
    EXPECT_EQ (shown (made, keys)->pluginProgress, "");
    ASSERT_TRUE (pumpMessagesUntil ([&] { return shown (made, two)->pluginProgress == "Cannot be matched to the file"; }, 10000));
    // Leaves time for the first clip's answer to arrive after the second's. Without this the test
    // could end before a late answer had a chance to do harm.
    pumpMessagesFor (300);
    EXPECT_EQ (shown (made, keys)->pluginProgress, "");
    EXPECT_TRUE (made.samplePlayerForTest().loadingKey().isEmpty());
    EXPECT_TRUE (made.samplePlayerForTest().playingKey().isEmpty());
    EXPECT_FALSE (made.clipPreviewForTest().clipPluginPreviewForTest()->clipPlayback.runningForTest());

    // After a failure the same clip starts again; other playback stops it before it answers.
    view.onPlayWithPlugin (two);
    EXPECT_EQ (shown (made, two)->pluginProgress, "Preparing preview");
    // Called before any messages are pumped, so the look-up's answer is still to come. If it were
    // taken, the row would say "Cannot be matched to the file" after the wait below.
    made.stopClipPluginPreview();
    EXPECT_EQ (shown (made, two)->pluginProgress, "");
    pumpMessagesFor (500);
    EXPECT_EQ (shown (made, two)->pluginProgress, "");
}

TEST_F (OpenPage, SaysWhenTheTrackOrTheProjectCannotBeFound)
{
    auto& made = page();
    auto& view = clips (made);
    const auto drums = clipOn (made, "Drums");
    view.onPlayWithPlugin (drums);
    // This refusal is there without pumping messages, so it is given in the press itself and not
    // by a later answer.
    EXPECT_EQ (shown (made, drums)->pluginProgress, "The track could not be matched");
    EXPECT_FALSE (shown (made, drums)->pluginPreviewing);

    const auto keys = clipOn (made, "Lead/Keys");
    // The page stays loaded and keeps its rows, but its uid now matches no project. That reaches
    // the project error with a clip whose track can be matched.
    made.openProjectForTest().uid = "not-listed";
    view.onPlayWithPlugin (keys);
    EXPECT_EQ (shown (made, keys)->pluginProgress, "The project could not be read");
    EXPECT_FALSE (made.clipPreviewForTest().clipPluginPreviewForTest()->display.previewBusy);
}
} // namespace
} // namespace tonvik::test
