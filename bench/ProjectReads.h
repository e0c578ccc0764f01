#pragma once

// A project file read as the scan reads it, timed over the benchmark's iterations.

#include "BenchGoals.h"
#include "Scan/Road/ProjectFile.h"
#include "Scan/Samples/SampleChoiceTable.h"

#include <benchmark/benchmark.h>

#include <functional>

namespace tonvik::bench
{
/** Milliseconds per read of the file, one read per iteration. A failed read, or one that `lost`
    answers with a text for, marks the run as failed with that text. */
inline double msPerProjectRead (benchmark::State& state, const juce::File& file,
                                const std::function<const char* (const ProjectScan::FileResult&)>& lost = {})
{
    const SampleChoiceTable noChoices;
    const auto started = nowMs();
    for (auto _ : state)
    {
        auto result = ProjectScan::readAnyProjectFile (file, nullptr, &noChoices, {});
        if (! result.error.empty())
            state.SkipWithError (result.error.c_str());
        else if (const auto* why = lost ? lost (result) : nullptr)
            state.SkipWithError (why);
        benchmark::DoNotOptimize (result);
    }
    return msPerIteration (started, state.iterations());
}
} // namespace tonvik::bench
