#pragma once

#include <juce_core/juce_core.h>

/** The program's recent crash reports, for the diagnostic archive.

    This system keeps crash reports, if at all, in "/var/crash" (Debian keeps none by default:
    then the archive has none). A report qualifies when it is a file directly in that folder
    whose name contains "Tonvik", was modified no earlier than seven days ago, and holds more
    than 0 and at most 2 MiB. There is no limit on their number.
*/
namespace DiagnosticCrashReports
{
inline constexpr juce::int64 maxReportBytes = 2097152;
inline constexpr int maxAgeDays = 7;

/** Where this system keeps crash reports. */
juce::File folder();

/** The qualifying reports of a folder at the given time, in name order. */
juce::Array<juce::File> qualifying (const juce::File& folder, juce::Time now);

/** Adds the qualifying reports of folder() as "Crash_" + their names. */
void addTo (juce::ZipFile::Builder& archive);

/** Adds the qualifying reports of the given folder as of the given time. */
void addTo (juce::ZipFile::Builder& archive, const juce::File& folder, juce::Time now);

/** Reads the whole file and adds it under the entry name at level 9 with the file's time;
    a file that cannot be read is left out without a message. True when it was added. */
bool addFileContents (juce::ZipFile::Builder& archive, const juce::File& file, const juce::String& entryName);
} // namespace DiagnosticCrashReports
