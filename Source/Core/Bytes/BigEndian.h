#pragma once

#include <cstdint>
#include <vector>

namespace tonvik
{
/** Unsigned big-endian numbers read from bytes; the caller has checked that they are there. */
inline std::uint16_t readBe16 (const std::uint8_t* p)
{
    return static_cast<std::uint16_t> ((p[0] << 8) | p[1]);
}

inline std::uint32_t readBe24 (const std::uint8_t* p)
{
    return (static_cast<std::uint32_t> (p[0]) << 16) | (static_cast<std::uint32_t> (p[1]) << 8) | p[2];
}

inline std::uint32_t readBe32 (const std::uint8_t* p)
{
    return (static_cast<std::uint32_t> (p[0]) << 24) | (static_cast<std::uint32_t> (p[1]) << 16)
         | (static_cast<std::uint32_t> (p[2]) << 8) | static_cast<std::uint32_t> (p[3]);
}

inline std::uint64_t readBe64 (const std::uint8_t* p)
{
    return (static_cast<std::uint64_t> (readBe32 (p)) << 32) | readBe32 (p + 4);
}

/** Appends a 32-bit number big-endian. */
inline void appendBe32 (std::vector<std::uint8_t>& out, std::uint32_t value)
{
    for (int shift = 24; shift >= 0; shift -= 8)
        out.push_back (static_cast<std::uint8_t> (value >> shift));
}

/** Appends a four-character code, its characters in reading order (as a big-endian number). */
inline void appendTag (std::vector<std::uint8_t>& out, const char (&tag)[5])
{
    out.insert (out.end(), tag, tag + 4);
}
} // namespace tonvik
