/*
 * Tests how ClipPlayer starts, follows and ends a clip, mostly on a fake MIDI port whose clock
 * stands still until a test moves it. The player schedules MIDI messages ahead with clock times,
 * while its ticks come from the real message loop, so a test sets `ports.now` and then pumps
 * messages to let the player notice. Two counters record the callbacks, which shows that a start,
 * a stop or an end is reported exactly once.
 */
#include "Audio/ClipFixtures.h"
#include "Audio/AudioTestSupport.h"
#include "Audio/FakeMidiPorts.h"
#include "Support/LogCapture.h"
#include "Audio/TestSoundFont.h"

#include "Audio/Players/ClipPlayer.h"
#include "Audio/Players/TestTone.h"

namespace
{
using tonvik::test::programmeOf;
using tonvikAudio::ClipProgramme;
using tonvikAudio::PlayEvent;

struct ClipPlayerTest : ::testing::Test
{
    void SetUp() override
    {
        ASSERT_EQ (settings.opened, "");
        ports.devices.add (juce::MidiDeviceInfo ("Piano", "piano"));
        // The target is stored before midiPlayer() builds the MidiSetup from the settings; a test
        // that wants the generator overwrites it before that call.
        settings.store ("playback_target", "midi");
    }

    /** A player on the MIDI device with the ports' clock, counting its callbacks. */
    std::unique_ptr<ClipPlayer> midiPlayer (AudioSetup* audio = nullptr)
    {
        // The player works with this object by reference, so the fixture keeps it alive. A second
        // call replaces it, and a player made earlier must be gone by then.
        midi = std::make_unique<MidiSetup> (settings.config, ports);
        auto player = std::make_unique<ClipPlayer> (audio, *midi, ports.clock());
        player->onChange = [this] { ++changes; };
        player->onBeforePlay = [this] { ++beforePlays; };
        return player;
    }

    std::vector<juce::uint32> noteOnTimes() const
    {
        std::vector<juce::uint32> times;
        // Messages are kept as hex text, so the prefix "90" selects note-ons on channel 1. The
        // times are clock milliseconds, not offsets into the clip.
        for (const auto& s : ports.scheduled())
            if (s.bytes.rfind ("90", 0) == 0)
                times.push_back (s.ms);
        return times;
    }

    // The MidiSetup uses both the settings and the ports, so it is declared after them and
    // destroyed before them.
    tonvik::test::SettingsLibrary settings;
    tonvik::test::FakeMidiPorts ports;
    std::unique_ptr<MidiSetup> midi;
    int changes = 0, beforePlays = 0;
};
} // namespace

TEST_F (ClipPlayerTest, TheGeneratorNeedsAnAudioSetupAndSaysSoOnce)
{
    // midiPlayer() is called without an audio setup here, which the generator target cannot do
    // without.
    settings.store ("playback_target", "synth");
    auto player = midiPlayer();
    player->play (tonvikAudio::buildTestTone(), 7, 0.0, false);
    EXPECT_EQ (player->playingClipId(), 0);
    EXPECT_EQ (player->unavailableReason(), "No audio setup was handed to the player");
    // The refusal comes before either callback: nothing is announced for a clip that never starts.
    EXPECT_EQ (changes + beforePlays, 0);
}

TEST_F (ClipPlayerTest, AFailedOpenIsNotRetriedUntilForgotten)
{
    ports.refuseToOpen = true;
    auto player = midiPlayer();
    player->play (tonvikAudio::buildTestTone(), 7, 0.0, false);
    EXPECT_EQ (player->unavailableReason(), "The MIDI output device could not be opened");
    // A second press returns without trying the device again, so the count of attempts stays at 1.
    player->play (tonvikAudio::buildTestTone(), 7, 0.0, false);
    EXPECT_EQ (ports.opens, 1);

    // The remembered failure, not the state of the port, blocks the next attempt; only after this
    // call does play() open the port again.
    player->forgetOpenFailure();
    ports.refuseToOpen = false;
    player->play (tonvikAudio::buildTestTone(), 7, 0.0, false);
    EXPECT_EQ (ports.opens, 2);
    EXPECT_EQ (player->playingClipId(), 7);
    EXPECT_EQ (player->unavailableReason(), "");
}

TEST_F (ClipPlayerTest, ALoopingStartWrapsIntoTheLoop)
{
    const auto clip = programmeOf ({ { 0.0, 0x90, 60, 100 }, { 0.5, 0x80, 60, 0 }, { 1.5, 0x90, 62, 100 }, { 1.9, 0x80, 62, 0 } },
                                   2.0, 2.0);
    auto player = midiPlayer();
    // 7.5 s in a loop of 2 s is three full rounds and 1.5 s, so the clip starts at 1.5 s.
    player->play (clip, 3, 7.5, true);
    // Messages go out 50 ms after the clock's present time. The note at 1.5 s comes at once, and
    // the one at the loop's start 0.5 s later.
    EXPECT_EQ (noteOnTimes(), (std::vector<juce::uint32> { ports.now + 50, ports.now + 550 }))
        << "from 1.5 s, then the loop's start half a second later";
    EXPECT_EQ (beforePlays, 1);
    EXPECT_EQ (changes, 1);
    // The position is a fraction of the loop: 1.5 of 2.0 s. One second later it is 2.5 s, wrapped
    // to 0.5 s, which is 0.25.
    EXPECT_NEAR (*player->position(), 0.75, 1e-9);
    EXPECT_EQ (*player->playingSeconds(), 2.0);
    ports.now += 1000;
    EXPECT_NEAR (*player->position(), 0.25, 1e-9) << "round the loop";

    // Removes the messages of the looping start so that only those of the next one are counted.
    ports.sent.clear();
    player->play (clip, 3, 7.5, false);
    EXPECT_TRUE (noteOnTimes().empty()) << "without the loop, 7.5 s lies past every note";
    // The position is held at 1.0 although 7.5 s lies far beyond the two-second clip.
    EXPECT_EQ (*player->position(), 1.0);
}

TEST_F (ClipPlayerTest, AClipWithoutLengthPlaysWithoutAPosition)
{
    auto player = midiPlayer();
    // A length of zero gives no fraction to report, so the position is empty and not 0. The clip
    // still counts as playing.
    player->play (programmeOf ({ { 0.0, 0xb0, 7, 100 } }, 0.0), 5, 0.0, false);
    EXPECT_EQ (player->playingClipId(), 5);
    EXPECT_FALSE (player->position().has_value());
    EXPECT_FALSE (player->playingSeconds().has_value());

    player->stop();
    // One change for the start and one for the stop.
    EXPECT_EQ (changes, 2);
    player->stop();
    EXPECT_EQ (changes, 2) << "nothing was playing";
}

TEST_F (ClipPlayerTest, AMidiClipEndsOnTheFirstTickAfterItsEndTime)
{
    auto player = midiPlayer();
    int ticks = 0;
    player->onTick = [&] { ++ticks; };
    player->play (programmeOf ({ { 0.0, 0x90, 60, 100 }, { 1.0, 0x80, 60, 0 } }, 1.0), 9, 0.0, false);
    // The end is 50 ms of lead, 1000 ms of clip and 1500 ms of release after the start: 2550 ms in
    // all.
    const auto end = ports.now + 50 + 1000 + 1500;

    ports.now = end - 1;
    // Real time passes so that ticks arrive, while the fake clock stays one millisecond before the
    // end. However many ticks come, the clip must keep playing.
    tonvik::test::pumpMessagesFor (60);
    EXPECT_EQ (player->playingClipId(), 9);
    EXPECT_EQ (*player->position(), 1.0) << "past its end, not beyond 1";
    EXPECT_GT (ticks, 0);

    ports.now = end;
    EXPECT_TRUE (tonvik::test::pumpMessagesUntil ([&] { return player->playingClipId() == 0; }, 1000));
    EXPECT_EQ (changes, 2) << "started and ended, once each";
    // Further ticks after the end must not report it again.
    tonvik::test::pumpMessagesFor (40);
    EXPECT_EQ (changes, 2);
}

TEST_F (ClipPlayerTest, DroppingTheOutputTakesTheTargetInForceNext)
{
    auto player = midiPlayer();
    player->play (tonvikAudio::buildTestTone(), 1, 0.0, false);
    ASSERT_EQ (player->unavailableReason(), "");

    // The output is dropped before the new target takes effect, as playback would otherwise go on
    // through the device just given up.
    midi->onBeforeChange = [&] { player->dropOutput(); };
    midi->chooseTarget (tonvikMidi::Target::synth);
    EXPECT_EQ (player->playingClipId(), 0);
    EXPECT_EQ (changes, 2);
    // The error about the missing audio setup proves that this play() went to the generator and no
    // longer to the MIDI port, which had opened without trouble.
    player->play (tonvikAudio::buildTestTone(), 1, 0.0, false);
    EXPECT_EQ (player->unavailableReason(), "No audio setup was handed to the player");
}

TEST_F (ClipPlayerTest, ErrorsOfTheAudioThreadAreLogged)
{
    tonvik::test::useTestSoundFont();
    settings.store ("playback_target", "synth");
    auto setup = tonvik::test::offlineSetup (settings.config);
    auto player = midiPlayer (setup.get());
    player->play (tonvikAudio::buildTestTone(), 4, 0.0, false);
    ASSERT_EQ (player->unavailableReason(), "");

    tonvik::test::LogCapture log;
    // A block of 2048 frames is longer than the output accepts and leaves an error there. It
    // reaches the log only once the message loop runs, so the test pumps until the line appears.
    tonvik::test::offlineDevice (*setup)->pump (1, 2048);
    EXPECT_TRUE (tonvik::test::pumpMessagesUntil ([&] { return log.contains ("Audio output | error -1"); }, 1000))
        << log.lines().joinIntoString ("\n");
    EXPECT_EQ (player->playingClipId(), 4) << "playing goes on";
}
