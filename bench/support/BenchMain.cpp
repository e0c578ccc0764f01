// The main of every bench program: Google Benchmark's own, with the ends that rigs ask for
// run before main returns. A program that reports no goal of its own gets the time of each
// of its benchmarks reported, so that it still has rows in the table of scripts/bench.
#include "BenchGoals.h"
#include "BenchRun.h"

#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cstdio>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

namespace
{
/** The console's report, with each run's time kept for the table. */
class KeepingReporter final : public benchmark::ConsoleReporter
{
public:
    // As Google Benchmark's own choice without flags: colour on a terminal only, no table of counters.
    KeepingReporter() : ConsoleReporter (isatty (fileno (stdout)) != 0 ? OO_Color : OO_None) {}

    void ReportRuns (const std::vector<Run>& runs) override
    {
        ConsoleReporter::ReportRuns (runs);
        for (const auto& run : runs)
        {
            if (run.run_type != Run::RT_Iteration)
                continue;
            tonvik::bench::Goal time { run.benchmark_name(), {}, {}, std::nullopt };
            if (run.error_occurred)
                time.measured = "error: " + run.error_message;
            else
                time.measured = tonvik::bench::figure (run.GetAdjustedRealTime(), 3, benchmark::GetTimeUnitString (run.time_unit))
                                + " per iteration";
            times.push_back (std::move (time));
        }
    }

    std::vector<tonvik::bench::Goal> times;
};

std::mutex& endsLock()
{
    static std::mutex lock;
    return lock;
}

std::vector<std::function<void()>>& ends()
{
    static std::vector<std::function<void()>> registered;
    return registered;
}
} // namespace

namespace tonvik::bench
{
void atEndOfRun (std::function<void()> end)
{
    const std::lock_guard<std::mutex> held (endsLock());
    ends().push_back (std::move (end));
}
} // namespace tonvik::bench

int main (int argc, char** argv)
{
    benchmark::Initialize (&argc, argv);
    if (benchmark::ReportUnrecognizedArguments (argc, argv))
        return 1;
    KeepingReporter reporter;
    benchmark::RunSpecifiedBenchmarks (&reporter);
    benchmark::Shutdown();
    if (! tonvik::bench::programReported())
        for (const auto& time : reporter.times)
            tonvik::bench::report (time);

    std::vector<std::function<void()>> toRun;
    {
        const std::lock_guard<std::mutex> held (endsLock());
        toRun.swap (ends());
    }
    for (auto end = toRun.rbegin(); end != toRun.rend(); ++end)
        (*end)();
    return 0;
}
