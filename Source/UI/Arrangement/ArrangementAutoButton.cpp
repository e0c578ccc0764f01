/*
 * Paints a bolt in a rounded frame, with fill, outline and bolt colour all following the one flag
 * that setAnyChanged() sets.
 */
#include "UI/Arrangement/ArrangementAutoButton.h"

#include "UI/Theme/Palette.h"

ArrangementAutoButton::ArrangementAutoButton()
    : juce::Button (TRANS ("Set all tracks to Auto"))
{
    setTooltip (TRANS ("Set all tracks to Auto"));
}

void ArrangementAutoButton::setAnyChanged (bool value)
{
    if (value == changed)
        return;
    changed = value;
    repaint();
}

void ArrangementAutoButton::paintButton (juce::Graphics& g, bool highlighted, bool)
{
    // The half-pixel inset centres the 1 px outline on whole pixels, so it stays sharp.
    const auto bounds = getLocalBounds().toFloat().reduced (0.5f);
    if (changed)
    {
        g.setColour (Palette::inset);
        g.fillRoundedRectangle (bounds, 3.0f);
    }
    g.setColour (highlighted && changed ? Palette::outlineStrong : Palette::outline);
    g.drawRoundedRectangle (bounds, 3.0f, 1.0f);

    // The bolt's points lie in a 12 x 12 box centred in the button: at a width of 20 the box
    // starts at x = 4.
    const float ox = bounds.getCentreX() - 6.0f, oy = bounds.getCentreY() - 6.0f;
    juce::Path bolt;
    bolt.startNewSubPath (ox + 6.96f, oy);
    bolt.lineTo (ox + 2.16f, oy + 6.72f);
    bolt.lineTo (ox + 5.52f, oy + 6.72f);
    bolt.lineTo (ox + 3.84f, oy + 12.0f);
    bolt.lineTo (ox + 10.32f, oy + 5.04f);
    bolt.lineTo (ox + 6.48f, oy + 5.04f);
    bolt.lineTo (ox + 7.92f, oy);
    bolt.closeSubPath();
    g.setColour (changed ? Palette::accentBright : Palette::textFaint);
    g.fillPath (bolt);
}
