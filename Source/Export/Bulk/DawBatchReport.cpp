/*
 * Builds the text report of an export of several projects and writes it to a given file.
 * buildDawBatchReport puts a head with format, date, versions and stop reason above a table with
 * one line for each project, the failed ones first. The small functions before it turn a status, a
 * stop reason or an empty field into report text, and writeDawBatchReport adds the current time
 * and saves the result.
 */
#include "Export/Bulk/DawBatchRun.h"

#include "Export/Report/ReportText.h"
#include "Export/Run/VersionLines.h"

#include <algorithm>

namespace tonvikExportRun
{
namespace
{
// Smaller keys come first in the table; projects not reached, and any status without a case here,
// go to the end.
int sortKey (BatchStatus status)
{
    switch (status)
    {
        case BatchStatus::Failed: return 0;
        case BatchStatus::WithGaps: return 1;
        case BatchStatus::Complete: return 2;
        default: return 3;
    }
}

juce::String statusText (BatchStatus status)
{
    switch (status)
    {
        case BatchStatus::Complete: return "complete";
        case BatchStatus::WithGaps: return "with gaps";
        case BatchStatus::Failed: return "failed";
        default: return "not reached";
    }
}

juce::String orDash (const juce::String& text)
{
    // A dash marks a field that is empty, such as the reason of a project without one.
    return text.isEmpty() ? juce::String ("-") : tonvik::oneLine (text);
}

juce::String stoppedText (std::int32_t reason)
{
    if (reason == 1)
        return "yes, by the user";
    if (reason == 2)
        return "yes, the target drive is almost full";
    // Any other value, 0 included, counts as not stopped.
    return "no";
}
} // namespace

juce::String buildDawBatchReport (Format format, const BatchProgress& progress, const juce::String& folderPath, juce::Time now)
{
    auto rows = progress.rows;
    // Sorts a copy, so the caller's rows keep their order. The stable sort keeps that order within
    // a status: A complete, B failed, C with gaps, D failed become B, D, C, A.
    std::stable_sort (rows.begin(), rows.end(), [] (const BatchRow& a, const BatchRow& b) { return sortKey (a.status) < sortKey (b.status); });

    juce::StringArray lines;
    lines.add ("Tonvik export report, several projects");
    lines.add ("Format: " + formatDisplayName (format));
    lines.add ("Date: " + now.formatted ("%Y-%m-%d %H:%M"));
    lines.add ("Tonvik: " + tonvik::oneLine (tonvik::tonvikVersionLine()));
    lines.add ("System: " + tonvik::oneLine (tonvik::systemLine()));
    lines.add ("Target folder: " + (folderPath.isEmpty() ? juce::String ("unknown") : tonvik::oneLine (folderPath)));
    lines.add ("Stopped: " + stoppedText (progress.stopReason));
    lines.add ("Complete: " + juce::String (progress.count (BatchStatus::Complete)) + ", with gaps: "
               + juce::String (progress.count (BatchStatus::WithGaps)) + ", failed: " + juce::String (progress.count (BatchStatus::Failed))
               + ", not reached: " + juce::String (progress.count (BatchStatus::NotReached)));
    lines.add ({});
    lines.add ("Status | Project | Original path | Reason | Project report");
    // Each row fills the five columns named in the heading above, so a new column has to be added
    // in both places.
    for (const auto& row : rows)
        lines.add (statusText (row.status) + " | " + tonvik::oneLine (row.name) + " | " + tonvik::oneLine (row.sourcePath) + " | "
                   + orDash (row.reason) + " | " + orDash (row.reportPath));
    return lines.joinIntoString ("\n") + "\n";
}

bool writeDawBatchReport (const juce::File& reportFile, Format format, const BatchProgress& progress, const juce::String& folderPath)
{
    return tonvik::writeReportFile (reportFile, buildDawBatchReport (format, progress, folderPath, juce::Time::getCurrentTime()));
}
} // namespace tonvikExportRun
