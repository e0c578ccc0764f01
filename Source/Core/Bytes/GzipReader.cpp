#include "Core/Bytes/GzipReader.h"

#include "Core/Bytes/LittleEndian.h"
#include "Core/Bytes/RawInflate.h"
#include "Core/Bytes/UnpackLimit.h"

#include <zlib.h>

#include <algorithm>
#include <cstdio>
#include <optional>

namespace tonvik
{
namespace
{
/*  One gzip member (RFC 1952), numbers little-endian:
        0 1F 8B, 2 method (8 = deflate), 3 flags, 4 modification time (32), 8 extra flags, 9 system,
        10 [flag 4: extra length (16) and extra bytes] [flag 8: name, zero-ended]
           [flag 16: comment, zero-ended] [flag 2: low 16 bits of the CRC-32 of the header so far]
        raw deflate data, then CRC-32 of the output (32) and output size modulo 2^32 (32).
    Flag 1 (text) carries nothing we need; flags 32 to 128 are reserved. */
constexpr std::size_t smallestMember = 18; // header, the shortest deflate data, trailer
constexpr std::size_t fixedHeaderBytes = 10;
constexpr std::size_t trailerBytes = 8;
constexpr std::uint8_t methodDeflate = 8;
constexpr std::uint8_t flagHeaderCrc = 0x02;
constexpr std::uint8_t flagExtra = 0x04;
constexpr std::uint8_t flagName = 0x08;
constexpr std::uint8_t flagComment = 0x10;
constexpr std::uint8_t firstReservedFlag = 0x20;

std::string hex (std::uint32_t value, int digits)
{
    char text[9];
    std::snprintf (text, sizeof (text), "%0*x", digits, static_cast<unsigned> (value));
    return text;
}

/** Finds where the deflate data of the member at `member` starts; `remaining` counts from there
    to the end of all data. Gives an error text, or none with `dataStart` set. */
std::string readHeader (const std::uint8_t* member, std::size_t remaining, std::size_t& dataStart)
{
    if (member[0] != 0x1f || member[1] != 0x8b)
        return "kein Gzip-Kopf";
    if (member[2] != methodDeflate)
        return "Gzip-Verfahren " + std::to_string (member[2]) + " wird nicht unterstuetzt";

    const std::uint8_t flags = member[3];
    if (flags >= firstReservedFlag)
        return "Gzip-Kopf hat reservierte Flags";

    // The header may not reach into the room the trailer needs.
    const std::size_t end = remaining - trailerBytes;
    std::size_t h = fixedHeaderBytes;

    if ((flags & flagExtra) != 0)
    {
        if (end <= 11 || static_cast<std::size_t> (readLe16 (member + 10)) + 12 > end)
            return "Gzip-Extra-Feld ist abgeschnitten";
        h = static_cast<std::size_t> (readLe16 (member + 10)) + 12;
    }

    const auto skipZeroEnded = [&] (const char* truncated) -> std::string
    {
        const auto* zero = std::find (member + h, member + end, std::uint8_t { 0 });
        if (zero == member + end)
            return truncated;
        h = static_cast<std::size_t> (zero - member) + 1;
        return {};
    };
    if ((flags & flagName) != 0)
        if (auto error = skipZeroEnded ("Gzip-Dateiname ist abgeschnitten"); ! error.empty())
            return error;
    if ((flags & flagComment) != 0)
        if (auto error = skipZeroEnded ("Gzip-Kommentar ist abgeschnitten"); ! error.empty())
            return error;

    if ((flags & flagHeaderCrc) != 0)
    {
        if (h + 2 > end)
            return "Gzip-Kopf-CRC ist abgeschnitten";
        const auto computed = static_cast<std::uint16_t> (crc32_z (0, member, h) & 0xffff);
        const std::uint16_t stored = readLe16 (member + h);
        if (computed != stored)
            return "Gzip-Kopf-CRC ist " + hex (computed, 4) + ", erwartet " + hex (stored, 4);
        h += 2;
    }

    if (h >= end)
        return "Gzip enthaelt keine Deflate-Daten";
    dataStart = h;
    return {};
}

/** Resizes `out` for the next member. The first member gets exactly its size; later ones grow
    the joined output geometrically, so that many small members cost no quadratic copying, but
    never beyond the limit, which the vector's own growth rule would overstep. */
void growTo (std::vector<std::uint8_t>& out, std::uint64_t size)
{
    if (size > out.capacity())
        out.reserve (static_cast<std::size_t> (std::max (size, std::min<std::uint64_t> (out.capacity() * 2, unpackLimitBytes))));
    out.resize (static_cast<std::size_t> (size));
}

/** Inflates one member's deflate data onto the end of `out`, allocating its output once.
    For the first member, the size field at the very end of the data is tried as its size: exact
    for a file of one member, the usual case, it lets a single pass do. Otherwise a measuring pass
    finds the size first. Either way nothing is allocated beyond `allowance`. */
RawInflateResult inflateMember (const std::uint8_t* deflate, std::size_t deflateLength,
                                std::optional<std::uint64_t> lastSizeField, std::uint64_t allowance,
                                std::vector<std::uint8_t>& out)
{
    const std::size_t before = out.size();

    if (lastSizeField && *lastSizeField <= allowance && *lastSizeField <= mostInflatedBytes (deflateLength))
    {
        growTo (out, before + *lastSizeField);
        const auto inflated = inflateRawInto (deflate, deflateLength, out.data() + before, *lastSizeField);
        if (inflated.status == RawInflateResult::Status::finished)
        {
            out.resize (before + static_cast<std::size_t> (inflated.produced));
            return inflated;
        }
        out.resize (before);
        // Damage within the guessed size would show the same in a measuring pass.
        if (inflated.status == RawInflateResult::Status::damaged)
            return inflated;
    }

    const auto measured = measureRaw (deflate, deflateLength, allowance);
    if (measured.status != RawInflateResult::Status::finished)
        return measured;

    growTo (out, before + measured.produced);
    const auto inflated = inflateRawInto (deflate, measured.consumed, out.data() + before, measured.produced);
    if (inflated.status != RawInflateResult::Status::finished || inflated.produced != measured.produced)
    {
        out.resize (before);
        RawInflateResult damaged;
        damaged.status = RawInflateResult::Status::damaged;
        return damaged;
    }
    return inflated;
}

std::string unpackMembers (const std::uint8_t* data, std::size_t length, std::vector<std::uint8_t>& out)
{
    if (data == nullptr)
        return "zu kurz fuer Gzip";

    std::size_t pos = 0;
    do
    {
        const std::size_t remaining = length - pos;
        if (remaining < smallestMember)
            return "zu kurz fuer Gzip";

        const std::uint8_t* member = data + pos;
        std::size_t dataStart = 0;
        if (auto error = readHeader (member, remaining, dataStart); ! error.empty())
            return error;

        const std::size_t before = out.size();
        const auto lastSizeField = pos == 0 ? std::optional<std::uint64_t> (readLe32 (data + length - 4)) : std::nullopt;
        const auto inflated = inflateMember (member + dataStart, remaining - dataStart, lastSizeField,
                                             unpackLimitBytes - before, out);
        if (inflated.status == RawInflateResult::Status::tooLarge)
            return "Gzip entpackt mehr als die Grenze von " + std::to_string (unpackLimitBytes) + " Bytes";
        if (inflated.status == RawInflateResult::Status::damaged)
            return "Gzip-Daten nicht entpackbar";

        const std::size_t trailer = dataStart + inflated.consumed;
        if (remaining - trailer < trailerBytes)
            return "Gzip-Nachsatz ist abgeschnitten";

        const std::uint64_t produced = inflated.produced;
        const std::uint32_t storedCrc = readLe32 (member + trailer);
        const std::uint32_t storedSize = readLe32 (member + trailer + 4);
        if (produced != storedSize)
            return std::to_string (produced) + " Bytes entpackt, erwartet " + std::to_string (storedSize);
        if (inflated.crc != storedCrc)
            return "CRC-32 ist " + hex (inflated.crc, 8) + ", erwartet " + hex (storedCrc, 8);

        pos += trailer + trailerBytes;
    } while (pos < length);

    return {};
}
} // namespace

GzipContent unpackGzip (const void* bytes, std::size_t length)
{
    GzipContent content;
    std::vector<std::uint8_t> out;
    content.error = unpackMembers (static_cast<const std::uint8_t*> (bytes), length, out);
    if (content.error.empty())
        content.bytes = std::move (out);
    return content;
}
} // namespace tonvik
