/*
 * Turns snapshots of a running export or batch into what the export window shows: five stations
 * with their status, project rows, fractions and texts. showBatchProgress handles one poll and
 * draws on listRows, overallFraction and stationState; listRows calls stationState again for each
 * project. The functions hold nothing between calls, so a result depends on the snapshot, the
 * flags and the millisecond counter passed in. Stations are numbered from 0 to 4, and the title
 * table, the loop in stationState and the divisor in overallFraction have to agree on that.
 */
#include "App/Export/ExportStationDisplay.h"

#include "UI/Export/ExportWindow.h"
#include "ViewModel/PlaceholderText.h"
#include "ViewModel/ShownNumber.h"

#include <algorithm>

namespace
{
constexpr const char* stationTitles[5][2] = { { "Read project", "Read" },
                                              { "Copy samples", "Samples" },
                                              { "Render stretched audio", "Stretch" },
                                              { "Write project file", "Write" },
                                              { "Finish and report", "Report" } };

// The text is translated with its placeholders still in it, so a translation may move the numbers
// around but has to keep the words COUNT and TOTAL.
juce::String countOf (int done, int total, const char* text)
{
    return juce::translate (text).replace ("COUNT", ShownNumber::count (done)).replace ("TOTAL", ShownNumber::count (total));
}

// Lower groups come first in the finished list. A state without a case here, such as waiting or
// not reached, falls into the last group.
int sortGroup (int state)
{
    switch (state)
    {
        case ExportProjectList::Row::failed: return 0;
        case ExportProjectList::Row::withGaps: return 1;
        case ExportProjectList::Row::complete: return 2;
        default: return 3;
    }
}
} // namespace

// Status follows from the position relative to the current station, and the counts can then turn
// station 1 or 2 into skipped. With samples copied, station 3 current, 12 of 12 samples and no
// stretched sections, the five come out as done, done, skipped, running, waiting.
ExportStationState stationState (const tonvikExportRun::ExportProgress& progress, bool copySamples)
{
    using Status = ExportStationState::Status;
    ExportStationState state;
    const auto current = progress.station;
    for (int i = 0; i < 5; ++i)
    {
        auto& s = state.stations[(size_t) i];
        s.title = juce::translate (stationTitles[i][0]);
        s.shortTitle = juce::translate (stationTitles[i][1]);
        s.status = i < current ? Status::done : i == current ? Status::running : Status::waiting;
        // A total of zero counts as "not needed" only once station 0 is passed; until then the
        // station stays waiting. This also overrides the running status set above.
        if (i == 1 && current > 0 && (! copySamples || progress.samplesTotal == 0))
        {
            s.status = Status::skipped;
            s.detail = juce::translate ("Not needed");
        }
        if (i == 2 && current >= 2 && progress.stretchedTotal == 0)
        {
            s.status = Status::skipped;
            s.detail = juce::translate ("Not needed");
        }
        if (s.detail.isEmpty())
            s.detail = stationResultText (progress, i);
        if (i == current)
        {
            // Divides by the total, so both calls below first check that it is above zero. 3 of 12
            // gives 0.25 before the clamp and the text "3/12".
            const auto counted = [&s] (int done, int total)
            {
                s.determinate = true;
                s.fraction = clampExportFraction ((double) done / total);
                s.progressText = juce::String (done) + "/" + juce::String (total);
            };
            if (i == 1 && progress.samplesTotal > 0)
                counted (progress.samplesDone, progress.samplesTotal);
            else if (i == 2 && progress.stretchedTotal > 0)
                counted (progress.stretchedDone, progress.stretchedTotal);
        }
    }
    state.current = current;
    return state;
}

juce::String stationResultText (const tonvikExportRun::ExportProgress& progress, int station)
{
    if (station == 1 && progress.samplesTotal >= 1)
        return countOf (progress.samplesDone, progress.samplesTotal, "COUNT of TOTAL samples");
    if (station == 2 && progress.stretchedTotal >= 1)
        return countOf (progress.stretchedDone, progress.stretchedTotal, "COUNT of TOTAL sections");
    return {};
}

// Stations 0, 3 and 4 have no counts, so the value rests at the start of their fifth until the
// next station begins. Station 1 with 3 of 12 samples gives (0.25 + 1) / 5 = 0.25.
double overallFraction (const tonvikExportRun::ExportProgress& progress)
{
    double share = 0.0;
    if (progress.station == 2 && progress.stretchedTotal >= 1)
        share = (double) progress.stretchedDone / progress.stretchedTotal;
    else if (progress.station == 1 && progress.samplesTotal >= 1)
        share = (double) progress.samplesDone / progress.samplesTotal;
    // The share is clamped before the station is added, so a count above its total cannot go past
    // the start of the next station.
    return (juce::jlimit (0.0, 1.0, share) + progress.station) / 5.0;
}

// Both parts round down: 3725000 ms gives "62:05" and 59999 ms gives "00:59".
juce::String elapsedText (std::uint32_t milliseconds)
{
    const auto minutes = milliseconds / 60000u;
    const auto seconds = (milliseconds / 1000u) % 60u;
    return juce::String (minutes).paddedLeft ('0', 2) + ":" + juce::String (seconds).paddedLeft ('0', 2);
}

std::vector<ExportProjectList::Row> listRows (const tonvikExportRun::BatchProgress& progress, bool finished,
                                              bool copySamples, std::uint32_t now)
{
    using tonvikExportRun::BatchStatus;
    std::vector<ExportProjectList::Row> rows;
    rows.reserve (progress.rows.size());
    for (const auto& batchRow : progress.rows)
    {
        ExportProjectList::Row row;
        const auto status = (int) batchRow.status;
        // The number of the batch status doubles as the row state, so the two enumerations have to
        // keep the same values; sortGroup relies on this too.
        row.state = status >= 1 && status <= 5 ? status : 0;
        row.name = batchRow.name;
        switch (batchRow.status)
        {
            case BatchStatus::Running: row.result = juce::translate ("Exporting"); break;
            case BatchStatus::Complete: row.result = juce::translate ("Everything included"); break;
            case BatchStatus::WithGaps: row.result = juce::translate ("With gaps, see its report"); break;
            case BatchStatus::Failed: row.result = batchRow.reason; break;
            case BatchStatus::NotReached: row.result = juce::translate ("Not reached"); break;
            case BatchStatus::Waiting:
            default: row.result = juce::translate ("Waiting"); break;
        }
        // A running project has no final time yet and is measured against the counter; the other
        // rows use their recorded time.
        const auto ms = batchRow.status == BatchStatus::Running ? now - batchRow.startMilliseconds
                                                                 : batchRow.elapsedMilliseconds;
        if (ms >= 1)
            row.time = elapsedText (ms);
        row.stations = stationState (batchRow.progress, copySamples);
        rows.push_back (std::move (row));
    }
    // Sorting waits for the end so that rows do not jump during a run. The sort has to be stable
    // to keep batch order inside a group: complete, failed A, not reached, failed B becomes failed
    // A, failed B, complete, not reached.
    if (finished)
        std::stable_sort (rows.begin(), rows.end(),
                          [] (const auto& a, const auto& b) { return sortGroup (a.state) < sortGroup (b.state); });
    return rows;
}

juce::String exportUsageFeature (tonvikExportRun::Format format)
{
    switch (format)
    {
        case tonvikExportRun::Format::abletonLiveSet: return "export.ableton";
        case tonvikExportRun::Format::reaper: return "export.reaper";
        case tonvikExportRun::Format::dawProject: return "export.dawproject";
        case tonvikExportRun::Format::logicPro: return "export.logic";
        case tonvikExportRun::Format::flStudio: return "export.flstudio";
    }
    return {};
}

void showBatchProgress (ExportWindow& window, const tonvikExportRun::BatchProgress& progress, bool copySamples,
                        std::uint32_t now)
{
    using tonvikExportRun::BatchStatus;
    const auto total = (int) progress.rows.size();
    const auto complete = progress.count (BatchStatus::Complete), withGaps = progress.count (BatchStatus::WithGaps),
               failed = progress.count (BatchStatus::Failed);
    // Projects that were not reached are left out, since only these three outcomes count as
    // finished work.
    const auto done = complete + withGaps + failed;
    const auto current = progress.currentRow >= 0 && progress.currentRow < total;
    const auto name = current ? progress.rows[(size_t) progress.currentRow].name : juce::String();
    window.setProjectHeaderParts (name, {});
    // Each finished project counts as 1 and the current one as its own fraction. With four
    // projects, one finished and the current one at 0.5, this is (0.5 + 1) / 4 = 0.375.
    const auto fraction = total > 0 ? (overallFraction (current ? progress.current : tonvikExportRun::ExportProgress {}) + done) / total
                                    : 0.0;
    window.setProjectRows (listRows (progress, false, copySamples, now));
    // The current project is the one after those finished; the minimum keeps the text at "4 of 4"
    // when the last one has ended.
    const auto text = withPlaceholders (juce::translate ("Project COUNT of TOTAL: NAME"),
                                        { { "COUNT", ShownNumber::count (juce::jmin (done + 1, total)) },
                                          { "TOTAL", ShownNumber::count (total) },
                                          { "NAME", name } });
    const auto detail = withPlaceholders (juce::translate ("DONE finished, GAPS with gaps, FAILED failed"),
                                          { { "DONE", ShownNumber::count (complete) },
                                            { "GAPS", ShownNumber::count (withGaps) },
                                            { "FAILED", ShownNumber::count (failed) } });
    window.setProgress (text, fraction, false, detail);
    // A start of 0 means that the batch has no start time yet, and the run time then shows as
    // "00:00".
    const auto runTime = progress.startMilliseconds != 0 ? now - progress.startMilliseconds : 0u;
    window.setStations (stationState (current ? progress.current : tonvikExportRun::ExportProgress {}, copySamples),
                        juce::translate ("Run time TIME").replace ("TIME", elapsedText (runTime)));
}
