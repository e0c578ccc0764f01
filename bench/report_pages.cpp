// The web page of a batch export of 200 projects: the batch page with every project's own page
// read and written (each report of 40 left-out lines, 12 plugins and a few notices), against
// reading the 200 report texts alone. Goal: under 2 s.
#include "BenchGoals.h"
#include "WorkFolder.h"

#include "Export/Report/ExportReport.h"
#include "Export/Report/ExportReportHtml.h"

#include <benchmark/benchmark.h>

namespace
{
constexpr int projectCount = 200;
constexpr int omittedPerProject = 40;
// Passed to both timed measurements in batchPages, so the pages and the plain reading are repeated
// equally often.
constexpr int runs = 3;

// The function's static is built on the first call and lives until the program ends, so the
// returned reference to its folder stays valid for every caller.
const juce::File& workFolder()
{
    static const benchWork::WorkFolder work ("tonvik-report-pages");
    return work.folder;
}

// Builds one report text in memory from an invented plan; no project is opened or exported. The
// index goes only into the project name and the source path, so the reports carry the same amount
// of content.
juce::String projectReport (int index)
{
    tonvik::ExportReportHeaderInfo header;
    header.project = "Song " + juce::String (index);
    header.sourceFormat = "Ableton Live";
    header.sourceFile = "/music/Song " + juce::String (index) + "/Song.als";
    header.targetFormat = "REAPER project";
    header.targetFolder = workFolder().getFullPathName();
    header.result = "finished, with gaps";

    tonvikExport::Plan plan;
    std::vector<tonvikExport::Omitted> omitted;
    // Each track gets one plugin, tied to it by trackKey: t = 3 makes track "t3" named "Track 3"
    // and a state for "Plugin 3" whose key is "t3".
    for (int t = 0; t < 12; ++t)
    {
        tonvikExport::Track track;
        track.id = "t" + std::to_string (t);
        track.name = "Track " + std::to_string (t);
        plan.tracks.push_back (track);
        tonvik::ExportPluginState state;
        state.trackKey = track.id;
        state.deviceName = "Plugin " + std::to_string (t);
        plan.pluginStates.push_back (state);
    }
    plan.notices = { "The tempo was rounded", "Clip colours were left out" };
    // The remainders mix repeated names, reasons and tracks, while the beat differs on every line:
    // o = 10 gives "Clip 3", the warp marker reason and "track Track 10, beat 41".
    for (int o = 0; o < omittedPerProject; ++o)
        omitted.push_back ({ "Clip " + std::to_string (o % 7), o % 3 == 0 ? "Automation is not supported" : "Warp markers are not supported",
                             "track Track " + std::to_string (o % 12) + ", beat " + std::to_string (o * 4 + 1) });
    tonvikExportRun::Result result;
    result.writtenItems = 400;
    // Taken from the same constant as the loop above, so the count agrees with the list handed
    // over beside it.
    result.omittedItems = omittedPerProject;
    result.notesWritten = 388;
    result.audioClipsWritten = 0;
    return tonvik::buildDawExportReport (tonvikExportRun::Format::reaper, true, result, 12, 0, plan, omitted, header);
}

/** The batch folder with its 200 project reports and the batch report; made once. */
const juce::File& batchReport()
{
    static const juce::File report = []
    {
        juce::StringArray lines { "Tonvik export report, several projects", "Format: REAPER", "Date: 2026-05-01 10:00",
                                  "Tonvik: 0.1.0", "System: Linux", "Target folder: " + workFolder().getFullPathName(),
                                  "Stopped: no", "Complete: 0, with gaps: " + juce::String (projectCount) + ", failed: 0, not reached: 0",
                                  "", "Status | Project | Original path | Reason | Project report" };
        for (int i = 0; i < projectCount; ++i)
        {
            // This folder name has to match the last column of the row added below and the path
            // batchPages opens. For i = 5 all three lead to "Song 5/Export report.txt", which the
            // row gives relative to the batch folder.
            const auto folder = workFolder().getChildFile ("Song " + juce::String (i));
            folder.createDirectory();
            folder.getChildFile ("Export report.txt").replaceWithText (projectReport (i));
            lines.add ("with gaps | Song " + juce::String (i) + " | /music/Song " + juce::String (i) + "/Song.als | - | Song "
                       + juce::String (i) + "/Export report.txt");
        }
        const auto file = workFolder().getChildFile ("Tonvik export report.txt");
        file.replaceWithText (lines.joinIntoString ("\n") + "\n");
        return file;
    }();
    return report;
}

void batchPages (benchmark::State& state)
{
    // Fetched before anything is timed, because the first call writes all the report texts. The
    // reading pass below also needs those files to exist.
    const auto& report = batchReport();
    double pagesMs = 0, readingMs = 0;
    for (auto _ : state)
    {
        pagesMs = benchWork::medianMilliseconds ([&] { benchmark::DoNotOptimize (tonvik::writeReportWebPage (report)); }, runs);
        readingMs = benchWork::medianMilliseconds ([&]
        {
            for (int i = 0; i < projectCount; ++i)
                benchmark::DoNotOptimize (workFolder().getChildFile ("Song " + juce::String (i)).getChildFile ("Export report.txt").loadFileAsString());
        }, runs);
    }
    state.counters["pages_ms"] = pagesMs;
    state.counters["reading_ms"] = readingMs;
    // Only the page time is held to a limit, 2,000 ms; the reading time is given as a plain figure
    // to compare with.
    tonvik::bench::reportUnder ("batch page with 200 project pages", pagesMs, 2000.0, "ms");
    tonvik::bench::reportFigure ("reading the 200 report texts alone", readingMs, "ms");
}
} // namespace

// One iteration is enough because the body repeats its work itself. With more, each iteration
// would overwrite both figures and only the last would be reported.
BENCHMARK (batchPages)->Unit (benchmark::kMillisecond)->Iterations (1);
