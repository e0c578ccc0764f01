// One probe child from spawn to exit: "--vst3-class-id" of the program on the test synth,
// against /bin/true started through the same runner (the cost of a process alone). Goal: the
// probe under 300 ms.
#include "Plugins/Vst3/Vst3VendorProbe.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <string>
#include <vector>

namespace
{
using Clock = std::chrono::steady_clock;

void BM_ClassIdProbeAgainstTrue (benchmark::State& state)
{
    const std::vector<std::string> probe { TONVIK_EXECUTABLE, "--vst3-class-id", TONVIK_TEST_SYNTH_VST3 };
    const std::vector<std::string> bare { "/bin/true" };
    Clock::duration probing {}, spawning {};
    for (auto _ : state)
    {
        auto start = Clock::now();
        const auto id = tonvik::probeVst3Output (probe, 10000);
        probing += Clock::now() - start;
        if (id.trim().length() != 32)
            state.SkipWithError ("the probe gave no class id");

        start = Clock::now();
        benchmark::DoNotOptimize (tonvik::probeVst3Output (bare, 10000));
        spawning += Clock::now() - start;
    }
    const auto runs = static_cast<double> (state.iterations());
    state.counters["probe_ms"] = std::chrono::duration<double, std::milli> (probing).count() / runs;
    state.counters["true_ms"] = std::chrono::duration<double, std::milli> (spawning).count() / runs;
}
} // namespace

BENCHMARK (BM_ClassIdProbeAgainstTrue)->Unit (benchmark::kMillisecond)->UseRealTime()->MinTime (2.0);
