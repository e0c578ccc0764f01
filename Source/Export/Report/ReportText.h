#pragma once

#include <juce_core/juce_core.h>

/** The text form shared by the report files: values kept on one line, lines ended with a
    carriage return and line feed, UTF-8 without a byte-order mark. */
namespace tonvik
{
/** `value` with every carriage return and line feed made a blank: the reports are read back
    line by line, so a name must not be able to start a line of its own. */
juce::String oneLine (const juce::String& value);

/** The text as the file holds it: every line feed written as carriage return and line feed (one
    that already follows a carriage return stays as it is). */
juce::MemoryBlock reportFileBytes (const juce::String& text);

/** Writes the text in that form over whatever the file held; false when it could not. */
bool writeReportFile (const juce::File& file, const juce::String& text);
} // namespace tonvik
