#pragma once

#include <juce_graphics/juce_graphics.h>

/** A small outlined format label ("VST3", "AU", ...): a rounded outline and the text centred
    at 9 px, never cut. Nothing for an empty format. */
void drawFormatTag (juce::Graphics&, juce::Rectangle<int> area, const juce::String& format);
