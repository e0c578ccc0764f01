/*
 * Draws three small marks inside a given rectangle, leaving the colour to the caller, who must set
 * it on the graphics context first.
 */
#include "UI/Import/ImportGlyphs.h"

void ImportGlyphs::drawTick (juce::Graphics& g, juce::Rectangle<float> r)
{
    juce::Path tick;
    tick.startNewSubPath (r.getX(), r.getY() + r.getHeight() / 2.0f);
    tick.lineTo (r.getX() + r.getWidth() / 2.0f - 1.0f, r.getBottom());
    tick.lineTo (r.getRight(), r.getY());
    g.strokePath (tick, juce::PathStrokeType (1.6f));
}

void ImportGlyphs::drawCross (juce::Graphics& g, juce::Rectangle<float> r)
{
    g.drawLine (r.getX(), r.getY(), r.getRight(), r.getBottom(), 1.6f);
    g.drawLine (r.getX(), r.getBottom(), r.getRight(), r.getY(), 1.6f);
}

void ImportGlyphs::drawDash (juce::Graphics& g, juce::Rectangle<float> r)
{
    // The 4 px are fixed, which centres the line only in an area 9 px high.
    g.fillRect (r.getX(), r.getY() + 4.0f, r.getWidth(), 1.0f);
}
