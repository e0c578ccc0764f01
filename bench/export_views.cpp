// What the export views cost on the message thread:
//   - the project list of a batch of 200 projects, handed new rows, laid out and painted as on
//     every poll: goal at most 16 ms at the 99th percentile;
//   - the instrument list of 2,000 instruments, its rows rebuilt (as when counts arrive or the
//     order changes), laid out and painted: goal at most 16 ms at the 99th percentile;
//   - a progress report that changes no state only repaints the export window: no layout.

#include "UI/Export/ExportInstrumentList.h"
#include "UI/Export/ExportProjectList.h"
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

// The limit for both lists. The error texts spell out 16 ms themselves, so change them along with
// it.
constexpr double budgetMs = 16.0;
constexpr int projectCount = 200, instrumentCount = 2000;

// Builds the rows of a batch caught midway: those before index running are finished, that one is
// exporting and the rest wait. With running at 120, rows 0 to 119 are finished, 17 of them with
// gaps (3, 10, up to 115), and 79 wait. Only a value from 0 to 199 gives an exporting row.
std::vector<ExportProjectList::Row> batchRows (int running, int tick)
{
    using Row = ExportProjectList::Row;
    std::vector<Row> rows ((size_t) projectCount);
    for (int i = 0; i < projectCount; ++i)
    {
        auto& row = rows[(size_t) i];
        row.name = "Project " + juce::String (i) + " with a name of some length";
        row.state = i < running ? (i % 7 == 3 ? Row::withGaps : Row::complete) : i == running ? Row::exporting : Row::waiting;
        row.result = i < running ? "Everything included" : i == running ? "Exporting" : "Waiting";
        // The seconds stay between 10 and 59, always two digits, and move with each tick, so every
        // started row has new text to paint. Waiting rows keep an empty time.
        if (i <= running)
            row.time = "00:" + juce::String (10 + (tick + i) % 50);
        if (row.state == Row::exporting)
        {
            row.stations.current = 1;
            for (int s = 0; s < 5; ++s)
            {
                row.stations.stations[(size_t) s].shortTitle = "Station " + juce::String (s);
                row.stations.stations[(size_t) s].status = s < 1   ? ExportStationState::Status::done
                                                         : s == 1 ? ExportStationState::Status::running
                                                                  : ExportStationState::Status::waiting;
            }
            // Tick 37 gives 0.37 and "37/100"; at tick 100 both start again from zero.
            row.stations.stations[1].fraction = (double) (tick % 100) / 100.0;
            row.stations.stations[1].determinate = true;
            row.stations.stations[1].progressText = juce::String (tick % 100) + "/100";
        }
    }
    return rows;
}

void BM_ProjectListOf200 (benchmark::State& state)
{
    tonvik::bench::guiFramework();
    ExportProjectList list;
    list.setSize (952, 520);
    juce::Image image (juce::Image::ARGB, 952, 520, true);
    std::vector<double> times;
    int tick = 0;
    for (auto _ : state)
    {
        // Built outside the timed part, so p99_ms leaves out the cost of making the rows, while
        // the benchmark's own time includes it. The exporting row stays at 120; only times and
        // progress change between rounds.
        auto rows = batchRows (120, tick++);
        times.push_back (timed ([&] {
            list.setRows (std::move (rows));
            // Called by hand because the size never changes, and JUCE calls resized only when it
            // does.
            list.resized();
            juce::Graphics g (image);
            // Paints the child components too, into an image of the list's size, so no window on
            // screen is needed.
            list.paintEntireComponent (g, true);
        }));
    }
    // Over 300 rounds, one percent is three, so a few stray slow rounds don't decide the result as
    // a maximum would.
    const auto p99 = percentile99 (times);
    state.counters["p99_ms"] = p99;
    tonvik::bench::reportAtMost ("project list of 200 rows, 99th percentile", p99, budgetMs, "ms");
    // The figure is reported first, then the run is marked as failed; exactly 16 ms still passes.
    if (p99 > budgetMs)
        state.SkipWithError ("the project list took more than 16 ms");
}

void BM_InstrumentListOf2000 (benchmark::State& state)
{
    tonvik::bench::guiFramework();
    std::vector<ExportInstrumentItem> items ((size_t) instrumentCount);
    for (int i = 0; i < instrumentCount; ++i)
    {
        auto& item = items[(size_t) i];
        // 7919 shares no factor with 2,000, so each number from 0 to 1999 comes up once, in
        // scattered order: 0, 1919, 1838. The two spellings of the first letter mix upper and
        // lower case into the sort.
        item.name = (i % 3 == 0 ? "synth " : "Synth ") + juce::String ((i * 7919) % instrumentCount);
        item.vendor = i % 5 == 0 ? juce::String() : "Maker " + juce::String (i % 40);
        item.displayVendor = "Learned " + juce::String (i % 9);
        item.format = i < 8 ? "stock" : i % 4 == 0 ? "clap" : "vst3";
        item.pluginId = item.format + ":" + juce::String (i);
        // Counts run from -2 to 8, so sorting by use meets many ties.
        item.projectCount = i % 11 - 2;
        item.selectable = true;
    }
    ExportInstrumentList::State chosen;
    // Item 1234 is "Synth 46" with the ID "vst3:1234", so the list has a chosen row well inside
    // it.
    chosen.pluginId = items[1234].pluginId;
    chosen.name = items[1234].name;
    ExportInstrumentList list (items, chosen, nullptr, nullptr, nullptr);
    list.setSize (300, 420);
    juce::Image image (juce::Image::ARGB, 300, 420, true);
    std::vector<double> times;
    int round = 0;
    for (auto _ : state)
    {
        // Alternate orders so that every round sorts afresh.
        const auto mode = round++ % 2 == 0 ? ExportInstrumentSort::SortMode::mostUsed : ExportInstrumentSort::SortMode::alphabetic;
        times.push_back (timed ([&] {
            // The mode is set through the class, not on this list, and its cost counts in the
            // round. Even rounds sort by use, odd ones by name.
            ExportInstrumentSort::setMode (mode);
            list.refreshRows (true);
            juce::Graphics g (image);
            list.paintEntireComponent (g, true);
        }));
    }
    // Leaves the shared mode alphabetic whatever the number of rounds; an odd number would end on
    // mostUsed.
    ExportInstrumentSort::setMode (ExportInstrumentSort::SortMode::alphabetic);
    const auto p99 = percentile99 (times);
    state.counters["p99_ms"] = p99;
    tonvik::bench::reportAtMost ("instrument list of 2,000 items, 99th percentile", p99, budgetMs, "ms");
    if (p99 > budgetMs)
        state.SkipWithError ("the instrument list took more than 16 ms");
}

void BM_ProgressWithoutChange (benchmark::State& state)
{
    tonvik::bench::guiFramework();
    // Declared before the window, so that the window is destroyed first, while its parent still
    // exists.
    juce::Component parent;
    parent.setSize (1400, 900);
    ExportWindow window;
    parent.addChildComponent (window);
    window.rememberedFormatName = "REAPER";
    window.showScopes (parent, { "This project" }, 0, "/tmp", false, false, { 1 }, "Bench");
    // The step into the exporting state happens before the count is taken, so any layout it causes
    // isn't charged to the reports in the loop.
    window.setProgress ("Exporting", 0.0, false);
    const auto before = window.layoutCount();
    int reports = 0;
    for (auto _ : state)
        window.setProgress ("Exporting", (double) (++reports % 100) / 100.0, false);
    // Only the difference counts, since opening the window may lay it out. A single layout in the
    // whole run is enough to fail.
    const auto layouts = window.layoutCount() - before;
    tonvik::bench::reportHolds ("progress report without a change of state", "only repaints, never lays out", layouts == 0,
                                juce::String (layouts).toStdString() + " layouts in " + juce::String (reports).toStdString() + " reports");
    if (layouts != 0)
        state.SkipWithError ("a progress report laid the window out");
}
} // namespace

// Fixed iteration counts make each function run once with a known number of samples, instead of
// the library choosing the count itself.
BENCHMARK (BM_ProjectListOf200)->Iterations (300)->Unit (benchmark::kMillisecond);
BENCHMARK (BM_InstrumentListOf2000)->Iterations (300)->Unit (benchmark::kMillisecond);
BENCHMARK (BM_ProgressWithoutChange)->Iterations (1000)->Unit (benchmark::kMicrosecond);
