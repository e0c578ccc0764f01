#include "Core/PluginStates/MaschinePluginStates.h"

#include "Core/PluginStates/VstProgramFiles.h"
#include "PluginStateFixtures.h"

#include <gtest/gtest.h>

#include <limits>

namespace
{
using namespace tonvik;
using namespace tonvik::test;

ProjectDevice device (std::string format, std::string pluginId)
{
    ProjectDevice d;
    d.trackDawId = "group1_sound1";
    d.format = std::move (format);
    d.pluginId = std::move (pluginId);
    d.name = "Synth";
    d.role = "instrument";
    return d;
}

TEST (MaschinePluginStates, StatesAreTakenFromTheirRangeInTheDataArea)
{
    constexpr std::uint64_t dataArea = 16;
    Vst3File preset;
    preset.component = bytesOf ("component");
    const auto vst3 = preset.build();
    const auto chunk = bytesOf ("opaque chunk");

    Bytes file (dataArea, 0xEE);
    const std::uint64_t vst3At = file.size() - dataArea;
    file.insert (file.end(), vst3.begin(), vst3.end());
    const std::uint64_t chunkAt = file.size() - dataArea;
    file.insert (file.end(), chunk.begin(), chunk.end());

    const std::vector<ProjectDevice> devices {
        device ("vst3", "vst3:" + preset.classId),
        device ("vst2", "vst2:1234"),
        device ("au", "au:61756D75636461627A79785742414C4B"),
        device ("vst2", "vst2:1234"),
        device ("vst2", "vst2:1234"),
        device ("vst2", "vst2:1234"),
        device ("vst2", "vst2:abc"),
        device ("vst3", "1234"),
    };
    const std::vector<MaschineStateRange> ranges {
        { vst3At, vst3.size() },
        { chunkAt, chunk.size() },
        { chunkAt, chunk.size() },
        { chunkAt, chunk.size() + 1 },
        { chunkAt, 0 },
        { std::numeric_limits<std::uint64_t>::max() - 4, 8 },
        { chunkAt, chunk.size() },
        { chunkAt, chunk.size() },
    };
    const auto states = maschinePluginStates (file.data(), file.size(), dataArea, ranges, devices);
    ASSERT_EQ (states.size(), devices.size());

    EXPECT_EQ (states[0].reason, "");
    EXPECT_EQ (states[0].stateBytes, vst3);
    EXPECT_EQ (states[0].trackKey, "group1_sound1");

    Bytes bank;
    ASSERT_TRUE (writeVstBankChunk (1234, 1, 0, chunk, bank));
    EXPECT_EQ (states[1].reason, "");
    EXPECT_EQ (states[1].stateKind, "fxb");
    EXPECT_EQ (states[1].stateBytes, bank) << "the bare chunk is wrapped as a bank";

    for (std::size_t i = 2; i < states.size(); ++i)
        EXPECT_EQ (states[i].reason, "Plugin settings are missing") << "device " << i;
}

TEST (MaschinePluginStates, ListsOfDifferentLengthGiveNothing)
{
    const Bytes file (64, 0);
    EXPECT_TRUE (maschinePluginStates (file.data(), file.size(), 0, { { 0, 8 } }, {}).empty());
    const auto none = maschinePluginStates (file.data(), file.size(), 0, {}, {});
    EXPECT_TRUE (none.empty());

    auto trackless = device ("vst2", "vst2:1234");
    trackless.trackDawId.reset();
    const auto states = maschinePluginStates (file.data(), file.size(), 0, { { 0, 8 } }, { trackless });
    ASSERT_EQ (states.size(), 1u);
    EXPECT_EQ (states[0].reason, "Plugin is not on a single track");
}
} // namespace
