/*
 * Compares the zoom, ruler and indent arithmetic with tables of inputs and expected results, then
 * drives an ArrangementZoomControl with made-up mouse events and rendered images. The control
 * tests share one small subclass whose callbacks count steps and collect zoom values. Its counters
 * run on from press to press, so an expected count is the sum of what came before it in the test.
 * Positions rest on the size of 120 x 22 that the subclass sets, until a test resizes the control.
 */
#include "UI/Arrangement/ArrangementGeometry.h"
#include "UI/Arrangement/ArrangementZoomControl.h"
#include "UI/Theme/Palette.h"
#include "UI/Theme/TonvikLookAndFeel.h"
#include "UI/UiTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace tonvik::test;
namespace geometry = ArrangementGeometry;

TEST (ArrangementGeometry, ZoomStepsAndLabels)
{
    // A step doubles or halves the current value and is held within 1 to 128: 3 becomes 6 without
    // snapping to a power of two, and 1.5 would halve to 0.75, so it stops at 1.
    EXPECT_DOUBLE_EQ (geometry::zoomIn (128), 128);
    EXPECT_DOUBLE_EQ (geometry::zoomIn (3), 6);
    EXPECT_DOUBLE_EQ (geometry::zoomOut (1), 1);
    EXPECT_DOUBLE_EQ (geometry::zoomOut (1.5), 1);
    EXPECT_DOUBLE_EQ (geometry::zoomOut (8), 4);

    // Exactly 1 reads "Fit", while 1.04 already has a number. 9.96 would round to 10.0 and so
    // loses its decimal, and whole numbers round a half to the even neighbour: 12.5 gives 12, 13.5
    // gives 14.
    const std::pair<double, const char*> labels[] = {
        { 1.0, "Fit" }, { 1.04, "1.0x" }, { 2.0, "2.0x" }, { 9.9, "9.9x" }, { 9.96, "10x" },
        { 12.5, "12x" }, { 13.5, "14x" }, { 16.0, "16x" }, { 128.0, "128x" },
    };
    for (const auto& [zoom, label] : labels)
        EXPECT_EQ (geometry::zoomLabel (zoom), label) << zoom;

    // The mappings hold for the whole process and JUCE takes ownership of the object. The null
    // call two lines down must stay, or later tests would read labels with a German comma.
    juce::LocalisedStrings::setCurrentMappings (new juce::LocalisedStrings ("language: German\n", false));
    EXPECT_EQ (geometry::zoomLabel (1.5), "1,5x") << "the language's decimal mark";
    juce::LocalisedStrings::setCurrentMappings (nullptr);
}

TEST (ArrangementGeometry, PixelsPerTickClampsTheZoom)
{
    // The arguments are ticks, pixels and zoom: 500 px over 1000 ticks are 0.5 px a tick. A zoom
    // of 0.25 counts as 1, and 1000 counts as 128, hence 128 x 0.5 = 64.
    EXPECT_DOUBLE_EQ (geometry::pixelsPerTick (1000, 500, 1), 0.5);
    EXPECT_DOUBLE_EQ (geometry::pixelsPerTick (1000, 500, 0.25), 0.5);
    EXPECT_DOUBLE_EQ (geometry::pixelsPerTick (1000, 500, 4), 2.0);
    EXPECT_DOUBLE_EQ (geometry::pixelsPerTick (1000, 500, 1000), 64.0);
}

TEST (ArrangementGeometry, RulerStepsAndIndents)
{
    // The visible bars share the width in pixels, so 100 bars in 1000 px are 10 px each. The step
    // is the expected number of bars from one label to the next.
    struct BarCase
    {
        int visible, width, step;
    };
    const BarCase bars[] = {
        { 10, 1000, 4 },   // 4 x 100 px is far enough apart
        { 100, 1000, 16 }, // 16 x 10 px
        { 200, 1000, 16 }, // 16 x 5 px
        { 64, 200, 16 },   // 8 bars are 25 px, doubled to 50
        { 20, 100, 16 },   // stops at the doubling that passes half the bars, 80 px apart
        { 0, 1000, 4 },    { 6, 0, 4 }, { 7, 1000, 4 }, // too few bars or no width: the first step
    };
    for (const auto& c : bars)
        EXPECT_EQ (geometry::barTickStep (c.visible, c.width), c.step) << c.visible << " bars in " << c.width;

    // One entry has to spell out std::pair, because the list's element type cannot be deduced from
    // bare braces.
    for (const auto& [step, helper] : { std::pair { 4, 1 }, { 8, 2 }, { 16, 4 }, { 32, 8 } })
        EXPECT_EQ (geometry::barHelperStep (step), helper) << step;

    // The first step that puts labels at least 50 px apart wins: at 9.9 px a second, 5 s are 49.5
    // px and fall short, so 10 is taken. At 0.1 px even 300 s are just 30 px, and the largest step
    // stands.
    for (const auto& [pixels, step] : { std::pair { 50.0, 1 }, { 49.9, 5 }, { 9.9, 10 }, { 0.5, 120 }, { 0.1, 300 } })
        EXPECT_EQ (geometry::secondTickStep (pixels), step) << pixels;

    // Each helper step divides its label step without a remainder, so the fine ticks meet the
    // labels: 30 s are six ticks of 5 s.
    const std::pair<int, int> helpers[] = { { 1, 1 }, { 5, 1 }, { 10, 2 }, { 15, 3 }, { 30, 5 },
                                            { 60, 15 }, { 120, 30 }, { 300, 60 } };
    for (const auto& [step, helper] : helpers)
        EXPECT_EQ (geometry::secondHelperStep (step), helper) << step;

    // Two levels add 24 px to the first 8, which is 12 px a level.
    EXPECT_EQ (geometry::indentX (0), 8);
    EXPECT_EQ (geometry::indentX (2), 32);
}

//==============================================================================
namespace
{
struct Control : ArrangementZoomControl
{
    Control()
    {
        setSize (120, 22);
        onZoomOut = [this] { outs++; };
        onZoomIn = [this] { ins++; };
        onFit = [this] { fits++; };
        onZoomTo = [this] (double z) { zooms.push_back (z); };
    }

    // Plays one press at mid-height: down, a single drag event if dy is not 0, then up. So one
    // press adds at most one drag's zoom value. A double click is sent as an extra event after the
    // release.
    void press (int x, int dy, int clicks = 1)
    {
        const juce::Point<float> down ((float) x, 11.0f), up ((float) x, 11.0f + (float) dy);
        mouseDown (mouseAt (*this, down, down));
        if (dy != 0)
            mouseDrag (mouseAt (*this, up, down, true));
        mouseUp (mouseAt (*this, up, down, dy != 0));
        if (clicks == 2)
            mouseDoubleClick (mouseAt (*this, up, down));
    }

    int outs = 0, ins = 0, fits = 0;
    std::vector<double> zooms;
};
} // namespace

TEST (ArrangementZoomControl, WidthAreasAndTooltip)
{
    // The width must hold the widest label whatever the font's digits measure, so it is measured
    // here too. Of the 76 px, 64 are the two side areas, which leaves 12 px around the label.
    const auto font = TonvikLookAndFeel::font (13.0f, false);
    float widest = 0.0f;
    for (const auto* text : { "Fit", "128x", "9.9x" })
        widest = std::max (widest, font.getStringWidthFloat (text));
    EXPECT_EQ (ArrangementZoomControl::preferredWidth(), (int) std::ceil (widest) + 76);

    Control control;
    EXPECT_EQ (control.sideArea (ArrangementZoomControl::Side::Out), juce::Rectangle<int> (0, 0, 32, 22));
    EXPECT_EQ (control.sideArea (ArrangementZoomControl::Side::In), juce::Rectangle<int> (88, 0, 32, 22));
    EXPECT_EQ (control.middleArea(), juce::Rectangle<int> (32, 0, 56, 22));
    // The areas are half open: x 31 is the last pixel of the left magnifier, and x 32 already
    // belongs to the label.
    EXPECT_EQ (control.sideAt (31), ArrangementZoomControl::Side::Out);
    EXPECT_EQ (control.sideAt (32), ArrangementZoomControl::Side::None);
    EXPECT_EQ (control.sideAt (88), ArrangementZoomControl::Side::In);

    const juce::String hint ("Double-click to show the whole arrangement");
    EXPECT_EQ (control.tooltipAt ({ 31, 10 }), "");
    EXPECT_EQ (control.tooltipAt ({ 32, 10 }), hint);
    EXPECT_EQ (control.tooltipAt ({ 87, 21 }), hint);
    EXPECT_EQ (control.tooltipAt ({ 88, 10 }), "");

    // 64 px are just the two sides of 32, so the label's area is empty. At 20 px each side is cut
    // to the control's width and both cover all of it.
    control.setSize (64, 22);
    EXPECT_EQ (control.middleArea().getWidth(), 0);
    EXPECT_EQ (control.tooltipAt ({ 32, 10 }), "") << "no band between the magnifiers";
    control.setSize (20, 22);
    EXPECT_EQ (control.sideArea (ArrangementZoomControl::Side::Out), juce::Rectangle<int> (0, 0, 20, 22));
    EXPECT_EQ (control.sideArea (ArrangementZoomControl::Side::In), juce::Rectangle<int> (0, 0, 20, 22));
}

TEST (ArrangementZoomControl, ClicksStepAndDragsZoom)
{
    Control control;
    control.setZoom (4.0);

    // This press sends a drag event as well, so the control has to tell a shaky click from a drag
    // by the distance.
    control.press (10, 4);
    EXPECT_EQ (control.outs, 1) << "4 px is still a click";
    EXPECT_TRUE (control.zooms.empty());

    control.press (10, 5);
    EXPECT_EQ (control.outs, 1) << "a drag does nothing on release";
    ASSERT_EQ (control.zooms.size(), 1u);
    // The drag scales the zoom by 2 to the power of the upward pixels / 90: 5 px down from 4.0
    // give about 3.85.
    EXPECT_DOUBLE_EQ (control.zooms[0], std::pow (2.0, 5.0 / -90.0) * 4.0);

    control.zooms.clear();
    // The result is twice 4.0, not twice the 3.85 reported before: the control hands the wanted
    // zoom to its owner and keeps its own until setZoom is called.
    control.press (60, -90);
    ASSERT_EQ (control.zooms.size(), 1u);
    EXPECT_DOUBLE_EQ (control.zooms[0], 8.0) << "90 px up doubles";

    control.press (119, 0);
    control.press (88, 0);
    EXPECT_EQ (control.ins, 2);
    control.press (60, 0);
    EXPECT_EQ (control.outs + control.ins, 3) << "the label does not step";
    EXPECT_EQ (control.fits, 0);

    control.press (60, 0, 2);
    EXPECT_EQ (control.fits, 1);
    control.press (10, 0, 2);
    EXPECT_EQ (control.fits, 1) << "a double click on a magnifier is no fit";
}

TEST (ArrangementZoomControl, PaintsTheLabelAndTheHoveredMagnifier)
{
    Control control;
    control.setZoom (1.0);
    auto image = render (control);
    // Row 1 lies above the label, so the pixel shows the control's ground and no glyph.
    EXPECT_TRUE (near (image.getPixelAt (60, 1), Palette::raised, 8));
    EXPECT_FALSE (contains (image.getClippedImage ({ 0, 0, 32, 22 }), Palette::accent, 30));

    // Counts ink between the magnifiers alone, x 32 to 87, so that their glyphs cannot change the
    // comparison of two labels.
    const auto labelPixels = [] (const juce::Image& picture)
    {
        int count = 0;
        for (int y = 0; y < 22; ++y)
            for (int x = 32; x < 88; ++x)
                count += near (picture.getPixelAt (x, y), Palette::text, 40) ? 1 : 0;
        return count;
    };
    const auto fit = labelPixels (image);
    EXPECT_GT (fit, 5) << "Fit";
    control.setZoom (128.0);
    EXPECT_GT (labelPixels (render (control)), fit) << "128x is wider than Fit";

    control.mouseMove (mouseAt (control, { 5.0f, 10.0f }));
    EXPECT_EQ (control.hoveredSide(), ArrangementZoomControl::Side::Out);
    image = render (control);
    EXPECT_TRUE (contains (image.getClippedImage ({ 0, 0, 32, 22 }), Palette::accent, 30));
    EXPECT_FALSE (contains (image.getClippedImage ({ 88, 0, 32, 22 }), Palette::accent, 30));
    control.mouseExit (mouseAt (control, { 5.0f, 10.0f }));
    EXPECT_EQ (control.hoveredSide(), ArrangementZoomControl::Side::None);
}
