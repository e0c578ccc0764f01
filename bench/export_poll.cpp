// What one tick of the export poll costs on the message thread while a batch of 200 projects
// runs: the snapshot copied out of the run, turned into the window's project rows, progress line
// and header, against copying the snapshot alone. Goal: at most 5 ms per tick at the 99th
// percentile.

#include "App/Export/ExportStationDisplay.h"
#include "UI/Export/ExportWindow.h"

#include "BenchGoals.h"
#include "TickTimes.h"
#include "GuiFramework.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <vector>

namespace
{
using tonvik::bench::percentile99;
using tonvik::bench::timed;

// Generates a snapshot of 200 rows and times two things on it in each round: a bare copy, and a
// copy followed by its display in a real ExportWindow. Rig owns the window and its parent and
// brings the window into its exporting state before the loop. The 99th percentile of both series
// is reported, but only the full tick is held to the limit.
constexpr double budgetMs = 5.0;
constexpr int projectCount = 200;

/** A batch two thirds through, the running project copying samples. */
tonvikExportRun::BatchProgress snapshot (int tick)
{
    using tonvikExportRun::BatchStatus;
    tonvikExportRun::BatchProgress progress;
    // Rows 0 to 129 are finished, row 130 runs and rows 131 to 199 wait.
    const int running = 130;
    for (int i = 0; i < projectCount; ++i)
    {
        tonvikExportRun::BatchRow row;
        row.uid = "uid-" + juce::String (i);
        row.name = "Project " + juce::String (i) + " with a name of some length";
        row.sourcePath = "/music/projects/" + row.name + "/" + row.name + ".als";
        // The failure test comes first and wins where both patterns match: row 31 has 31 % 9 = 4
        // and 31 % 7 = 3, and is Failed.
        row.status = i < running ? (i % 9 == 4 ? BatchStatus::Failed : i % 7 == 3 ? BatchStatus::WithGaps : BatchStatus::Complete)
                     : i == running ? BatchStatus::Running
                                    : BatchStatus::Waiting;
        if (row.status == BatchStatus::Failed)
            row.reason = "The project could not be read: Projekt nicht gefunden";
        row.progress = { 4, 12, 12, 0, 0 };
        row.elapsedMilliseconds = i < running ? (std::uint32_t) (4000 + 37 * i) : 0u;
        row.startMilliseconds = i == running ? 1000u : 0u;
        progress.rows.push_back (std::move (row));
    }
    progress.currentRow = running;
    // Changes with each tick, so that successive snapshots differ: tick 250 gives 50. The running
    // row below gets the same values, to agree with the batch's current progress.
    progress.current = { 1, tick % 100, 100, 0, 0 };
    progress.rows[(size_t) running].progress = progress.current;
    progress.folder = "/music/exports/Tonvik Export 2026-12-19";
    return progress;
}

struct Rig
{
    Rig()
    {
        tonvik::bench::guiFramework();
        parent.setSize (1400, 900);
        parent.addChildComponent (window);
        window.rememberedFormatName = "REAPER";
        window.showScopes (parent, { "Selected", "All projects" }, 0, "/tmp", false, false, { projectCount, projectCount },
                           "Bench");
        window.setProgress ("Preparing export", 0.0, false);
    }

    // The window is declared after its parent and so is destroyed first, while the parent still
    // exists.
    juce::Component parent;
    ExportWindow window;
};

void BM_BatchPollTick (benchmark::State& state)
{
    Rig rig;
    const auto source = snapshot (0);
    std::vector<double> ticks, copies;
    int tick = 0;
    for (auto _ : state)
    {
        auto next = snapshot (++tick);
        // Copies the same snapshot that the tick below copies, so the two figures show how much of
        // a tick is copying. Building the snapshot is timed in neither.
        copies.push_back (timed ([&] { benchmark::DoNotOptimize (tonvikExportRun::BatchProgress (next)); }));
        ticks.push_back (timed ([&] {
            const auto copied = next;
            showBatchProgress (rig.window, copied, true, 90000u + (std::uint32_t) tick);
        }));
    }
    const auto p99 = percentile99 (ticks), copyP99 = percentile99 (copies);
    state.counters["p99_ms"] = p99;
    state.counters["copy_p99_ms"] = copyP99;
    tonvik::bench::reportAtMost ("batch poll tick of 200 rows, 99th percentile", p99, budgetMs, "ms");
    tonvik::bench::reportFigure ("copying the 200-row snapshot alone, 99th percentile", copyP99, "ms");
    // Exactly 5 ms still passes, as the goal is "at most". Judging the percentile lets a few of
    // the 500 ticks run longer without an error.
    if (p99 > budgetMs)
        state.SkipWithError ("a poll tick took more than 5 ms");
}
} // namespace

BENCHMARK (BM_BatchPollTick)->Iterations (500)->Unit (benchmark::kMillisecond);
