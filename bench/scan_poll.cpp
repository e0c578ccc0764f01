// What one poll of the scan queue costs on a large read: from a snapshot of 20,000 files,
// 1,000 of them failed, it builds the live status of the import dialog and the file rows of
// the run. Goal: at most 5 ms for both (the queue polls ten times a second). The first poll
// that meets the failures words their reasons; the later ones look them up.

#include "App/Import/ImportViews.h"

#include "BenchGoals.h"

#include <benchmark/benchmark.h>

namespace
{
constexpr int entryCount = 20000;
constexpr int failedCount = 1000;

ScanProgress largeSnapshot()
{
    static const char* const reasons[] = { "Cubase-Datei nicht lesbar: file is cut off at byte 120", "Unbekannte Endung: a.xyz",
                                           "REAPER nicht umwandelbar: no tracks", "LUNA database is cut off at 15" };
    ScanProgress progress;
    progress.found = entryCount;
    progress.folders = 800;
    progress.currentName = "Song 12 final.als";
    progress.currentPath = "/music/Album 12/Song 12 final.als";
    progress.stage = ScanProgress::Stage::samples;
    progress.entries.reserve (entryCount);
    for (int i = 0; i < entryCount; ++i)
    {
        ScanFileEntry entry;
        entry.name = "Album " + juce::String (i / 40) + "/Song " + juce::String (i) + ".als";
        const bool failed = i % (entryCount / failedCount) == 7;
        entry.state = failed ? ScanFileEntry::State::failed : i % 3 == 0 ? ScanFileEntry::State::skipped : ScanFileEntry::State::done;
        entry.detail = failed ? reasons[i % 4] : i % 3 == 0 ? "" : "Ableton Live 11.3";
        entry.elapsedMs = 40 + i % 300;
        entry.timed = ! failed;
        progress.entries.push_back (std::move (entry));
        ++(failed ? progress.failedFiles : i % 3 == 0 ? progress.unchanged : progress.written);
    }
    return progress;
}

/** A poll of the running scan: the reasons were worded by the polls before. */
void BM_PollViews (benchmark::State& state)
{
    const auto progress = largeSnapshot();
    const auto folder = juce::File::getSpecialLocation (juce::File::tempDirectory);
    ImportViews::ReasonTexts reasons;
    const auto started = tonvik::bench::nowMs();
    for (auto _ : state)
    {
        auto status = ImportViews::status (progress, reasons);
        auto rows = ImportViews::fileRows (progress, folder, reasons);
        benchmark::DoNotOptimize (status);
        benchmark::DoNotOptimize (rows);
    }
    tonvik::bench::reportAtMost ("poll of 20,000 files", tonvik::bench::msPerIteration (started, state.iterations()), 5.0, "ms");
}
BENCHMARK (BM_PollViews)->Unit (benchmark::kMillisecond);

/** The first poll that sees all 1,000 failures: each reason is worded here. */
void BM_FirstPollViews (benchmark::State& state)
{
    auto progress = largeSnapshot();
    int failure = 0;
    for (auto& entry : progress.entries)
        if (entry.state == ScanFileEntry::State::failed)
            entry.detail << " " << ++failure; // every reason different, as paths in reasons make them
    const auto folder = juce::File::getSpecialLocation (juce::File::tempDirectory);
    const auto started = tonvik::bench::nowMs();
    for (auto _ : state)
    {
        ImportViews::ReasonTexts reasons;
        auto status = ImportViews::status (progress, reasons);
        auto rows = ImportViews::fileRows (progress, folder, reasons);
        benchmark::DoNotOptimize (status);
        benchmark::DoNotOptimize (rows);
    }
    tonvik::bench::reportAtMost ("first poll that words 1,000 failures", tonvik::bench::msPerIteration (started, state.iterations()), 5.0,
                                 "ms");
}
BENCHMARK (BM_FirstPollViews)->Unit (benchmark::kMillisecond);
} // namespace
