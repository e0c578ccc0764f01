/*
 * Walks the id and length headers of a wrapped plugin's data, once strictly to index the records
 * and once to find where zeros have replaced them. The index holds views into the caller's bytes,
 * so those must outlive it and any text lookup made through it.
 */
#include "Core/Formats/FlStudio/FlWrapperRecords.h"

#include "Core/Bytes/LittleEndian.h"
#include "Core/Formats/FlStudio/FlLimits.h"

#include <algorithm>

namespace tonvik::flstudio
{
namespace
{
constexpr std::size_t recordsStart = 4;
constexpr std::size_t headerSize = 12;
} // namespace

std::optional<WrapperRecords> wrapperRecords (std::span<const std::uint8_t> data)
{
    WrapperRecords records;
    std::size_t at = recordsStart;
    while (at < data.size())
    {
        if (data.size() - at < headerSize)
            return std::nullopt;
        const auto id = readLe32 (data.data() + at);
        const auto length = readLe64 (data.data() + at + 4);
        at += headerSize;
        // Compared with the bytes that remain instead of adding to the offset, since a huge 64-bit
        // length could wrap the sum around.
        if (length > data.size() - at)
            return std::nullopt;
        records[id] = data.subspan (at, static_cast<std::size_t> (length));
        at += static_cast<std::size_t> (length);
    }
    // Data of four bytes or fewer never enters the loop and ends here.
    if (records.empty())
        return std::nullopt;
    return records;
}

std::optional<std::size_t> zeroedWrapperRecord (std::span<const std::uint8_t> data)
{
    const auto zero = [] (std::uint8_t b) { return b == 0; };
    std::size_t at = recordsStart;
    // Only past a first record is the data surely a list of records: zeros right at its start
    // could be a layout of another kind.
    bool recordSeen = false;
    while (at < data.size() && data.size() - at >= headerSize)
    {
        const auto* header = data.data() + at;
        const bool zeroHeader = std::all_of (header, header + headerSize, zero);
        if (zeroHeader && recordSeen)
        {
            // The run is widened both ways, as it may have begun inside the previous record. The
            // returned offset can therefore lie before this header.
            auto from = at, to = at + headerSize;
            while (from > 0 && data[from - 1] == 0)
                --from;
            while (to < data.size() && data[to] == 0)
                ++to;
            if (to - from > maxZeroBytesInARecordList)
                return from;
        }
        // An all-zero header in a shorter run reads as id 0 with length 0, so the walk moves on by
        // 12 bytes, but it does not count as a first record.
        recordSeen = recordSeen || ! zeroHeader;
        const auto length = readLe64 (header + 4);
        at += headerSize;
        if (length > data.size() - at)
            return std::nullopt;
        at += static_cast<std::size_t> (length);
    }
    return std::nullopt;
}

std::string wrapperRecordText (const WrapperRecords& records, std::uint32_t id)
{
    const auto found = records.find (id);
    if (found == records.end())
        return {};
    const auto bytes = found->second;
    const auto end = std::find (bytes.begin(), bytes.end(), std::uint8_t { 0 });
    // One byte outside 0x20 to 0x7e before the terminator rejects the whole text, not just that
    // byte.
    if (! std::all_of (bytes.begin(), end, [] (std::uint8_t b) { return b >= 0x20 && b <= 0x7e; }))
        return {};
    return { bytes.begin(), end };
}
} // namespace tonvik::flstudio
