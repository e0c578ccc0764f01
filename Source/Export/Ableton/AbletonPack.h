#pragma once

#include <juce_core/juce_core.h>

#include <string>

/** The document's text exactly as XmlElement::toString gives it with its default format. */
std::string abletonDocumentText (const juce::XmlElement& document);

/** Writes the document's text (as XmlElement::toString gives it) gzip-packed to "<file>.tmp"
    beside `file` and moves it over `file`. A leftover temporary file is replaced; on any
    failure it is deleted again and `file` is untouched. */
bool writeAbletonPack (const juce::XmlElement& document, const juce::File& file);
