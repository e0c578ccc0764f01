#pragma once

#include <algorithm>
#include <limits>
#include <sys/resource.h>
#include <time.h>

namespace tonvik::test
{
/** Processor seconds this process and the children it has waited for have used so far. */
inline double processorSecondsUsed()
{
    timespec own {};
    clock_gettime (CLOCK_PROCESS_CPUTIME_ID, &own);
    rusage children {};
    getrusage (RUSAGE_CHILDREN, &children);
    const auto seconds = [] (const timeval& t) { return (double) t.tv_sec + (double) t.tv_usec * 1.0e-6; };
    return (double) own.tv_sec + (double) own.tv_nsec * 1.0e-9 + seconds (children.ru_utime) + seconds (children.ru_stime);
}

/** How many times more work `work (large)` is than `work (small)`, measured in processor time,
    which other load on the machine does not stretch as it stretches the clock. Each size is
    taken by its smallest of `runs` runs, in turns, so that both sizes see the same machine.
    Work that grows linearly gives about large / small on any machine, so a test compares this
    with a generous multiple of that, never a time with a number of seconds. */
template <typename Work>
double workGrowth (Work&& work, long long small, long long large, int runs = 3)
{
    const auto measured = [&work] (long long size)
    {
        const auto before = processorSecondsUsed();
        work (size);
        return processorSecondsUsed() - before;
    };
    auto leastSmall = std::numeric_limits<double>::max();
    auto leastLarge = leastSmall;
    for (int run = 0; run < runs; ++run)
    {
        leastSmall = std::min (leastSmall, measured (small));
        leastLarge = std::min (leastLarge, measured (large));
    }
    return leastLarge / std::max (leastSmall, 1.0e-6);
}
} // namespace tonvik::test
