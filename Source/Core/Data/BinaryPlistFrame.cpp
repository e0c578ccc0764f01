/*
 * Checks the trailer of an in-memory binary property list once, then reads single objects from it
 * on demand without building a tree. A successful open must come first, because the other reads
 * rely on the table offset and field widths it stored. An index goes through offsetOf to an
 * object's offset, a placing read turns that offset into payload and count, and decoding or
 * reference reads then work on those two. The start of the offset table is the upper bound for
 * object bytes. Errors come back as text, so a caller must test the result before using the output
 * arguments.
 */
#include "Core/Data/BinaryPlistFrame.h"

#include "Core/Bytes/BigEndian.h"
#include "Core/Bytes/Utf8Sequence.h"

#include <cmath>
#include <cstring>
#include <string_view>

namespace tonvik
{
namespace
{
constexpr std::size_t trailerBytes = 32;
constexpr std::size_t headerBytes = 8;

const std::string invalidOffsetTable = "property list: invalid offset table";

/** Width-n big-endian unsigned number, n from 1 to 8. */
std::uint64_t readBeN (const std::uint8_t* p, std::size_t n)
{
    std::uint64_t value = 0;
    for (std::size_t i = 0; i < n; ++i)
        value = (value << 8) | p[i];
    return value;
}

/** Strings must stay printable in an XML property list. */
bool allowedCodePoint (std::uint32_t c)
{
    if (c < 32)
        return c == '\t' || c == '\n' || c == '\r';
    return ! (c >= 0xD800 && c <= 0xDFFF) && c != 0xFFFE && c != 0xFFFF;
}
} // namespace

std::string BinaryPlistFrame::open (const std::uint8_t* data, std::size_t length)
{
    // The length test must come before the magic and trailer reads, since both touch bytes that a
    // shorter buffer does not have.
    if (data == nullptr || length < minBinaryPlistBytes || length > maxBinaryPlistBytes
        || std::string_view (reinterpret_cast<const char*> (data), headerBytes) != "bplist00")
        return "property list not readable";

    bytes = data;
    size = length;
    const auto* trailer = bytes + size - trailerBytes;
    offsetSize = trailer[6];
    refSize = trailer[7];
    objects = readBe64 (trailer + 8);
    top = readBe64 (trailer + 16);
    table = readBe64 (trailer + 24);

    if (offsetSize < 1 || offsetSize > 8 || refSize < 1 || refSize > 8 || objects == 0 || top >= objects)
        return "property list: invalid trailer";
    // Dividing the room left for the table avoids the overflow that objects * offsetSize could
    // cause with a huge stored count. With table 9, offsetSize 1 and one object, size must be at
    // least 9 + 1 + 32 = 42.
    if (table < headerBytes + 1 || table > size - trailerBytes || (size - trailerBytes - table) / offsetSize < objects)
        return invalidOffsetTable;
    return {};
}

std::string BinaryPlistFrame::offsetOf (std::uint64_t index, std::uint64_t& offset) const
{
    // This bound comes first so that index * offsetSize cannot wrap for a large reference; the
    // next test then covers an entry that starts inside the file but runs past its end.
    if (index > (size - table) / offsetSize)
        return invalidOffsetTable;
    const auto entry = table + index * offsetSize;
    if (entry + offsetSize > size)
        return invalidOffsetTable;
    offset = readBeN (bytes + entry, offsetSize);
    if (offset < headerBytes || offset >= table)
        return invalidOffsetTable;
    return {};
}

// Counts up to 14 sit in the marker itself. For bytes 5F 11 01 00 the low nibble is 15, 0x11
// announces a 2-byte integer, so count becomes 256 and payload offset + 4. On success payload is
// at most table, which lets callers compute table - payload without wrapping.
std::string BinaryPlistFrame::countOf (std::uint64_t offset, std::uint64_t& count, std::uint64_t& payload) const
{
    const auto low = bytes[offset] & 0x0f;
    payload = offset + 1;
    if (low != 15)
    {
        count = low;
        return {};
    }
    if (payload >= table || (bytes[payload] & 0xf0) != 0x10 || (bytes[payload] & 0x0f) > 3)
        return "property list: invalid count";
    const std::uint64_t width = std::uint64_t { 1 } << (bytes[payload] & 0x0f);
    if (payload + 1 + width > table)
        return "property list: invalid count";
    count = readBeN (bytes + payload + 1, static_cast<std::size_t> (width));
    // An 8-byte count is signed: a negative one is as good as too large.
    if (count > size)
        return "property list: invalid count";
    payload += 1 + width;
    return {};
}

std::string BinaryPlistFrame::integerAt (std::uint64_t offset, std::int64_t& value) const
{
    // The low nibble is the exponent of the width, so 0x12 gives 4 bytes. The caller must have
    // checked the marker. Shorter values are zero-extended, so a single byte FF reads as 255,
    // while eight FF bytes become -1.
    const std::size_t width = std::size_t { 1 } << (bytes[offset] & 0x0f);
    if (offset + 1 + width > table)
        return "property list: number outside the object area";
    value = static_cast<std::int64_t> (readBeN (bytes + offset + 1, width));
    return {};
}

std::string BinaryPlistFrame::realAt (std::uint64_t offset, double& value) const
{
    const std::size_t width = bytes[offset] == 0x22 ? 4 : 8;
    if (offset + 1 + width > table)
        return "property list: number outside the object area";
    if (width == 4)
    {
        const auto raw = readBe32 (bytes + offset + 1);
        float single = 0.0f;
        // The big-endian read already gave a number in host order; copying its bits reinterprets
        // them as a float without breaking aliasing rules.
        std::memcpy (&single, &raw, sizeof single);
        value = single;
    }
    else
    {
        const auto raw = readBe64 (bytes + offset + 1);
        std::memcpy (&value, &raw, sizeof value);
    }
    if (! std::isfinite (value))
        return "property list: real is not finite";
    return {};
}

std::string BinaryPlistFrame::dataAt (std::uint64_t offset, std::uint64_t& payload, std::uint64_t& count) const
{
    if (auto error = countOf (offset, count, payload); ! error.empty())
        return error;
    if (count > table - payload)
        return "property list: data outside the object area";
    if (count > maxBinaryPlistDataBytes)
        return "property list: data object too large";
    return {};
}

std::string BinaryPlistFrame::stringAt (std::uint64_t offset, std::uint64_t& payload, std::uint64_t& count) const
{
    if (auto error = countOf (offset, count, payload); ! error.empty())
        return error;
    const auto unitBytes = (bytes[offset] >> 4) == 0x5 ? 1u : 2u;
    // Count is in units, not bytes: with 10 bytes left, at most 5 UTF-16 units fit. Dividing keeps
    // the comparison free of overflow.
    if (count > (table - payload) / unitBytes)
        return "property list: string outside the object area";
    return {};
}

std::string BinaryPlistFrame::decodeString (std::uint64_t offset, std::uint64_t payload, std::uint64_t count,
                                            std::string& text, std::uint64_t maxTextBytes) const
{
    if ((bytes[offset] >> 4) == 0x5)
    {
        // One byte per character makes the final length known here, so an oversized text is
        // refused before anything is copied.
        if (count > maxTextBytes)
            return "property list: too large";
        text.assign (reinterpret_cast<const char*> (bytes + payload), static_cast<std::size_t> (count));
        for (const auto c : text)
            if (static_cast<unsigned char> (c) >= 128 || ! allowedCodePoint (static_cast<unsigned char> (c)))
                return "property list: invalid string";
        return {};
    }

    text.clear();
    const auto* units = bytes + payload;
    for (std::uint64_t i = 0; i < count; ++i)
    {
        std::uint32_t c = readBe16 (units + 2 * i);
        if (c >= 0xD800 && c <= 0xDBFF)
        {
            if (i + 1 >= count)
                return "property list: invalid string";
            const std::uint32_t low = readBe16 (units + 2 * (i + 1));
            if (low < 0xDC00 || low > 0xDFFF)
                return "property list: invalid string";
            // Each half carries 10 bits. D83D DE00 gives 0x10000 + (0x3D << 10) + 0x200 = 0x1F600.
            // The extra step of i skips the low half just used.
            c = 0x10000 + ((c - 0xD800) << 10) + (low - 0xDC00);
            ++i;
        }
        if (! allowedCodePoint (c))
            return "property list: invalid string";
        appendUtf8Sequence (text, c);
        // UTF-8 length depends on the code points, so the limit is tested after each append; on
        // refusal text still holds the decoded part.
        if (text.size() > maxTextBytes)
            return "property list: too large";
    }
    return {};
}

std::string BinaryPlistFrame::containerAt (std::uint64_t offset, bool dictionary, std::uint64_t& payload,
                                           std::uint64_t& count) const
{
    if (auto error = countOf (offset, count, payload); ! error.empty())
        return error;
    const auto references = dictionary ? count * 2 : count;
    // countOf limits count to the file size, so doubling it cannot wrap, and the first test keeps
    // the product with refSize small as well.
    if (references > table || references * refSize > table - payload)
        return "property list: references outside the object area";
    return {};
}

// Checks nothing itself: i must be below count for an array and below 2 * count for a dictionary,
// where the value for key i is reference count + i. The result is an index for offsetOf, not an
// offset.
std::uint64_t BinaryPlistFrame::referenceAt (std::uint64_t payload, std::uint64_t i) const noexcept
{
    return readBeN (bytes + payload + i * refSize, refSize);
}
} // namespace tonvik
