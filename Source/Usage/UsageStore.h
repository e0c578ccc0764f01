#pragma once

#include "Usage/UsageState.h"

/** Keeps the usage state in "usage.json" in the data folder.

    The file is one JSON object, indented over several lines, UTF-8 without byte-order mark,
    every line ending in CR LF, with its members in this order:
      "errors"       object, key -> count (counts above 0 only)
      "features"     object, key -> count
      "lastSendMs"   integer, ms since 1970
      "running"      true or false
      "pending"      the frozen report, only while one waits (its "schema" is 2)
      "attempts"     integer
      "countedFiles" array of fingerprint texts, oldest first
    It is replaced as a whole: written beside itself and moved over the old file.
*/
namespace UsageStore
{
inline constexpr const char* fileName = "usage.json";
/** The only report form a stored pending report may have to be sent. */
inline constexpr int reportSchema = 2;

/** The stored state; empty for a missing file, and empty with a log line for one that is no
    JSON object. A pending report of another schema is dropped. */
UsageState read (const juce::File& file);

/** Replaces the file; false (and a log line) when it could not be replaced. */
bool write (const juce::File& file, const UsageState& state);

/** The JSON text of a value as the usage files hold it: indented, CR LF line ends. */
juce::String toText (const juce::var& value);

/** Replaces a file with the text, UTF-8 without byte-order mark, through a temporary file
    beside it. */
bool replaceText (const juce::File& file, const juce::String& text);
} // namespace UsageStore
