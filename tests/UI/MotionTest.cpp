/*
 * Checks the geometry of the border that shows progress around a tile, and the clock arithmetic
 * that tells how long ago a playhead passed a bar. The border tests pass start and end as
 * fractions of the perimeter and measure the resulting path or its pixels. The BarMotion tests
 * pass the time in as a plain number, so nothing waits; calls on one object build on each other,
 * and their times must rise as they would in playback.
 */
#include "UI/Theme/Palette.h"
#include "UI/Motion/BarMotion.h"
#include "UI/Motion/ProgressBorder.h"
#include "UiTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace tonvik::test;

namespace
{
const juce::Rectangle<float> tile (0.0f, 0.0f, 100.0f, 40.0f);

juce::Point<float> startOf (const juce::Path& path)
{
    juce::Path::Iterator it (path);
    it.next();
    return { it.x1, it.y1 };
}

// Reads x1 and y1 of the last element. That is the end point of a line, whereas a curve keeps its
// end in later coordinates, so the helper fits paths that finish with a line.
juce::Point<float> endOf (const juce::Path& path)
{
    juce::Path::Iterator it (path);
    juce::Point<float> last;
    while (it.next())
        last = { it.x1, it.y1 };
    return last;
}
} // namespace

TEST (ProgressBorder, RunsClockwiseFromTheTopCentre)
{
    // Straight edges plus four quarter circles of radius 8: 168 + 48 + 50.3, about 266.3 px.
    const float perimeter = 2.0f * (100.0f - 16.0f) + 2.0f * (40.0f - 16.0f) + 2.0f * juce::MathConstants<float>::pi * 8.0f;

    EXPECT_TRUE (progressBorderPath (tile, 8.0f, 0.3, 0.3).isEmpty());
    EXPECT_TRUE (progressBorderPath (tile, 8.0f, 0.5, 0.2).isEmpty()) << "a negative span";
    EXPECT_TRUE (progressBorderPath ({ 0, 0, 0, 0 }, 8.0f, 0.0, 1.0).isEmpty()) << "no perimeter";

    const auto whole = progressBorderPath (tile, 8.0f, 0.0, 1.0);
    EXPECT_TRUE (startOf (whole).getDistanceFrom ({ 50.0f, 0.0f }) < 0.01f);
    EXPECT_TRUE (endOf (whole).getDistanceFrom ({ 50.0f, 0.0f }) < 0.01f);
    EXPECT_TRUE (whole.getBounds().expanded (0.01f).contains (tile));
    EXPECT_GT (whole.getLength(), perimeter * 0.99f);
    EXPECT_LT (whole.getLength(), perimeter * 1.01f);
    EXPECT_NEAR (progressBorderPath (tile, 8.0f, -0.5, 3.0).getLength(), whole.getLength(), 0.5f) << "spans beyond 1 draw it once";

    // A quarter ends a quarter of the way round: past the top right corner, down the right side.
    const auto quarter = progressBorderPath (tile, 8.0f, 0.0, 0.25);
    // What is left of the quarter after the top edge and the corner: 66.6 - 42 - 12.6 = 12, so the
    // path ends at (100, 20), the middle of the right side.
    const float down = perimeter / 4.0f - (50.0f - 8.0f) - juce::MathConstants<float>::halfPi * 8.0f;
    EXPECT_LT (endOf (quarter).getDistanceFrom ({ 100.0f, 8.0f + down }), 0.05f);

    // Over the seam: from 0.9 round to 0.2, through the top centre.
    const auto seam = progressBorderPath (tile, 8.0f, 0.9, 1.2);
    EXPECT_NEAR (seam.getLength(), perimeter * 0.3f, 0.5f);
    EXPECT_LT (startOf (seam).x, 50.0f);
    EXPECT_GT (endOf (seam).x, 50.0f);
}

TEST (ProgressBorder, ALargeRadiusMakesSemicircularEnds)
{
    const auto path = progressBorderPath (tile, 90.0f, 0.0, 1.0);
    // The radius of 90 is cut to half the tile's height, 20. That leaves two straight edges of 60
    // px and one full circle of diameter 40, about 245.7 px.
    const float expected = 2.0f * 60.0f + juce::MathConstants<float>::pi * 40.0f;
    EXPECT_NEAR (path.getLength(), expected, 0.5f);
    // The ends are half circles of radius 20: they touch the side's middle and keep clear of the corners.
    const auto distanceTo = [&path] (juce::Point<float> p) { juce::Point<float> nearest; path.getNearestPoint (p, nearest); return nearest.getDistanceFrom (p); };
    EXPECT_LT (distanceTo ({ 0.0f, 20.0f }), 0.1f);
    // The corner is 28.3 px from the centre of the half circle at (20, 20), so about 8.3 px from
    // the line.
    EXPECT_NEAR (distanceTo ({ 0.0f, 0.0f }), 20.0f * std::sqrt (2.0f) - 20.0f, 0.2f);
}

TEST (ProgressBorder, PaintsInsideTheTile)
{
    const auto image = renderWith (100, 40, [] (juce::Graphics& g)
    {
        paintProgressBorder (g, tile, 6.0f, 0.0, 0.5, Palette::success, 2.0f);
    });
    // The first half runs from the top centre over the right side to the bottom centre, so these
    // two pixels are covered and the left half stays empty.
    EXPECT_TRUE (near (image.getPixelAt (75, 0), Palette::success, 10)) << "top edge right of the centre";
    EXPECT_TRUE (near (image.getPixelAt (99, 20), Palette::success, 10)) << "right edge";
    EXPECT_TRUE (image.getPixelAt (25, 0).isTransparent()) << "the second half is not drawn";
    EXPECT_TRUE (image.getPixelAt (50, 20).isTransparent());

    const auto nothing = renderWith (100, 40, [] (juce::Graphics& g)
    {
        paintProgressBorder (g, tile, 6.0f, 0.4, 0.4, Palette::success, 2.0f);
    });
    EXPECT_TRUE (isBlank (nothing));
}

TEST (BarMotion, AgeOfBarsPassedAheadAndAfterAWrap)
{
    BarMotion m;
    EXPECT_EQ (m.age (0.1, 0.0), -1.0) << "no item";

    m.play (7, 0.2, 10.0, 100.0);
    m.play (7, 0.5, 10.0, 103.0);
    // The age is the distance behind the playhead times the length of the item: (0.5 - 0.3) * 10 =
    // 2 s.
    EXPECT_NEAR (m.age (0.3, 103.0), 2.0, 1e-9);
    EXPECT_EQ (m.age (0.6, 103.0), -1.0) << "ahead of the playhead";
    EXPECT_EQ (m.age (0.1, 103.0), -1.0) << "before the pass started";

    m.play (7, 0.1, 10.0, 109.0); // back to the start by itself: a wrap
    EXPECT_TRUE (m.wrapped);
    EXPECT_NEAR (m.age (0.05, 109.0), 0.5, 1e-9);
    // Counted over the seam: 0.1 from the end of the last pass and 0.1 of this one, times 10 s.
    EXPECT_NEAR (m.age (0.9, 109.0), 2.0, 1e-9) << "passed in the previous pass";

    m.play (8, 0.5, 4.0, 110.0);
    EXPECT_FALSE (m.wrapped) << "another item starts a new run";
    EXPECT_EQ (m.passStart, 0.5);
}

TEST (BarMotion, AJumpByTheUserIsNoWrap)
{
    BarMotion m;
    m.play (1, 0.6, 10.0, 50.0);
    m.jumpTo (0.2, 50.0);
    m.play (1, 0.2, 10.0, 50.05);
    EXPECT_FALSE (m.wrapped);
    // This step back comes 0.08 s after the jump, the one below 0.3 s after it; only the second
    // counts as a wrap.
    m.play (1, 0.1, 10.0, 50.08); // the jump's last echo, still within 0.1 s
    EXPECT_FALSE (m.wrapped);
    m.play (1, 0.05, 10.0, 50.3);
    EXPECT_TRUE (m.wrapped) << "later, a step back is a wrap";

    BarMotion idle;
    idle.jumpTo (0.5, 1.0);
    idle.stop (1.0);
    EXPECT_EQ (idle.jumpTime, -1.0) << "only while running";
    EXPECT_EQ (idle.stopTime, -1.0);
}

TEST (BarMotion, PassedBarsKeepFadingAfterAStop)
{
    BarMotion m;
    m.play (3, 0.0, 8.0, 0.0);
    m.play (3, 0.5, 8.0, 4.0);
    EXPECT_TRUE (m.settled (4.0)) << "running";
    m.stop (4.0);
    EXPECT_NEAR (m.age (0.25, 4.0), 2.0, 1e-9);
    // After a stop the playhead stands still but the clock goes on: the 2 s at the stop plus 1 s
    // since.
    EXPECT_NEAR (m.age (0.25, 5.0), 3.0, 1e-9);
    // Settled means that nothing has to be redrawn for fading. It is still false 1.4 s after the
    // stop and true at 1.5 s.
    EXPECT_FALSE (m.settled (5.4));
    EXPECT_TRUE (m.settled (5.5));

    m.play (3, 0.1, 8.0, 6.0);
    EXPECT_EQ (m.stopTime, -1.0) << "playing again is a new run";
    EXPECT_TRUE (m.settled (6.1));
}
