#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace tonvik
{
/** One stored project as input of the grouping of project versions into songs. */
struct VersionInput
{
    /** The project's row id in the library. */
    std::int64_t id = 0;

    /** The project path before its last separator (see folderOfPath). */
    std::string folder;

    /** The SHA-256 of the project file as stored; may be empty. */
    std::string checksum;

    /** The content hashes of the project's clips that carry one, in any order. */
    std::vector<std::string> clipHashes;

    /** The two keys of projectKeys for the project's path. */
    std::string nameKey;
    std::string songKey;

    bool operator== (const VersionInput&) const = default;
};
} // namespace tonvik
