#pragma once

#include <juce_graphics/juce_graphics.h>

/** Draws the small line icon of a type label ("drums", "bass", "pad", ...) into the area in the
    colour; a label without an icon draws nothing. Used by the type chips, the dock's type tags
    and the similar rows. Message thread, inside a paint. */
void drawStudioTypeIcon (juce::Graphics&, const juce::String& label, juce::Rectangle<float> area, juce::Colour colour);
