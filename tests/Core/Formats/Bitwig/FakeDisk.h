/*
 * Stands in for the file system in sample lookups: a path exists when it is in `files`, and each
 * request is recorded in `asked`.
 */
#pragma once

#include "Core/Formats/Bitwig/AudioFiles.h"

#include <set>
#include <string>
#include <vector>

namespace tonvik::test::bitwig
{
/** The files a conversion's sample lookup finds, and every path it was asked. */
struct FakeDisk
{
    std::set<std::string> files;
    std::vector<std::string> asked;

    tonvik::bitwig::SampleLookup lookup()
    {
        // Captures this object, not a copy, so the FakeDisk must outlive the lookup and any
        // context made from it.
        return [this] (const std::string& path)
        {
            asked.push_back (path);
            return SampleFile { files.contains (path), std::nullopt };
        };
    }

    tonvik::bitwig::AudioContext context (std::vector<std::string> packageRoots = {})
    {
        tonvik::bitwig::AudioContext context;
        context.projectFolder = "/P";
        context.sampleLookup = lookup();
        context.packageRoots = std::move (packageRoots);
        return context;
    }
};
} // namespace tonvik::test::bitwig
