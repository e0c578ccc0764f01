/*
 * Draws the plugin filter button, measures it for the bar and splits its mouse input between the
 * button's own click and the clear mark. setFilter() stores the state that the caption, both
 * widths, the hit test and the painting all read. The widths and paintButton() share one layout
 * through plain pixel numbers, so a change to one has to be carried into the other. Presses on the
 * clear mark are kept from juce::Button, which is why they do not count as clicks on the button.
 */
#include "UI/Library/PluginFilterButton.h"

#include "UI/Theme/IconPaths.h"
#include "UI/Theme/Palette.h"
#include "UI/Theme/TextMeasure.h"
#include "UI/Theme/TonvikLookAndFeel.h"
#include "ViewModel/CountedText.h"

namespace
{
// Shared by the hit test and the painting, so the mark lights up exactly where a click clears.
constexpr int clearWidth = 24;

juce::Font regular() { return TonvikLookAndFeel::font (11.0f, false); }
} // namespace

PluginFilterButton::PluginFilterButton() : juce::Button (TRANS ("Plugins"))
{
    setTitle (TRANS ("Plugins"));
    setWantsKeyboardFocus (true);
    // A mouse click leaves the keyboard focus where it was, though the button can still be reached
    // from the keyboard.
    setMouseClickGrabsKeyboardFocus (false);
    setMouseCursor (juce::MouseCursor::PointingHandCursor);
}

void PluginFilterButton::setFilter (const juce::String& newName, int newCount, Kind newKind, bool newWaiting)
{
    name = newName;
    count = newCount;
    filterKind = newKind;
    waiting = newWaiting;
    // buttonText() reads the fields, so the title is set after all four are stored. The bounds
    // stay as they are even though the wanted widths may have changed.
    setTitle (buttonText());
    repaint();
}

void PluginFilterButton::setOpen (bool shouldBeOpen)
{
    open = shouldBeOpen;
    repaint();
}

juce::String PluginFilterButton::countText() const
{
    return countedText (count, "1 project", "COUNT projects");
}

juce::String PluginFilterButton::buttonText() const
{
    // Tested before the waiting flag, which therefore has no effect without a filter. For a plugin
    // "Reverb" used by 3 projects the English caption is "Plugin: Reverb · 3 projects".
    if (filterKind == Kind::None)
        return TRANS ("Plugins");
    if (waiting)
        return TRANS ("NAME (waiting for the plugin scan)").replace ("NAME", name);
    return (filterKind == Kind::Plugin ? TRANS ("Plugin: ") : juce::String()) + name + juce::String (juce::CharPointer_UTF8 (" \xc2\xb7 "))
         + countText();
}

int PluginFilterButton::minimumWidth() const
{
    if (filterKind == Kind::None)
        return 88;
    // The 125 px are 27 before the name, 50 for the name and its gaps, and 48 after the count.
    // With a count text of 60 px the button is 185 wide: the name runs from 27 to 61 and the count
    // from 77 to 137.
    return TextMeasure::width (juce::String (juce::CharPointer_UTF8 ("\xc2\xb7 ")) + countText(), regular()) + 125;
}

int PluginFilterButton::preferredWidth() const
{
    const bool active = filterKind != Kind::None;
    const auto font = TonvikLookAndFeel::font (11.0f, active);
    // The 48 px are 27 before the text and 21 after it, so paintButton() gives the text exactly
    // its measured width.
    if (! active)
        return TextMeasure::width (TRANS ("Plugins"), font) + 48;
    if (waiting)
        return TextMeasure::width (buttonText(), font) + 79;
    const auto prefix = filterKind == Kind::Plugin ? TRANS ("Plugin: ") : juce::String();
    // The name is measured in bold because it is painted in bold, whatever the kind of filter.
    return TextMeasure::width (prefix, font) + TextMeasure::width (name, TonvikLookAndFeel::font (11.0f, true))
         + TextMeasure::width (juce::String (juce::CharPointer_UTF8 ("\xc2\xb7 ")) + countText(), font) + 85;
}

bool PluginFilterButton::inClearArea (juce::Point<int> point) const
{
    if (filterKind == Kind::None)
        return false;
    // The strip takes the full height. In a button 200 px wide it covers x from 176 to 199; a
    // button narrower than the strip is all clear area.
    return getLocalBounds().removeFromRight (juce::jmin (getWidth(), clearWidth)).contains (point);
}

void PluginFilterButton::mouseMove (const juce::MouseEvent& e)
{
    juce::Button::mouseMove (e);
    // The button repaints itself only on entering and leaving; the clear mark lights up
    // under the mouse.
    if (const bool now = inClearArea (e.getPosition()); now != overClear)
    {
        // Kept just to notice a crossing of the strip's edge; the painting works out the hover for
        // itself.
        overClear = now;
        repaint();
    }
}

void PluginFilterButton::mouseDown (const juce::MouseEvent& e)
{
    // Remembered until the release, so that a press and its release go to the same handler. The
    // base class does not see a press on the mark, so it starts no click and the popup stays shut.
    pressedClear = inClearArea (e.getPosition());
    if (! pressedClear)
        juce::Button::mouseDown (e);
}

void PluginFilterButton::mouseUp (const juce::MouseEvent& e)
{
    if (! pressedClear)
    {
        juce::Button::mouseUp (e);
        return;
    }
    // Reset before the callback, so the press is over by the time the owner reacts. Releasing
    // outside the strip cancels the clearing.
    pressedClear = false;
    if (inClearArea (e.getPosition()) && onClear)
        onClear();
}

void PluginFilterButton::paintButton (juce::Graphics& g, bool highlighted, bool down)
{
    const bool active = filterKind != Kind::None;
    const int w = getWidth(), h = getHeight();
    const float mid = (float) h / 2.0f;
    const bool enabled = isEnabled();
    const auto faded = [enabled] (juce::Colour colour) { return Palette::forState (colour, enabled); };

    const auto box = getLocalBounds().toFloat();
    g.setColour (active ? Palette::accentTint : Palette::surface);
    g.fillRoundedRectangle (box, 5.0f);
    // The first match wins: an open or filtered button keeps the accent frame even while it is
    // pressed or under the mouse.
    g.setColour (open || active ? Palette::accent : down ? Palette::accentDeep : highlighted ? Palette::outlineStrong : Palette::outline);
    g.drawRoundedRectangle (box.reduced (0.5f), 5.0f, 1.0f);

    const auto content = faded (active ? Palette::accent : Palette::text);
    const auto glyph = pluginGlyph();
    const auto placed = juce::AffineTransform::scale (0.75f).translated (9.0f, mid - 6.0f);
    g.setColour (content);
    g.fillPath (glyph, placed);
    g.strokePath (glyph, juce::PathStrokeType (1.2f, juce::PathStrokeType::curved, juce::PathStrokeType::rounded), placed);

    // Leaves 9 px at each side. The glyph takes the next 18, so the text starts at x = 27 unless
    // the button is too narrow.
    const int inner = juce::jmax (0, w - 18);
    const int glyphSpace = juce::jmin (inner, 18);
    int textLeft = 9 + glyphSpace;
    float chevronX = (float) w - 14.0f;

    if (! active)
    {
        g.setColour (faded (Palette::text));
        g.setFont (regular());
        // The 12 px kept free at the right are for the chevron: at the minimum width of 88 the
        // text runs from 27 to 67 and the chevron is centred on 74.
        g.drawFittedText (TRANS ("Plugins"), textLeft, 0, juce::jmax (0, inner - glyphSpace - 12), h,
                          juce::Justification::centredLeft, 1);
    }
    else
    {
        // From the right edge: the clear strip takes 24 px, the separator line stands at 32, the
        // chevron is centred on 42 and the text ends at 48.
        const int separator = w - juce::jmin (w, 30);
        const int textEnd = separator - 18;
        const int available = textEnd - textLeft;
        if (waiting)
        {
            g.setColour (faded (Palette::accentBright));
            g.setFont (regular());
            g.drawFittedText (buttonText(), textLeft, 0, available, h, juce::Justification::centredLeft, 1);
        }
        else
        {
            const auto prefixText = TRANS ("Plugin:");
            // The prefix appears once it fits on top of the minimum width, so it does not squeeze
            // the name further. With a 36 px prefix and a minimum of 185 that is from 36 + 185 + 6
            // = 227 px on.
            const bool prefix = filterKind == Kind::Plugin && w >= TextMeasure::width (prefixText, regular()) + minimumWidth() + 6;
            const float prefixWidth = regular().getStringWidthFloat (prefixText);
            const auto counted = juce::String (juce::CharPointer_UTF8 ("\xc2\xb7 ")) + countText();
            const float countWidth = regular().getStringWidthFloat (counted);
            const float prefixSpace = prefix ? prefixWidth + 6.0f : 0.0f;
            // The name takes what the count, the prefix and the gaps leave, but at least 40 px, of
            // which 6 stay free after it.
            const float nameSpace = juce::jmax (40.0f, (float) available - (countWidth + 12.0f + prefixSpace));
            float left = (float) textLeft;
            float total = prefixSpace + nameSpace;
            if (prefix)
            {
                g.setColour (faded (Palette::accentBright));
                g.setFont (regular());
                const float drawn = juce::jmin (total, prefixWidth);
                g.drawText (prefixText, juce::Rectangle<float> (left, 0.0f, drawn, (float) h), juce::Justification::centredLeft, false);
                left += drawn;
                // left and total move together, so total remains the space for the name and the
                // gap behind it.
                total -= drawn;
                const float gap = juce::jmin (6.0f, total);
                left += gap;
                total -= gap;
            }
            g.setColour (faded (Palette::accent));
            g.setFont (TonvikLookAndFeel::font (11.0f, true));
            g.drawFittedText (name, juce::roundToInt (left), 0, juce::roundToInt (juce::jmax (0.0f, total - 6.0f)), h,
                              juce::Justification::centredLeft, 1);
            g.setColour (faded (Palette::accentBright));
            g.setFont (regular());
            // Placed back from the text's end, so the count keeps its full width and a long name
            // gives way instead.
            g.drawText (counted, juce::Rectangle<float> ((float) textEnd - countWidth, 0.0f, countWidth, (float) h),
                        juce::Justification::centredLeft, false);
        }

        g.setColour (Palette::accentDeep);
        g.fillRect (juce::Rectangle<float> ((float) separator - 2.0f, mid - 7.0f, 1.0f, 14.0f));

        const auto clear = getLocalBounds().removeFromRight (juce::jmin (w, clearWidth));
        // Worked out from the mouse's present position, since the member of the same name is not
        // reset when the mouse leaves the button.
        const bool overClear = highlighted && clear.contains (getMouseXYRelative());
        if (overClear)
        {
            g.setColour (Palette::accentDeep);
            g.fillEllipse (clear.toFloat().withSizeKeepingCentre (18.0f, 18.0f));
        }
        g.setColour (overClear ? faded (Palette::text) : faded (Palette::accent));
        g.setFont (TonvikLookAndFeel::font (13.0f, false));
        g.drawText (juce::String (juce::CharPointer_UTF8 ("\xc3\x97")), clear, juce::Justification::centred, false);
        chevronX = (float) w - 42.0f;
    }

    juce::Path chevron;
    chevron.startNewSubPath (chevronX - 2.5f, mid - 1.5f);
    chevron.lineTo (chevronX, mid + 1.5f);
    chevron.lineTo (chevronX + 2.5f, mid - 1.5f);
    g.setColour (content);
    g.strokePath (chevron, juce::PathStrokeType (1.4f, juce::PathStrokeType::curved, juce::PathStrokeType::rounded));
}
