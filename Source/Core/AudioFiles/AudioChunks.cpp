/*
 * Finds the chunks of RIFF and FORM files and looks them up by id. The walk steps from header to
 * header and records bodies in a ChunkList, which the lookups then query for a required or an
 * optional chunk. If the prefix ends before a header it needs, the walk asks for more bytes, and
 * the caller starts it again from the beginning with a longer prefix.
 */
#include "Core/AudioFiles/AudioHeaderParts.h"

#include "Core/Bytes/BigEndian.h"
#include "Core/Bytes/LittleEndian.h"

#include <algorithm>
#include <cstring>

namespace tonvik::audio
{
namespace
{
bool printableId (Bytes id)
{
    // A space counts as printable, so "fmt " passes.
    return std::all_of (id, id + 4, [] (std::uint8_t c) { return c >= 0x20 && c <= 0x7E; });
}

std::uint32_t sizeAt (Bytes p, bool littleEndian)
{
    return littleEndian ? readLe32 (p) : readBe32 (p);
}

/** A chunk header that a walk could step onto: whole, a printable id, a size that fits. */
bool validHeaderAt (Bytes data, std::uint64_t fileSize, std::uint64_t position, bool littleEndian)
{
    if (position > fileSize || fileSize - position < 8)
        return false;
    return printableId (data + position) && sizeAt (data + position + 4, littleEndian) <= fileSize - position - 8;
}

std::string countText (std::string_view what, std::uint64_t n)
{
    return std::string (what) + " kommt " + std::to_string (n) + "-mal vor";
}
} // namespace

std::string chunks (Bytes data, std::uint64_t fileSize, std::uint64_t have, bool littleEndian,
                    std::string_view what, ChunkList& out, std::uint64_t& needed)
{
    std::uint64_t position = 12;
    while (position <= fileSize && fileSize - position >= 8)
    {
        if (position + 8 > have)
            return tooShort (needed, position + 8, what);

        const auto* header = data + position;
        // Bytes that form no id end the walk without an error, and the chunks found so far stand.
        if (! printableId (header))
            break;

        const std::uint64_t size = sizeAt (header + 4, littleEndian);
        const auto remaining = fileSize - position - 8;
        if (size > remaining)
        {
            // Sound data cut off by the end of the file is kept up to that end; another oversized
            // chunk ends the walk unrecorded.
            if (std::memcmp (header, "data", 4) == 0 || std::memcmp (header, "SSND", 4) == 0)
                out.add (header, position + 8, remaining, true);
            break;
        }
        out.add (header, position + 8, size, false);

        const auto unpadded = position + 8 + size;
        auto next = unpadded + (size & 1);

        // Some writers leave out the pad byte after an odd chunk: follow whichever position
        // holds a chunk header, preferring the padded one.
        if ((size & 1) != 0 && fileSize - unpadded >= 8)
        {
            // Nine bytes cover a header at either position: with unpadded at 25, the two
            // candidates span offsets 25 to 33, so 34 leading bytes are needed, or fewer if the
            // file ends first.
            const auto required = std::min (unpadded + 9, fileSize);
            if (have < required)
                return tooShort (needed, required, what);
            if (validHeaderAt (data, fileSize, unpadded + 1, littleEndian))
                next = unpadded + 1;
            else if (validHeaderAt (data, fileSize, unpadded, littleEndian))
                next = unpadded;
        }

        // An odd last chunk without its pad byte puts next one past the end.
        if (next >= fileSize)
            break;
        position = next;
    }
    return {};
}

std::string exactlyOne (const ChunkList& list, std::string_view id, std::string_view what, const Chunk*& found)
{
    // The result points into the list, so the list must outlive it; on failure it stays nullptr.
    found = nullptr;
    const auto n = list.count (id);
    if (n == 0)
        return std::string (what) + " fehlt";
    if (n > 1)
        return countText (what, n);
    found = list.first (id);
    return {};
}

std::string atMostOne (const ChunkList& list, std::string_view id, std::string_view what, const Chunk*& found)
{
    found = nullptr;
    const auto n = list.count (id);
    if (n > 1)
        return countText (what, n);
    found = list.first (id);
    return {};
}

std::optional<std::uint16_t> wavFormatTag (Bytes data, std::uint64_t size)
{
    if (data == nullptr || size < 12 || std::memcmp (data, "RIFF", 4) != 0 || std::memcmp (data + 8, "WAVE", 4) != 0)
        return std::nullopt;

    std::uint64_t position = 12;
    // Ten bytes are a chunk header plus the two tag bytes.
    while (position <= size && size - position >= 10)
    {
        const std::uint64_t chunkSize = readLe32 (data + position + 4);
        if (std::memcmp (data + position, "fmt ", 4) == 0)
        {
            if (chunkSize < 2)
                return std::nullopt;
            return readLe16 (data + position + 8);
        }
        // An oversized chunk carries position past the end, so the loop stops without a tag;
        // 64-bit sums keep the 32-bit size from wrapping.
        position += 8 + chunkSize + (chunkSize & 1);
    }
    return std::nullopt;
}

bool isOggFormatTag (std::uint16_t tag)
{
    return tag == 0x674F || tag == 0x6750 || tag == 0x6751 || tag == 0x676F || tag == 0x6770 || tag == 0x6771;
}
} // namespace tonvik::audio
