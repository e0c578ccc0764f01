#pragma once

#include <algorithm>
#include <chrono>
#include <limits>

namespace tonvik::test
{
/** How many times longer `work (large)` takes than `work (small)`. Each size is timed by its
    fastest of `runs` runs, taken in turns: the fastest run is the one other load on the machine
    disturbed least, and taking turns gives both sizes the same machine. Work that grows linearly
    gives about large / small whatever the machine's speed, so a test compares this with a
    generous multiple of that, never a time with a number of seconds. */
template <typename Work>
double workGrowth (Work&& work, long long small, long long large, int runs = 3)
{
    using Clock = std::chrono::steady_clock;
    const auto timed = [&work] (long long size)
    {
        const auto start = Clock::now();
        work (size);
        return std::chrono::duration<double> (Clock::now() - start).count();
    };
    auto fastestSmall = std::numeric_limits<double>::max();
    auto fastestLarge = fastestSmall;
    for (int run = 0; run < runs; ++run)
    {
        fastestSmall = std::min (fastestSmall, timed (small));
        fastestLarge = std::min (fastestLarge, timed (large));
    }
    return fastestLarge / std::max (fastestSmall, 1.0e-9);
}
} // namespace tonvik::test
