/*
 * Shows written reports, turning an export report into a web page first and handing a plugin list
 * over as it is.
 */
#include "App/ReportOpening.h"

#include "App/FileOpening.h"
#include "Export/Report/ExportReportHtml.h"

void openReportAsWebPage (const juce::File& reportFile, bool open)
{
    const auto page = tonvik::writeReportWebPage (reportFile);
    // An empty juce::File stands for a page that was not written.
    if (open && page != juce::File())
        FileOpening::open (page, "Export report | browser could not open | ");
}

void openPluginListReport (const juce::File& file, const std::function<void (const juce::File&)>& opener)
{
    if (opener)
        opener (file);
    else
        FileOpening::open (file, {});
}
