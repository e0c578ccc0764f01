// The largest Cubase project of the shared fixtures read 50 times through readCubase, against
// one plain forward search for "Plugin UID" over the same bytes: the reader scans the whole
// file several times (channel starts, device runs, the arrangement setup), and should stay
// within 10 times that floor. "bytes_per_second" counts the project file.
// Fixtures: $TONVIK_FIXTURES, else /work/shared/fixtures.
#include "Core/Formats/Cubase/CubaseReader.h"

#include "BenchGoals.h"

#include <benchmark/benchmark.h>
#include <juce_core/juce_core.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <string_view>

namespace
{
constexpr int reads = 50;

/** The bytes of the largest .cpr of the fixtures; empty when there is none. */
const juce::MemoryBlock& largestProject()
{
    static const juce::MemoryBlock bytes = []
    {
        const auto* override = std::getenv ("TONVIK_FIXTURES");
        const auto fixtures = juce::File (override != nullptr ? juce::String (override) : juce::String ("/work/shared/fixtures"));
        juce::File largest;
        for (const auto& file : fixtures.getChildFile ("cubase-cpr").findChildFiles (juce::File::findFiles, false, "*.cpr"))
            if (file.getSize() > largest.getSize())
                largest = file;
        juce::MemoryBlock block;
        if (largest.existsAsFile())
            largest.loadFileAsData (block);
        return block;
    }();
    return bytes;
}

double secondsPerIteration (const benchmark::State& state, std::chrono::steady_clock::time_point started)
{
    return std::chrono::duration<double> (std::chrono::steady_clock::now() - started).count() / (double) state.iterations();
}

void report (benchmark::State& state)
{
    state.SetBytesProcessed (static_cast<std::int64_t> (state.iterations()) * static_cast<std::int64_t> (largestProject().getSize()));
}

void plainSearch (benchmark::State& state)
{
    const auto& bytes = largestProject();
    if (bytes.isEmpty())
    {
        state.SkipWithError ("no Cubase project among the fixtures");
        return;
    }
    const auto* first = static_cast<const char*> (bytes.getData());
    const auto* last = first + bytes.getSize();
    constexpr std::string_view key = "Plugin UID";

    const auto started = std::chrono::steady_clock::now();
    for (auto _ : state)
    {
        int found = 0;
        for (auto at = std::search (first, last, key.begin(), key.end()); at != last; at = std::search (at + key.size(), last, key.begin(), key.end()))
            ++found;
        benchmark::DoNotOptimize (found);
    }
    tonvik::bench::remember ("search", secondsPerIteration (state, started));
    report (state);
}

void readCubase (benchmark::State& state)
{
    const auto& bytes = largestProject();
    if (bytes.isEmpty())
    {
        state.SkipWithError ("no Cubase project among the fixtures");
        return;
    }

    const auto started = std::chrono::steady_clock::now();
    for (auto _ : state)
    {
        auto result = tonvik::readCubase (static_cast<const std::uint8_t*> (bytes.getData()), bytes.getSize());
        if (! result.document || result.document->devices.empty())
            state.SkipWithError (result.error.empty() ? "the project lost its devices" : result.error.c_str());
        benchmark::DoNotOptimize (result);
    }
    const auto seconds = secondsPerIteration (state, started);
    tonvik::bench::reportFigure ("readCubase of the largest shared project", static_cast<double> (bytes.getSize()) / seconds / 1e6, "MB/s");
    if (const auto search = tonvik::bench::recalled ("search"))
        tonvik::bench::reportAtMost ("readCubase of the largest shared project", seconds / *search, 10.0, "x",
                                     "one forward search for \"Plugin UID\"");
    report (state);
}
} // namespace

BENCHMARK (plainSearch)->Unit (benchmark::kMillisecond)->Iterations (reads);
BENCHMARK (readCubase)->Unit (benchmark::kMillisecond)->Iterations (reads);
