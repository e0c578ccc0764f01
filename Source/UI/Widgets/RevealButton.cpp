/*
 * Paints a folder outline that brightens over a rounded wash while hovered or pressed; one
 * translated phrase serves as name, text, tooltip and title.
 */
#include "UI/Widgets/RevealButton.h"

#include "UI/Theme/IconPaths.h"
#include "UI/Theme/Palette.h"

RevealButton::RevealButton()
    : juce::Button (TRANS ("Show in folder"))
{
    setButtonText (TRANS ("Show in folder"));
    setTooltip (TRANS ("Show in folder"));
    setTitle (TRANS ("Show in folder"));
    // A click leaves the keyboard focus where it was.
    setMouseClickGrabsKeyboardFocus (false);
}

void RevealButton::paintButton (juce::Graphics& g, bool highlighted, bool down)
{
    if (highlighted || down)
    {
        g.setColour (down ? Palette::outline : Palette::hoverWash);
        g.fillRoundedRectangle (getLocalBounds().toFloat(), 4.0f);
    }
    const auto c = getLocalBounds().toFloat().getCentre();
    auto icon = folderIconPath (false);
    // Brings the path's point (8, 5) to the centre: in a 24 by 24 button it moves by (4, 7).
    icon.applyTransform (juce::AffineTransform::translation (c.x - 8.0f, c.y - 5.0f));
    g.setColour (highlighted || down ? Palette::text : Palette::textMuted);
    g.strokePath (icon, juce::PathStrokeType (1.2f, juce::PathStrokeType::curved, juce::PathStrokeType::rounded));
}
