/*
 * Decodes the small fields that recur in the blocks of a session: names, five-byte numbers, tick
 * positions, region geometry and placements. The functions share no state; each takes the session
 * for its bytes and byte order, or just the raw value. Those that return an optional check first
 * that their bytes lie inside the given block, while read5 leaves that to its caller.
 */
#include "Core/Formats/ProTools/ProToolsFields.h"

#include "Core/Text/Cp1252.h"
#include "Core/Bytes/Utf8Sequence.h"

namespace tonvik::protools
{
std::string nameText (const std::string& bytes)
{
    if (isValidUtf8 (bytes))
        return bytes;
    return cp1252ToUtf8 (reinterpret_cast<const std::uint8_t*> (bytes.data()), bytes.size());
}

std::uint64_t read5 (const Session& session, std::size_t at)
{
    std::uint64_t value = 0;
    // Byte i carries weight 8 * i, so a big-endian session takes its bytes from the far end: i = 0
    // reads at + 4.
    for (std::size_t i = 0; i < 5; ++i)
        value |= static_cast<std::uint64_t> (session.bytes[at + (session.bigEndian ? 4 - i : i)]) << (8 * i);
    return value;
}

// zeroTicks is 1,000,000,000,000, so a raw 999,999,040,000 gives -960,000, one quarter note before
// the start, while a raw 960,000 stays 960,000.
std::int64_t fromZeroTicks (std::uint64_t raw)
{
    // Half of zeroTicks is far past any real position, so a smaller value counts from 0.
    return raw >= zeroTicks / 2 ? static_cast<std::int64_t> (raw) - static_cast<std::int64_t> (zeroTicks) : static_cast<std::int64_t> (raw);
}

std::optional<ThreePoint> threePoint (const Session& session, const Block& block, std::size_t at)
{
    if (! session.holds (block, at, 5))
        return std::nullopt;
    const auto& bytes = session.bytes;
    const auto width = [&] (std::size_t little, std::size_t big) { return static_cast<std::size_t> (bytes[at + (session.bigEndian ? big : little)] >> 4); };
    // Five head bytes precede the values, and their order flips with the session's. In a
    // little-endian session 0x21 at at + 1 means a two-byte offset in ticks.
    const std::size_t widths[3] { width (1, 4), width (2, 3), width (3, 2) };
    std::uint64_t values[3] {};
    auto next = at + 5;
    for (std::size_t field = 0; field < 3; ++field)
    {
        // A nibble can say up to 15, but more than 8 bytes would shift past the 64-bit value. A
        // width of 0 passes and leaves the field 0.
        if (widths[field] > 8 || ! session.holds (block, next, widths[field]))
            return std::nullopt;
        // The geometry is little-endian in either byte order.
        for (std::size_t i = 0; i < widths[field]; ++i)
            values[field] |= static_cast<std::uint64_t> (bytes[next + i]) << (8 * i);
        next += widths[field];
    }
    return ThreePoint { values[0], values[1], values[2], (bytes[at + (session.bigEndian ? 4 : 1)] & 0x0f) == 1 };
}

std::optional<ProToolsPlacement> placementAt (const Session& session, const Block& point)
{
    const auto at = point.begin;
    if (! session.holds (point, at + 2, 4) || ! session.holds (point, at + 7, 8))
        return std::nullopt;
    ProToolsPlacement placement;
    placement.region = session.u32 (at + 2);
    const auto raw = session.u64 (at + 7);
    const auto base = raw >> 56;
    // The top byte is the time base, so it must be masked off; the 56 bits left always fit a
    // signed position.
    const auto value = raw & 0x00ffffffffffffffULL;
    if (base == 0)
        placement.position = static_cast<std::int64_t> (value);
    else if (base == 0x40)
    {
        placement.position = fromZeroTicks (value);
        placement.inTicks = true;
    }
    else
        return std::nullopt;
    return placement;
}
} // namespace tonvik::protools
