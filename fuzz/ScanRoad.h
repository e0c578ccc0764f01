#pragma once

// Any bytes as a project file, taken the whole road a scan takes: written to a file of a
// temporary folder (or into a bundle folder where the format is one) and read with
// readAnyProjectFile, so that dispatch by extension and content, head checks, archive
// unwrapping, bundle choosing, the project check and the model conversion all run. A result
// is a project or an error, never both. At exit the target says how many inputs reached the
// model step, for the run's summary.

#include "Scan/Road/ProjectFile.h"

#include <juce_core/juce_core.h>

#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace fuzzing
{
struct RoadCounts
{
    unsigned long inputs = 0;
    unsigned long reachedModel = 0;
};

inline RoadCounts& roadCounts()
{
    static RoadCounts counts;
    return counts;
}

inline void reportRoad();

inline const juce::File& roadFolder()
{
    static const juce::File folder = []
    {
        const auto made = juce::File::getSpecialLocation (juce::File::tempDirectory)
                              .getChildFile ("tonvik-fuzz-" + juce::String (static_cast<int> (::getpid())));
        made.createDirectory();
        return made;
    }();
    // Registered once the folder exists, so that the report runs before the folder is destroyed.
    [[maybe_unused]] static const bool reported = std::atexit (reportRoad) == 0;
    return folder;
}

inline void reportRoad()
{
    const auto& counts = roadCounts();
    std::fprintf (stderr, "tonvik-fuzz: %lu of %lu inputs reached the model step\n", counts.reachedModel, counts.inputs);
    roadFolder().deleteRecursively();
}

/** Writes the input to `relativePath` below a fresh folder and reads `projectName` there. */
inline void runRoad (const std::uint8_t* data, std::size_t size, const char* projectName, const char* relativePath)
{
    const auto& folder = roadFolder();
    const auto project = folder.getChildFile (projectName);
    project.deleteRecursively();
    const auto input = folder.getChildFile (relativePath);
    input.getParentDirectory().createDirectory();
    if (! input.replaceWithData (data, size))
        std::abort();

    auto result = ProjectScan::readAnyProjectFile (project, nullptr, nullptr, {});
    ++roadCounts().inputs;
    if (result.error.empty())
        ++roadCounts().reachedModel;
    else if (! result.project.tracks.empty() || ! result.project.clips.empty())
        std::abort();
}
} // namespace fuzzing
