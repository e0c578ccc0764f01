#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace tonvik
{
/** Reads an Audio Unit class GUID as Studio One writes it (32 hexadecimal digits in any case;
    "-", "{" and "}" are passed over) back into "au:" type ":" subtype ":" manufacturer.
    Nothing when the text is no such GUID or a code holds a character outside 32 to 126. */
std::optional<std::string> studioOneAuPluginId (std::string_view guidText);

/** The 32 upper-case hexadecimal digits under which DAW files name an Audio Unit, from its
    three four-character codes (characters big-endian, so "aumu" is 1635085685): the type's
    characters in order, the subtype's as 3, 4, 1, 2, the manufacturer's reversed, then
    "42414C4B". Nothing when any of the twelve characters lies outside 32 to 126. */
std::optional<std::string> studioOneAuGuid (std::uint32_t type, std::uint32_t subtype, std::uint32_t manufacturer);
} // namespace tonvik
