/*
 * Pins down the byte form of note and tempo events. Each test encodes a short list and compares
 * raw bytes, single fields or the fixtures' decoded form. Both encoders sort by position, keep
 * input order at equal positions and count what they refuse through an out parameter. That counter
 * often starts at -1, so a 0 afterwards shows that the encoder set it.
 */
#include "Core/Encoders/Logic/LogicEvents.h"

#include "Core/Encoders/LogicFixtures.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{
using namespace logicTest;
using tonvik::LogicNote;
using tonvik::LogicTempoPoint;

TEST (LogicEvents, NotesAreSortedStablyMarkedAndClosedByTheEndRecord)
{
    int refused = -1;
    const auto empty = tonvik::encodeLogicNotes ({}, refused);
    EXPECT_EQ (empty, Bytes (tonvik::logicEndRecord.begin(), tonvik::logicEndRecord.end()));
    EXPECT_EQ (refused, 0);

    // Listed first but later in time, and two at one position in input order.
    const std::vector<LogicNote> notes = { { 960, 64, 90, 240 }, { 0, 60, 100, 480 }, { 0, 62, 101, 10 } };
    const auto bytes = tonvik::encodeLogicNotes (notes, refused);
    ASSERT_EQ (bytes.size(), 3 * 32 + 16u);
    EXPECT_EQ (decodeNotes (bytes), (std::vector<DecodedNote> { { 0, 60, 100, 480 }, { 0, 62, 101, 10 }, { 960, 64, 90, 240 } }));
    EXPECT_EQ (bytes[15], 0x01);
    EXPECT_EQ (bytes[32 + 15], 0x01);
    EXPECT_EQ (bytes[64 + 15], 0x81);
    const Bytes first (bytes.begin(), bytes.begin() + 32);
    // Position 0 is stored as 0x9600 = 38400 in bytes 4 to 7. Velocity 100 is byte 11, pitch 60 is
    // byte 12, and length 480 = 0x01E0 starts at byte 28, low byte first.
    const Bytes expected = { 0x90, 0, 0, 0, 0x00, 0x96, 0, 0, 0, 0, 0, 100, 60, 0, 0, 0x01, 0x40, 0, 0, 0, 0, 0, 0, 0x89, 0, 0, 0, 0, 0xE0, 0x01, 0, 0 };
    EXPECT_EQ (first, expected);
}

TEST (LogicEvents, NotesOutsideTheEventRangesAreRefusedAndTheRestWritten)
{
    const std::vector<LogicNote> notes = {
        { 0, 60, 0, 10 },          // velocity 0
        { 0, 128, 64, 10 },        // pitch
        { 0, 60, 128, 10 },        // velocity
        { 0, 60, 64, 0 },          // length
        { 0xFFFF6A00, 60, 64, 1 }, // stored position would pass 32 bits
        { 0xFFFF69FF, 127, 127, 1 },
        { 5, 0, 1, 1 },
    };
    // The fifth note fails because 0xFFFF6A00 + 0x9600 is exactly 2^32. One tick less gives
    // 0xFFFFFFFF, which still fits.
    int refused = 0;
    const auto decoded = decodeNotes (tonvik::encodeLogicNotes (notes, refused));
    EXPECT_EQ (refused, 5);
    EXPECT_EQ (decoded, (std::vector<DecodedNote> { { 5, 0, 1, 1 }, { 0xFFFF69FF, 127, 127, 1 } }));
}

TEST (LogicEvents, TempoEventsCarryTheRunningTime)
{
    int refused = -1;
    const auto one = tonvik::encodeLogicTempo ({ { 0, 120 } }, refused);
    // Tempo is stored times 10000, so 120 becomes 1200000 = 0x124F80 at byte 16. The running time
    // at byte 24 starts at 7200000 and counts 2000 to the second.
    const Bytes expected = { 0x60, 0, 0, 0, 0, 0x96, 0, 0, 0, 0, 0, 0, 0x7F, 0, 0, 0, 0x80, 0x4F, 0x12, 0, 0, 0, 0x40, 0x88,
                             0, 0xDD, 0x6D, 0, 0, 0, 0, 0 };
    EXPECT_EQ (one, expected);
    EXPECT_EQ (refused, 0);

    // Listed out of order; equal positions add no time.
    const auto three = tonvik::encodeLogicTempo ({ { 960, 60 }, { 0, 120 }, { 960, 90 }, { 1920, 100 } }, refused);
    // Unlike the notes, tempo events get no end record, so the size is an exact multiple of 32.
    ASSERT_EQ (three.size(), 4 * 32u);
    EXPECT_EQ (u32 (three, 24), 7200000u);
    EXPECT_EQ (u32 (three, 32 + 24), 7201000u) << "half a second at 120 BPM";
    EXPECT_EQ (u32 (three, 32 + 16), 600000u);
    EXPECT_EQ (u32 (three, 64 + 24), 7201000u);
    EXPECT_EQ (u32 (three, 96 + 24), 7201000u + 1333) << "one beat at 90 BPM is 2/3 s, rounded only when written";
}

TEST (LogicEvents, TempoPointsThatCannotBeStoredAreRefused)
{
    struct Case
    {
        std::vector<LogicTempoPoint> points;
        int refused;
        std::size_t events;
    };
    // Without an acceptable point at position 0 the whole list is refused, as in the first and
    // last cases. The upper limit comes from the factor 10000: 429496.7295 gives 4294967295, the
    // largest 32-bit value, and 429496.7296 is one too many.
    const Case cases[] = {
        { { { 960, 120 } }, 1, 0 },
        { {}, 0, 0 },
        { { { 0, NAN }, { 0, 120 } }, 1, 1 },
        { { { 0, 429496.7295 } }, 0, 1 },
        { { { 0, 120 }, { 960, 429496.7296 }, { 960, 0 }, { 960, -1 }, { 960, INFINITY } }, 4, 1 },
        { { { 0, -5 }, { 960, 120 } }, 2, 0 },
    };
    for (const auto& c : cases)
    {
        int refused = -1;
        const auto bytes = tonvik::encodeLogicTempo (c.points, refused);
        EXPECT_EQ (refused, c.refused);
        EXPECT_EQ (bytes.size(), c.events * 32);
    }
    int refused = 0;
    EXPECT_EQ (u32 (tonvik::encodeLogicTempo ({ { 0, 429496.7295 } }, refused), 16), 4294967295u);
}
} // namespace
