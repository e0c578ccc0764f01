#include "Core/Bytes/SafeFileName.h"

#include "Core/Bytes/Utf8Sequence.h"

#include <cctype>
#include <string_view>

namespace tonvik
{
namespace
{
// Longer texts after the last dot are taken for part of the name, not an extension worth keeping.
constexpr std::size_t longestKeptExtension = 16;

bool isReservedBaseName (std::string_view base)
{
    std::string upper;
    for (const char c : base)
        upper += static_cast<char> (std::toupper (static_cast<unsigned char> (c)));

    if (upper == "CON" || upper == "PRN" || upper == "AUX" || upper == "NUL")
        return true;
    return upper.size() == 4 && (upper.compare (0, 3, "COM") == 0 || upper.compare (0, 3, "LPT") == 0)
        && upper[3] >= '1' && upper[3] <= '9';
}

bool isWhiteSpace (char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
}

/** Forbidden characters, control characters and bytes of invalid UTF-8 become "_". */
std::string replaceUnsafeCharacters (const std::string& name)
{
    std::string safe;
    safe.reserve (name.size());
    const auto* bytes = reinterpret_cast<const unsigned char*> (name.data());
    for (std::size_t i = 0; i < name.size();)
    {
        std::uint32_t codePoint = 0;
        const auto length = decodeUtf8Sequence (bytes + i, name.size() - i, codePoint);
        if (length == 0 || codePoint < 0x20 || codePoint == 0x7f
            || (codePoint < 0x80 && std::string_view ("\\/:*?\"<>|").find (static_cast<char> (codePoint)) != std::string_view::npos))
        {
            safe += '_';
            i += length == 0 ? 1 : length;
            continue;
        }
        safe.append (name, i, length);
        i += length;
    }
    return safe;
}

void trimEnd (std::string& safe)
{
    while (! safe.empty() && isWhiteSpace (safe.back()))
        safe.pop_back();
    while (! safe.empty() && (safe.back() == '.' || safe.back() == ' '))
        safe.pop_back();
}

/** Where the extension starts, or the size when there is none worth keeping. */
std::size_t extensionStart (const std::string& safe)
{
    const auto dot = safe.rfind ('.');
    if (dot == std::string::npos || dot == 0 || safe.size() - dot > longestKeptExtension)
        return safe.size();
    return dot;
}

/** Cuts the base name at a character boundary until the whole fits. */
void cutToLength (std::string& safe)
{
    if (safe.size() <= maximumSafeFileNameBytes)
        return;
    const auto start = extensionStart (safe);
    const auto extension = safe.substr (start);
    auto keep = maximumSafeFileNameBytes - extension.size();
    // Step back over continuation bytes so no character is split.
    while (keep > 0 && (static_cast<unsigned char> (safe[keep]) & 0xc0u) == 0x80u)
        --keep;
    safe.resize (keep);
    trimEnd (safe);
    safe += extension;
}
} // namespace

std::string safeFileName (const std::string& name, const std::string& fallback)
{
    // Trailing white space goes before control characters become "_", so a name ending in a
    // line break loses it rather than gaining a "_".
    auto trimmed = name;
    while (! trimmed.empty() && isWhiteSpace (trimmed.back()))
        trimmed.pop_back();
    auto safe = replaceUnsafeCharacters (trimmed);
    if (! safe.empty() && safe.front() == '~')
        safe.front() = '_';

    trimEnd (safe);
    cutToLength (safe);
    if (safe.empty())
        return fallback;

    const auto dot = safe.rfind ('.');
    const auto baseLength = (dot == std::string::npos || dot == 0) ? safe.size() : dot;
    if (isReservedBaseName (std::string_view (safe).substr (0, baseLength)))
        safe.insert (baseLength, "_");
    return safe;
}
} // namespace tonvik
