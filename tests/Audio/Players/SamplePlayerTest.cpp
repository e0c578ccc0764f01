/*
 * Checks the sample player against an offline device that renders only when a test pumps it. A
 * toggle starts a load, its result arrives through the message loop, and from then on pumped
 * blocks move the position. Tests therefore wait for the playing key before they pump sound or
 * read a position. Spans, starts and positions are fractions of the sample's length, not seconds,
 * which lets them survive a change of device rate. A timer releases samples that have ended, so
 * that too needs messages to run.
 */
#include "Audio/AudioTestSupport.h"
#include "Audio/SampleFixtures.h"
#include "Audio/SoundChecks.h"

#include "Audio/Players/SamplePlayer.h"

namespace
{
using tonvik::test::offlineDevice;
using tonvik::test::pumpMessagesUntil;
using tonvik::test::streamOf;

// The bytes are copied into the function, so it can outlive the caller and give a fresh stream
// whenever the player loads again. The delay holds a load open long enough for a test to act
// during it.
SamplePlayer::StreamFactory factoryOf (juce::MemoryBlock bytes, int delayMs = 0)
{
    return [bytes, delayMs] {
        if (delayMs > 0)
            juce::Thread::sleep (delayMs);
        return streamOf (bytes);
    };
}

/** 1000 frames of a constant level at 48 kHz, so that every frame shows where it came from. */
juce::MemoryBlock levelWav (int frames = 1000)
{
    return tonvik::test::wavBytes (48000.0, 2, frames, [] (int, int) { return 0.5f; }, 32);
}

// Members are destroyed in reverse order, so the player goes before the setup it refers to, and
// the setup before the settings it was made from.
struct SamplePlayerTest : ::testing::Test
{
    void SetUp() override
    {
        ASSERT_EQ (settings.opened, "");
        setup = tonvik::test::offlineSetup (settings.config);
        player = std::make_unique<SamplePlayer> (*setup);
        player->onChange = [this] { ++changes; };
    }

    // Loading ends through a message, so waiting without pumping messages would not see it. The
    // result is false if the key does not come up in time.
    bool playing (const juce::String& key) { return pumpMessagesUntil ([&] { return player->playingKey() == key; }); }

    tonvik::test::SettingsLibrary settings;
    std::unique_ptr<AudioSetup> setup;
    std::unique_ptr<SamplePlayer> player;
    int changes = 0;
};
} // namespace

TEST_F (SamplePlayerTest, WithoutADeviceTheSampleFailsWithTheReason)
{
    tonvik::test::SettingsLibrary other;
    auto silent = tonvik::test::offlineSetup (other.config, nullptr, {});
    SamplePlayer lonely (*silent);
    int calls = 0;
    lonely.onChange = [&] { ++calls; };
    // The failure is known at once: the checks below run without pumping messages, and exactly one
    // change is reported.
    lonely.toggle ("ext:/a.wav", factoryOf (levelWav()), 0.0, false);
    EXPECT_EQ (lonely.failedKey(), "ext:/a.wav");
    EXPECT_EQ (lonely.failedReason(), "No audio output device is available");
    EXPECT_EQ (lonely.loadingKey(), "");
    EXPECT_EQ (calls, 1);
}

TEST_F (SamplePlayerTest, AFileAtAnotherRatePlaysAtItsOwnPitch)
{
    player->toggle ("ext:/tone.wav", factoryOf (tonvik::test::sineWav (44100.0, 1000.0, 1.0, 1)), 0.0, false);
    EXPECT_EQ (player->loadingKey(), "ext:/tone.wav");
    ASSERT_TRUE (playing ("ext:/tone.wav"));
    EXPECT_EQ (player->loadingKey(), "");
    // The length is that of the file, 1 s, whatever number of frames it has at the device's rate.
    EXPECT_DOUBLE_EQ (*player->lengthSeconds(), 1.0);

    auto* device = offlineDevice (*setup);
    device->record (1.0);
    device->pumpSeconds (0.6);
    const auto sound = device->recording();
    const double at1000 = tonvik::test::toneLevelDb (sound, 0, 48000.0, 1000.0, 0.05, 0.55);
    // Played frame by frame at 48000 Hz without conversion, the tone would rise to 1000 * 48000 /
    // 44100 = 1088.4 Hz. The right pitch must stand 30 dB above that one.
    EXPECT_GT (at1000, tonvik::test::toneLevelDb (sound, 0, 48000.0, 1088.4, 0.05, 0.55) + 30.0) << "not sped up by the rate";
    for (int i = 0; i < sound.getNumSamples(); ++i)
        ASSERT_EQ (sound.getSample (1, i), sound.getSample (0, i)) << "a mono file sounds on both channels, frame " << i;
}

TEST_F (SamplePlayerTest, PressingALoadingSampleAgainStopsItUnlessTheSpanEndDiffers)
{
    // The load takes 300 ms, so both toggles below happen while it is still running.
    const auto slow = factoryOf (levelWav(), 300);
    player->toggle ("ext:/slow.wav", slow, 0.0, false);
    EXPECT_EQ (player->loadingKey(), "ext:/slow.wav");
    player->toggle ("ext:/slow.wav", slow, 0.0, false);
    EXPECT_EQ (player->loadingKey(), "");
    EXPECT_EQ (player->playingKey(), "");
    EXPECT_EQ (player->failedKey(), "") << "a load stopped by the user is no failure";
    // Waits past the 300 ms of the stopped load and then delivers messages, so a late result would
    // have its chance to start playing. It must be thrown away.
    juce::Thread::sleep (350);
    tonvik::test::pumpMessagesFor (50);
    EXPECT_EQ (player->playingKey(), "");

    // Same key and start, but another end: the second toggle is a new request and not a stop.
    player->toggle ("ext:/slow.wav", slow, 0.0, false, { 0.0, 1.0 });
    player->toggle ("ext:/slow.wav", slow, 0.0, false, { 0.0, 0.5 });
    EXPECT_EQ (player->loadingKey(), "ext:/slow.wav") << "another span end starts again";
    ASSERT_TRUE (playing ("ext:/slow.wav"));
}

TEST_F (SamplePlayerTest, ASpanThatRoundsToItsStartPlaysOneFrame)
{
    // In a sample of 1000 frames the start is frame 500 and the end 500.4, which rounds to 500 as
    // well. The span is widened to one frame, since an empty one would play nothing.
    player->toggle ("ext:/level.wav", factoryOf (levelWav()), 0.0, false, { 0.5, 0.5004 });
    ASSERT_TRUE (playing ("ext:/level.wav"));
    EXPECT_DOUBLE_EQ (*player->position(), 0.5);
    auto* device = offlineDevice (*setup);
    device->record (0.1);
    device->pump (2);
    const auto sound = device->recording();
    int sounding = 0;
    // The level is 0.5 throughout, so a sample other than zero in the recording is a played frame.
    for (int i = 0; i < sound.getNumSamples(); ++i)
        sounding += sound.getSample (0, i) != 0.0f ? 1 : 0;
    EXPECT_EQ (sounding, 1);

    const int before = changes;
    // The device has already passed the end, but the key stays until the message loop runs the
    // timer. The release reports exactly one change.
    EXPECT_TRUE (pumpMessagesUntil ([&] { return player->playingKey().isEmpty(); })) << "the timer releases an ended sample";
    EXPECT_EQ (changes, before + 1);
}

TEST_F (SamplePlayerTest, AStartOutsideTheSpanStartsAtItsEdge)
{
    // The span covers frames 200 to 399 of 1000. A start of 0.9 lies past it and goes to the last
    // frame, 0.399, because the end itself has nothing to play; 0.0 goes to the first frame, and
    // 0.3 is kept.
    const std::pair<double, double> cases[] = { { 0.9, 0.399 }, { 0.0, 0.2 }, { 0.3, 0.3 } };
    for (const auto& [start, position] : cases)
    {
        // Each case begins stopped, since a toggle with the key and span of the running sample can
        // mean stop.
        player->stop();
        player->toggle ("ext:/level.wav", factoryOf (levelWav()), start, false, { 0.2, 0.4 });
        ASSERT_TRUE (playing ("ext:/level.wav"));
        EXPECT_DOUBLE_EQ (*player->position(), position) << start;
    }

    player->seek (0.9);
    offlineDevice (*setup)->pump (1, 1);
    // Read after a pump, the position is the end of the span, frame 400, and not the 0.9 that was
    // asked for.
    EXPECT_DOUBLE_EQ (*player->position(), 0.4) << "a seek stays inside the span too";
}

TEST_F (SamplePlayerTest, ALoopingSpanKeepsPlaying)
{
    // The span is 100 frames, about 2 ms, so the 0.1 s pumped below passes through it some 48
    // times.
    player->toggle ("ext:/level.wav", factoryOf (levelWav()), 0.0, true, { 0.0, 0.1 });
    ASSERT_TRUE (playing ("ext:/level.wav"));
    auto* device = offlineDevice (*setup);
    device->record (0.2);
    device->pumpSeconds (0.1);
    // Gives the timer time to run, so that a looping sample wrongly taken for ended would be
    // released here.
    tonvik::test::pumpMessagesFor (50);
    EXPECT_EQ (player->playingKey(), "ext:/level.wav");
    const auto sound = device->recording();
    // Only the last 512 frames are measured, as sound at the beginning would not prove that the
    // loop goes on.
    EXPECT_GT (sound.getMagnitude (0, sound.getNumSamples() - 512, 512), 0.3f) << "still sounding";
    EXPECT_LT (*player->position(), 0.1);
}

TEST_F (SamplePlayerTest, ANewDeviceRateDecodesAgainNearTheSamePlaceAndAStoppedDeviceEndsIt)
{
    player->toggle ("ext:/long.wav", factoryOf (tonvik::test::sineWav (48000.0, 440.0, 4.0)), 0.0, false);
    ASSERT_TRUE (playing ("ext:/long.wav"));
    offlineDevice (*setup)->pumpSeconds (1.0);
    ASSERT_NEAR (*player->position(), 0.25, 0.01);

    const int before = changes;
    // The decoded frames belong to the old rate, so the player has to load again. The place is
    // kept as a fraction: a quarter is frame 48000 of 192000 before and 44100 of 176400 after.
    ASSERT_EQ (setup->chooseSampleRate (44100.0), "");
    // One change as the decode starts again, one as it is done.
    EXPECT_TRUE (pumpMessagesUntil ([&] { return changes >= before + 2 && player->playingKey() == "ext:/long.wav"; }));
    EXPECT_NEAR (*player->lengthSeconds(), 4.0, 0.001);
    EXPECT_NEAR (*player->position(), 0.25, 0.01);
    auto* device = offlineDevice (*setup);
    device->record (0.5);
    device->pumpSeconds (0.3);
    // 479 Hz is 440 * 48000 / 44100, the tone shifted by the ratio of the two rates; the true
    // pitch must be 30 dB stronger.
    EXPECT_GT (tonvik::test::toneLevelDb (device->recording(), 0, 44100.0, 440.0, 0.0, 0.3),
               tonvik::test::toneLevelDb (device->recording(), 0, 44100.0, 479.0, 0.0, 0.3) + 30.0);

    setup->deviceManager().closeAudioDevice();
    // With the device gone no block will move the sample on, so the player lets go of it by itself
    // once messages run.
    EXPECT_TRUE (pumpMessagesUntil ([&] { return player->playingKey().isEmpty(); }));
}

TEST_F (SamplePlayerTest, AFileOfManyChannelsCarriesANote)
{
    player->toggle ("ext:/surround.wav",
                    factoryOf (tonvik::test::wavBytes (48000.0, 4, 100, [] (int, int) { return 0.2f; })), 0.0, false);
    ASSERT_TRUE (playing ("ext:/surround.wav"));
    // The note comes from the decoder and belongs to the playing sample, so stopping clears it.
    EXPECT_EQ (player->playbackNote(), "more than two channels, you hear the first two");
    player->stop();
    EXPECT_EQ (player->playbackNote(), "");
}

TEST_F (SamplePlayerTest, AFileThatCannotBeReadReportsWhy)
{
    juce::MemoryBlock garbage ("not audio", 9);
    player->toggle ("ext:/bad.wav", factoryOf (garbage), 0.0, false);
    EXPECT_TRUE (pumpMessagesUntil ([&] { return player->failedKey() == "ext:/bad.wav"; }));
    EXPECT_EQ (player->failedReason(), "this audio format cannot be read");
    EXPECT_EQ (player->loadingKey(), "");
    // Nothing plays after a failure, so the position is empty and not 0, which would look like a
    // sample at its start.
    EXPECT_FALSE (player->position().has_value());
}
