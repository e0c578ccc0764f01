/*
 * Finds the archive payload inside a project file by checking a fixed chain of chunks, each one
 * starting where the one before it led. Reader does the bounded reads and throws Broken at the
 * first mismatch; readContainer catches that and turns it into an error text. A head that fits no
 * project gives notAProject instead, so the two refusals stay apart. The file bytes are only
 * borrowed, and the result holds positions, not data.
 */
#include "Core/Formats/Maschine/MaschineContainer.h"

#include <cstring>

namespace tonvik::maschine
{
namespace
{
struct Broken
{
    const char* text;
};

constexpr const char* corrupt = "corrupt Maschine container";

struct Reader
{
    const std::uint8_t* data;
    std::uint64_t size;

    void need (bool condition) const
    {
        if (! condition)
            throw Broken { corrupt };
    }

    std::uint64_t u (std::uint64_t pos, int width) const
    {
        // Testing pos first keeps size - pos from wrapping below zero, and no sum is formed that
        // could overflow.
        need (pos <= size && static_cast<std::uint64_t> (width) <= size - pos);
        std::uint64_t value = 0;
        for (int i = 0; i < width; ++i)
            value |= static_cast<std::uint64_t> (data[pos + static_cast<std::uint64_t> (i)]) << (8 * i);
        return value;
    }

    void tag (std::uint64_t pos, const char* text) const
    {
        const auto length = std::strlen (text);
        need (pos <= size && length <= size - pos && std::memcmp (data + pos, text, length) == 0);
    }

    // Returns the position just after the chunk, at most `limit`. The short form counts its length
    // from pos + 8, so it must be at least 12 to cover the u32 at pos + 16. In long form, chunk
    // 118 at 48 with length 72 ends at 48 + 20 + 72 = 140.
    std::uint64_t dsin (std::uint64_t pos, std::uint32_t id, std::uint64_t limit, bool longForm) const
    {
        tag (pos, "DSIN");
        need (u (pos + 4, 4) == id);
        const auto length = u (pos + (longForm ? 12 : 8), 8);
        need (length <= limit);
        const auto base = pos + (longForm ? 20 : 8);
        need (length <= UINT64_MAX - base);
        const auto end = base + length;
        need (end <= limit && end >= pos + 20);
        need (u (pos + (longForm ? 8 : 16), 4) == 1);
        return end;
    }
};

bool hasText (const std::uint8_t* data, std::uint64_t size, std::uint64_t pos, const char* text)
{
    const auto length = std::strlen (text);
    return pos <= size && length <= size - pos && std::memcmp (data + pos, text, length) == 0;
}

std::string utf16le (const Reader& reader, std::uint64_t pos, std::uint64_t units)
{
    std::string text;
    for (std::uint64_t i = 0; i < units; ++i)
    {
        const auto unit = reader.u (pos + 2 * i, 2);
        // One unit outside 1 to 127 empties the whole text; the file is still accepted.
        if (unit < 1 || unit > 127)
            return {};
        text.push_back (static_cast<char> (unit));
    }
    return text;
}
} // namespace

Container readContainer (const std::uint8_t* file, std::uint64_t length)
{
    Container result;
    const Reader reader { file, length };
    if (length < 16 || reader.u (0, 8) != length || reader.u (8, 4) != 1 || ! hasText (file, length, 12, containerTag))
    {
        result.error = notAProject;
        return result;
    }
    try
    {
        reader.need (length >= 24 && reader.u (16, 8) == 1);
        reader.need (reader.dsin (48, 118, length, true) == 140);
        if (length < 210 || ! hasText (file, length, 202, "2SAMJORP"))
        {
            result.error = notAProject;
            return result;
        }
        reader.need (reader.u (210, 8) == length - 210);
        reader.need (reader.u (218, 4) == 1);
        reader.tag (222, "hsin");
        reader.need (reader.u (226, 8) == 1);
        const auto a = reader.dsin (258, 101, length, true);
        reader.need (reader.u (a, 1) == 0 && reader.u (a + 1, 4) == 1);
        const auto n = reader.u (a + 5, 4);
        // The 21 is 9 bytes before the text and three u32 after it: with n = 5 the text ends at a
        // + 19 and the next chunk starts at a + 31.
        reader.need (n < 100 && a + 21 + 2 * n <= length);
        result.version = utf16le (reader, a + 9, n);
        const auto afterText = a + 9 + 2 * n;
        reader.need (reader.u (afterText, 4) == 1 && reader.u (afterText + 4, 4) == 3 && reader.u (afterText + 8, 4) == 0);
        const auto d = reader.dsin (afterText + 12, 108, length, false);
        reader.need (reader.u (d, 4) == 2);
        const auto f = reader.dsin (d + 4, 121, length, false);
        reader.need (reader.u (f, 4) == 1);
        const auto g = reader.dsin (f + 4, 116, length, false);
        reader.need (g == length);
        reader.tag (f + 24, "hsin");
        const auto h = reader.dsin (f + 60, 116, g, true);
        reader.need (reader.u (h, 1) == 0 && reader.u (h + 1, 4) == 1 && reader.u (h + 5, 4) == 0);
        reader.need (reader.dsin (h + 9, 109, g, false) == g);
        reader.tag (h + 29, "hsin");
        const auto l = reader.dsin (h + 65, 109, g, true);
        reader.need (reader.u (l, 4) == 1);
        const auto q = reader.u (l + 4, 8);
        const auto p = reader.u (l + 12, 4);
        // The payload has 16 bytes before it, counted from l, and 16 after: l = 500 and p = 1000
        // need a file of 1532 bytes and give offset 516.
        reader.need (q == p + 4 && l + p + 32 == length);
        result.offset = l + 16;
        result.size = p;
    }
    catch (const Broken& broken)
    {
        // Drops a version read before the failure.
        result = {};
        result.error = broken.text;
    }
    return result;
}
} // namespace tonvik::maschine
