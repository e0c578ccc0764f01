/*
 * Selects crash reports in a folder by name, age and size and copies them into a zip builder. The
 * short addTo supplies the system folder and the current time to the longer one, which takes both
 * as arguments and so gives repeatable results for a fixed folder and time.
 */
#include "App/Settings/DiagnosticCrashReports.h"

namespace DiagnosticCrashReports
{
juce::File folder()
{
    return juce::File ("/var/crash");
}

juce::Array<juce::File> qualifying (const juce::File& reportFolder, juce::Time now)
{
    juce::Array<juce::File> reports;
    if (! reportFolder.isDirectory())
        return reports;

    const auto oldest = now - juce::RelativeTime::days (maxAgeDays);
    for (const auto& entry : juce::RangedDirectoryIterator (reportFolder, false, "*Tonvik*", juce::File::findFiles))
    {
        const auto& file = entry.getFile();
        const auto size = entry.getFileSize();
        // The limits are inclusive: 2097152 bytes still qualify, 2097153 do not.
        if (entry.getModificationTime() >= oldest && size > 0 && size <= maxReportBytes)
            reports.add (file);
    }
    // Directory iteration promises no order, so sorting makes the archive's entry order
    // predictable.
    reports.sort();
    return reports;
}

void addTo (juce::ZipFile::Builder& archive)
{
    addTo (archive, folder(), juce::Time::getCurrentTime());
}

void addTo (juce::ZipFile::Builder& archive, const juce::File& reportFolder, juce::Time now)
{
    for (const auto& report : qualifying (reportFolder, now))
        addFileContents (archive, report, "Crash_" + report.getFileName());
}

bool addFileContents (juce::ZipFile::Builder& archive, const juce::File& file, const juce::String& entryName)
{
    juce::MemoryBlock contents;
    if (! file.existsAsFile() || ! file.loadFileAsData (contents))
        return false;

    // The stream takes over the bytes and the builder owns the stream, which it reads only when
    // the archive is written, after this function has returned.
    archive.addEntry (new juce::MemoryInputStream (std::move (contents)), 9, entryName, file.getLastModificationTime());
    return true;
}
} // namespace DiagnosticCrashReports
