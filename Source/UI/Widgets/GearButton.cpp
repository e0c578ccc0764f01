/*
 * Shows a picture as a tinted button, and draws nothing until setImage has supplied a valid one.
 */
#include "UI/Widgets/GearButton.h"

#include "UI/Theme/Palette.h"

GearButton::GearButton()
    : TonvikButton ({}, Tier::Secondary)
{
    // The button has no text, so its name comes from here.
    setTitle (TRANS ("Settings"));
    setTooltip (TRANS ("Settings"));
    setDescription (TRANS ("Settings"));
}

void GearButton::setImage (const juce::Image& newImage)
{
    image = newImage;
    repaint();
}

void GearButton::paintButton (juce::Graphics& g, bool highlighted, bool)
{
    if (! image.isValid())
        return;
    const auto area = getLocalBounds().reduced (5);
    if (area.isEmpty())
        return;
    // The final true fills the image's alpha with the current colour, so the colour must be set
    // first.
    g.setColour (highlighted ? Palette::text : Palette::textMuted);
    g.drawImageWithin (image, area.getX(), area.getY(), area.getWidth(), area.getHeight(),
                       juce::RectanglePlacement::centred, true);
}
