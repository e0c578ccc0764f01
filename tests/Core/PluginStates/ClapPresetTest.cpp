#include "Core/PluginStates/ClapPreset.h"

#include "PluginStateFixtures.h"

#include <gtest/gtest.h>

namespace
{
using namespace tonvik;
using namespace tonvik::test;

TEST (ClapPreset, WritesIdAndStateAndReadsThemBack)
{
    const std::string id = "com.example.synth"; // 17 bytes
    Bytes out;
    ASSERT_TRUE (writeClapPreset (id, bytesOf ("abc"), out));
    ASSERT_EQ (out.size(), 28u);
    EXPECT_EQ (Bytes (out.begin(), out.begin() + 8), (Bytes { 'c', 'l', 'a', 'p', 0, 0, 0, 17 }));

    std::string readId;
    std::size_t stateOffset = 0;
    ASSERT_TRUE (readClapPreset (out.data(), out.size(), readId, stateOffset));
    EXPECT_EQ (readId, id);
    EXPECT_EQ (stateOffset, 25u);
    EXPECT_EQ (Bytes (out.begin() + 25, out.end()), bytesOf ("abc"));

    for (const auto& [pluginId, state] : { std::pair { std::string {}, bytesOf ("abc") }, std::pair { id, Bytes {} } })
    {
        Bytes kept = bytesOf ("kept");
        EXPECT_FALSE (writeClapPreset (pluginId, state, kept));
        EXPECT_EQ (kept, bytesOf ("kept"));
    }
}

TEST (ClapPreset, ReadsTheHeadOnly)
{
    const Bytes empty { 'c', 'l', 'a', 'p', 0, 0, 0, 0 };
    std::string id = "old";
    std::size_t offset = 99;
    ASSERT_TRUE (readClapPreset (empty.data(), empty.size(), id, offset));
    EXPECT_EQ (id, "");
    EXPECT_EQ (offset, 8u) << "an empty id and an empty state";

    const Bytes idPastEnd { 'c', 'l', 'a', 'p', 0, 0, 0, 3, 'a', 'b' };
    const Bytes otherMagic { 'c', 'l', 'a', 'q', 0, 0, 0, 0 };
    for (const auto& file : { idPastEnd, otherMagic, Bytes (empty.begin(), empty.end() - 1) })
    {
        id = "old";
        EXPECT_FALSE (readClapPreset (file.data(), file.size(), id, offset));
        EXPECT_EQ (id, "old");
    }
    EXPECT_FALSE (readClapPreset (nullptr, 8, id, offset));
}
} // namespace
