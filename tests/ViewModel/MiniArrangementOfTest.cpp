/*
 * Checks how an arrangement is condensed into a small picture: lanes without bars drop out, the
 * bars move to the remaining rows, and section starts become marks. The second test covers where
 * the total length comes from when the data gives no usable end.
 */
#include "ViewModel/MiniArrangementOf.h"

#include <gtest/gtest.h>

namespace
{
ClipBarView bar (std::int32_t lane, std::int64_t start, std::int64_t length)
{
    ClipBarView view;
    view.lane = lane;
    view.startTicks = start;
    view.lengthTicks = length;
    return view;
}
} // namespace

TEST (MiniArrangementOf, RowsAreTheLanesThatHoldBars)
{
    ArrangementData data;
    data.lanes.resize (10);
    data.lanes[5].muted = true;
    // Lanes 2, 5 and 9 hold bars and become rows 0, 1 and 2. The second bar on lane 2 shares row 0
    // with the first.
    data.bars = { bar (2, 0, 960), bar (5, 960, 960), bar (9, 0, 3840), bar (2, 3840, 960) };
    data.bars[2].disabled = true;
    data.bars[3].sampleMissing = true;
    data.sections = { { 0, 3840, "Intro", {} }, { 3840, 7680, "Verse", {} } };
    data.endTicks = 7680;
    data.endKnown = true;

    const auto view = miniArrangementOf (data);
    EXPECT_EQ (view->laneCount, 3);
    ASSERT_EQ (view->bars.size(), 4u);
    EXPECT_EQ (view->bars[0].row, 0);
    EXPECT_EQ (view->bars[1].row, 1);
    EXPECT_EQ (view->bars[2].row, 2);
    EXPECT_EQ (view->bars[3].row, 0);
    EXPECT_FALSE (view->bars[0].dim);
    EXPECT_TRUE (view->bars[1].dim) << "muted lane";
    EXPECT_TRUE (view->bars[2].dim) << "disabled clip";
    EXPECT_TRUE (view->bars[3].dim) << "missing sample";
    EXPECT_EQ (view->bars[1].startTicks, 960);
    EXPECT_EQ (view->lengthTicks, 7680);
    EXPECT_EQ (view->marks, (std::vector<std::int64_t> { 3840 })) << "no mark for a section at 0";
}

TEST (MiniArrangementOf, LengthFallsBackToTheLastBarEnd)
{
    ArrangementData data;
    EXPECT_EQ (miniArrangementOf (data)->laneCount, 0);
    EXPECT_EQ (miniArrangementOf (data)->lengthTicks, 0);
    EXPECT_TRUE (miniArrangementOf (data)->bars.empty());

    data.bars = { bar (0, 100, 900), bar (7, 3000, -500) };
    // A known end of 0 still counts as no end, so the bars decide: the first ends at 100 + 900 =
    // 1000, the second counts as ending at its start, 3000.
    data.endKnown = true;
    data.endTicks = 0;
    const auto view = miniArrangementOf (data);
    EXPECT_EQ (view->lengthTicks, 3000) << "a negative length does not reach past its start";
    EXPECT_EQ (view->bars[1].lengthTicks, -500);
    EXPECT_FALSE (view->bars[1].dim) << "a lane index beyond the lanes counts as not muted";

    data.endKnown = false;
    // An end not marked as known is ignored, however large.
    data.endTicks = 99999;
    EXPECT_EQ (miniArrangementOf (data)->lengthTicks, 3000);
}
