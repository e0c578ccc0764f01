#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** The loading animation: a small piano-roll panel, 300 by 96 pixels, in which a playhead
    sweeps every 3.2 seconds and lights the notes it passes. It stays invisible for the
    first 0.4 seconds of a wait and then fades in over a quarter of a second, so short
    waits show nothing at all. */
namespace LoadingRoll
{
/** The fade-in alpha after `seconds` of waiting: 0 until 0.4 s, 1 from 0.65 s on. */
float alphaAt (double seconds);

/** Paints the roll centred in the area; false when nothing was drawn yet. */
bool paint (juce::Graphics& g, juce::Rectangle<int> area, double seconds);
} // namespace LoadingRoll
