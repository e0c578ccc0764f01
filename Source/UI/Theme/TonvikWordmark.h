#pragma once

#include <juce_graphics/juce_graphics.h>

/** The product name as it stands in the top bar and the About card: its first three letters
    in the text colour, the rest in the accent. */
struct TonvikWordmark
{
    /** Draws the name starting at `x`, vertically centred on `centreY`, in the bold font. */
    static void draw (juce::Graphics&, int x, int centreY, float fontSize);
};
