#pragma once

#include <juce_graphics/juce_graphics.h>

/** The small state marks of the import dialog's lists. */
namespace ImportGlyphs
{
/** A tick from the left middle down to the bottom centre and up to the top right of the
    area, stroked 1.6 px in the current colour. */
void drawTick (juce::Graphics&, juce::Rectangle<float> area);

/** A one-pixel line across the area, 4 px below its top, in the current colour. */
void drawDash (juce::Graphics&, juce::Rectangle<float> area);

/** A cross corner to corner of the area, two 1.6 px lines in the current colour. */
void drawCross (juce::Graphics&, juce::Rectangle<float> area);
} // namespace ImportGlyphs
