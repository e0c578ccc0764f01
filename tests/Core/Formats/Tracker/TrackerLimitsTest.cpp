#include "Core/Formats/Tracker/ModuleFixtures.h"
#include "Core/Formats/Tracker/TrackerSong.h"

#include <gtest/gtest.h>

namespace
{
using namespace tonvik::test;


constexpr int itLetter (char letter) { return letter - '@'; }

/** Rows played: `loops` orders of a 200-row pattern that repeats itself 16 times, then
    `plain` orders of a 200-row pattern, all at speed 1. */
Bytes manyRows (int loops, int plain)
{
    ModuleSpec spec;
    spec.patterns = 2;
    spec.rows = 200;
    spec.speed = 1;
    spec.tempo = 255;
    spec.orders.clear();
    spec.orders.insert (spec.orders.end(), static_cast<std::size_t> (loops), 0);
    spec.orders.insert (spec.orders.end(), static_cast<std::size_t> (plain), 1);
    spec.cells = { { 0, 0, 0, 61, 1, itLetter ('S'), 0xb0 }, { 0, 199, 0, 0, 0, itLetter ('S'), 0xbf }, { 1, 0, 0, 61, 1 } };
    spec.samples = { SampleSpec { "a", rampValues (100) } };
    return itFile (spec);
}

TEST (TrackerLimits, APlayThroughKeepsAtMostItsRowLimit)
{
    const auto atLimit = loadedModule (manyRows (31, 4));
    EXPECT_EQ (atLimit.playedRows.size(), tonvik::maxTrackerPlayedRows);
    EXPECT_FALSE (atLimit.tooLong);

    const auto past = loadedModule (manyRows (31, 5));
    EXPECT_EQ (past.playedRows.size(), tonvik::maxTrackerPlayedRows);
    EXPECT_TRUE (past.tooLong);
}

/** `rows` rows of 255 ticks at tempo 32, each repeated 16 times by a pattern delay: 318.75
    seconds a row. */
Bytes longRows (int rows)
{
    ModuleSpec spec;
    spec.rows = rows;
    spec.speed = 255;
    spec.tempo = 32;
    for (int r = 0; r < rows; ++r)
        spec.cells.push_back ({ 0, r, 0, r == 0 ? 61 : 0, r == 0 ? 1 : 0, itLetter ('S'), 0xef });
    spec.samples = { SampleSpec { "a", rampValues (100) } };
    return itFile (spec);
}

TEST (TrackerLimits, APlayThroughStopsAfterItsLongestTime)
{
    static_assert (45 * 318.75 < tonvik::maxTrackerPlaySeconds && 46 * 318.75 > tonvik::maxTrackerPlaySeconds);
    const auto within = loadedModule (longRows (45));
    EXPECT_EQ (within.playedRows.size(), 45u);
    EXPECT_FALSE (within.tooLong);

    const auto past = loadedModule (longRows (46));
    EXPECT_EQ (past.playedRows.size(), 46u);
    EXPECT_TRUE (past.tooLong);
}
} // namespace
