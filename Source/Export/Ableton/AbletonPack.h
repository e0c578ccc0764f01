#pragma once

#include <juce_core/juce_core.h>

/** Writes the text gzip-packed (level 9) to "<file>.tmp" beside `file` and moves it over
    `file`. A leftover temporary file is replaced; on any failure it is deleted again and
    `file` is untouched. */
bool writeAbletonPack (const juce::String& text, const juce::File& file);
