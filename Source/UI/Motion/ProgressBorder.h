#pragma once

#include <juce_graphics/juce_graphics.h>

/** Progress drawn as a line along the rounded border of a tile or row, clockwise from the
    middle of the top edge. Fractions of the perimeter: the stretch may run over the top-centre
    seam (0.9 to 1.2), and a span of 1 or more is the whole border once. */

/** The stretch from fraction `start` to `end`; empty when the span or the perimeter is 0.
    The corner radius is limited to half the width and height. */
juce::Path progressBorderPath (juce::Rectangle<float> area, float cornerRadius, double start, double end);

/** Strokes that stretch inside `area` (inset by half the thickness) with round joints and
    flat ends. */
void paintProgressBorder (juce::Graphics&, juce::Rectangle<float> area, float cornerRadius, double start,
                          double end, juce::Colour, float thickness);
