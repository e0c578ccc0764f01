/*
 * Draws a cross of fixed size over a wash that appears on hover or press.
 */
#include "UI/Widgets/CloseButton.h"

#include "UI/Theme/Palette.h"

CloseButton::CloseButton()
    : juce::Button (TRANS ("Close"))
{
    setTooltip (TRANS ("Close"));
    setTitle (TRANS ("Close"));
    // A click leaves the keyboard focus where it was.
    setMouseClickGrabsKeyboardFocus (false);
}

void CloseButton::paintButton (juce::Graphics& g, bool highlighted, bool down)
{
    if (highlighted || down)
    {
        // A pressed button is usually highlighted too, so down is asked first.
        g.setColour (down ? Palette::outline : Palette::hoverWash);
        g.fillRoundedRectangle (getLocalBounds().toFloat(), 4.0f);
    }
    // The arms reach 5 px from the centre, whatever the button's size.
    const auto c = getLocalBounds().toFloat().getCentre();
    juce::Path cross;
    cross.startNewSubPath (c.x - 5.0f, c.y - 5.0f);
    cross.lineTo (c.x + 5.0f, c.y + 5.0f);
    cross.startNewSubPath (c.x + 5.0f, c.y - 5.0f);
    cross.lineTo (c.x - 5.0f, c.y + 5.0f);
    g.setColour (highlighted || down ? Palette::text : Palette::textMuted);
    g.strokePath (cross, juce::PathStrokeType (1.5f, juce::PathStrokeType::curved, juce::PathStrokeType::rounded));
}
