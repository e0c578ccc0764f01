/*
 * Maps each byte to its code point and encodes that as one to three bytes of UTF-8.
 */
#include "Core/Text/Cp1252.h"

namespace tonvik
{
std::string cp1252ToUtf8 (const std::uint8_t* bytes, std::size_t length)
{
    // Covers 0x80 to 0x9F only; every other byte equals its code point.
    static constexpr std::uint16_t table[32] = {
        0x20AC, 0xFFFD, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0xFFFD, 0x017D, 0xFFFD,
        0xFFFD, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0xFFFD, 0x017E, 0x0178,
    };

    std::string text;
    text.reserve (length);
    for (std::size_t i = 0; i < length; ++i)
    {
        const auto byte = bytes[i];
        const std::uint32_t code = byte >= 0x80 && byte <= 0x9F ? table[byte - 0x80] : byte;
        // Three bytes are enough, as no code exceeds 0xFFFD. Byte 0xE9 becomes C3 A9, and byte
        // 0x80 becomes U+20AC, written E2 82 AC.
        if (code < 0x80)
        {
            text.push_back (static_cast<char> (code));
        }
        else if (code < 0x800)
        {
            text.push_back (static_cast<char> (0xC0 | (code >> 6)));
            text.push_back (static_cast<char> (0x80 | (code & 0x3F)));
        }
        else
        {
            text.push_back (static_cast<char> (0xE0 | (code >> 12)));
            text.push_back (static_cast<char> (0x80 | ((code >> 6) & 0x3F)));
            text.push_back (static_cast<char> (0x80 | (code & 0x3F)));
        }
    }
    return text;
}
} // namespace tonvik
