/*
 * Checks a set of ids that is given a span of expected values but accepts ids outside it as well.
 * Callers see no difference: sorted gives each id once in rising order, and contains answers for
 * both kinds. The second test builds the set from existing ids and takes a blank copy to fill
 * anew.
 */
#include "FilterStudio/StudioIdMarks.h"

#include "Library/Queries/FilterStudio/QueriesStudio.h"

#include <gtest/gtest.h>

namespace
{
constexpr std::int64_t instrumentUse = TonvikStudioQueries::instrumentItemBase + 7;

TEST (StudioIdMarks, IdsComeBackOnceAndInOrderWhereverTheyAreKept)
{
    struct Case
    {
        const char* what;
        std::int64_t low, high;
        std::vector<std::int64_t> added, expected;
    };
    // Both ends belong to the span. 30 and 5 lie outside 10 to 20 and must still be merged in
    // order around 15. A low above the high means no span at all.
    const std::vector<Case> cases {
        { "inside the span", 10, 200, { 150, 10, 200, 64, 63, 150 }, { 10, 63, 64, 150, 200 } },
        { "beside the span", 10, 20, { instrumentUse, 30, 15, 5, 30 }, { 5, 15, 30, instrumentUse } },
        { "no span", 5, 4, { 9, 2, 9 }, { 2, 9 } },
        { "a span too wide for bits", 0, StudioIdMarks::maxSpan, { 3, StudioIdMarks::maxSpan, 1 }, { 1, 3, StudioIdMarks::maxSpan } },
    };
    for (const auto& c : cases)
    {
        StudioIdMarks marks (c.low, c.high);
        marks.addAll (c.added);
        EXPECT_EQ (marks.sorted(), c.expected) << c.what;
        for (const auto id : c.expected)
            EXPECT_TRUE (marks.contains (id)) << c.what << " " << id;
        EXPECT_FALSE (marks.contains (c.high + 1000)) << c.what;
        EXPECT_FALSE (marks.contains (-1)) << c.what;
    }
}

TEST (StudioIdMarks, ASetSpansItsClipsAndABlankCopyMarksNothing)
{
    const std::set<std::int64_t> ids { 4, 9, 1000, instrumentUse };
    // The base tells clip ids from instrument uses. Without it, one instrument use would stretch
    // the span from 4 to beyond the base.
    const auto marks = StudioIdMarks::of (ids, TonvikStudioQueries::instrumentItemBase);
    for (const auto id : ids)
        EXPECT_TRUE (marks.contains (id)) << id;
    EXPECT_FALSE (marks.contains (5));
    EXPECT_FALSE (marks.contains (instrumentUse + 1));

    // The copy starts without marks but still takes ids of both kinds.
    auto blank = marks.blank();
    EXPECT_FALSE (blank.contains (9));
    blank.add (9);
    blank.add (instrumentUse);
    EXPECT_EQ (blank.sorted(), (std::vector<std::int64_t> { 9, instrumentUse }));

    EXPECT_TRUE (StudioIdMarks::of ({}, TonvikStudioQueries::instrumentItemBase).sorted().empty());
    EXPECT_EQ (StudioIdMarks::of ({ instrumentUse }, TonvikStudioQueries::instrumentItemBase).sorted(),
               std::vector<std::int64_t> { instrumentUse });
}
} // namespace
