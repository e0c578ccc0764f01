/*
 * Drives ArrangementPlayback through its whole life on an offline audio device and fake MIDI
 * ports. A call to play moves the state to Preparing at once; the result comes back later through
 * the message loop, so the tests pump messages until a state, an error code or a log line appears.
 * Sound and time advance when a test pumps the device. Several tests wait for the log line of a
 * finished preparation and then pump a little longer, to show that an outdated result was dropped
 * and not merely late.
 */
#include "Audio/ArrangementFixtures.h"
#include "Audio/FakeMidiPorts.h"
#include "Audio/PlaybackRequests.h"
#include "Audio/SoundChecks.h"
#include "Audio/TestSoundFont.h"

#include "Support/LogCapture.h"

#include "Audio/Arrangement/ArrangementPlayback.h"

namespace
{
using namespace tonvikAudio;
using namespace tonvik::test;

// In samples per second. The loudness checks use it to place windows given in seconds, so it has
// to match the recording.
constexpr double rate = 48000.0;

// The order of the members matters: setup and midi are built on settings.config, and playback on
// both of them. Destruction runs in reverse, so playback goes before the objects it refers to.
struct ArrangementPlaybackTest : ::testing::Test
{
    void SetUp() override
    {
        tonvik::test::useTestSoundFont();
        ASSERT_EQ (settings.opened, "");
        ASSERT_EQ (setup->open(), "");
        device = offlineDevice (*setup);
        // Attached last, so states holds the changes caused by the test and not the initial state.
        playback.onStateChanged = [this] { states.push_back (playback.state()); };
    }

    // Looks at the present state, not at a change. Waiting for Stopped therefore means something
    // only after play has set Preparing. Gives up after ten seconds.
    bool reaches (ArrangementPlayback::State s)
    {
        return pumpMessagesUntil ([&] { return playback.state() == s; }, 10000);
    }

    tonvik::test::SettingsLibrary settings;
    std::unique_ptr<AudioSetup> setup = tonvik::test::offlineSetup (settings.config);
    tonvik::test::FakeMidiPorts ports;
    MidiSetup midi { settings.config, ports };
    // Null until SetUp has opened the setup and looked the device up.
    OfflineAudioDevice* device = nullptr;
    ArrangementPlayback playback { *setup, midi };
    std::vector<ArrangementPlayback::State> states;
    tonvik::test::LogCapture log;
};

using State = ArrangementPlayback::State;
} // namespace

TEST_F (ArrangementPlaybackTest, OnlyTheLatestOfTwoPlaysStarts)
{
    playback.play (notesFrom (0.0, 40.0, "first"), 0.0);
    playback.play (notesFrom (0.0, 40.0, "second"), 0.0);
    EXPECT_EQ (playback.state(), State::Preparing);
    // Both preparations must have finished, otherwise the test could pass simply because the first
    // result had not arrived yet.
    ASSERT_TRUE (pumpMessagesUntil ([&] { return log.count ("Arrangement | prepared | ms ") == 2; }));
    ASSERT_TRUE (reaches (State::Playing));
    // The condition is never true, so this just runs the message loop for 100 ms and gives an
    // outdated result the time to show itself.
    pumpMessagesUntil ([] { return false; }, 100);
    // Two calls to play, but one Preparing: the second call finds the state already there and
    // reports no change.
    EXPECT_EQ (states, (std::vector<State> { State::Preparing, State::Playing }));
    EXPECT_EQ (playback.currentProgramme()->tracks[0].key, "second");
    EXPECT_EQ (playback.errorCode(), "");
}

TEST_F (ArrangementPlaybackTest, StopWhilePreparingDropsTheResult)
{
    playback.play (notesFrom (0.0), 0.0);
    playback.stop();
    EXPECT_EQ (playback.state(), State::Stopped);
    // stop does not wait for the work under way. The preparation still completes, and its result
    // must then start nothing.
    ASSERT_TRUE (pumpMessagesUntil ([&] { return log.contains ("Arrangement | prepared | ms "); }));
    pumpMessagesUntil ([] { return false; }, 100);
    EXPECT_EQ (playback.state(), State::Stopped);
    EXPECT_EQ (playback.runningEngine(), nullptr);
}

TEST_F (ArrangementPlaybackTest, ALocateWhilePreparingIsWhereItStarts)
{
    playback.play (notesFrom (0.0), 0.0);
    // Replaces the 0.0 given to play, although there is no engine to move yet.
    playback.locate (12.5);
    ASSERT_TRUE (reaches (State::Playing));
    EXPECT_DOUBLE_EQ (playback.positionSeconds(), 12.5);
    // A position before the start is clamped to 0.
    playback.locate (-4.0);
    EXPECT_DOUBLE_EQ (playback.startPosition(), 0.0);
    EXPECT_DOUBLE_EQ (playback.positionSeconds(), 0.0);
    // Half a beat after beat 39 is beat 39.5, and at 120 BPM a beat lasts 0.5 s: 39.5 * 0.5 =
    // 19.75.
    EXPECT_DOUBLE_EQ (playback.durationSeconds(), 19.75) << "the last note, at beat 39, is half a beat long";
}

TEST_F (ArrangementPlaybackTest, StartAtTheFirstSound)
{
    auto request = notesFrom (6.4); // 3.2 s at 120 BPM
    request.startAtFirstSound = true;
    // With startAtFirstSound set, the 0.0 passed here gives way to the time of the first note.
    playback.play (std::move (request), 0.0);
    ASSERT_TRUE (reaches (State::Playing));
    EXPECT_DOUBLE_EQ (playback.startPosition(), 3.2);
    EXPECT_DOUBLE_EQ (playback.positionSeconds(), 3.2);

    // Played while the first request is still running, so the failure also has an engine to shut
    // down.
    auto empty = requestOf ({ trackInput ("Empty", {}) });
    empty.startAtFirstSound = true;
    playback.play (std::move (empty), 0.0);
    ASSERT_TRUE (reaches (State::Stopped));
    EXPECT_EQ (playback.errorCode(), "nothing_to_play");
    EXPECT_TRUE (log.contains ("Arrangement | not playable | nothing_to_play"));
    EXPECT_EQ (playback.runningEngine(), nullptr) << "the old output stops with the failure";
}

TEST_F (ArrangementPlaybackTest, FailuresEndStoppedWithTheirCode)
{
    // A scene whose one-tick clip would repeat tens of millions of times is too large.
    auto large = requestOf ({ trackInput ("Long", { clipAt (1, "0", std::int64_t { 1 } << 26, {}) }),
                              trackInput ("Tick", { clipAt (2, "0", 1, { used (0, 60, 1) }) }) },
                            9);
    playback.play (std::move (large), 0.0);
    ASSERT_TRUE (reaches (State::Stopped));
    EXPECT_EQ (playback.errorCode(), "memory_budget");
    ASSERT_NE (playback.currentProgramme(), nullptr) << "the refused programme stays for its counters";
    EXPECT_TRUE (playback.currentProgramme()->overBudget);
    // The programme derives from ArrangementCounters; the cast compares that part alone.
    EXPECT_EQ (playback.counters(), static_cast<const ArrangementCounters&> (*playback.currentProgramme()));
    // The refused programme is kept, but it lends playback no duration.
    EXPECT_DOUBLE_EQ (playback.durationSeconds(), 0.0);
    EXPECT_TRUE (log.contains ("Arrangement | not playable | memory_budget"));

    auto unreadable = notesFrom (0.0);
    // A project id other than 0 makes the preparation read the database, which does not exist
    // here.
    unreadable.projectId = 5;
    unreadable.databaseFile = juce::File ((tonvik::test::freshFolder ("db") / "missing.db").string());
    playback.play (std::move (unreadable), 0.0);
    // Waits for the new code because the one from the first half, memory_budget, also went with a
    // stopped state.
    ASSERT_TRUE (pumpMessagesUntil ([&] { return playback.errorCode() == "query_failed"; }));
    EXPECT_TRUE (log.contains ("Arrangement | query failed | "));
    EXPECT_TRUE (log.contains ("Arrangement | not playable | query_failed"));
    EXPECT_EQ (playback.state(), State::Stopped);
}

TEST_F (ArrangementPlaybackTest, PlaybackEndsByItselfWithoutACode)
{
    // 96 ticks are a tenth of a beat, 0.05 s at 120 BPM, so the end comes quickly.
    playback.play (requestOf ({ trackInput ("Keys", { clipAt (1, "0", 0, { used (0, 60, 96) }) }) }), 0.0);
    ASSERT_TRUE (reaches (State::Playing));
    int positions = 0;
    playback.onPosition = [&] { ++positions; };
    ASSERT_TRUE (pumpMessagesUntil ([&] {
        // Pumped inside the condition, so that audio moves towards the end while messages are
        // being handled.
        device->pump (4);
        return playback.state() == State::Stopped;
    }));
    EXPECT_EQ (playback.errorCode(), "");
    EXPECT_GT (positions, 0);
    EXPECT_TRUE (playback.trackLevels().first.empty()) << "no meters once stopped";
}

TEST_F (ArrangementPlaybackTest, ControlsOutsideTheTracksAreIgnored)
{
    // Two tracks, so the valid indices are 0 and 1. The calls with -1, 2 and 5 must change
    // nothing, while the solo on track 1 must still hold once playback starts.
    playback.resetControls ({ false, false }, { -1, 0 });
    playback.setTrackGain (-1, 0.5f);
    playback.setTrackGain (2, 0.5f);
    playback.setTrackMuted (5, true);
    playback.setTrackSolo (1, true);
    // 96000 ticks are 100 beats, or 50 s, so both notes are still held when the meters are read.
    playback.play (requestOf ({ trackInput ("A", { clipAt (1, "0", 0, { used (0, 60, 96000) }) }),
                                trackInput ("B", { clipAt (2, "0", 0, { used (0, 64, 96000, 1) }) }) }),
                   0.0);
    ASSERT_TRUE (reaches (State::Playing));
    device->pumpSeconds (0.1); // the meters skip what a jump of more than 0.25 s passed over
    const auto [levels, peaks] = playback.trackLevels();
    ASSERT_EQ (levels.size(), 2u);
    EXPECT_EQ (levels[0], 0.0f) << "track 0 is not soloed";
    EXPECT_GT (levels[1], 0.0f) << "track 1 is soloed and struck its note";
    EXPECT_EQ (peaks.size(), 2u);
}

TEST_F (ArrangementPlaybackTest, AScenePlaysItsClipsInALoopAndReportsWhereEachIs)
{
    // A four-beat clip and a two-beat clip with a short note at its start: a loop of two
    // seconds in which the short clip sounds at 0 and 1 s.
    playback.play (requestOf ({ trackInput ("Pad", { clipAt (11, "0", 3840, {}) }),
                                trackInput ("Pluck", { clipAt (12, "0", 1920, { used (0, 72, 96) }) }) },
                              9),
                   0.0);
    ASSERT_TRUE (reaches (State::Playing));
    // Switched on before pumping, so the strike at 0 s is captured, and with more time than the 4
    // s pumped.
    device->record (5.0);
    ASSERT_TRUE (device->pumpSeconds (4.0));
    const auto sound = tonvik::test::recordedWav (*device);
    // Nothing precedes the first strike, so it is measured against a fixed level.
    EXPECT_GT (tonvik::test::rmsDb (sound, 0, rate, 0.005, 0.05), -40.0);
    // Later strikes must be 20 dB louder than the gap just before them. The one at 2 s is the
    // first of the second pass and so checks the seam of the loop.
    for (int k = 1; k < 4; ++k)
        EXPECT_GT (tonvik::test::rmsDb (sound, 0, rate, k + 0.005, k + 0.05), tonvik::test::rmsDb (sound, 0, rate, k - 0.2, k - 0.05) + 20.0)
            << "a strike at " << k << " s";

    playback.locate (0.75); // 1.5 beats into the loop
    auto heads = playback.scenePlayheads();
    // Playheads are fractions of a clip's length: 1.5 of 2 beats is 0.75, and 1.5 of 4 beats is
    // 0.375.
    EXPECT_NEAR (heads[12], 0.75, 1e-9);
    EXPECT_NEAR (heads[11], 0.375, 1e-9);
    playback.locate (3.25); // 2.5 beats into the second pass
    // 2.5 beats into the pass is half a beat into the second repeat of the two-beat clip: 0.5 / 2
    // = 0.25.
    EXPECT_NEAR (playback.scenePlayheads()[12], 0.25, 1e-9);
}

TEST_F (ArrangementPlaybackTest, OnAMidiDeviceTheFeedPlaysAndSharedChannelsAreTold)
{
    ports.devices.add (juce::MidiDeviceInfo ("Synth", "synth-1"));
    midi.chooseTarget (tonvikMidi::Target::midi);
    // Two tracks of one program share a channel on a MIDI device; the third plays alone.
    playback.play (requestOf ({ trackInput ("A", { clipAt (1, "0", 0, { used (0, 60, 960) }) }, 0),
                                trackInput ("B", { clipAt (2, "0", 0, { used (0, 64, 960) }) }, 0),
                                trackInput ("C", { clipAt (3, "0", 0, { used (0, 67, 960) }) }, 40) }),
                   0.0);
    ASSERT_TRUE (reaches (State::Playing));
    EXPECT_EQ (playback.sharedTracks(), (std::vector<bool> { true, true, false }));
    ASSERT_TRUE (pumpMessagesUntil ([&] {
        device->pump (1);
        // The bytes are hex text. "90 3c" begins a note-on on the first channel for key 60, the
        // note of track A; rfind with position 0 tests the start of the string.
        return std::any_of (ports.sent.begin(), ports.sent.end(), [] (const auto& s) { return s.bytes.rfind ("90 3c", 0) == 0; });
    }));
    ASSERT_NE (playback.runningEngine(), nullptr);
    EXPECT_TRUE (playback.runningEngine()->isMidiDeviceMode());

    playback.stop();
    // The target stays MIDI but has no port left. Playback must then fail with a code and not turn
    // to the sound generator.
    ports.devices.clear();
    playback.play (notesFrom (0.0), 0.0);
    ASSERT_TRUE (pumpMessagesUntil ([&] { return ! playback.errorCode().isEmpty(); }));
    EXPECT_EQ (playback.errorCode(), "midi_output_unavailable");
    EXPECT_TRUE (log.contains ("Arrangement | not playable | midi_output_unavailable"));
}

TEST_F (ArrangementPlaybackTest, AControllerGoneBeforeItsResultIsNoHarm)
{
    {
        ArrangementPlayback shortLived (*setup, midi);
        shortLived.play (notesFrom (0.0), 0.0);
        shortLived.prepareAutoInstruments (notesFrom (0.0));
    }
    // The controller is already destroyed with two preparations begun; this gives their results
    // time to arrive without it.
    pumpMessagesUntil ([] { return false; }, 200);
    EXPECT_TRUE (states.empty()) << "its result reached no other controller";
    EXPECT_EQ (playback.runningEngine(), nullptr);

    playback.play (notesFrom (0.0), 0.0);
    ASSERT_TRUE (reaches (State::Playing)) << "the device is free for the next controller";
    EXPECT_EQ (playback.errorCode(), "");
}

TEST_F (ArrangementPlaybackTest, AutomaticInstrumentsArriveWithEveryPreparation)
{
    std::vector<std::vector<ArrangementAutoInstrument>> delivered;
    playback.onAutoInstruments = [&] (const std::vector<ArrangementAutoInstrument>& list) { delivered.push_back (list); };
    playback.prepareAutoInstruments (requestOf ({ trackInput ("Drums", { clipAt (1, "0", 0, { used (0, 36, 96, 9) }) }) }));
    ASSERT_TRUE (pumpMessagesUntil ([&] { return delivered.size() == 1; }));
    ASSERT_EQ (delivered[0].size(), 1u);
    // This kind is numbered differently from InstrumentChoice, where drums are 1, so a value must
    // not be copied from one to the other unconverted.
    EXPECT_EQ (delivered[0][0].kind, 2) << "drums";
    EXPECT_TRUE (log.contains ("Arrangement | auto names | ms "));

    playback.play (notesFrom (0.0), 0.0);
    playback.prepareAutoInstruments (notesFrom (0.0)); // the play's result, applied first, makes it stale
    ASSERT_TRUE (reaches (State::Playing));
    // The count of 2 is the first preparation plus the outdated one, which proves the latter ran
    // to its end before the deliveries are counted.
    ASSERT_TRUE (pumpMessagesUntil ([&] { return log.count ("Arrangement | auto names | ms ") == 2; }));
    pumpMessagesUntil ([] { return false; }, 100);
    EXPECT_EQ (delivered.size(), 2u) << "the play's own, not the stale one";
}
