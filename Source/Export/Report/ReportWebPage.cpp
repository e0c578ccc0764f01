/*
 * Builds a web page from the report text read back from disk, choosing the batch or single form by
 * that text, and saves it beside the report.
 */
#include "Export/Report/ExportReportHtml.h"

#include "Export/Report/ReportDate.h"

namespace tonvik
{
juce::File writeReportWebPage (const juce::File& reportFile)
{
    const auto text = reportFile.loadFileAsString();
    const auto page = reportFile.withFileExtension ("html");
    const auto folder = reportFile.getParentDirectory();
    // The same form as the report's own "Date: " line.
    const auto meta = folder.getFileName() + " - " + reportDateTime (juce::Time::getCurrentTime());
    const auto html = isBatchReport (text) ? exportReportHtmlBatch (text, meta, folder) : exportReportHtml (text, meta);
    // A failed write gives back an empty File.
    return page.replaceWithText (html, false, false, "\n") ? page : juce::File();
}
} // namespace tonvik
