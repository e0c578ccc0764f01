/*
 * Checks three small widgets without a window on screen: a text field and a button by their
 * rendered pixels, and a resizer by made-up mouse events whose reported steps are collected.
 */
#include "UI/Theme/TonvikLookAndFeel.h"
#include "UI/Theme/Palette.h"
#include "UI/Widgets/RevealButton.h"
#include "UI/Widgets/TonvikTextField.h"
#include "UI/Widgets/VerticalResizer.h"
#include "UiTestSupport.h"

#include <gtest/gtest.h>

using namespace tonvik::test;

namespace
{
TEST (TonvikTextField, DisabledTextTurnsFaintAndLosesItsBorder)
{
    // Declared before the field, so the look and feel outlives the component that uses it.
    TonvikLookAndFeel lf;
    TonvikTextField field;
    field.setLookAndFeel (&lf);
    field.setBounds (0, 0, 200, TonvikTextField::height());
    EXPECT_EQ (TonvikTextField::height(), 32);
    EXPECT_EQ (field.getLeftIndent(), 7);
    EXPECT_EQ (field.getTopIndent(), 5);
    field.setFont (TonvikLookAndFeel::font (24.0f, true));
    field.setText ("MMMMMM", false);

    const auto enabled = render (field);
    // Pixel (0, 16) is the left edge at half of the 32 px height, where the border shows, or the
    // fill once it is gone.
    EXPECT_TRUE (near (enabled.getPixelAt (0, 16), Palette::outline, 2)) << "1 px border";
    EXPECT_TRUE (contains (enabled, Palette::text, 2));

    field.setEnabled (false);
    const auto disabled = render (field);
    EXPECT_TRUE (near (disabled.getPixelAt (0, 16), Palette::inset, 2)) << "no border while disabled";
    EXPECT_TRUE (contains (disabled, Palette::textFaint, 2));
    EXPECT_FALSE (contains (disabled, Palette::text, 2));

    field.setEnabled (true);
    EXPECT_TRUE (contains (render (field), Palette::text, 2));
    field.setLookAndFeel (nullptr);
}

TEST (VerticalResizer, ReportsIncrementsAndTheEnd)
{
    VerticalResizer resizer;
    resizer.setBounds (100, 0, 8, 200);
    std::vector<int> steps;
    int ends = 0;

    // Without an owner callback nothing is reported.
    resizer.mouseDown (mouseAt (resizer, { 4, 50 }));
    resizer.mouseDrag (mouseAt (resizer, { 20, 50 }, { 4, 50 }, true));
    resizer.mouseUp (mouseAt (resizer, { 20, 50 }));

    resizer.onDrag = [&] (int dx) { steps.push_back (dx); };
    resizer.onDragEnd = [&] { ++ends; };
    resizer.mouseDown (mouseAt (resizer, { 4, 50 }));
    for (const float x : { 14.0f, 10.0f, 30.0f })
        resizer.mouseDrag (mouseAt (resizer, { x, 50 }, { 4, 50 }, true));
    resizer.mouseUp (mouseAt (resizer, { 30, 50 }));
    // Steps are differences from the previous position, not from the press: 4 to 14 is 10, 14 to
    // 10 is -4 and 10 to 30 is 20. The first gesture ended at 20, so without a fresh start at
    // mouseDown the first step would be -6.
    EXPECT_EQ (steps, (std::vector<int> { 10, -4, 20 }));
    EXPECT_EQ (ends, 1);
}

TEST (RevealButton, NamesItselfAndDrawsTheFolder)
{
    RevealButton reveal;
    EXPECT_EQ (reveal.getTooltip(), "Show in folder");
    EXPECT_EQ (reveal.getTitle(), "Show in folder");
    EXPECT_FALSE (reveal.getMouseClickGrabsKeyboardFocus());
    reveal.setSize (24, 24);
    const auto rest = renderWith (24, 24, [&] (juce::Graphics& g) { reveal.paintButton (g, false, false); });
    EXPECT_TRUE (contains (rest, Palette::textMuted, 30));
    // A clear corner pixel shows that the button at rest paints no background behind the folder.
    EXPECT_EQ (rest.getPixelAt (1, 1).getAlpha(), 0);
}
} // namespace
