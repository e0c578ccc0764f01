#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace tonvik::cubase
{
/** What a project file that cannot be read looks like, for whoever looks into the failure: its
    size, its first 192 bytes in hex and as characters, the objects read last (oldest first)
    and up to 32 bytes before and 64 from the last class marker, with "|" before the marker.
    Never fails. */
std::string diagnosis (const std::uint8_t* bytes, std::size_t length, std::optional<std::uint64_t> lastMarker,
                       const std::vector<std::string>& recent);
} // namespace tonvik::cubase
