#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** Draws a line icon given as an SVG fragment in a 24 x 24 grid (stroked 1.8, round caps and
    joins) into `area` in `colour`. Parts meant to be filled carry fill "#ffffff", which takes
    the icon colour. Each (fragment, colour) pair is parsed once and kept for the whole run,
    also when it does not parse. Message thread only. */
void drawLineIcon (juce::Graphics&, const juce::String& fragment, juce::Rectangle<float> area,
                   juce::Colour colour);

/** How many parsed icons the cache holds; lets tests see that drawing reuses them. */
size_t lineIconCacheSize();

/** The zoom cursor of the arrangement: a light magnifier with a dark rim, hot spot (10, 10). */
juce::MouseCursor magnifierCursor();
