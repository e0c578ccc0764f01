#pragma once

#include <juce_core/juce_core.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <vector>

/** A temporary folder for a benchmark's files, made on first use and removed when the program
    ends, and the median time of a few runs of some work. */
namespace benchWork
{
struct WorkFolder
{
    explicit WorkFolder (const char* hint) : folder (juce::File::createTempFile (hint)) { folder.createDirectory(); }
    ~WorkFolder() { folder.deleteRecursively(); }
    const juce::File folder;
};

inline double medianMilliseconds (const std::function<void()>& work, int runs)
{
    std::vector<double> times;

    for (int i = 0; i < runs; ++i)
    {
        const auto start = std::chrono::steady_clock::now();
        work();
        times.push_back (std::chrono::duration<double, std::milli> (std::chrono::steady_clock::now() - start).count());
    }

    std::sort (times.begin(), times.end());
    return times[times.size() / 2];
}
} // namespace benchWork
