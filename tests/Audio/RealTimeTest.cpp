/*
 * Plays a synth output, a sample player and an arrangement engine by calling their device
 * callbacks on the test thread, and checks that the callbacks neither allocate nor lock. The
 * direct call matters because RealTimeCounting sees only its own thread. Each test starts its
 * player and runs at least one block uncounted, then counts over many blocks. A final look at the
 * samples makes sure that the player was not simply silent, which would pass the counts for
 * nothing.
 */
#include "ArrangementFixtures.h"
#include "AudioTestSupport.h"
#include "RealTimeCounts.h"
#include "SampleFixtures.h"
#include "TestSoundFont.h"

#include "Audio/Arrangement/ArrangementEngine.h"
#include "Audio/Players/SamplePlayer.h"
#include "Audio/Midi/SynthOutput.h"

namespace
{
using tonvik::test::RealTimeCounting;
using tonvik::test::RealTimeCounts;

constexpr int block = 512;
constexpr double rate = 48000.0;

/** Calls a device callback directly, as the device would, on this thread. */
template <typename Player>
struct DirectCallback
{
    explicit DirectCallback (Player& p) : callback (p) {}

    // Whole blocks only: 10 s give 10 * 48000 / 512 = 937.5, so 937 blocks, and block / rate
    // seconds give exactly one. Afterwards left and right hold the last block, which the tests
    // inspect.
    void blocks (double seconds)
    {
        for (int i = 0; i < (int) (seconds * rate / block); ++i)
            callback.audioDeviceIOCallbackWithContext (nullptr, 0, channels, 2, block, {});
    }

    /** Blocks of `seconds` with a pause after each, so that a mix thread keeps ahead; the
        loudest sample on the way. */
    float pacedBlocks (double seconds)
    {
        float loudest = 0.0f;
        for (int i = 0; i < (int) (seconds * rate / block); ++i)
        {
            callback.audioDeviceIOCallbackWithContext (nullptr, 0, channels, 2, block, {});
            // Takes the highest signed value of the left channel; silence leaves the result at 0.
            loudest = std::max (loudest, juce::FloatVectorOperations::findMaximum (left, block));
            // A block is about 10.7 ms of sound, so with a pause of about 1 ms the blocks are
            // still asked for much faster than a device would.
            juce::Thread::sleep (1);
        }
        return loudest;
    }

    Player& callback;
    float left[block] {}, right[block] {};
    // Points into this same object, so a copy would still write to the arrays of the first one.
    float* channels[2] { left, right };
};

/** Two seconds of busy music, looped: chords, drums, controllers, bends and a program change. */
std::shared_ptr<const tonvikAudio::ClipProgramme> busyLoop()
{
    auto p = std::make_shared<tonvikAudio::ClipProgramme>();
    p->events.push_back ({ 0.0, 0xc1, 33, 0 });
    for (int step = 0; step < 16; ++step)
    {
        // The last step starts at 1.875 s and its note-offs fall at 1.975 s, inside the 2 s loop,
        // so no chord or bass note is cut off from its end by the wrap.
        const double t = step * 0.125;
        for (std::uint8_t key : { 60, 64, 67 })
            p->events.push_back ({ t, 0x90, (std::uint8_t) (key + step % 5), 90 });
        p->events.push_back ({ t, 0x99, (std::uint8_t) (step % 2 == 0 ? 36 : 42), 100 });
        p->events.push_back ({ t, 0x91, 40, 100 });
        // The controller value runs from 60 to 120 and stays within MIDI's 7 bits.
        p->events.push_back ({ t + 0.01, 0xb0, 7, (std::uint8_t) (60 + step * 4) });
        p->events.push_back ({ t + 0.02, 0xe1, 0, (std::uint8_t) (64 + step) });
        p->events.push_back ({ t + 0.1, 0x81, 40, 0 });
        for (std::uint8_t key : { 60, 64, 67 })
            p->events.push_back ({ t + 0.1, 0x80, (std::uint8_t) (key + step % 5), 0 });
    }
    // Stable, so events at the same time keep the order they were added in: the program change at
    // 0.0 stays ahead of the first note on its channel.
    std::stable_sort (p->events.begin(), p->events.end(), [] (const auto& a, const auto& b) { return a.seconds < b.seconds; });
    p->lengthSeconds = 2.0;
    p->loopSeconds = 2.0;
    return p;
}

/** 32 busy MIDI tracks on 4 sound generators, then 8 audio tracks whose sections follow one
    another for 32 s; the first two audio tracks are time-stretched. */
std::shared_ptr<const tonvikAudio::ArrangementProgramme> busyArrangement (std::vector<tonvikAudio::ArrangementAudioSourceSection>& sections)
{
    using tonvik::test::noteEvents;
    std::vector<tonvikAudio::ArrangementTrackProgramme> tracks;
    for (int t = 0; t < 32; ++t)
    {
        // Channels repeat after eight tracks: 0, 8, 16 and 24 all use channel 0. That suits 32
        // tracks on 4 generators, eight to each.
        const auto channel = (std::uint8_t) (t % 8);
        std::vector<tonvikAudio::PlayEvent> events { { 0.0, (std::uint8_t) (0xc0 | channel), (std::uint8_t) (t * 3), 0 } };
        for (int step = 0; step < 128; ++step)
        {
            // 128 steps of 0.25 s fill 32 s. The shift of 3 ms per track, up to 93 ms for the
            // last, keeps the tracks from starting their notes all at once.
            const double at = step * 0.25 + t * 0.003;
            for (const auto& e : noteEvents (channel, (std::uint8_t) (40 + (t + step) % 40), 90, at, at + 0.2))
                events.push_back (e);
            if (step % 4 == 0)
                events.push_back ({ at + 0.05, (std::uint8_t) (0xb0 | channel), 7, (std::uint8_t) (70 + step % 50) });
            if (step % 8 == 0)
                events.push_back ({ at + 0.1, (std::uint8_t) (0xe0 | channel), 0, (std::uint8_t) (60 + step % 8) });
        }
        tracks.push_back (tonvik::test::trackOf (std::move (events)));
    }

    std::vector<tonvikAudio::ArrangementAudioSection> programmeSections;
    for (int a = 0; a < 8; ++a)
    {
        const auto file = tonvik::test::sineWav (44100.0, 200.0 + 50.0 * a, 4.0);
        const bool stretched = a < 2;
        for (int k = 0; k < 8; ++k)
        {
            // Audio tracks are numbered after the 32 MIDI tracks, so a = 0 is track 32. Each
            // section spans 4 s; the stretched ones take 3.0 where the others take 4.0, so their
            // sound has to be drawn out by a third.
            sections.push_back (tonvik::test::sectionOf (32 + a, k * 4.0, k * 4.0 + 4.0, 0.0, stretched ? 3.0 : 4.0, file));
            // Made from the section just added, so that the programme and the caller's source
            // sections describe the same thing in the same order.
            programmeSections.push_back (tonvik::test::programmeSectionOf (sections.back()));
        }
        // An empty MIDI track, which makes the index 32 + a exist in the programme.
        tracks.push_back (tonvik::test::trackOf ({}));
    }
    return tonvik::test::arrangementOf (std::move (tracks), std::move (programmeSections));
}

struct RealTimeTest : ::testing::Test
{
    void SetUp() override
    {
        tonvik::test::useTestSoundFont();
        ASSERT_EQ (settings.opened, "");
        // Made after the settings are known to be open. It is not opened here, since the tests
        // call the callbacks themselves.
        setup = tonvik::test::offlineSetup (settings.config);
    }

    tonvik::test::SettingsLibrary settings;
    std::unique_ptr<AudioSetup> setup;
};
} // namespace

TEST_F (RealTimeTest, TheSoundGeneratorOutputNeitherAllocatesNorLocksWhilePlaying)
{
    SynthOutput output (*setup);
    ASSERT_EQ (output.open(), "");
    output.start (busyLoop(), 0.0, true);
    DirectCallback device (output);
    device.blocks (block / rate); // the first block may set things up

    RealTimeCounting counting;
    device.blocks (10.0);
    // FluidSynth may allocate or lock during the first ten seconds, five passes of the loop. The
    // next twenty repeat the same music and must add nothing to this copy of the tally.
    const auto generatorAt10 = counting.soundGenerator();
    device.blocks (20.0);
    EXPECT_EQ (counting.ours(), RealTimeCounts {}) << counting.ours().allocations << " allocations, " << counting.ours().locks << " locks";
    EXPECT_EQ (counting.soundGenerator(), generatorAt10) << "FluidSynth keeps to what it took in the first ten seconds";
    // Two samples are added up, so that one zero crossing does not look like silence.
    EXPECT_GT (std::abs (device.left[100]) + std::abs (device.left[300]), 0.0f) << "it did play";
}

TEST_F (RealTimeTest, TheSamplePlayerNeitherAllocatesNorLocksWhilePlaying)
{
    SamplePlayer player (*setup);
    player.toggle ("ext:/loop.wav", [] { return tonvik::test::streamOf (tonvik::test::sineWav (44100.0, 440.0, 2.0)); }, 0.0, true);
    // The player takes up the sound after toggle has returned, so messages are pumped until it
    // names a playing key; blocks before that would measure an idle player.
    ASSERT_TRUE (tonvik::test::pumpMessagesUntil ([&] { return player.playingKey().isNotEmpty(); }));
    DirectCallback device (player);
    device.blocks (block / rate);

    RealTimeCounting counting;
    // 30 s over a file of 2 s, so the counted stretch includes many returns to the beginning.
    device.blocks (30.0);
    EXPECT_EQ (counting.ours(), RealTimeCounts {}) << counting.ours().allocations << " allocations, " << counting.ours().locks << " locks";
    EXPECT_GT (device.left[0] * device.left[0] + device.left[200] * device.left[200], 0.0f);
}

TEST_F (RealTimeTest, TheArrangementEngineNeitherAllocatesNorLocksWhilePlaying)
{
    std::vector<tonvikAudio::ArrangementAudioSourceSection> sections;
    const auto programme = busyArrangement (sections);
    auto plan = tonvik::test::planOf (*programme, 8);
    plan.devices = 4;
    tonvikAudio::ArrangementEngine engine (*setup, 2.0, false);
    ASSERT_TRUE (engine.open (programme, plan));
    auto mix = std::make_unique<tonvikAudio::ArrangementAudioMix>();
    mix->setSections (std::move (sections));
    engine.setAudioMix (std::move (mix));
    DirectCallback device (engine);

    // The first block after each start waits for the rings to fill.
    auto startAt = [&] (double seconds) {
        engine.start (seconds);
        // Read after start, so that a locate is measured from its new position and not from where
        // the engine was before.
        const auto from = engine.playFrame();
        const auto until = juce::Time::getMillisecondCounter() + 20000;
        // Gives up after 20 s, so an engine that never gets going fails the test instead of
        // hanging it.
        while (engine.playFrame() == from && juce::Time::getMillisecondCounter() < until)
        {
            device.blocks (block / rate);
            juce::Thread::sleep (1);
        }
        return engine.playFrame() > from;
    };

    ASSERT_TRUE (startAt (0.0));
    RealTimeCounts counts;
    float loudest = 0.0f;
    {
        // The scope leaves the start and the wait for the rings uncounted. The counts are copied
        // out before it ends, because the next RealTimeCounting clears the tallies.
        RealTimeCounting counting;
        loudest = device.pacedBlocks (15.0);
        counts = counting.ours();
    }
    ASSERT_TRUE (startAt (5.0)) << "a locate";
    {
        RealTimeCounting counting;
        loudest = std::max (loudest, device.pacedBlocks (15.0));
        // Added to the first stretch, as this object began again from zero.
        counts.allocations += counting.ours().allocations;
        counts.locks += counting.ours().locks;
    }
    EXPECT_EQ (counts, RealTimeCounts {}) << counts.allocations << " allocations, " << counts.locks << " locks";
    EXPECT_GT (loudest, 0.01f) << "it did play";
    EXPECT_EQ (engine.takeAudioFailureCount(), 0);
    EXPECT_EQ (engine.takeTooManyStretchedCount(), 0);
    engine.detachCallback();
}
