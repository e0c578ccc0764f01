/*
 * Draws the name in two passes with one font and one box height, so both parts share a baseline,
 * the second placed by the measured width of the first.
 */
#include "UI/Theme/TonvikWordmark.h"

#include "UI/Theme/Palette.h"
#include "UI/Theme/TonvikLookAndFeel.h"

#include <cmath>

void TonvikWordmark::draw (juce::Graphics& g, int x, int centreY, float fontSize)
{
    const juce::String name ("Tonvik");
    const auto first = name.substring (0, 3);
    const auto second = name.substring (3);
    const auto font = TonvikLookAndFeel::font (fontSize, true);

    const float firstWidth = font.getStringWidthFloat (first);
    const int boxWidth = (int) std::ceil (font.getStringWidthFloat (name)) + 2;
    const int boxHeight = (int) std::ceil (font.getHeight()) + 2;
    const int top = centreY - boxHeight / 2;

    g.setFont (font);
    g.setColour (Palette::text);
    g.drawText (first, x, top, boxWidth, boxHeight, juce::Justification::centredLeft, false);

    // Rounded down, so the parts never stand further apart than measured: 30.6 px gives a shift of
    // 30.
    const int shift = (int) std::floor (firstWidth);
    g.setColour (Palette::accent);
    g.drawText (second, x + shift, top, juce::jmax (0, boxWidth - shift), boxHeight,
                juce::Justification::centredLeft, false);
}
