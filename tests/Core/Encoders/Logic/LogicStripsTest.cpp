/*
 * Converts gain and pan to stored values and back, writes them into channel strips and grows
 * strips to make room for plugin slots. Strips are found through the link in their last 16 bytes,
 * which is why the tests can cut or stretch the middle of one and still find it. Input that
 * doesn't fit a known layout must leave the bytes as they were.
 */
#include "Core/Encoders/Logic/LogicStrips.h"

#include "Core/Encoders/LogicFixtures.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{
using namespace logicTest;
using tonvik::LogicTrackLevel;

TEST (LogicStrips, VolumeAndPanConversions)
{
    struct Volume
    {
        double gain;
        std::uint32_t fine;
    };
    // The listed values fit a square law: a quarter of the gain halves the top byte, from 0x5A to
    // 0x2D. Gains outside the range go to its nearest end, and NaN counts as silence.
    for (const auto& v : { Volume { 1, 0x5A000000 }, Volume { 0, 0 }, Volume { -3, 0 }, Volume { 2, 0x7F000000 }, Volume { NAN, 0 },
                           Volume { INFINITY, 0x7F000000 }, Volume { 0.25, 0x2D000000 } })
        EXPECT_EQ (tonvik::logicVolumeFine (v.gain), v.fine) << v.gain;
    EXPECT_DOUBLE_EQ (tonvik::logicVolumeFromFine (0x5A000000), 1);
    EXPECT_DOUBLE_EQ (tonvik::logicVolumeFromFine (0x7F000000), tonvik::logicHighestGain);

    struct Pan
    {
        double pan;
        int byte;
    };
    // Pan is scaled by 128 and capped at 127, so 0.75 gives 96 and 1 doesn't overflow. NaN goes to
    // the centre.
    for (const auto& p : { Pan { 0, 0 }, Pan { 0.25, 32 }, Pan { 0.5, 64 }, Pan { 0.75, 96 }, Pan { 1, 127 }, Pan { -1, 0 }, Pan { 2, 127 },
                           Pan { NAN, 64 } })
        EXPECT_EQ (tonvik::logicPanByte (p.pan), p.byte) << p.pan;
    EXPECT_DOUBLE_EQ (tonvik::logicPanFromByte (0), 0);
    EXPECT_DOUBLE_EQ (tonvik::logicPanFromByte (64), 0.5);
    EXPECT_DOUBLE_EQ (tonvik::logicPanFromByte (127), 1);
    // The upper half has 63 steps from 64 to 127, so 96 gives 0.5 + 0.5 * 32 / 63. Going from 0.75
    // to a byte and back is therefore not exact.
    EXPECT_NEAR (tonvik::logicPanFromByte (96), 0.75397, 1e-5);
}

TEST (LogicStrips, LevelsGoIntoTheTracksStripsAndLoudOnesAreListed)
{
    auto file = templates().base;
    const auto instrument = tonvik::logicTrackStrips (file, true).at (0);
    const auto audio = tonvik::logicTrackStrips (file, false).at (0);
    // Tracks 3 and 0 don't exist and are passed over in silence. A missing gain or pan leaves that
    // part of the strip alone.
    const std::vector<LogicTrackLevel> levels = {
        { true, 1, 2.0, 0.25 }, { false, 1, 1.99, std::nullopt }, { true, 3, 0.5, 0.5 }, { false, 0, 1, 1 }, { false, 1, std::nullopt, 1.0 },
    };
    // The list receives pointers into `levels`, so `levels` has to outlive it. 1.99 is still below
    // the highest gain and isn't listed.
    std::vector<const LogicTrackLevel*> clamped;
    tonvik::setLogicTrackLevels (file, levels, clamped);
    ASSERT_EQ (clamped, (std::vector<const LogicTrackLevel*> { &levels[0] }));

    const auto& i = file.blocks[instrument].payload;
    EXPECT_EQ (u32 (i, 116), 0x7F000000u);
    EXPECT_EQ (i[85], 127);
    EXPECT_EQ (i[89], 32);
    const auto& a = file.blocks[audio].payload;
    EXPECT_EQ (u32 (a, 116), tonvik::logicVolumeFine (1.99));
    // Byte 85 repeats the top byte of the fine volume. The last level for this track has no gain,
    // so the volume from 1.99 stays.
    EXPECT_EQ (a[85], u32 (a, 116) >> 24);
    EXPECT_EQ (a[89], 127) << "the later level for the same track wins";

    // A strip too short for its fine volume is left alone.
    auto cut = templates().base;
    auto& strip = cut.blocks[tonvik::logicTrackStrips (cut, false).at (0)].payload;
    // The fine volume ends at byte 119 and so needs 120 bytes. Cutting 50 from 169 leaves 119,
    // with the link intact.
    strip.erase (strip.begin() + 100, strip.begin() + 150);
    ASSERT_EQ (tonvik::logicTrackStrips (cut, false).size(), 1u);
    const auto before = cut;
    clamped.clear();
    tonvik::setLogicTrackLevels (cut, { { false, 1, 2.0, 0.0 } }, clamped);
    EXPECT_TRUE (sameBytes (cut, before));
    EXPECT_TRUE (clamped.empty());
}

TEST (LogicStrips, GrowingMakesRoomForSlots)
{
    const auto& base = templates().base;
    auto instrument = base.blocks[tonvik::logicTrackStrips (base, true).at (0)].payload;
    const auto before = instrument;
    // The first flag marks an instrument track's strip, the second says that the instrument slot
    // itself is taken.
    ASSERT_TRUE (tonvik::growLogicStrip (instrument, true, true));
    ASSERT_EQ (instrument.size(), 205u);
    // 36 bytes are added, so the last 17 move from 152 to 188 and the strip grows from 169 to 205.
    EXPECT_EQ (Bytes (instrument.begin() + 188, instrument.end()), Bytes (before.begin() + 152, before.end())) << "FF and the link move to 188";
    EXPECT_EQ (instrument[26], 9);
    EXPECT_EQ (instrument[42], 3);
    EXPECT_EQ (instrument[80], 8);
    EXPECT_EQ (instrument[78], before[78] | 4);
    EXPECT_EQ (instrument[123], 2);
    EXPECT_EQ (instrument[86], 1);
    Bytes record (56, 0);
    record[8] = record[32] = 1;
    EXPECT_EQ (Bytes (instrument.begin() + 132, instrument.begin() + 188), record);

    auto grown = instrument;
    EXPECT_TRUE (tonvik::growLogicStrip (grown, false, false));
    EXPECT_EQ (grown, instrument) << "a grown strip taken for an effect stays";
    // With the mark cleared, a later instrument must still set it, although the strip needs no
    // more room.
    grown[86] = 0;
    EXPECT_TRUE (tonvik::growLogicStrip (grown, false, true));
    EXPECT_EQ (grown[86], 1);

    auto audio = base.blocks[tonvik::logicTrackStrips (base, false).at (0)].payload;
    const auto audioBefore = audio;
    ASSERT_TRUE (tonvik::growLogicStrip (audio, false, false));
    // Only an instrument track's strip gets the extra bit at 78, and byte 86 changes only when an
    // instrument takes its slot.
    EXPECT_EQ (audio[78], audioBefore[78]);
    EXPECT_EQ (audio[86], audioBefore[86]);

    // One strip has an unknown size, the other the right size but a wrong byte where 0xFF belongs.
    // Both must come back untouched.
    for (auto odd : { Bytes (180, 0), before })
    {
        if (odd.size() == 169)
            odd[152] = 0;
        const auto copy = odd;
        EXPECT_FALSE (tonvik::growLogicStrip (odd, true, true));
        EXPECT_EQ (odd, copy);
    }
}

TEST (LogicStrips, OnlyObjectsFromTheFirstTrackNumberOnHaveTrackStrips)
{
    auto file = templates().base;
    // The click object links its own strip; give the instrument's link to object 0x540000.
    const auto master = object (file, 0x540000);
    const auto inst = object (file, 0x580000);
    auto stand = file.blocks[inst];
    tonvik::logic::setObjectNumber (stand, 0x540000);
    // The copy links the same strip as the original at 0x580000, so counting it too would give two
    // strips.
    file.blocks[master] = stand;
    const auto strips = tonvik::logicTrackStrips (file, true);
    EXPECT_EQ (strips.size(), 1u) << "0x540000 is below the threshold";
}
} // namespace
