/*
 * Turns the tally of a bulk export into a plain text report and puts it on disk.
 * bulkExportReportText builds a head, the lines with the counts and two lists, adjustments and
 * misses, grouped by project; it touches no file. writeBulkExportReport hands that text to
 * publishFile, which picks the final name and runs the writer given to it. A failure comes back as
 * an empty File, with the reason in the optional error string.
 */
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
    // The number goes in after translation, so a translated label has to keep the word COUNT;
    // without it the line would lose its number.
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
    lines.add (counted (TRANS ("Notes left out because their clip is muted: COUNT"), tally.mutedNotesLeftOut));
    lines.add (counted (TRANS ("Notes left out because a MIDI file cannot hold their key, velocity, channel, place or length: COUNT"),
                        tally.notesSkipped));
    lines.add (counted (TRANS ("Notes without velocity: COUNT"), tally.notesWithoutVelocity));
    lines.add (counted (TRANS ("Curve values left out of the MIDI file: COUNT"), tally.curveValuesLeftOut));
    lines.add (counted (TRANS ("Notes with per-note expressions that do not fit the MIDI file: COUNT"), tally.expressionNotesLeftOut));
    // This label has no COUNT in it, so the number is appended instead.
    lines.add (TRANS ("Channel curves are unknown and were not added to the MIDI file") + ": " + ShownNumber::count (tally.unknownChannelCurves));
    if (stopped)
        lines.add (TRANS ("Export stopped"));
    // An empty list adds not even its title. A project's heading is written when the uid differs
    // from that of the entry just before, so the entries of one project must lie next to each
    // other: uids A, A, B give two headings, but A, B, A give three.
    const auto section = [&lines] (const juce::String& title, const std::vector<BulkExportMiss>& entries)
    {
        if (entries.empty())
            return;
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
    section (TRANS ("Adjusted"), tally.adjustments);
    section (TRANS ("Not exported"), tally.misses);
    return lines.joinIntoString ("\n") + "\n";
}

juce::File writeBulkExportReport (const juce::File& folder, const BulkExportTally& tally, bool stopped, juce::String* error)
{
    const auto text = bulkExportReportText (tally, stopped);
    const juce::String name ("Tonvik export report.txt");
    juce::File report;
    // publishFile takes an empty string as success. For a full disk the message names the report's
    // own file name, not the temporary one being written.
    const auto failed = publishFile (folder, name, [&] (const juce::File& temporary)
    {
        auto failure = ExportFile::Failure::none;
        if (writeReportFile (temporary, text, &failure))
            return juce::String();
        return failure == ExportFile::Failure::diskFull ? exportWriteError (folder.getChildFile (name), folder, failure)
                                                        : TRANS ("The report could not be written");
    }, &report);
    if (failed.isNotEmpty())
    {
        // The log gets the text as it came, the caller the one passed through reportReason.
        juce::Logger::writeToLog ("Bulk export | " + failed);
        if (error != nullptr)
            *error = reportReason (failed);
        return {};
    }
    return report;
}
} // namespace tonvik
