/*
 * Packs the hexadecimal digits of a GUID into 16 bytes and rearranges them into three
 * four-character codes. A failed check returns nothing, so no partial id gets out.
 */
#include "Core/StudioOneAuPluginId.h"

#include "Core/HexDigit.h"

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

        // The test for 32 keeps the write below inside the array; a 33rd digit refuses the text.
        if (value < 0 || digits == 32)
            return std::nullopt;

        // The high digit comes first: "4" and then "B" give 0x4B.
        bytes[digits / 2] = (unsigned char) ((bytes[digits / 2] << 4) | value);
        ++digits;
    }

    if (digits != 32)
        return std::nullopt;

    // The GUID holds the subtype as characters 3, 4, 1, 2, the manufacturer reversed, and
    // the reversed tag "KLAB" at the end.
    const unsigned char type[4] { bytes[0], bytes[1], bytes[2], bytes[3] };
    // Bytes 4 to 7 holding "cdab" give the subtype "abcd".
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

    // Drops the colon that the loop put after the last code.
    id.pop_back();
    return id;
}
} // namespace tonvik
