/*
 * Checks and normalises identifier text by comparing ASCII characters, so the locale has no
 * influence; auGuidPluginId combines these helpers with the GUID decoder.
 */
#include "Core/PluginIds/PluginIdText.h"

#include "Core/PluginIds/StudioOneAuPluginId.h"

namespace tonvik
{
bool isDecimalDigits (std::string_view text) noexcept
{
    if (text.empty())
        return false;

    for (char c : text)
        if (c < '0' || c > '9')
            return false;

    return true;
}

bool isHexClassId (std::string_view text) noexcept
{
    if (text.size() != 32)
        return false;

    for (char c : text)
        if (! ((c >= '0' && c <= '9') || (c >= 'A' && c <= 'F') || (c >= 'a' && c <= 'f')))
            return false;

    return true;
}

std::string upperHexLetters (std::string_view text)
{
    std::string upper (text);

    for (auto& c : upper)
        if (c >= 'a' && c <= 'f')
            c = (char) (c - 'a' + 'A');

    return upper;
}

std::optional<std::string> auGuidPluginId (std::string_view deviceId)
{
    if (! isHexClassId (deviceId))
        return std::nullopt;

    // The readable codes take precedence. A GUID without the expected tag, or with unprintable
    // codes, falls through and is named by its own digits.
    if (auto codes = studioOneAuPluginId (deviceId))
        return codes;

    return "au:" + upperHexLetters (deviceId);
}
} // namespace tonvik
