/*
 * Plays whole scenes of a session page through the controller and checks state, programme, log and
 * sound. A press prepares a programme from the page's cells and the saved track settings, then
 * moves the playback to Playing while messages are pumped; sound appears when the offline device
 * is pumped. The tests share one pattern: make(), then showScenes(), then a press, then reaches().
 * The open project's uid ties the page to the track settings saved for it.
 */
#include "ControllerFixture.h"

#include "App/Playback/PlaybackFeature.h"
#include "Audio/AudioTestSupport.h"
#include "Audio/Arrangement/ScenePlayback.h"
#include "Audio/SoundChecks.h"
#include "Audio/TestSoundFont.h"
#include "Library/Writing/UserTrackSettings.h"
#include "UI/Widgets/Overlays/PreviewNoticeOverlay.h"
#include "ViewModel/PageRows.h"

using tonvik::test::ControllerFixture;
using tonvik::test::pumpMessagesUntil;
using State = ArrangementPlayback::State;

namespace
{
// Turns seconds into sample positions in the recordings, so it has to match the offline device's
// rate.
constexpr double rate = 48000.0;

// Builds a cell with known length and notes. The track's position and its id "t1", "t2" both
// follow from trackId, so lower track ids come first in the programme.
TonvikQueries::SessionCellRow slot (std::int64_t sceneId, std::int64_t trackId, std::int64_t clipId, std::int64_t lengthTicks,
                                    std::vector<tonvik::UsedNote> notes)
{
    TonvikQueries::SessionCellRow cell;
    cell.sceneId = sceneId;
    cell.trackId = trackId;
    cell.trackPosition = trackId;
    cell.trackDawId = "t" + std::to_string (trackId);
    cell.trackName = "Track " + std::to_string (trackId);
    cell.clipId = clipId;
    cell.usedTicks = tonvik::Value<std::int64_t>::of (lengthTicks, tonvik::Origin::computed);
    cell.usedNotes = tonvik::Value<std::vector<tonvik::UsedNote>>::of (std::move (notes), tonvik::Origin::computed);
    return cell;
}

// 96 ticks are a tenth of a beat, 0.05 s at 120, so the note has ended long before its clip
// repeats.
tonvik::UsedNote shortNote (std::int64_t time, std::int32_t key)
{
    return { time, key, 96, 0, "0.8", std::nullopt, {} };
}

/** The scenes' controller on the offline device, with a project of two scenes on the page:
    scene 0 loops a two-beat clip with a short note at its start on track 1 and a four-beat
    clip on track 2; scene 1 holds one clip on track 1. */
struct ScenesOfThePage : ControllerFixture
{
    void SetUp() override
    {
        ControllerFixture::SetUp();
        if (IsSkipped())
            return;
        tonvik::test::useTestSoundFont();
        // Marks the preview notice as seen, since otherwise the first press would show it instead
        // of playing.
        lib.store ("arrangementNoticeSeen", "1");
    }

    // Uses the two standard scenes when `cells` is empty. Call it after make(), because it fills
    // the controller's page model and open project.
    void showScenes (std::vector<TonvikQueries::SessionCellRow> cells = {})
    {
        auto rows = tonvik::test::pageRows();
        rows.scenes = { { 100, 0, "Verse" }, { 101, 1, "Chorus" } };
        if (cells.empty())
            cells = { slot (100, 1, 11, 1920, { shortNote (0, 72) }), slot (100, 2, 12, 3840, { shortNote (0, 48) }),
                      slot (101, 1, 13, 1920, { shortNote (0, 76) }) };
        rows.sessionCells = std::move (cells);
        content->pageModelForTest().setRows (rows);
        auto& open = content->openProjectForTest();
        // The same uid that saveTrack writes under; with another one the saved settings would not
        // belong to this project.
        open.uid = "song";
        open.loaded = true;
        open.tempoText = "120";
    }

    ArrangementPlayback& playback() { return content->playbackForTest().scenePlaybackForTest()->playback(); }

    // Pumps messages for up to ten seconds until the state is met. Preparing takes time, so
    // Playing cannot be expected right after a press.
    bool reaches (State s)
    {
        return pumpMessagesUntil ([&] { return playback().state() == s; }, 10000);
    }

    OfflineAudioDevice* device() { return tonvik::test::offlineDevice (content->audioSetupForTest()); }

    // Waits until the queued write has finished, so a press that follows finds the settings in the
    // library.
    void saveTrack (UserTrackSettings::Row row)
    {
        bool done = false;
        lib.library.writeQueue()->post ([row] (TonvikDatabase& db) { return UserTrackSettings::save (db, "song", row, 1); },
                                        [&] (bool, const juce::String&) { done = true; }, WriteQueue::Safety::UserData);
        ASSERT_TRUE (pumpMessagesUntil ([&] { return done; }));
    }
};
} // namespace

TEST_F (ScenesOfThePage, PressingTheSoundingSceneStopsItAndAnotherSceneReplacesIt)
{
    make();
    showScenes();
    auto& scene = *content->playbackForTest().scenePlaybackForTest();

    EXPECT_FALSE (content->playbackForTest().arrangementBusy());
    content->playbackForTest().toggleScenePlayback (0);
    EXPECT_EQ (scene.sceneIndex, 0);
    EXPECT_TRUE (content->playbackForTest().arrangementBusy()) << "while the scene prepares";
    ASSERT_TRUE (reaches (State::Playing));
    EXPECT_TRUE (content->playbackForTest().arrangementBusy());
    // Scene 0 has clips on two tracks and scene 1 on one, so the number of tracks tells which
    // scene was prepared.
    ASSERT_EQ (playback().currentProgramme()->tracks.size(), 2u);
    EXPECT_EQ (playback().currentProgramme()->tracks[0].key, "t1");

    content->playbackForTest().toggleScenePlayback (0);
    EXPECT_EQ (playback().state(), State::Stopped);
    EXPECT_EQ (scene.sceneIndex, -1);
    EXPECT_FALSE (content->playbackForTest().arrangementBusy());

    content->playbackForTest().toggleScenePlayback (0);
    ASSERT_TRUE (reaches (State::Playing));
    content->playbackForTest().toggleScenePlayback (1);
    EXPECT_EQ (scene.sceneIndex, 1);
    ASSERT_TRUE (reaches (State::Playing));
    ASSERT_EQ (playback().currentProgramme()->tracks.size(), 1u) << "only the chorus's one clip";

    // Index 5 names no scene, but scene 1 is sounding, so the press acts as a stop. The two
    // presses after it come in silence and must start nothing.
    content->playbackForTest().toggleScenePlayback (5);
    EXPECT_EQ (playback().state(), State::Stopped) << "a press outside the scenes still stops the sounding one";
    content->playbackForTest().toggleScenePlayback (-1);
    content->playbackForTest().toggleScenePlayback (7);
    // The condition is never met, so this simply pumps for 100 ms and gives a wrongly started
    // scene time to show itself.
    pumpMessagesUntil ([] { return false; }, 100);
    EXPECT_EQ (playback().state(), State::Stopped);
}

TEST_F (ScenesOfThePage, EveryClipOfTheSceneLoops)
{
    make();
    showScenes();
    content->playbackForTest().toggleScenePlayback (0);
    ASSERT_TRUE (reaches (State::Playing));
    auto* out = device();
    ASSERT_NE (out, nullptr);
    out->record (5.0);
    // 4.5 s reach past the loop's second restart at 4 s and still include the window measured
    // after it.
    ASSERT_TRUE (out->pumpSeconds (4.5));
    const auto sound = tonvik::test::recordedWav (*out);
    // The loop is the four-beat clip's two seconds; the two-beat clip strikes every second.
    for (int k = 1; k < 4; ++k)
        EXPECT_GT (tonvik::test::rmsDb (sound, 0, rate, k + 0.005, k + 0.05), tonvik::test::rmsDb (sound, 0, rate, k - 0.2, k - 0.05) + 20.0)
            << "a strike at " << k << " s";
    // 130.8 Hz is key 48. The other clip plays key 72 near 523 Hz, so its strikes cannot stand in
    // for the C3.
    for (const auto seconds : { 2.0, 4.0 })
        EXPECT_GT (tonvik::test::toneLevelDb (sound, 0, rate, 130.8, seconds + 0.01, seconds + 0.09),
                   tonvik::test::toneLevelDb (sound, 0, rate, 130.8, seconds - 0.3, seconds - 0.1) + 10.0)
            << "the four-beat clip's C3 starts again at " << seconds << " s";
}

TEST_F (ScenesOfThePage, SavedTrackSettingsPlayWithTheScene)
{
    make();
    showScenes();
    UserTrackSettings::Row bass;
    bass.trackDawId = "t2";
    bass.instrumentKind = "program";
    bass.instrumentProgram = 33;
    // Both rows are saved before the press, because the programme is prepared from them then.
    saveTrack (bass);
    UserTrackSettings::Row lead;
    lead.trackDawId = "t1";
    lead.muted = true;
    saveTrack (lead);

    content->playbackForTest().toggleScenePlayback (0);
    ASSERT_TRUE (reaches (State::Playing));
    // Track "t2" is second in the programme. The mask drops the channel, so a program change to 33
    // is accepted on any channel.
    const auto& events = playback().currentProgramme()->tracks[1].programme.events;
    EXPECT_TRUE (std::any_of (events.begin(), events.end(), [] (const tonvikAudio::PlayEvent& e) {
        return (e.status & 0xF0) == 0xC0 && e.data1 == 33;
    })) << "the bass plays program 33";

    ASSERT_TRUE (device()->pumpSeconds (0.1));
    const auto levels = playback().trackLevels().first;
    // The muted track keeps its place in the programme and its entry in the levels; it is silent
    // rather than left out.
    ASSERT_EQ (levels.size(), 2u);
    EXPECT_EQ (levels[0], 0.0f) << "the lead is muted";
    EXPECT_GT (levels[1], 0.0f);
}

// One clip plays, one has a sample that cannot be played and one has no known notes. The scene
// starts all the same, and the problems are reported beside it.
TEST_F (ScenesOfThePage, UnplayableClipsAreCountedAndFailuresShown)
{
    make();
    auto unknown = slot (100, 3, 14, 1920, {});
    unknown.usedNotes = tonvik::Value<std::vector<tonvik::UsedNote>>::none ("keine Analysezeile");
    auto audio = slot (100, 2, 15, 1920, {});
    audio.sampleId = 7;
    showScenes ({ slot (100, 1, 11, 1920, { shortNote (0, 72) }), audio, unknown });

    content->playbackForTest().toggleScenePlayback (0);
    ASSERT_TRUE (reaches (State::Playing));
    EXPECT_EQ (content->playbackForTest().scenePlaybackForTest()->skippedClips, 1);
    // The audio clip's failure surfaces once the device has run, so the loop pumps the device and
    // the messages in turn.
    ASSERT_TRUE (pumpMessagesUntil ([&] {
        device()->pump (2);
        return log.contains ("Scene | audio clips could not be played | 1");
    }));
    auto& session = content->libraryViewForTest().projectDetail().sessionView();
    EXPECT_EQ (session.soundingSceneNote(), "1 scene clip could not be played");
    device()->pump (8);
    pumpMessagesUntil ([] { return false; }, 100);
    EXPECT_EQ (log.count ("Scene | audio clips could not be played | "), 1) << "logged once, not on every tick";

    // A one-tick clip beside a long one would repeat tens of millions of times.
    content->playbackForTest().toggleScenePlayback (0);
    // 1 << 26 is 67,108,864 ticks, so the one-tick clip with its single note would need that many
    // repeats to fill the loop. Preparation refuses this with memory_budget.
    showScenes ({ slot (100, 1, 11, std::int64_t { 1 } << 26, {}), slot (100, 2, 12, 1, { shortNote (0, 60) }) });
    content->playbackForTest().toggleScenePlayback (0);
    ASSERT_TRUE (pumpMessagesUntil ([&] { return log.contains ("Scene | not playable | memory_budget"); }));
    EXPECT_EQ (content->playbackForTest().scenePlaybackForTest()->sceneIndex, -1);
    EXPECT_EQ (session.soundingSceneNote(), "Scene cannot play");
}

TEST_F (ScenesOfThePage, TheFirstSceneWaitsForThePreviewNotice)
{
    // Clears the mark set by the fixture before make(), so the first press meets the notice.
    lib.store ("arrangementNoticeSeen", "");
    make();
    content->addToDesktop (0);
    content->setVisible (true);
    showScenes();
    // Gives null both when nothing is modal and when the modal component is of another type.
    const auto notice = [] { return dynamic_cast<PreviewNoticeOverlay*> (juce::Component::getCurrentlyModalComponent()); };

    content->playbackForTest().toggleScenePlayback (0);
    ASSERT_NE (notice(), nullptr);
    auto* shown = notice();
    content->playbackForTest().toggleScenePlayback (1);
    // Comparing with the first pointer shows that the card stayed, and was not closed and opened
    // anew for scene 1.
    EXPECT_EQ (notice(), shown) << "presses while the card shows do nothing";
    EXPECT_EQ (playback().state(), State::Stopped);

    // Accepted after another project was opened: the setting is kept, the scene stays silent.
    content->openProjectForTest().uid = "other";
    shown->close();
    EXPECT_EQ (stored ("arrangementNoticeSeen"), "1");
    EXPECT_EQ (playback().state(), State::Stopped);

    content->openProjectForTest().uid = "song";
    // The kept setting now lets the press through to playback without a card.
    content->playbackForTest().toggleScenePlayback (0);
    EXPECT_EQ (notice(), nullptr) << "asked once";
    EXPECT_TRUE (reaches (State::Playing));
}

TEST_F (ScenesOfThePage, WithoutAnAudioDeviceASceneSaysSoAsTheArrangementDoes)
{
    // Emptied before make(), so the controller is built without any output device.
    audioDevices.clear();
    make();
    showScenes();
    const auto& notice = content->playbackForTest().playbackNoticeForTest();

    content->playbackForTest().toggleScenePlayback (0);
    // The missing device is reported after the press has returned, so the notice is awaited; a
    // timeout prints the error code that was set instead.
    ASSERT_TRUE (pumpMessagesUntil ([&] { return notice.shownText().isNotEmpty(); }, 10000)) << playback().errorCode();
    EXPECT_EQ (notice.shownText(), "No audio output device is available. Choose one in Settings, Audio.");
    EXPECT_EQ (playback().errorCode(), "audio_device_required");
    EXPECT_EQ (content->libraryViewForTest().projectDetail().sessionView().soundingSceneNote(), "Scene cannot play");
}
