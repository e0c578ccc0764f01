/*
 * Checks how one folder row is painted: font sizes by height, the order of name, count and status,
 * and clipping to the given rectangle. The paint function is static and keeps no row object, so
 * each check paints once and looks at the recorded texts or the pixels.
 */
#include "UI/Import/ImportFolderRow.h"

#include "UI/PaintedText.h"
#include "UI/UiTestSupport.h"

#include <gtest/gtest.h>

namespace
{
const juce::Colour orange (0xFFFFA12E);

// The canvas is larger than the rows painted on it, so paint that leaves the row's rectangle still
// lands in the image and can be found.
tonvik::test::PaintedText rowText (juce::Rectangle<int> area, int count, juce::Image* image = nullptr)
{
    return tonvik::test::paintedTextOf (
        500, 100, [&] (juce::Graphics& g) { ImportFolderRow::paint (g, area, "Album Sketches", count, "Reading...", orange); },
        image);
}
} // namespace

TEST (ImportFolderRow, FortyPixelRowsUseTheLargeSizesLowerOnesTheSmall)
{
    struct Case
    {
        int height;
        float nameSize, countSize, statusSize;
    };
    // 40 px is the limit: at 39 all three texts already drop to size 11.
    for (const auto& c : { Case { 40, 17.0f, 12.0f, 13.0f }, Case { 39, 11.0f, 11.0f, 11.0f }, Case { 22, 11.0f, 11.0f, 11.0f } })
    {
        const auto text = rowText ({ 10, 10, 400, c.height }, 4);
        const auto* name = text.find ("Album Sketches");
        const auto* count = text.find ("Projects: 4");
        const auto* status = text.find ("Reading...");
        // Has to be an ASSERT, since the pointers are dereferenced right below.
        ASSERT_TRUE (name != nullptr && count != nullptr && status != nullptr) << c.height << ": " << text.all();
        EXPECT_FLOAT_EQ (name->height, c.nameSize) << c.height;
        EXPECT_FLOAT_EQ (count->height, c.countSize) << c.height;
        EXPECT_FLOAT_EQ (status->height, c.statusSize) << c.height;
        EXPECT_EQ (name->colour, juce::Colour (0xFFE6E8EA));
        EXPECT_EQ (count->colour, juce::Colour (0xFFB4B9C0));
        EXPECT_EQ (status->colour, orange);
        EXPECT_LT (name->bounds.getRight(), count->bounds.getX());
        EXPECT_LT (count->bounds.getRight(), status->bounds.getX());
        // The row ends at x 410, so the status may reach 398, plus 1 px for rounding.
        EXPECT_LE (status->bounds.getRight(), 10 + 400 - 12 + 1) << "12 px stay free at the right";
    }
}

// A count of 0 leaves out the whole "Projects" text instead of showing a zero.
TEST (ImportFolderRow, NoCountGivesTheNameItsRoom)
{
    const auto text = rowText ({ 0, 0, 400, 40 }, 0);
    EXPECT_FALSE (text.has ("Projects"));
    EXPECT_TRUE (text.has ("Album Sketches"));
}

TEST (ImportFolderRow, NarrowRowsNeverPaintOutsideTheirRectangle)
{
    for (const int width : { 0, 2, 3, 12, 30, 60, 120 })
    {
        juce::Image image;
        const juce::Rectangle<int> area (20, 20, width, 40);
        rowText (area, 12, &image);
        for (int y = 0; y < image.getHeight(); ++y)
            for (int x = 0; x < image.getWidth(); ++x)
            {
                // At width 0 the rectangle contains no pixel, so the entire image has to stay
                // transparent.
                if (! area.contains (x, y))
                {
                    ASSERT_EQ (image.getPixelAt (x, y).getAlpha(), 0) << width << " at " << x << "," << y;
                }
            }
        if (width >= 3)
        {
            // x 21 is the row's second column and y 40 its middle, 20 + 40 / 2. Widths 0 and 2 are
            // only held to the clipping rule.
            EXPECT_EQ (image.getPixelAt (21, 40), juce::Colour (0xFFFF8C00)) << "the accent bar";
        }
    }
}
