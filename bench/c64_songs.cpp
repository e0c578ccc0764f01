// Reading the largest GoatTracker song of the shared fixtures as a scan does, against the floor
// of any reader of it: loading its bytes, reading its patterns and order lists and walking each
// voice through its order list, pattern row by pattern row, as far as the longest voice plays
// once. Each runs 100 times; the time is per song. Goals: the read at most 3 times the floor,
// and under 1 ms.
#include "BenchGoals.h"
#include "Core/DawTree/DawProjectCheck.h"
#include "Core/Formats/C64/GoatTrackerConversion.h"
#include "Core/Conversion/ModelConversion.h"
#include "Core/Formats/C64/GoatTrackerSong.h"
#include "Scan/Road/ProjectFile.h"
#include "Scan/Samples/SampleChoiceTable.h"

#include <benchmark/benchmark.h>
#include <juce_core/juce_core.h>

#include <algorithm>
#include <cstdlib>

namespace
{
constexpr int reads = 100;

const juce::File& largestSong()
{
    static const auto file = [] {
        const auto* override = std::getenv ("TONVIK_FIXTURES");
        const auto fixtures = juce::File (override != nullptr ? juce::String (override) : juce::String ("/work/shared/fixtures"));
        return fixtures.getChildFile ("goattracker-sng/cabrinigreen.sng");
    }();
    return file;
}

bool missing (benchmark::State& state)
{
    if (largestSong().existsAsFile())
        return false;
    state.SkipWithError ("the fixture is not on this machine (TONVIK_FIXTURES)");
    return true;
}

/** Rows of one pass through each order list, the longest of which every voice then plays. */
std::uint64_t walkedRows (const tonvik::GoatTrackerDocument& doc)
{
    std::uint64_t touched = 0;
    for (const auto& tune : doc.subtunes)
    {
        std::uint64_t limit = 0;
        for (const auto& order : tune.orders)
        {
            std::uint64_t rows = 0;
            for (const auto entry : order.entries)
            {
                if (entry == 0xFF || entry >= doc.patterns.size())
                    break;
                if (entry <= 0xCF)
                    rows += doc.patterns[entry].size();
            }
            limit = std::max (limit, rows);
        }
        for (const auto& order : tune.orders)
        {
            std::uint64_t row = 0;
            for (std::size_t pos = 0, steps = 0; row < limit && steps < 100000 && pos + 1 < order.entries.size(); ++steps)
            {
                const auto entry = order.entries[pos];
                if (entry == 0xFF)
                    pos = order.entries.back();
                else
                {
                    if (entry < doc.patterns.size())
                        for (const auto& cell : doc.patterns[entry])
                        {
                            touched += cell.note;
                            if (++row >= limit)
                                break;
                        }
                    ++pos;
                }
            }
        }
    }
    return touched;
}

void floorWalk (benchmark::State& state)
{
    if (missing (state))
        return;
    const auto started = tonvik::bench::nowMs();
    for (auto _ : state)
    {
        juce::MemoryBlock bytes;
        largestSong().loadFileAsData (bytes);
        const auto read = tonvik::readGoatTracker (static_cast<const std::uint8_t*> (bytes.getData()), bytes.getSize());
        benchmark::DoNotOptimize (walkedRows (*read.document));
    }
    tonvik::bench::remember ("floor", tonvik::bench::msPerIteration (started, state.iterations()));
}

void readAnyProjectFile (benchmark::State& state)
{
    if (missing (state))
        return;
    const SampleChoiceTable noChoices;
    const auto started = tonvik::bench::nowMs();
    for (auto _ : state)
    {
        auto result = ProjectScan::readAnyProjectFile (largestSong(), nullptr, &noChoices, {});
        if (! result.error.empty())
            state.SkipWithError (result.error.c_str());
        benchmark::DoNotOptimize (result);
    }
    const auto read = tonvik::bench::msPerIteration (started, state.iterations());
    if (const auto floor = tonvik::bench::recalled ("floor"))
        tonvik::bench::reportAtMost ("largest GoatTracker song", read / *floor, 3.0, "x", "its bytes, patterns and order-list walk");
    tonvik::bench::reportUnder ("largest GoatTracker song, per read", read, 1.0, "ms");
}

/** Where the time of a read goes: the song reader, the conversion, the check and the model. */
void stage (benchmark::State& state)
{
    if (missing (state))
        return;
    juce::MemoryBlock bytes;
    largestSong().loadFileAsData (bytes);
    const auto* data = static_cast<const std::uint8_t*> (bytes.getData());
    const auto read = tonvik::readGoatTracker (data, bytes.getSize());
    const auto conversion = tonvik::convertGoatTracker (*read.document);
    const auto checked = tonvik::readDawProject (*conversion.project);
    const auto started = tonvik::bench::nowMs();
    for (auto _ : state)
    {
        switch (state.range (0))
        {
            case 0: benchmark::DoNotOptimize (tonvik::readGoatTracker (data, bytes.getSize())); break;
            case 1: benchmark::DoNotOptimize (tonvik::convertGoatTracker (*read.document)); break;
            case 2: benchmark::DoNotOptimize (tonvik::readDawProject (*conversion.project)); break;
            default: benchmark::DoNotOptimize (tonvik::toProjectModel (*checked.project, nullptr, {})); break;
        }
    }
    static constexpr const char* labels[] { "song reader", "conversion", "check", "model" };
    tonvik::bench::reportFigure (std::string ("stage: ") + labels[state.range (0)], tonvik::bench::msPerIteration (started, state.iterations()), "ms");
}
} // namespace

BENCHMARK (floorWalk)->Unit (benchmark::kMicrosecond)->Iterations (reads);
BENCHMARK (readAnyProjectFile)->Unit (benchmark::kMicrosecond)->Iterations (reads);
BENCHMARK (stage)->Unit (benchmark::kMicrosecond)->DenseRange (0, 3)->Iterations (reads);
