#pragma once

#include <cstddef>
#include <cstdint>

namespace tonvik
{
/** True when the bytes start with the magic of Live's old binary set format: AB 1E 56 78
    (little-endian) or AB 1E 12 34 (big-endian). */
bool isAbletonBinary (const std::uint8_t* bytes, std::size_t size) noexcept;
} // namespace tonvik
