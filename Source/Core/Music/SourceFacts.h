#pragma once

#include <cstdint>
#include <string>

namespace tonvik
{
/** Facts about the project file itself, handed to the model conversion. */
struct SourceFacts
{
    /** Full path of the project file or bundle. */
    std::string path;

    /** The reader's format key, e.g. "reaper" or "dawproject". */
    std::string format;

    /** SHA-256 of the file as 64 lower-case hex digits. */
    std::string checksum;

    /** Modification time in milliseconds since 1970. */
    std::int64_t modified = 0;

    /** Bytes. */
    std::int64_t size = 0;

    bool operator== (const SourceFacts&) const = default;
};
} // namespace tonvik
