#pragma once

#include <juce_core/juce_core.h>

#include <cstdint>

namespace ProjectScan
{
/** What one `stat` of a path says, in the terms juce::File gives it: a scan asks it once per
    file instead of once per question. */
struct PathStatus
{
    bool exists = false;
    bool folder = false;

    /** Bytes as the file system reports them (also for a folder); 0 when the path is missing. */
    std::int64_t size = 0;

    /** Milliseconds since 1970, in whole seconds as juce::File::getLastModificationTime
        reads them; 0 when the path is missing. */
    std::int64_t modified = 0;

    bool isFile() const { return exists && ! folder; }
};

/** The status of `file`, links followed. */
PathStatus pathStatusOf (const juce::File& file);
} // namespace ProjectScan
