/*
 * Parses an ACID file into a flat list of blocks and offers the helpers that read numbers and text
 * from them. readAcid checks the file header, copies the bytes and lets parseChildren build the
 * tree, in which blocks refer to each other by index into one shared list. Blocks hold offsets
 * into the document's own copy, so the caller's buffer is not needed afterwards. The number
 * readers do no bounds check: callers compare dataSize first, whereas blockText checks its own
 * range.
 */
#include "Core/Formats/Acid/AcidReader.h"

#include <array>
#include <cstring>

namespace tonvik
{
namespace
{
constexpr std::array<std::uint8_t, 16> kAcidForm { 0x6d, 0x07, 0x1c, 0xea, 0xa3, 0xef, 0x78, 0x4c,
                                                   0x90, 0x57, 0x7f, 0x79, 0xee, 0x25, 0x2a, 0xae };

std::uint64_t readU64 (const std::uint8_t* at)
{
    std::uint64_t value = 0;
    for (int i = 7; i >= 0; --i)
        value = (value << 8) | at[i];
    return value;
}

// Expects a code point that is not a surrogate, which utf16 ensures. For example, 0xe9 becomes the
// bytes c3 a9.
void appendUtf8 (std::string& text, std::uint32_t code)
{
    if (code < 0x80)
        text += static_cast<char> (code);
    else if (code < 0x800)
    {
        text += static_cast<char> (0xc0 | (code >> 6));
        text += static_cast<char> (0x80 | (code & 0x3f));
    }
    else if (code < 0x10000)
    {
        text += static_cast<char> (0xe0 | (code >> 12));
        text += static_cast<char> (0x80 | ((code >> 6) & 0x3f));
        text += static_cast<char> (0x80 | (code & 0x3f));
    }
    else
    {
        text += static_cast<char> (0xf0 | (code >> 18));
        text += static_cast<char> (0x80 | ((code >> 12) & 0x3f));
        text += static_cast<char> (0x80 | ((code >> 6) & 0x3f));
        text += static_cast<char> (0x80 | (code & 0x3f));
    }
}

// Visits blocks in file order and also searches below a match, so nested matches are found too.
// The starting block itself is not tested.
void collect (const AcidDocument& document, std::size_t block, const std::string& id, std::vector<std::size_t>& found)
{
    for (const auto child : document.blocks[block].children)
    {
        if (document.blocks[child].id == id)
            found.push_back (child);
        collect (document, child, id, found);
    }
}
} // namespace

AcidRead readAcid (const std::uint8_t* bytes, std::size_t length)
{
    AcidRead read;
    // The length test comes first because the header takes 40 bytes: 16 of id, 8 of size and 16 of
    // form GUID. The stored size must equal the whole length, so a truncated or extended file is
    // refused.
    if (length < 40 || std::memcmp (bytes, acid::kRiff.data(), acid::kRiff.size()) != 0 || readU64 (bytes + 16) != length
        || std::memcmp (bytes + 24, kAcidForm.data(), 16) != 0)
    {
        read.error = acid::kNotAProject;
        return read;
    }
    AcidDocument document;
    document.bytes.assign (bytes, bytes + length);
    if (! acid::parseChildren (document, 40, length, document.topLevel, 0))
    {
        read.error = "corrupt ACID block tree";
        return read;
    }
    // The first plain project block that is long enough decides the version; without one it stays
    // 0.
    for (const auto& block : document.blocks)
    {
        if (! block.isList && block.id == acid::names::project && block.dataSize >= 6)
        {
            document.version = acid::u16 (document, block, 4);
            break;
        }
    }
    read.document = std::move (document);
    return read;
}

namespace acid
{
bool parseChildren (AcidDocument& document, std::uint64_t start, std::uint64_t end, std::vector<std::size_t>& children, int depth)
{
    // Limits the recursion on deeply nested input, and with it the depth that collect has to
    // descend later.
    if (depth > kMaxListDepth)
        return false;
    const auto* bytes = document.bytes.data();
    for (auto o = start;;)
    {
        // Chunks must fill the range exactly. Ending anywhere but at `end` makes the whole parse
        // fail.
        if (o >= end)
            return o == end;
        const auto remaining = end - o;
        if (remaining < 24)
            return false;
        const auto size = readU64 (bytes + o + 16);
        if (size < 24 || size > remaining)
            return false;
        // The stored size includes the 24-byte header but not the padding to a multiple of 8. A
        // size of 45 gives a fill of 3, so the next chunk starts 48 bytes on and this one holds 21
        // data bytes.
        const auto fill = (0 - size) % 8;
        if (size > UINT64_MAX - fill || size + fill > remaining)
            return false;
        const bool isList = std::memcmp (bytes + o, "list", 4) == 0;
        if (isList && size < 40)
            return false;

        AcidBlock block;
        block.isList = isList;
        block.id = hexId (bytes + (isList ? o + 24 : o));
        block.dataOffset = o + (isList ? 40 : 24);
        block.dataSize = size - (isList ? 40 : 24);
        // The block is remembered by index because the recursive call appends to the same vector,
        // and a reference could dangle after it grows. Adding the parent before its children gives
        // the pre-order.
        const auto index = document.blocks.size();
        document.blocks.push_back (std::move (block));
        children.push_back (index);
        if (isList)
        {
            std::vector<std::size_t> inner;
            if (! parseChildren (document, o + 40, o + size, inner, depth + 1))
                return false;
            document.blocks[index].children = std::move (inner);
        }
        o += size + fill;
    }
}

// Keeps the stored byte order and lower case, because ids are compared as text with the constants
// in acid::names.
std::string hexId (const std::uint8_t* sixteenBytes)
{
    static constexpr char digits[] = "0123456789abcdef";
    std::string text (32, '0');
    for (int i = 0; i < 16; ++i)
    {
        text[static_cast<std::size_t> (2 * i)] = digits[sixteenBytes[i] >> 4];
        text[static_cast<std::size_t> (2 * i + 1)] = digits[sixteenBytes[i] & 0x0f];
    }
    return text;
}

std::vector<std::size_t> descendants (const AcidDocument& document, std::size_t block, const std::string& id)
{
    std::vector<std::size_t> found;
    collect (document, block, id, found);
    return found;
}

std::optional<std::string> utf16 (const std::uint8_t* bytes, std::uint64_t length, std::uint64_t offset, std::uint64_t byteCount)
{
    if (offset > length || byteCount > length - offset || byteCount % 2 != 0)
        return std::nullopt;
    std::string text;
    const auto end = offset + byteCount;
    for (auto at = offset; at < end; at += 2)
    {
        const std::uint32_t unit = bytes[at] | (bytes[at + 1] << 8);
        // A zero unit ends the text early, so whatever follows it within the range is not checked.
        if (unit == 0)
            break;
        if (unit >= 0xdc00 && unit <= 0xdfff)
            return std::nullopt;
        if (unit >= 0xd800 && unit <= 0xdbff)
        {
            // A high surrogate needs its partner inside the range. The pair d83d de00 gives
            // 0x10000 + 0xf400 + 0x200 = 0x1f600.
            if (at + 2 >= end)
                return std::nullopt;
            const std::uint32_t low = bytes[at + 2] | (bytes[at + 3] << 8);
            if (low < 0xdc00 || low > 0xdfff)
                return std::nullopt;
            appendUtf8 (text, 0x10000 + ((unit - 0xd800) << 10) + (low - 0xdc00));
            // Skips the low half; the loop's own step then moves past the high half.
            at += 2;
            continue;
        }
        appendUtf8 (text, unit);
    }
    return text;
}

std::uint16_t u16 (const AcidDocument& document, const AcidBlock& block, std::uint64_t at)
{
    const auto* p = document.bytes.data() + block.dataOffset + at;
    return static_cast<std::uint16_t> (p[0] | (p[1] << 8));
}

std::uint32_t u32 (const AcidDocument& document, const AcidBlock& block, std::uint64_t at)
{
    const auto* p = document.bytes.data() + block.dataOffset + at;
    // The casts come before the shifts, since a byte of 0x80 or more moved up by 24 would not fit
    // a signed int.
    return static_cast<std::uint32_t> (p[0]) | (static_cast<std::uint32_t> (p[1]) << 8) | (static_cast<std::uint32_t> (p[2]) << 16)
           | (static_cast<std::uint32_t> (p[3]) << 24);
}

std::uint64_t u64 (const AcidDocument& document, const AcidBlock& block, std::uint64_t at)
{
    return readU64 (document.bytes.data() + block.dataOffset + at);
}

// Copies the bits unchanged, so the result can be NaN or infinite and callers have to test it
// before use.
float f32 (const AcidDocument& document, const AcidBlock& block, std::uint64_t at)
{
    const auto bits = u32 (document, block, at);
    float value;
    std::memcpy (&value, &bits, 4);
    return value;
}

double f64 (const AcidDocument& document, const AcidBlock& block, std::uint64_t at)
{
    const auto bits = u64 (document, block, at);
    double value;
    std::memcpy (&value, &bits, 8);
    return value;
}

std::optional<std::string> blockText (const AcidDocument& document, const AcidBlock& block, std::uint64_t at, std::uint64_t byteCount)
{
    // Checks against the block, because utf16 only knows the file's length and would read on into
    // the next chunk.
    if (at > block.dataSize || byteCount > block.dataSize - at)
        return std::nullopt;
    return utf16 (document.bytes.data(), document.bytes.size(), block.dataOffset + at, byteCount);
}

// Looks at direct children only, unlike descendants. The isList test matters because a list
// carries its form GUID as id, which alone does not tell it from a plain chunk.
std::optional<std::size_t> firstChild (const AcidDocument& document, std::size_t block, const std::string& id, bool isList)
{
    for (const auto child : document.blocks[block].children)
        if (document.blocks[child].isList == isList && document.blocks[child].id == id)
            return child;
    return std::nullopt;
}
} // namespace acid
} // namespace tonvik
