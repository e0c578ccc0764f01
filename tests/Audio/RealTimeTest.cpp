#include "AudioTestSupport.h"
#include "RealTimeCounts.h"
#include "SampleFixtures.h"
#include "TestSoundFont.h"

#include "Audio/SamplePlayer.h"
#include "Audio/SynthOutput.h"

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

    void blocks (double seconds)
    {
        for (int i = 0; i < (int) (seconds * rate / block); ++i)
            callback.audioDeviceIOCallbackWithContext (nullptr, 0, channels, 2, block, {});
    }

    Player& callback;
    float left[block] {}, right[block] {};
    float* channels[2] { left, right };
};

/** Two seconds of busy music, looped: chords, drums, controllers, bends and a program change. */
std::shared_ptr<const tonvikAudio::ClipProgramme> busyLoop()
{
    auto p = std::make_shared<tonvikAudio::ClipProgramme>();
    p->events.push_back ({ 0.0, 0xc1, 33, 0 });
    for (int step = 0; step < 16; ++step)
    {
        const double t = step * 0.125;
        for (std::uint8_t key : { 60, 64, 67 })
            p->events.push_back ({ t, 0x90, (std::uint8_t) (key + step % 5), 90 });
        p->events.push_back ({ t, 0x99, (std::uint8_t) (step % 2 == 0 ? 36 : 42), 100 });
        p->events.push_back ({ t, 0x91, 40, 100 });
        p->events.push_back ({ t + 0.01, 0xb0, 7, (std::uint8_t) (60 + step * 4) });
        p->events.push_back ({ t + 0.02, 0xe1, 0, (std::uint8_t) (64 + step) });
        p->events.push_back ({ t + 0.1, 0x81, 40, 0 });
        for (std::uint8_t key : { 60, 64, 67 })
            p->events.push_back ({ t + 0.1, 0x80, (std::uint8_t) (key + step % 5), 0 });
    }
    std::stable_sort (p->events.begin(), p->events.end(), [] (const auto& a, const auto& b) { return a.seconds < b.seconds; });
    p->lengthSeconds = 2.0;
    p->loopSeconds = 2.0;
    return p;
}

struct RealTimeTest : ::testing::Test
{
    void SetUp() override
    {
        tonvik::test::useTestSoundFont();
        ASSERT_EQ (settings.opened, "");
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
    const auto generatorAt10 = counting.soundGenerator();
    device.blocks (20.0);
    EXPECT_EQ (counting.ours(), RealTimeCounts {}) << counting.ours().allocations << " allocations, " << counting.ours().locks << " locks";
    EXPECT_EQ (counting.soundGenerator(), generatorAt10) << "FluidSynth keeps to what it took in the first ten seconds";
    EXPECT_GT (std::abs (device.left[100]) + std::abs (device.left[300]), 0.0f) << "it did play";
}

TEST_F (RealTimeTest, TheSamplePlayerNeitherAllocatesNorLocksWhilePlaying)
{
    SamplePlayer player (*setup);
    player.toggle ("ext:/loop.wav", [] { return tonvik::test::streamOf (tonvik::test::sineWav (44100.0, 440.0, 2.0)); }, 0.0, true);
    ASSERT_TRUE (tonvik::test::pumpMessagesUntil ([&] { return player.playingKey().isNotEmpty(); }));
    DirectCallback device (player);
    device.blocks (block / rate);

    RealTimeCounting counting;
    device.blocks (30.0);
    EXPECT_EQ (counting.ours(), RealTimeCounts {}) << counting.ours().allocations << " allocations, " << counting.ours().locks << " locks";
    EXPECT_GT (device.left[0] * device.left[0] + device.left[200] * device.left[200], 0.0f);
}
