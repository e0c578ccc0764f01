/*
 * Draws a pill with a text and a down arrow and reports clicks through onClick. The selected label
 * and the hover flag are its whole state, and changing either repaints it. text() feeds both the
 * drawing and preferredWidth, so the two agree.
 */
#include "UI/Plugins/PluginTypeButton.h"

#include "UI/Theme/Palette.h"
#include "UI/Theme/TextMeasure.h"
#include "UI/Theme/TonvikLookAndFeel.h"

namespace
{
constexpr int pillHeight = 24, corner = 12;

juce::Font buttonFont()
{
    return TonvikLookAndFeel::font (11.0f, true);
}
} // namespace

PluginTypeButton::PluginTypeButton()
{
    setTitle (TRANS ("Type"));
}

void PluginTypeButton::setSelection (const juce::String& label)
{
    // An unchanged label costs no repaint. A new one does not resize the button; its owner has to
    // ask preferredWidth again.
    if (label == selectionLabel)
        return;
    selectionLabel = label;
    repaint();
}

juce::String PluginTypeButton::text() const
{
    return TRANS ("Type") + ": " + (selectionLabel.isNotEmpty() ? selectionLabel : TRANS ("All"));
}

int PluginTypeButton::preferredWidth() const
{
    // Painting takes 36 pixels from the width for margins and arrow, so 38 leaves the text 2 to
    // spare.
    return TextMeasure::width (text(), buttonFont()) + 38;
}

void PluginTypeButton::mouseEnter (const juce::MouseEvent&)
{
    hovered = true;
    repaint();
}

void PluginTypeButton::mouseExit (const juce::MouseEvent&)
{
    hovered = false;
    repaint();
}

void PluginTypeButton::mouseUp (const juce::MouseEvent& e)
{
    // A drag, or a release outside the button, does not count as a click.
    if (e.mouseWasClicked() && getLocalBounds().contains (e.getPosition()) && onClick)
        onClick();
}

juce::MouseCursor PluginTypeButton::getMouseCursor()
{
    return juce::MouseCursor::PointingHandCursor;
}

void PluginTypeButton::paint (juce::Graphics& g)
{
    const int w = getWidth(), y0 = (getHeight() - pillHeight) / 2;
    const bool chosen = selectionLabel.isNotEmpty();
    g.setColour (chosen ? Palette::accentTint : Palette::raised);
    g.fillRoundedRectangle (juce::Rectangle<int> (0, y0, w, pillHeight).toFloat(), (float) corner);
    if (chosen || hovered)
    {
        g.setColour (chosen ? Palette::accent : Palette::outlineStrong);
        // The half-pixel inset keeps the one-pixel outline inside the bounds.
        g.drawRoundedRectangle (0.5f, (float) y0 + 0.5f, (float) juce::jmax (0, w - 1), (float) (pillHeight - 1), (float) corner, 1.0f);
    }
    const auto colour = chosen ? Palette::accentBright : Palette::textSecondary;
    g.setColour (colour);
    g.setFont (buttonFont());
    g.drawText (text(), 10, y0, juce::jmax (0, w - 36), pillHeight, juce::Justification::centredLeft, true);
    juce::Path arrow;
    // The text area ends at w - 26, 8 pixels before the arrow.
    arrow.addTriangle ((float) w - 18.0f, (float) y0 + 10.0f, (float) w - 10.0f, (float) y0 + 10.0f, (float) w - 14.0f, (float) y0 + 14.5f);
    g.fillPath (arrow);
}
