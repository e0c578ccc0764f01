#pragma once

#include "Core/Music/VersionInput.h"

#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

namespace tonvik
{
/** Bounds of the clip comparison within one folder; a folder past either is left uncompared. */
struct VersionLimits
{
    /** Most projects with clip hashes compared in one folder. */
    std::uint64_t maxFolderProjects = 5000;

    /** Most (clip hash, project pair) incidences one folder may produce. */
    std::uint64_t maxSharedPairs = 100'000'000;
};

/** Which projects are versions of one song. */
struct VersionGroupsResult
{
    /** Project id to group id (the group's smallest project id), only for groups of two or
        more; a project missing here is a song of its own. */
    std::unordered_map<std::int64_t, std::int64_t> groupOf;

    /** Folders not compared by clip content because a limit was passed, ascending by bytes,
        each once. Their projects may still be grouped by checksum and keys. */
    std::vector<std::string> tooLargeFolders;
};

/** Groups project versions into songs: equal file checksums, equal song keys, a name key that
    is another project's song key, and projects of one folder that share at least five
    distinct clips and at least half of the smaller one's clips. Joins are transitive. Pure
    and reentrant; the order of `inputs` does not change the result. */
VersionGroupsResult versionGroups (const std::vector<VersionInput>& inputs, const VersionLimits& limits);
} // namespace tonvik
