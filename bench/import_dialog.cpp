// What the add-projects dialog costs while a large folder is read:
//   - handing it the live status of a read with 20,000 files, 500 of them failed: goal at
//     most 4 ms per status (the controller polls ten times a second);
//   - painting its Reading state at 1280 x 800: goal at most 16 ms per picture.
// The statuses alternate between two lengths, so that the log follows a growing list.

#include "UI/Import/ImportDialog.h"

#include "BenchGoals.h"

#include <benchmark/benchmark.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <chrono>

namespace
{
// The status benchmark uses this count and one less, the paint benchmark this count alone.
constexpr int fileCount = 20000;
constexpr int failedCount = 500;

void startFramework()
{
    // The static is built on the first call and lives until the process ends, so each
    // ReadingDialog after the first finds the framework already running.
    static juce::ScopedJuceInitialiser_GUI framework;
}

// Builds the status of a read in its last quarter of work: the totals are simple multiples of the
// file count, and each file gets its own name, state and text. The count must be at least
// failedCount, because the loop divides by it and takes a remainder of the result.
ImportStatusView largeStatus (int files)
{
    ImportStatusView status;
    status.counted = status.running = true;
    status.fraction = 0.6;
    status.read = files - failedCount;
    status.tracks = 12 * files;
    status.notes = 4000LL * files;
    status.audioFiles = 3 * files;
    status.currentFile = "Album 12/Song 12 final.als";
    status.stage = 3;
    status.stageDone = 3;
    status.stageTotal = 7;
    status.files.reserve ((size_t) files);
    for (int i = 0; i < files; ++i)
    {
        ImportFileView file;
        file.name = "Album " + juce::String (i / 40) + "/Song " + juce::String (i) + ".als";
        // Spreads the failures evenly over the list. For 20,000 files the step is 40, so files 7,
        // 47, 87 and so on fail, 500 in all. For 19,999 files the integer division gives 39, so
        // the failures fall on other indices.
        const bool failed = i % (files / failedCount) == 7;
        // Failure is tested first and wins over skipping: file 87 is a multiple of 3, but 87 % 40
        // is 7, so it counts as failed.
        file.state = failed ? ImportFileState::failed : i % 3 == 0 ? ImportFileState::skipped : ImportFileState::read;
        file.text = failed ? "The file ends in the middle of a chunk, so the arrangement and every track after it could not be read"
                           : i % 3 == 0 ? "" : "Ableton Live 11.3";
        file.rawText = file.text;
        file.milliseconds = 40 + i % 300;
        file.slow = ! failed;
        status.files.push_back (std::move (file));
    }
    return status;
}

// Six folders in the order a queue works through them: two done, one being read, three waiting.
std::vector<ImportRunView> runs()
{
    std::vector<ImportRunView> list;
    for (int i = 0; i < 6; ++i)
    {
        ImportRunView run;
        run.title = "Folder " + juce::String (i);
        run.state = i < 2 ? ImportRunState::done : i == 2 ? ImportRunState::reading : ImportRunState::waiting;
        run.read = 4;
        run.folder = juce::File ("/music").getChildFile (run.title);
        list.push_back (std::move (run));
    }
    return list;
}

// A dialog brought into its Reading state with runs and DAW counts, but without an import status:
// each benchmark hands over its own.
struct ReadingDialog
{
    ReadingDialog()
    {
        startFramework();
        dialog.setSize (1280, 800);
        dialog.setVisible (true);
        dialog.setState (ImportDialog::State::Reading);
        dialog.setRuns (runs(), false);
        ImportDawTiles::Counts counts;
        for (const auto& entry : ImportDawCatalog::entries())
            counts[entry.key] = 17;
        dialog.setDawCounts (counts);
    }
    // The dialog's clock, in milliseconds, moved by hand. It stands before the dialog because
    // members are initialised in the order of their declaration and the dialog's function reads
    // it.
    juce::uint32 now = 1000;
    // The function captures this, so a ReadingDialog has to stay where it was built and must not
    // be copied or moved.
    ImportDialog dialog { [this] { return now; } };
};

void BM_SetImportStatus (benchmark::State& state)
{
    ReadingDialog reading;
    // One status goes in before the timing starts, so that filling an empty dialog is not part of
    // the figures.
    reading.dialog.setImportStatus (largeStatus (fileCount - 1));

    double worst = 0.0, total = 0.0;
    int calls = 0;
    for (auto _ : state)
    {
        // The controller builds a fresh status on every poll; building it is not the dialog's cost.
        auto status = largeStatus (fileCount - 1 + calls % 2);
        // Moves the dialog's clock on by the 100 ms that lie between two polls, however long the
        // real pass took.
        reading.now += 100;
        const auto start = std::chrono::steady_clock::now();
        reading.dialog.setImportStatus (std::move (status));
        const std::chrono::duration<double, std::milli> took = std::chrono::steady_clock::now() - start;
        // The library expects seconds, while the duration is in milliseconds.
        state.SetIterationTime (took.count() / 1000.0);
        worst = juce::jmax (worst, took.count());
        total += took.count();
        ++calls;
    }
    state.counters["worstMs"] = worst;
    // The divisor is at least 1, so a run without a single pass gives 0 instead of a division by
    // zero.
    state.counters["meanMs"] = total / juce::jmax (1, calls);
    tonvik::bench::reportAtMost ("status of 20,000 files", total / juce::jmax (1, calls), 4.0, "ms");
    // The mean decides, not the worst call: one slow status shows in worstMs but does not fail the
    // run. A mean of exactly 4 ms still passes.
    if (total / juce::jmax (1, calls) > 4.0)
        state.SkipWithError ("a status of 20,000 files took more than 4 ms");
}

void BM_PaintReading (benchmark::State& state)
{
    ReadingDialog reading;
    reading.dialog.setImportStatus (largeStatus (fileCount));
    // With the panel's timer stopped, its callbacks cannot change the picture between paints.
    reading.dialog.getPanel().stopTimer();
    juce::Image image (juce::Image::ARGB, 1280, 800, true);

    double total = 0.0;
    int paints = 0;
    for (auto _ : state)
    {
        const auto start = std::chrono::steady_clock::now();
        {
            // The inner braces end the graphics context before the clock is read, so work it
            // leaves until its destruction is timed too.
            juce::Graphics g (image);
            reading.dialog.paintEntireComponent (g, true);
        }
        const std::chrono::duration<double, std::milli> took = std::chrono::steady_clock::now() - start;
        state.SetIterationTime (took.count() / 1000.0);
        total += took.count();
        ++paints;
    }
    state.counters["meanMs"] = total / juce::jmax (1, paints);
    tonvik::bench::reportAtMost ("paint of the Reading state", total / juce::jmax (1, paints), 16.0, "ms");
    if (total / juce::jmax (1, paints) > 16.0)
        state.SkipWithError ("painting the Reading state took more than 16 ms");
}
} // namespace

// The number of passes is fixed because under manual time the library would choose it from the
// timed part alone, and building 20,000 files per pass, which is not timed, could then make the
// run very long.
BENCHMARK (BM_SetImportStatus)->UseManualTime()->Unit (benchmark::kMillisecond)->Iterations (200);
BENCHMARK (BM_PaintReading)->UseManualTime()->Unit (benchmark::kMillisecond)->Iterations (100);
