#pragma once

#include <cstdint>
#include <string_view>

namespace tonvik
{
/** The three four-character codes of an Audio Unit preset in XML property-list text: the
    integers after the keys "type", "subtype" and "manufacturer" (the characters big-endian, so
    "aumu" is 1635085685). Each key must occur once; the first "<integer>" after it must hold
    plain decimal digits worth less than 4294967296. Outputs are set only when all three read. */
bool readAuPluginCodes (std::string_view xmlText, std::uint32_t& type, std::uint32_t& subtype, std::uint32_t& manufacturer);
} // namespace tonvik
