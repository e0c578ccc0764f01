/*
 * Picks three numbers out of property-list text by plain string search, running plistNumber once
 * for each key and reporting success only when all of them were read.
 */
#include "Core/PluginStates/AuPresetCodes.h"

#include <optional>
#include <string>

namespace tonvik
{
namespace
{
// A text search, not an XML parse: the preset is only ever looked at for these three numbers,
// and an integer need not follow its key directly.
std::optional<std::uint32_t> plistNumber (std::string_view text, std::string_view name)
{
    // With the tags included in the search, "type" cannot match inside "subtype". A key that
    // occurs twice is refused, since nothing tells which number counts.
    const auto key = "<key>" + std::string (name) + "</key>";
    const auto at = text.find (key);
    if (at == std::string_view::npos || text.find (key, at + key.size()) != std::string_view::npos)
        return std::nullopt;

    constexpr std::string_view open = "<integer>", close = "</integer>";
    const auto start = text.find (open, at + key.size());
    if (start == std::string_view::npos)
        return std::nullopt;
    const auto digitsStart = start + open.size();
    const auto end = text.find (close, digitsStart);
    // An empty element is refused here; the loop below would otherwise turn it into 0.
    if (end == std::string_view::npos || end == digitsStart)
        return std::nullopt;

    std::uint64_t value = 0;
    for (const char c : text.substr (digitsStart, end - digitsStart))
    {
        if (c < '0' || c > '9')
            return std::nullopt;
        value = value * 10 + static_cast<std::uint64_t> (c - '0');
        // Testing after each digit keeps the value within 32 bits before the next multiplication,
        // so the 64-bit sum cannot wrap however long the digit run is.
        if (value > 0xFFFFFFFFull)
            return std::nullopt;
    }
    return static_cast<std::uint32_t> (value);
}
} // namespace

bool readAuPluginCodes (std::string_view xmlText, std::uint32_t& type, std::uint32_t& subtype, std::uint32_t& manufacturer)
{
    const auto readType = plistNumber (xmlText, "type");
    const auto readSubtype = plistNumber (xmlText, "subtype");
    const auto readManufacturer = plistNumber (xmlText, "manufacturer");
    if (! readType || ! readSubtype || ! readManufacturer)
        return false;
    type = *readType;
    subtype = *readSubtype;
    manufacturer = *readManufacturer;
    return true;
}
} // namespace tonvik
