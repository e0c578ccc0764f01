/*
 * Converts between UTF-8 bytes and code points. Judging bytes is left to decodeUtf8Sequence; the
 * functions that walk a text call it at each position and advance by the length it returns. They
 * differ in what they do with a 0: isValidUtf8 stops, while escapeInvalidUtf8 and utf16Units
 * replace that one byte and go on with the next.
 */
#include "Core/Bytes/Utf8Sequence.h"

namespace tonvik
{
std::size_t decodeUtf8Sequence (const unsigned char* bytes, std::size_t available, std::uint32_t& codePoint) noexcept
{
    const auto lead = bytes[0];

    if (lead < 0x80)
    {
        codePoint = lead;
        return 1;
    }

    std::size_t size = 0;
    std::uint32_t shortest = 0;

    // C0 and C1 could only begin over-long forms, and F5 upwards only values above U+10FFFF, so
    // they are refused as leads.
    if (lead >= 0xC2 && lead <= 0xDF)      { size = 2; shortest = 0x80; }
    else if (lead >= 0xE0 && lead <= 0xEF) { size = 3; shortest = 0x800; }
    else if (lead >= 0xF0 && lead <= 0xF4) { size = 4; shortest = 0x10000; }
    else return 0;

    if (available < size)
        return 0;

    // The shift leaves the lead's payload bits: 0x1F for size 2, 0x0F for 3, 0x07 for 4. E2 82 AC
    // starts as 2, becomes 0x82 and then 0x20AC.
    std::uint32_t value = lead & (0x7Fu >> size);

    for (std::size_t k = 1; k < size; ++k)
    {
        if ((bytes[k] & 0xC0) != 0x80)
            return 0;

        value = (value << 6) | (bytes[k] & 0x3Fu);
    }

    // ED A0 80 has well-formed bytes but gives 0xD800, a surrogate, and fails here.
    if (value < shortest || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF))
        return 0;

    codePoint = value;
    return size;
}

void appendUtf8Sequence (std::string& text, std::uint32_t codePoint)
{
    if (codePoint < 0x80)
    {
        text += static_cast<char> (codePoint);
    }
    else if (codePoint < 0x800)
    {
        text += static_cast<char> (0xC0 | (codePoint >> 6));
        text += static_cast<char> (0x80 | (codePoint & 0x3F));
    }
    else if (codePoint < 0x10000)
    {
        text += static_cast<char> (0xE0 | (codePoint >> 12));
        text += static_cast<char> (0x80 | ((codePoint >> 6) & 0x3F));
        text += static_cast<char> (0x80 | (codePoint & 0x3F));
    }
    else
    {
        text += static_cast<char> (0xF0 | (codePoint >> 18));
        text += static_cast<char> (0x80 | ((codePoint >> 12) & 0x3F));
        text += static_cast<char> (0x80 | ((codePoint >> 6) & 0x3F));
        text += static_cast<char> (0x80 | (codePoint & 0x3F));
    }
}
std::string escapeInvalidUtf8 (std::string_view text)
{
    static constexpr char hexDigits[] = "0123456789ABCDEF";
    std::string escaped;
    escaped.reserve (text.size());
    const auto* bytes = reinterpret_cast<const unsigned char*> (text.data());
    for (std::size_t i = 0; i < text.size();)
    {
        std::uint32_t codePoint = 0;
        if (const auto length = decodeUtf8Sequence (bytes + i, text.size() - i, codePoint); length > 0)
        {
            escaped.append (text, i, length);
            i += length;
            continue;
        }
        escaped += "\\x";
        escaped += hexDigits[bytes[i] >> 4];
        escaped += hexDigits[bytes[i] & 0xF];
        // Only the bad byte is skipped, so what follows is decoded afresh: E2 41 becomes "\xE2A".
        ++i;
    }
    return escaped;
}

bool isValidUtf8 (std::string_view text) noexcept
{
    const auto* bytes = reinterpret_cast<const unsigned char*> (text.data());
    for (std::size_t i = 0; i < text.size();)
    {
        std::uint32_t codePoint = 0;
        const auto length = decodeUtf8Sequence (bytes + i, text.size() - i, codePoint);
        if (length == 0)
            return false;
        i += length;
    }
    return true;
}
std::vector<std::uint16_t> utf16Units (std::string_view text)
{
    std::vector<std::uint16_t> units;
    // Enough for any text, since no sequence gives more units than it has bytes.
    units.reserve (text.size());
    const auto* bytes = reinterpret_cast<const unsigned char*> (text.data());
    for (std::size_t i = 0; i < text.size();)
    {
        std::uint32_t codePoint = 0;
        auto length = decodeUtf8Sequence (bytes + i, text.size() - i, codePoint);
        if (length == 0)
        {
            // A failed decode leaves codePoint unspecified, so it is set here; length 1 keeps the
            // loop moving.
            codePoint = 0xFFFD;
            length = 1;
        }
        i += length;
        if (codePoint >= 0x10000)
        {
            // U+1F600 leaves 0xF600, which splits into D83D and DE00.
            codePoint -= 0x10000;
            units.push_back (static_cast<std::uint16_t> (0xD800 | (codePoint >> 10)));
            units.push_back (static_cast<std::uint16_t> (0xDC00 | (codePoint & 0x3FF)));
        }
        else
        {
            units.push_back (static_cast<std::uint16_t> (codePoint));
        }
    }
    return units;
}
} // namespace tonvik
