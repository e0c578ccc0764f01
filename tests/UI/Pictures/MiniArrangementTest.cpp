/*
 * Checks the small arrangement picture by painting one fixed view and reading pixels whose
 * positions follow from its scale. The helpers keep that scale the same for the tests, so a change
 * to the view in `threeRows` moves the expected coordinates too. The second test lays the played
 * part over the same view and then takes away the length.
 */
#include "UI/Theme/Palette.h"
#include "UI/Pictures/MiniArrangement.h"
#include "UI/UiTestSupport.h"

#include <gtest/gtest.h>

using namespace tonvik::test;

namespace
{
const juce::Colour barColour (0xFF7A8494);

MiniArrangementView threeRows()
{
    // 100 x 44 px over 1000 ticks: 1 px per 10 ticks; rows 40 / 3 px high from y 2.
    MiniArrangementView view;
    view.laneCount = 3;
    view.lengthTicks = 1000;
    // Each bar gives row, start, length and dim. The last two have no positive length, to exercise
    // the 1 px minimum at x 30 and x 80.
    view.bars = { { 0, 0, 500, false }, { 1, 500, 500, true }, { 2, 300, 0, false }, { 2, 800, -50, false } };
    view.marks = { 250 };
    return view;
}

juce::Image paint (const MiniArrangementView& view, std::optional<double> fraction = {})
{
    return renderWith (100, 44, [&] (juce::Graphics& g) { MiniArrangement::paint (g, { 0, 0, 100, 44 }, view, fraction); });
}
} // namespace

TEST (MiniArrangement, BarsSitInTheirRowsAndDimBarsAtHalfAlpha)
{
    // Rows start at about y 2, 15.3 and 28.7, so y 8, 22 and 35 fall well inside rows 0, 1 and 2.
    const auto image = paint (threeRows());
    EXPECT_EQ (image.getPixelAt (25, 8), barColour) << "row 0, left half";
    EXPECT_EQ (image.getPixelAt (75, 8), Palette::inset);
    EXPECT_TRUE (near (image.getPixelAt (75, 22), Palette::inset.interpolatedWith (barColour, 0.5f))) << "row 1, dim";
    EXPECT_EQ (image.getPixelAt (30, 35), barColour) << "a zero-length bar is 1 px at its start";
    EXPECT_EQ (image.getPixelAt (31, 35), Palette::inset);
    EXPECT_EQ (image.getPixelAt (80, 35), barColour) << "a negative length counts as zero";
    EXPECT_EQ (image.getPixelAt (25, 1), Palette::accentDeep) << "section mark at tick 250";
    EXPECT_EQ (image.getPixelAt (25, 4), barColour) << "marks are 4 px high";
}

TEST (MiniArrangement, PlayedFractionIsClampedAndEmptyViewsShowOnlyThePanel)
{
    const auto tint = [] (juce::Colour under) { return under.interpolatedWith (Palette::accent, 0.18f); };
    const struct { double fraction; bool leftTinted, rightTinted; } cases[] = {
        { 0.5, true, false }, { 1.5, true, true }, { -1.0, false, false },
    };
    for (const auto& c : cases)
    {
        // The probes at y 40 lie in row 2, clear of its 1 px bars, so they see the bare panel with
        // or without the tint. Fraction 0.5 tints up to x 50, 1.5 acts as 1 and -1 as 0.
        const auto image = paint (threeRows(), c.fraction);
        EXPECT_EQ (near (image.getPixelAt (10, 40), tint (Palette::inset)), c.leftTinted) << c.fraction;
        EXPECT_EQ (near (image.getPixelAt (90, 40), tint (Palette::inset)), c.rightTinted) << c.fraction;
    }

    auto noLength = threeRows();
    // Lanes and bars remain, but without a length there is no scale from ticks to pixels.
    noLength.lengthTicks = 0;
    for (const auto& view : { MiniArrangementView(), noLength })
    {
        const auto image = paint (view, 1.0);
        EXPECT_EQ (image.getPixelAt (50, 20), Palette::inset) << "not even the played part";
        EXPECT_TRUE (image.getPixelAt (0, 0).isTransparent()) << "rounded corner";
    }
}
