/*
 * Converts between an Audio Unit's three four-character codes and the GUID that carries them, one
 * function for each direction. Both rely on the same byte order and the same four closing bytes,
 * so a change to the layout in one must be matched in the other or a round trip fails.
 */
#include "Core/PluginIds/StudioOneAuPluginId.h"

#include "Core/Bytes/HexDigit.h"

namespace tonvik
{
namespace
{
bool printable (unsigned char c) noexcept
{
    return c >= 32 && c <= 126;
}
} // namespace

std::optional<std::string> studioOneAuPluginId (std::string_view guidText)
{
    unsigned char bytes[16] {};
    std::size_t digits = 0;

    for (char c : guidText)
    {
        if (c == '-' || c == '{' || c == '}')
            continue;

        const auto value = hexDigitValue (c);

        // Checking the count before the write keeps a 33rd digit from landing beyond the sixteen
        // bytes.
        if (value < 0 || digits == 32)
            return std::nullopt;

        // The first digit of a pair moves into the high half when the second arrives: 6 and then 1
        // leave 0x61, the letter "a".
        bytes[digits / 2] = (unsigned char) ((bytes[digits / 2] << 4) | value);
        ++digits;
    }

    if (digits != 32)
        return std::nullopt;

    // The GUID holds the subtype as characters 3, 4, 1, 2, the manufacturer reversed, and
    // the reversed tag "KLAB" at the end.
    const unsigned char type[4] { bytes[0], bytes[1], bytes[2], bytes[3] };
    // A subtype "abcd" is stored as "cdab", so the second pair is read first.
    const unsigned char subtype[4] { bytes[6], bytes[7], bytes[4], bytes[5] };
    const unsigned char maker[4] { bytes[11], bytes[10], bytes[9], bytes[8] };

    if (bytes[12] != 'B' || bytes[13] != 'A' || bytes[14] != 'L' || bytes[15] != 'K')
        return std::nullopt;

    std::string id = "au:";

    for (const auto* code : { type, subtype, maker })
    {
        for (int i = 0; i < 4; ++i)
        {
            if (! printable (code[i]))
                return std::nullopt;

            id += (char) code[i];
        }

        id += ':';
    }

    // Each code was followed by a colon; the last one is surplus.
    id.pop_back();
    return id;
}

std::optional<std::string> studioOneAuGuid (std::uint32_t type, std::uint32_t subtype, std::uint32_t manufacturer)
{
    const auto character = [] (std::uint32_t code, int position) // position 1 to 4 in reading order
    { return static_cast<unsigned char> (code >> (8 * (4 - position))); };

    const unsigned char bytes[16] {
        character (type, 1),         character (type, 2),         character (type, 3),         character (type, 4),
        character (subtype, 3),      character (subtype, 4),      character (subtype, 1),      character (subtype, 2),
        character (manufacturer, 4), character (manufacturer, 3), character (manufacturer, 2), character (manufacturer, 1),
        'B', 'A', 'L', 'K',
    };

    std::string guid;
    guid.reserve (32);
    for (int i = 0; i < 16; ++i)
    {
        // Only the twelve code bytes need the check, as the tag is constant.
        if (i < 12 && ! printable (bytes[i]))
            return std::nullopt;
        appendHexByte (guid, bytes[i]);
    }
    return guid;
}
} // namespace tonvik
