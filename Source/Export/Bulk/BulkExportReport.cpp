#include "Export/Bulk/BulkExport.h"

#include "Export/Bulk/BulkPublish.h"
#include "Export/Report/ReportText.h"
#include "Export/Run/VersionLines.h"
#include "ViewModel/PlaceholderText.h"
#include "ViewModel/ShownNumber.h"

namespace tonvik
{
juce::String bulkExportReportText (const BulkExportTally& tally, bool stopped)
{
    const auto counted = [] (const juce::String& translated, std::int32_t count)
    { return translated.replace ("COUNT", ShownNumber::count (count)); };

    juce::StringArray lines;
    lines.add (TRANS ("Tonvik export report"));
    lines.add (withPlaceholders (TRANS ("Tonvik: VERSION"), { { "VERSION", oneLine (tonvikVersionLine()) } }));
    lines.add (withPlaceholders (TRANS ("System: SYSTEM"), { { "SYSTEM", oneLine (shownSystemLine()) } }));
    lines.add (counted (TRANS ("Projects: COUNT"), tally.projects));
    lines.add (counted (TRANS ("MIDI files: COUNT"), tally.midiFiles));
    lines.add (counted (TRANS ("Samples: COUNT"), tally.samples));
    lines.add (counted (TRANS ("Masters: COUNT"), tally.masters));
    lines.add (counted (TRANS ("MIDI track files: COUNT"), tally.midiTrackFiles));
    lines.add (counted (TRANS ("Audio track files: COUNT"), tally.audioTrackFiles));
    lines.add (counted (TRANS ("Notes skipped: COUNT"), tally.notesSkipped));
    lines.add (counted (TRANS ("Notes without velocity: COUNT"), tally.notesWithoutVelocity));
    lines.add (counted (TRANS ("Curve values left out of the MIDI file: COUNT"), tally.curveValuesLeftOut));
    lines.add (counted (TRANS ("Notes with per-note expressions that do not fit the MIDI file: COUNT"), tally.expressionNotesLeftOut));
    lines.add (TRANS ("Channel curves are unknown and were not added to the MIDI file") + ": " + ShownNumber::count (tally.unknownChannelCurves));
    if (stopped)
        lines.add (TRANS ("Export stopped"));
    const auto section = [&lines] (const juce::String& title, const std::vector<BulkExportMiss>& entries)
    {
        lines.add ({});
        lines.add (title + ":");
        const BulkExportMiss* previous = nullptr;
        for (const auto& entry : entries)
        {
            if (previous == nullptr || entry.projectUid != previous->projectUid)
                lines.add (oneLine (entry.projectName) + " | " + oneLine (entry.projectUid) + " | " + oneLine (entry.projectPath));
            lines.add ("  " + oneLine (entry.item) + " | " + oneLine (reportReason (entry.reason)));
            previous = &entry;
        }
    };
    // A report of a run without adjustments stays as it was.
    if (! tally.adjustments.empty())
        section (TRANS ("Adjusted"), tally.adjustments);
    section (TRANS ("Not exported"), tally.misses);
    return lines.joinIntoString ("\n") + "\n";
}

juce::File writeBulkExportReport (const juce::File& folder, const BulkExportTally& tally, bool stopped)
{
    const auto text = bulkExportReportText (tally, stopped);
    juce::File report;
    const auto error = publishFile (folder, "Tonvik export report.txt", [&text] (const juce::File& temporary)
    {
        return writeReportFile (temporary, text) ? juce::String() : juce::String ("The report could not be written");
    }, &report);
    if (error.isNotEmpty())
    {
        juce::Logger::writeToLog ("Bulk export | " + error);
        return {};
    }
    return report;
}
} // namespace tonvik
