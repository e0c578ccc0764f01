#pragma once

#include "Core/Bytes/LittleEndian.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

namespace tonvik::mixcraft
{
/** One block of a RIFF-style walk: its identifier, where its payload lies and where the next
    block starts (after the pad byte of an odd size). */
struct Block
{
    std::string_view id;
    std::size_t payload = 0;
    std::size_t size = 0;
    std::size_t next = 0;
};

/** The block at `at` of the buffer that ends at `end`, or false when its head, payload or pad
    byte would run past the end. */
inline bool blockAt (const std::uint8_t* bytes, std::size_t at, std::size_t end, Block& block)
{
    const auto remaining = end - at;
    if (remaining < 8)
        return false;
    const std::size_t size = readLe32 (bytes + at + 4);
    const std::size_t pad = size & 1;
    if (size > remaining - 8 || size + pad > remaining - 8)
        return false;
    block.id = std::string_view (reinterpret_cast<const char*> (bytes + at), 4);
    block.payload = at + 8;
    block.size = size;
    block.next = at + 8 + size + pad;
    return true;
}

/** Mixcraft names its blocks with four printable characters; other bytes there are damage,
    such as a stretch of zeros. */
inline bool blockName (std::string_view id)
{
    return std::all_of (id.begin(), id.end(), [] (char c) { return c >= 0x20 && c <= 0x7e; });
}

/** A little-endian 64-bit float; the caller has checked that its bytes are there. */
inline double readDouble (const std::uint8_t* p)
{
    const auto word = readLe64 (p);
    double value;
    std::memcpy (&value, &word, sizeof value);
    return value;
}
} // namespace tonvik::mixcraft
