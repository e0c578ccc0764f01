#pragma once

#include <juce_graphics/juce_graphics.h>

/** Text sizes in whole pixels, as layouts reserve room for them. */
namespace TextMeasure
{
/** The width of one line of the text, rounded up; 0 for an empty text. */
int width (const juce::String& text, const juce::Font& font);

/** The height of the text word-wrapped at `wrapWidth`, rounded up; 0 for an empty text or a
    width of 0 or less. */
int wrappedHeight (const juce::String& text, const juce::Font& font, int wrapWidth);

/** The text word-wrapped at `wrapWidth` in one font and colour, ready to measure or draw. */
juce::TextLayout wrappedLayout (const juce::String& text, const juce::Font& font, juce::Colour colour, int wrapWidth);

/** Draws the text word-wrapped into the area's width, from its top, cut at its bottom. */
void drawWrapped (juce::Graphics&, const juce::String& text, const juce::Font& font, juce::Colour colour,
                  juce::Rectangle<int> area);
} // namespace TextMeasure
