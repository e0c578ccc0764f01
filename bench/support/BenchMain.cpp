// The main of every bench program: Google Benchmark's own, with the ends that rigs ask for
// run before main returns.
#include "BenchRun.h"

#include <benchmark/benchmark.h>

#include <mutex>
#include <utility>
#include <vector>

namespace
{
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
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();

    std::vector<std::function<void()>> toRun;
    {
        const std::lock_guard<std::mutex> held (endsLock());
        toRun.swap (ends());
    }
    for (auto end = toRun.rbegin(); end != toRun.rend(); ++end)
        (*end)();
    return 0;
}
