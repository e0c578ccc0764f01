// What the Samples tab costs on a project with 5,000 samples: new rows while the table is
// sorted by name (the refresh after every waveform result), and one whole paint at 1280 x 800
// with waveforms, badges and missing rows.
// Goal: setRows of 5,000 rows sorted by name at most 50 ms.

#include "UI/Project/SamplesView.h"

#include "GuiFramework.h"

#include "BenchGoals.h"

#include <benchmark/benchmark.h>

namespace
{
constexpr int rowCount = 5000, waveColumns = 200;

// The text doubles as the tooltip. A cell without a numeric meaning leaves number empty, while
// "2x" carries 2.0 beside its text.
CellView cell (const juce::String& text, std::optional<double> number = {})
{
    CellView c;
    c.text = text;
    c.tooltip = text;
    c.number = number;
    return c;
}

// The fixed seed gives both benchmarks the same rows on every run. The name and the length draw
// from one generator in turn, so adding or reordering a draw changes all the rows that follow.
std::vector<SampleRowView> manySamples()
{
    std::vector<WavePoint> wave ((size_t) waveColumns);
    for (size_t i = 0; i < wave.size(); ++i)
    {
        // A straight fade: 0.9 at the first point, 0.45 at point 100 and 0.0045 at the last,
        // mirrored below zero.
        const float level = 0.9f * (1.0f - (float) i / (float) wave.size());
        wave[i] = { -level, level, 0.3f, 0.4f, 0.3f };
    }
    std::vector<SampleRowView> rows;
    juce::Random random (42);
    for (int i = 0; i < rowCount; ++i)
    {
        SampleRowView row;
        // Names that need the natural order: numbers of different lengths, mixed case.
        row.name = (i % 3 == 0 ? "Kick " : i % 3 == 1 ? "snare " : "Hat ") + juce::String (random.nextInt (100000)) + ".wav";
        row.uid = juce::String (i + 1);
        // Lengths run from 0.1 s to just under 20.1 s. The text is rounded to two decimals, but
        // the number keeps the full value.
        const double seconds = 0.1 + random.nextDouble() * 20.0;
        row.cells = { cell (row.name), cell (juce::String (seconds, 2) + " s", seconds), cell ("120", 120.0),
                      cell ("C minor"), cell ("Drums, Perc"), cell ("2x", 2.0) };
        row.playable = row.draggable = true;
        // Every tenth row, 500 in all, is missing and gets a text in place of wave points. Its uid
        // from above is replaced by one built from the old path.
        if (i % 10 == 0)
        {
            row.missing = true;
            row.uid = "missing:/old/" + row.name;
            row.waveCell.text = "missing";
            row.canLocate = true;
        }
        else
            row.wavePoints = wave;
        // Independent of the missing rows, so some rows are both, such as 0 and 70.
        if (i % 7 == 0)
            row.originLabel = "sample folder";
        rows.push_back (std::move (row));
    }
    return rows;
}

void setRowsSortedByName (benchmark::State& state)
{
    tonvik::bench::guiFramework();
    SamplesView view;
    view.setSize (1280, 800);
    view.header().setSortColumnId (SamplesView::name, true);
    const auto rows = manySamples();
    // The first fill and the selection stay outside the clock, so each timed call replaces 5,000
    // rows in a table that is already filled, sorted and has a selected row.
    view.setRows (rows);
    view.table().selectRow (2500);
    const auto started = tonvik::bench::nowMs();
    for (auto _ : state)
    {
        view.setRows (rows);
        benchmark::DoNotOptimize (view.shownRows().data());
    }
    state.counters["rows"] = (double) rows.size();
    tonvik::bench::reportAtMost ("5,000 rows sorted by name", tonvik::bench::msPerIteration (started, state.iterations()), 50.0, "ms");
}

void paintSortedTable (benchmark::State& state)
{
    tonvik::bench::guiFramework();
    SamplesView view;
    view.setSize (1280, 800);
    view.header().setSortColumnId (SamplesView::name, true);
    view.setRows (manySamples());
    // Moves the view to the middle of the list, so the paint covers rows from there and not the
    // top ones.
    view.table().scrollToEnsureRowIsOnscreen (2500);
    juce::Image image (juce::Image::ARGB, 1280, 800, true);
    const auto started = tonvik::bench::nowMs();
    for (auto _ : state)
    {
        juce::Graphics g (image);
        // Draws the view and its children straight into the image, so no window is needed. The
        // image has the view's size, and each pass paints over the one before.
        view.paintEntireComponent (g, true);
        benchmark::DoNotOptimize (image.getPixelAt (640, 400));
    }
    tonvik::bench::reportFigure ("paint of 5,000 samples", tonvik::bench::msPerIteration (started, state.iterations()), "ms");
}
} // namespace

// With no fixed iteration count the library chooses it and may call the function several times,
// repeating the setup before the loop each time.
BENCHMARK (setRowsSortedByName)->Unit (benchmark::kMillisecond);
BENCHMARK (paintSortedTable)->Unit (benchmark::kMillisecond);
