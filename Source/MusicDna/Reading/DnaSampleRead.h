#pragma once

#include "Library/Database/TonvikDatabase.h"

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

/** The external samples of one project. */
struct DnaProjectSamples
{
    /** The distinct full sample paths, ascending by bytes. */
    std::vector<std::string> paths;

    /** External sample keys whose path is not a full path, each one counted, repeats too. */
    std::uint64_t partialPathCount = 0;

    bool operator== (const DnaProjectSamples&) const = default;
};

using DnaSamplesByProject = std::unordered_map<std::int64_t, DnaProjectSamples>;

/** Replaces `samples` by one entry per listed project with its external sample keys ("ext:"
    and a path). One statement, prepared once; `cancel` is asked before each project and a
    cancel returns "" with the entries read so far. Otherwise "" or the first error text. */
juce::String readDnaSamples (TonvikDatabase& database, const std::vector<std::int64_t>& projectIds,
                             DnaSamplesByProject& samples, const std::function<bool()>& cancel);

/** A path from the root: "/...", "\\\\server...", or a drive letter, ":" and a separator. */
bool isFullSamplePath (std::string_view path);
