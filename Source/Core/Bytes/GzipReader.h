#pragma once

#include "Core/Bytes/UnpackLimit.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace tonvik
{
/** The unpacked bytes of one gzip file. */
struct GzipContent
{
    std::optional<std::vector<std::uint8_t>> bytes; ///< present exactly on success
    std::string error;                              ///< empty on success
};

/** Unpacks a gzip file of one or more members held in memory; the members' outputs are joined.
    Every member's header, CRC-32 and size are checked, and the joined output may hold at most
    unpackLimitBytes: a stream that would give more is refused without allocating beyond that.
    On any error there are no bytes at all, not even those of members already read. */
GzipContent unpackGzip (const void* bytes, std::size_t length);
} // namespace tonvik
