/*
 * Checks walkCourse, which steps through the order list and gives one run for each row played,
 * with its position, speed, tempo and ticks, or nothing when it cannot follow the course. The
 * helpers supply the inputs: a start with the orders, patterns that have row counts but no cells,
 * and a Steering that holds a list of commands for each pattern. With the cells empty, the effects
 * reach the walk through the Steering, whose size has to match the number of patterns.
 */
#include "Core/Formats/Tracker/TrackerCells.h"
#include "Core/Formats/Tracker/TrackerCourse.h"

#include <gtest/gtest.h>

namespace
{
using namespace tonvik::tracker;

std::vector<tonvik::TrackerPattern> patternsOf (std::initializer_list<std::uint32_t> rows)
{
    std::vector<tonvik::TrackerPattern> patterns;
    for (const auto r : rows)
        patterns.push_back ({ r, {} });
    return patterns;
}

// Speed 6 and tempo 125 are the start values, so a row without commands lasts 6 ticks. Among the
// orders, 0xffff is the end marker and 0xfffe the skip marker.
CourseStart startOf (std::vector<std::int32_t> orders, std::string type = "it")
{
    return { std::move (type), std::move (orders), 6, 125 };
}

TEST (TrackerCourse, RowsFollowTheOrdersUntilTheEndMarkerOrARowPlayedBefore)
{
    const auto patterns = patternsOf ({ 4, 2 });

    // Pattern 1 has 2 rows and pattern 0 has 4, which makes six runs, and runs[2] is the first row
    // of the second order. The order behind the end marker is not reached.
    const auto toEnd = walkCourse (startOf ({ 1, 0, 0xffff, 1 }), patterns, Steering (2));
    ASSERT_TRUE (toEnd);
    ASSERT_EQ (toEnd->runs.size(), 6u);
    EXPECT_EQ (toEnd->runs[2].position, (Position { 1, 0, 0 }));
    EXPECT_EQ (toEnd->runs.back().position, (Position { 1, 0, 3 }));
    EXPECT_EQ (toEnd->runs.back().ticks, 6u);

    // A jump back ends the song where it would go on.
    Steering back (2);
    // A command holds row, effect and parameter and is filed under its pattern, so row 2 of
    // pattern 0 jumps to order 0. The 2 rows of pattern 1 and rows 0 to 2 of pattern 0 make 5
    // runs, and afterEnd names the first row of order 0.
    back[0] = { { 2, effect::positionJump, 0 } };
    const auto jumped = walkCourse (startOf ({ 1, 0 }), patterns, back);
    ASSERT_TRUE (jumped);
    EXPECT_EQ (jumped->runs.size(), 5u);
    EXPECT_EQ (jumped->afterEnd, (Position { 0, 1, 0 }));
}

/** A pattern's last row goes on past skip markers, orders naming no pattern and patterns
    without rows, to the next pattern or the song's end. */
TEST (TrackerCourse, OrdersThatHoldNothingArePassedOnTheWayThroughTheList)
{
    const auto patterns = patternsOf ({ 4, 2, 0 });
    struct Case
    {
        const char* what;
        std::vector<std::int32_t> orders;
        std::size_t rows;
        Position last;
    };
    // A position counts the orders that were passed over: with { 0, 2, 0xfffe, 9, 1 } the last row
    // is at order 4, after 4 + 2 rows.
    const Case cases[] = {
        { "a skip marker", { 0, 0xfffe, 1 }, 6, { 2, 1, 1 } },
        { "an order naming no pattern", { 0, 7, 1 }, 6, { 2, 1, 1 } },
        { "a pattern without rows", { 0, 2, 1 }, 6, { 2, 1, 1 } },
        { "all three in a row", { 0, 2, 0xfffe, 9, 1 }, 6, { 4, 1, 1 } },
        { "nothing left before the end marker", { 0, 9, 0xfffe, 0xffff, 1 }, 4, { 0, 0, 3 } },
        { "nothing left at the end of the list", { 1, 0, 2, 9 }, 6, { 1, 0, 3 } },
    };
    for (const auto& c : cases)
    {
        const auto ticks = walkCourse (startOf (c.orders), patterns, Steering (3));
        ASSERT_TRUE (ticks) << c.what;
        ASSERT_EQ (ticks->runs.size(), c.rows) << c.what;
        EXPECT_EQ (ticks->runs.back().position, c.last) << c.what;
        // Running out of orders, unlike the jump back above, leaves afterEnd at its default.
        EXPECT_EQ (ticks->afterEnd, Position {}) << c.what;
    }
}

TEST (TrackerCourse, SpeedTempoAndDelaysShapeTheTicks)
{
    Steering steering (1);
    // Speed and tempo hold from the row that sets them, so row 0 keeps its 6 ticks. Row 2 still
    // has speed 3 and is repeated twice more, 3 * (1 + 2) = 9 ticks.
    steering[0] = { { 1, effect::speed, 3 }, { 1, effect::tempo, 150 }, { 2, effect::s3mExtended, 0xe2 } };
    const auto ticks = walkCourse (startOf ({ 0 }), patternsOf ({ 3 }), steering);
    ASSERT_TRUE (ticks);
    ASSERT_EQ (ticks->runs.size(), 3u);
    EXPECT_EQ (ticks->startTempo, 125);
    EXPECT_EQ (ticks->runs[0].ticks, 6u);
    EXPECT_EQ (ticks->runs[1].speed, 3);
    EXPECT_EQ (ticks->runs[1].tempo, 150);
    EXPECT_EQ (ticks->runs[2].ticks, 9u);
}

/** What the walk leaves to the player, and orders or patterns that cannot be walked. */
TEST (TrackerCourse, WhatTheWalkDoesNotFollowGivesNothing)
{
    const auto two = patternsOf ({ 4, 4 });
    // Puts the commands on pattern 0 and leaves pattern 1 without any.
    const auto with = [] (std::vector<SteeringCommand> commands) {
        Steering steering (2);
        steering[0] = std::move (commands);
        return steering;
    };
    struct Case
    {
        const char* what;
        CourseStart start;
        std::vector<tonvik::TrackerPattern> patterns;
        Steering steering;
    };
    // Orders that hold nothing are passed over when a pattern runs out, but not when the song
    // starts on one or a break or jump leads to one.
    const Case cases[] = {
        { "no orders", startOf ({}), two, Steering (2) },
        { "a first order that holds nothing", startOf ({ 0xfffe, 0 }), two, Steering (2) },
        { "a break into a skipped order", startOf ({ 0, 0xfffe, 1 }), two, with ({ { 1, effect::patternBreak, 0 } }) },
        { "a jump to an order naming no pattern", startOf ({ 0, 7, 1 }), two, with ({ { 1, effect::positionJump, 1 } }) },
        { "a jump to a pattern without rows", startOf ({ 0, 1 }), patternsOf ({ 4, 0 }), with ({ { 1, effect::positionJump, 1 } }) },
        { "steering for other patterns", startOf ({ 0 }), two, Steering (1) },
        { "a format the walk does not know", startOf ({ 0 }, "mtm"), two, Steering (2) },
        { "a break past the next pattern's rows", startOf ({ 0, 1 }), two, with ({ { 1, effect::patternBreak, 9 } }) },
        { "a jump past the orders", startOf ({ 0, 1 }), two, with ({ { 1, effect::positionJump, 5 } }) },
        { "two breaks to different rows", startOf ({ 0, 1 }), two,
          with ({ { 1, effect::patternBreak, 1 }, { 1, effect::patternBreak, 2 } }) },
        { "a zero speed", startOf ({ 0 }), two, with ({ { 1, effect::speed, 0 } }) },
        { "a tempo slide", startOf ({ 0 }), two, with ({ { 1, effect::tempo, 0x12 } }) },
        { "a widened parameter", startOf ({ 0 }), two, with ({ { 1, effect::extendedParameter, 1 } }) },
        { "a pattern loop", startOf ({ 0 }), two, with ({ { 1, effect::s3mExtended, 0xb0 } }) },
        { "a delayed row that breaks", startOf ({ 0, 1 }), two,
          with ({ { 1, effect::s3mExtended, 0xe1 }, { 1, effect::patternBreak, 0 } }) },
    };
    // A failed expectation does not end the loop, so each case that is wrongly walked is reported
    // under its own name.
    for (const auto& c : cases)
        EXPECT_FALSE (walkCourse (c.start, c.patterns, c.steering)) << c.what;
}
} // namespace
