/*
 * Paints buttons into off-screen images and compares single pixels with expected colours, next to
 * direct checks of widths, fonts, focus and press state. The hover and press flags go straight
 * into paintButton, so these tests need neither a window nor real mouse events. A button must get
 * its size before it is painted, because the image takes the button's own width and height.
 * Colours are mostly compared with a tolerance, given as the last argument of near and contains.
 */
#include "UI/Theme/Palette.h"
#include "UI/Widgets/CloseButton.h"
#include "UI/Widgets/TonvikButton.h"
#include "UiTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace tonvik::test;

namespace
{
// The two flags are handed to paintButton as they are and do not touch the button's own mouse
// state, so one button can be painted at rest and hovered in turn.
juce::Image paintState (TonvikButton& button, bool highlighted, bool down)
{
    return renderWith (button.getWidth(), button.getHeight(),
                       [&] (juce::Graphics& g) { button.paintButton (g, highlighted, down); });
}

// A point on the face away from the caption, the border and the focus ring.
juce::Colour faceAt (const juce::Image& image)
{
    // On a 100 by 32 button this reads pixel (6, 16), which lies in the 14-pixel side margin that
    // the caption has to leave free.
    return image.getPixelAt (6, image.getHeight() / 2);
}

TEST (TonvikButton, HeightsAndPreferredWidths)
{
    EXPECT_EQ (TonvikButton::height (false), 32);
    EXPECT_EQ (TonvikButton::height (true), 24);

    TonvikButton empty ({}, TonvikButton::Tier::Secondary);
    // With no caption and no glyph only the fixed part of the width is left: 20, the same as the
    // extra of the narrow row without a glyph below.
    empty.setNarrow (true);
    EXPECT_EQ (empty.preferredWidth(), 20);

    TonvikButton button ("Export all", TonvikButton::Tier::Secondary);
    // Text widths are fractional, so they are rounded up to whole pixels. This one is measured
    // while the button is still wide; the narrow font is smaller and needs its own measurement in
    // the loop.
    const int caption = (int) std::ceil (button.captionFont().getStringWidthFloat ("Export all"));
    // The extra is what the width adds to the caption. A glyph costs 18 pixels in both sizes: 48 -
    // 30 when wide and 38 - 20 when narrow.
    const struct { bool narrow; TonvikButton::Glyph glyph; int extra; } cases[] = {
        { false, TonvikButton::Glyph::None, 30 }, { false, TonvikButton::Glyph::Export, 48 },
        { true, TonvikButton::Glyph::None, 20 },  { true, TonvikButton::Glyph::Export, 38 },
    };
    for (const auto& c : cases)
    {
        button.setNarrow (c.narrow);
        button.setGlyph (c.glyph);
        // Has to follow setNarrow, because captionFont answers for the size that is set at the
        // time of the call.
        const int narrowCaption = (int) std::ceil (button.captionFont().getStringWidthFloat ("Export all"));
        EXPECT_EQ (button.preferredWidth(), (c.narrow ? narrowCaption : caption) + c.extra);
    }
}

TEST (TonvikButton, CaptionFontFollowsTierAndSize)
{
    TonvikButton button ("OK", TonvikButton::Tier::Secondary);
    EXPECT_FALSE (button.captionFont().isBold());
    EXPECT_FLOAT_EQ (button.captionFont().getHeight(), 13.0f);
    button.setSelected (true);
    EXPECT_TRUE (button.captionFont().isBold());
    // The selection is cleared first, so the bold font seen next can only come from the Danger
    // tier.
    button.setSelected (false);
    button.setTier (TonvikButton::Tier::Danger);
    EXPECT_TRUE (button.captionFont().isBold());
    button.setNarrow (true);
    EXPECT_FLOAT_EQ (button.captionFont().getHeight(), 11.0f);
}

TEST (TonvikButton, FacesPerTierAndState)
{
    // The third row sets both flags: a pressed primary button takes the dark face 0xFFA85C00 and
    // not the hover face 0xFFFFA12E, so press wins over hover.
    const struct { TonvikButton::Tier tier; bool hover, down; juce::uint32 face; } cases[] = {
        { TonvikButton::Tier::Primary, false, false, 0xFFFF8C00 },
        { TonvikButton::Tier::Primary, true, false, 0xFFFFA12E },
        { TonvikButton::Tier::Primary, true, true, 0xFFA85C00 },
        { TonvikButton::Tier::Secondary, true, false, 0xFF1A1D21 },
        { TonvikButton::Tier::Danger, false, false, 0xFFA83A3A },
        { TonvikButton::Tier::Danger, true, false, 0xFFC04A4A },
        { TonvikButton::Tier::Quiet, true, false, 0xFF212429 },
    };
    for (const auto& c : cases)
    {
        TonvikButton button ("Go", c.tier);
        button.setSize (100, 32);
        const auto face = faceAt (paintState (button, c.hover, c.down));
        EXPECT_TRUE (near (face, juce::Colour (c.face), 3)) << (int) c.tier << " " << c.hover << c.down
                                                           << " got " << face.toDisplayString (true);
    }

    // A quiet button shows nothing at rest, not even a border.
    TonvikButton quiet ("Skip", TonvikButton::Tier::Quiet);
    quiet.setSize (100, 32);
    const auto rest = paintState (quiet, false, false);
    // Pixel (0, 16) is the left edge at half height, where a border would show; faceAt then covers
    // the fill.
    EXPECT_EQ (rest.getPixelAt (0, 16).getAlpha(), 0);
    EXPECT_EQ (faceAt (rest).getAlpha(), 0);
}

TEST (TonvikButton, DisabledDrawsAtReducedAlphaAndIgnoresHover)
{
    TonvikButton button ("Delete", TonvikButton::Tier::Primary);
    button.setSize (100, 32);
    // Both images are taken while disabled, the second with hover and press set, so a disabled
    // button that still reacted to the flags would make them differ.
    button.setEnabled (false);
    const auto rest = paintState (button, false, false);
    const auto hovered = paintState (button, true, true);
    // 0.38 * 255 is 96.9, and the tolerance of 1.5 admits alpha values from 96 to 98.
    EXPECT_NEAR (faceAt (rest).getAlpha(), 0.38f * 255.0f, 1.5f);
    // The alpha is set back to full so that only the colour is compared. At an alpha near 97 the
    // premultiplied 8-bit channels come back in steps of about 2.6, which the tolerance of 3
    // absorbs.
    EXPECT_TRUE (near (faceAt (rest).withAlpha (1.0f), Palette::accent, 3));
    EXPECT_EQ (faceAt (rest), faceAt (hovered));
    // No press shrink either: the corner pixel row is the same.
    EXPECT_EQ (rest.getPixelAt (50, 0), hovered.getPixelAt (50, 0));
}

TEST (TonvikButton, SuccessWinsOverSelectedAndTier)
{
    for (const auto tier : { TonvikButton::Tier::Primary, TonvikButton::Tier::Danger, TonvikButton::Tier::Quiet })
    {
        TonvikButton button ("Saved", tier);
        button.setSize (100, 32);
        // Selected and success are both on, so the surface face expected below proves that success
        // overrides the selection as well as the tier's own face.
        button.setSelected (true);
        button.setSuccess (true);
        const auto image = paintState (button, false, false);
        EXPECT_TRUE (near (faceAt (image), Palette::surface, 2)) << (int) tier;
        EXPECT_TRUE (near (image.getPixelAt (50, 0), Palette::success, 40)) << "green border";
    }
}

TEST (TonvikButton, FixedColourGlyphs)
{
    // The tick is green and the text-size icon muted, whatever the tier's caption colour.
    TonvikButton check ({}, TonvikButton::Tier::Primary);
    check.setSize (60, 32);
    check.setGlyph (TonvikButton::Glyph::Check);
    // The caption is empty, so no text can add a green pixel and a match has to come from the
    // glyph.
    EXPECT_TRUE (contains (paintState (check, false, false), Palette::success, 30));

    TonvikButton textSize ({}, TonvikButton::Tier::Primary);
    textSize.setSize (60, 32);
    textSize.setGlyph (TonvikButton::Glyph::TextSize);
    const auto image = paintState (textSize, false, false);
    EXPECT_TRUE (contains (image, Palette::textMuted, 30));
    // The muted colour alone would not rule out a glyph partly drawn in the tier's caption colour,
    // so that colour must be absent too.
    EXPECT_FALSE (contains (image, Palette::onAccent, 10));
}

TEST (TonvikButton, FocusRingOnlyAfterTab)
{
    TonvikButton button ("Next", TonvikButton::Tier::Secondary);
    button.setSize (100, 32);
    // Paints afresh on each call, so it shows the focus state of that moment. Pixel (50, 1) lies
    // one row inside the top edge, where the ring runs.
    const auto ringPixel = [&] { return paintState (button, false, false).getPixelAt (50, 1); };

    // focusGained is called directly with a cause, which decides about the ring; a mouse click or
    // a grab from code must not show it.
    button.focusGained (juce::Component::focusChangedByMouseClick);
    EXPECT_FALSE (button.showsFocusRing());
    button.focusGained (juce::Component::focusChangedDirectly);
    EXPECT_FALSE (button.showsFocusRing());
    // Taken after two focus gains without a ring, so the later difference is due to the ring and
    // not to the focus as such.
    const auto without = ringPixel();

    button.focusGained (juce::Component::focusChangedByTabKey);
    EXPECT_TRUE (button.showsFocusRing());
    EXPECT_TRUE (near (ringPixel(), Palette::accent, 60)) << ringPixel().toDisplayString (true);
    EXPECT_NE (ringPixel(), without);

    button.focusLost (juce::Component::focusChangedDirectly);
    EXPECT_FALSE (button.showsFocusRing());
}

TEST (TonvikButton, PressAnimationEasesOutAfterRelease)
{
    TonvikButton button ("Play", TonvikButton::Tier::Primary);
    EXPECT_FLOAT_EQ (button.pressAmount(), 0.0f);
    // Pressing has no ramp: the amount is 1 at once, and only the release is animated.
    button.setState (juce::Button::buttonDown);
    EXPECT_FLOAT_EQ (button.pressAmount(), 1.0f);
    button.setState (juce::Button::buttonNormal);
    // Some time passes between the release and this reading, so the value can only be bounded, not
    // compared exactly.
    const float justReleased = button.pressAmount();
    EXPECT_GT (justReleased, 0.5f);
    EXPECT_LE (justReleased, 1.0f);
    // Sleeping blocks this thread and no messages are pumped, so the amount must follow from the
    // elapsed time when it is asked for and not from a timer callback. The extra 20 ms put the
    // reading past the end of the animation.
    juce::Thread::sleep (TonvikButton::releaseMs + 20);
    EXPECT_FLOAT_EQ (button.pressAmount(), 0.0f);
}

TEST (TonvikButton, LongCaptionIsCutNotSqueezed)
{
    TonvikButton button ("A caption much too long for this small button", TonvikButton::Tier::Secondary);
    // Two margins of 14 leave 62 pixels for a caption that needs far more. The loop scans the left
    // margin from x 2 to 12, which leaves out the border.
    button.setSize (90, 32);
    const auto image = paintState (button, false, false);
    // Nothing of the caption spills into the 14-pixel side margins.
    for (int y = 8; y < 24; ++y)
        for (int x = 2; x < 13; ++x)
            EXPECT_TRUE (near (image.getPixelAt (x, y), Palette::surface, 2)) << x << "," << y;
}

TEST (CloseButton, NamesItselfAndShowsHover)
{
    CloseButton close;
    EXPECT_EQ (close.getName(), "Close");
    EXPECT_EQ (close.getTooltip(), "Close");
    EXPECT_EQ (close.getTitle(), "Close");
    // Closing with the mouse must leave the keyboard focus where it was.
    EXPECT_FALSE (close.getMouseClickGrabsKeyboardFocus());

    close.setSize (24, 24);
    const auto rest = renderWith (24, 24, [&] (juce::Graphics& g) { close.paintButton (g, false, false); });
    const auto pressed = renderWith (24, 24, [&] (juce::Graphics& g) { close.paintButton (g, true, true); });
    // At rest there is no background, so the corner is fully transparent; the cross is looked for
    // separately by its colour.
    EXPECT_EQ (rest.getPixelAt (2, 2).getAlpha(), 0);
    EXPECT_TRUE (near (pressed.getPixelAt (2, 12), Palette::outline, 2));
    EXPECT_TRUE (contains (rest, Palette::textMuted, 20));
    EXPECT_TRUE (contains (pressed, Palette::text, 20));
}
} // namespace
