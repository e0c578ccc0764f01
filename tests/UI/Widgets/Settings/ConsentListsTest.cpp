/*
 * Checks the height and drawing of two consent columns that stand side by side. Expected heights
 * are worked out with the same text measuring and fonts that the theme offers, so they follow the
 * font in use instead of fixed pixel values. Marks and boxes are checked by rendering the lists
 * and looking for theme colours in the image.
 */
#include "UI/Theme/Palette.h"
#include "UI/Theme/TextMeasure.h"
#include "UI/Theme/TonvikLookAndFeel.h"
#include "UI/Widgets/Settings/ConsentLists.h"
#include "UI/UiTestSupport.h"

#include <gtest/gtest.h>

using namespace tonvik::test;

namespace
{
// Measures the heading in capitals, since that changes where it wraps. A 200 wide column leaves it
// 176.
int headingHeight (const juce::String& heading, int columnWidth)
{
    return TextMeasure::wrappedHeight (heading.toUpperCase(), TonvikLookAndFeel::font (10.0f, false), columnWidth - 24);
}

// Lines get less width than the heading because a mark stands to their left: 157 of 200.
int lineHeight (const juce::String& line, int columnWidth)
{
    return TextMeasure::wrappedHeight (line, TonvikLookAndFeel::font (11.0f, false), columnWidth - 43);
}

const juce::String longLine = "Which DAWs your projects come from and roughly how many projects of each you keep, "
                              "counted in broad steps so that no exact number ever leaves this computer";

// The top of the first visible pixel of the colour inside the box, or -1.
int firstRowWith (const juce::Image& image, juce::Rectangle<int> box, juce::Colour colour)
{
    // Scanning row by row from the top makes the first match the highest one. Alpha is checked
    // first and then ignored, so partly covered edge pixels still match by colour.
    for (int y = box.getY(); y < box.getBottom(); ++y)
        for (int x = box.getX(); x < box.getRight(); ++x)
            if (const auto p = image.getPixelAt (x, y); p.getAlpha() > 60 && near (p.withAlpha (1.0f), colour, 12))
                return y;
    return -1;
}
} // namespace

TEST (ConsentLists, ColumnHeightsFromHeadingAndLines)
{
    const int column = 200;
    const int heading = headingHeight ("Shared", column);
    ASSERT_GT (heading, 0);
    EXPECT_EQ (ConsentLists::columnHeight ({ "Shared", {} }, column), heading + 26);
    // A short line still takes 20, the least height of a row; a longer one takes its measured
    // height.
    EXPECT_EQ (ConsentLists::columnHeight ({ "Shared", { "DAWs" } }, column), heading + 26 + 20);

    ASSERT_GT (lineHeight (longLine, column), 40) << "the fixture line must wrap to three lines or more";
    EXPECT_EQ (ConsentLists::columnHeight ({ "Shared", { "DAWs", longLine } }, column),
               heading + 26 + 20 + lineHeight (longLine, column));
}

TEST (ConsentLists, TheTallerColumnSetsTheHeight)
{
    ConsentLists lists ({ "Shared", { "DAWs and rough project counts", longLine } }, { "Never", { "Names" } });
    lists.setSize (412, 10);
    // The 12 pixel gap comes off before halving, giving columns at 0 to 200 and 212 to 412.
    const int column = (412 - 12) / 2;
    EXPECT_EQ (lists.getHeight(), ConsentLists::columnHeight (lists.leftColumn(), column)) << "resized() fixes the height";
    EXPECT_GT (lists.getHeight(), ConsentLists::columnHeight (lists.rightColumn(), column));

    // The shorter column's box still runs the full height.
    const auto image = render (lists);
    EXPECT_TRUE (near (image.getPixelAt (412 - 100, lists.getHeight() - 4), Palette::surface));
    EXPECT_TRUE (image.getPixelAt (203, 20).isTransparent()) << "the gap between the boxes";
}

TEST (ConsentLists, MarksStayLevelWithTheFirstTextLine)
{
    ConsentLists lists ({ "Shared", { longLine } }, { "Never", { "Names" } });
    lists.setSize (412, 10);
    const auto image = render (lists);
    const int column = 200;
    // A row starts 16 below the heading's height, which leaves 10 of the fixed 26 under the last
    // row.
    const int rowTop = 10 + headingHeight ("Shared", column) + 6;
    // Text is centred in a row of at least 20. This line is taller, so the difference is 0 and the
    // text starts at the row's top.
    const int textTop = rowTop + (juce::jmax (20, lineHeight (longLine, column)) - lineHeight (longLine, column)) / 2;
    const int oneLine = (int) std::ceil (TonvikLookAndFeel::font (11.0f, false).getHeight());

    const int tick = firstRowWith (image, { 12, rowTop, 12, 200 }, Palette::success);
    // Half a line down is the middle of the first line, and 6 up from there is the top of the 12
    // pixel mark. A mark centred on the whole wrapped line would sit well outside the tolerance of
    // 2.
    EXPECT_NEAR (tick, textTop + oneLine / 2 - 6 + 3, 2) << "the tick's top stroke at 3.5 of its box";
    const int cross = firstRowWith (image, { 412 - 200 + 12, rowTop, 12, 40 }, Palette::textMuted);
    EXPECT_GE (cross, rowTop);
    EXPECT_LT (cross, rowTop + 20);
}
