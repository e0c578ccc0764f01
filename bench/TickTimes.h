#pragma once

#include <algorithm>
#include <chrono>
#include <vector>

/** Timing of single steps on the message thread: one measured call and the 99th percentile of many. */
namespace tonvik::bench
{
inline double percentile99 (std::vector<double> times)
{
    if (times.empty())
        return 0.0;
    std::sort (times.begin(), times.end());
    return times[std::min (times.size() - 1, (size_t) ((double) times.size() * 0.99))];
}

/** Milliseconds the step took. */
template <typename Step>
double timed (Step&& step)
{
    const auto started = std::chrono::steady_clock::now();
    step();
    return std::chrono::duration<double, std::milli> (std::chrono::steady_clock::now() - started).count();
}
} // namespace tonvik::bench
