#pragma once

#include <cstdint>
#include <vector>

namespace tonvik
{
/** Unsigned little-endian numbers read from bytes; the caller has checked that they are there. */
inline std::uint16_t readLe16 (const std::uint8_t* p)
{
    return static_cast<std::uint16_t> (p[0] | (p[1] << 8));
}

inline std::uint32_t readLe32 (const std::uint8_t* p)
{
    return static_cast<std::uint32_t> (p[0]) | (static_cast<std::uint32_t> (p[1]) << 8)
         | (static_cast<std::uint32_t> (p[2]) << 16) | (static_cast<std::uint32_t> (p[3]) << 24);
}

inline std::uint64_t readLe64 (const std::uint8_t* p)
{
    return static_cast<std::uint64_t> (readLe32 (p)) | (static_cast<std::uint64_t> (readLe32 (p + 4)) << 32);
}

/** Appends a 32-bit number little-endian. */
inline void put32 (std::vector<std::uint8_t>& out, std::uint32_t value)
{
    for (int shift = 0; shift < 32; shift += 8)
        out.push_back (static_cast<std::uint8_t> (value >> shift));
}

/** Appends a 64-bit number little-endian. */
inline void appendU64 (std::vector<std::uint8_t>& out, std::uint64_t value)
{
    for (int shift = 0; shift < 64; shift += 8)
        out.push_back (static_cast<std::uint8_t> (value >> shift));
}
} // namespace tonvik
