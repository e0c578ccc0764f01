#pragma once

#include <juce_graphics/juce_graphics.h>

/** The folder outline on a 16 px grid: closed, or open with its front flap. */
juce::Path folderIconPath (bool open);

/** A plug with two prongs and a cable on a 16 px grid. */
juce::Path pluginGlyph();

/** Three bars on a 14 px grid: a list. */
juce::Path listIconPath();
