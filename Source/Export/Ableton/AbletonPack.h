#pragma once

#include <juce_core/juce_core.h>

/** Writes the document's text (as XmlElement::toString gives it) gzip-packed to "<file>.tmp"
    beside `file` and moves it over `file`. A leftover temporary file is replaced; on any
    failure it is deleted again and `file` is untouched. */
bool writeAbletonPack (const juce::XmlElement& document, const juce::File& file);
