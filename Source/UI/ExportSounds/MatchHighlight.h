#pragma once

#include <juce_graphics/juce_graphics.h>

/** Draws a name left aligned and vertically centred in the area, shortened with "…" to fit,
    with the part that matches the trimmed query (ignoring case) in the bright accent. A match
    that the shortening cut leaves the name plain. */
void drawPluginSoundMatch (juce::Graphics&, const juce::String& text, const juce::String& query, juce::Rectangle<int> area,
                           const juce::Font&, juce::Colour);

/** The text shortened from its end until it and "…" fit the width; unchanged when it fits. */
juce::String pluginSoundShortened (const juce::String& text, const juce::Font&, int width);
