/*
 * Moves the project end behind a given tick position and checks the value in the main sequence and
 * in its two song copies. The first test runs through meters and positions and compares the
 * computed end. The second gives files or positions that are refused and expects every byte to
 * stay as it was.
 */
#include "Core/Encoders/Logic/LogicProjectEnd.h"

#include "Core/Encoders/LogicFixtures.h"

#include <gtest/gtest.h>

namespace
{
using namespace logicTest;
using tonvik::LogicMeter;

TEST (LogicProjectEnd, TheEndMovesBehindTheLastRegionWithABarToSpare)
{
    struct Case
    {
        const char* what;
        std::uint32_t end;
        std::vector<LogicMeter> meters;
        std::uint32_t expected;
    };
    // The end is the number of bars begun up to the position, plus one, times 3840 ticks. For
    // 600000 in 4/4 that is 156.25, so 157 + 1 = 158 bars or 606720.
    const Case cases[] = {
        { "nothing to reach", 0, { { 0, 4, 4 } }, 491520 },
        { "4/4", 600000, { { 0, 4, 4 } }, 606720 },
        { "no meters", 600000, {}, 606720 },
        { "3/4 counts more bars", 600000, { { 0, 3, 4 } }, 209 * 3840 + 3840 },
        { "numerator 0 counts 4/4 bars", 600000, { { 0, 0, 4 } }, 606720 },
        { "a later meter", 600000, { { 480000, 3, 4 }, { 0, 4, 4 } }, (125 + 42 + 1) * 3840u },
        { "a meter past the end", 600000, { { 0, 4, 4 }, { 700000, 3, 4 } }, 606720 },
        { "no meter at 0", 600000, { { 3840, 4, 4 } }, 606720 },
        { "the largest end", 0xF0000000, { { 0, 4, 4 } }, 0xF0000000u + 3840 },
    };
    for (const auto& c : cases)
    {
        auto file = templates().base;
        EXPECT_TRUE (tonvik::extendLogicProjectEnd (file, c.end, c.meters)) << c.what;
        EXPECT_EQ (tonvik::logicProjectEnd (file), c.expected) << c.what;
        // Both song copies are 38400 ticks above the end: 606720 is stored as 645120.
        EXPECT_EQ (u32 (song (file).payload, 384), c.expected + 38400) << c.what;
        EXPECT_EQ (u32 (song (file).payload, 1084), c.expected + 38400) << c.what;
    }
}

TEST (LogicProjectEnd, AFileItCannotHandleStaysUnchanged)
{
    const auto& base = templates().base;
    auto moved = base;
    // Only the copy at 384 changes, so it no longer agrees with the end in the main sequence.
    tonvik::logic::write32 (moved.blocks[0].payload, 384, 1);
    auto shortSong = base;
    // The second copy takes bytes 1084 to 1087, so a payload of 1087 bytes cuts off its last one.
    shortSong.blocks[0].payload.resize (1087);
    auto noMain = base;
    for (auto& b : noMain.blocks)
        if (b.tag == "qeSM" && objectOf (b) == 0x40000)
            b.payload.resize (89);

    struct Case
    {
        const char* what;
        LogicFile file;
        std::uint32_t end;
    };
    const Case cases[] = {
        { "past the largest end", base, 0xF0000001 },
        { "song copy changed", moved, 600000 },
        { "short song", shortSong, 600000 },
        { "main sequence without room for its end", noMain, 600000 },
    };
    for (const auto& c : cases)
    {
        auto file = c.file;
        EXPECT_FALSE (tonvik::extendLogicProjectEnd (file, c.end, { { 0, 4, 4 } })) << c.what;
        EXPECT_TRUE (sameBytes (file, c.file)) << c.what;
    }
    // The end is read from the main sequence, and 0 stands for one that can't be read.
    EXPECT_EQ (tonvik::logicProjectEnd (noMain), 0u);
}
} // namespace
