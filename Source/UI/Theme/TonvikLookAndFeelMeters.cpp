/*
 * Blends a track meter's colours from x0 to x1, with opacity rising from 0.1 through 0.45 at 60 %
 * to 0.85.
 */
#include "UI/Theme/Palette.h"
#include "UI/Theme/TonvikLookAndFeel.h"

juce::ColourGradient TonvikLookAndFeel::trackMeterGradient (float x0, float x1, float y)
{
    juce::ColourGradient gradient (Palette::textSecondary.withAlpha (0.1f), x0, y, Palette::accentBright.withAlpha (0.85f),
                                   x1, y, false);
    gradient.addColour (0.6, Palette::textSecondary.withAlpha (0.45f));
    return gradient;
}
