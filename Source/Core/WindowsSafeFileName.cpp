/*
 * Makes a file name acceptable by replacing characters, trimming the end and then marking reserved
 * names. The order matters, since trimming can uncover a reserved name: "CON. " becomes "CON" and
 * then "CON_".
 */
#include "Core/WindowsSafeFileName.h"

#include <cctype>
#include <string_view>

namespace tonvik
{
namespace
{
bool isReservedBaseName (std::string_view base)
{
    std::string upper;
    // The cast is needed because toupper is undefined for negative char values other than EOF.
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
} // namespace

std::string windowsSafeFileName (const std::string& name, const std::string& fallback)
{
    std::string safe = name;
    for (auto& c : safe)
        if (std::string_view ("\\/:*?\"<>|").find (c) != std::string_view::npos)
            c = '_';

    while (! safe.empty() && isWhiteSpace (safe.back()))
        safe.pop_back();
    // Dots and blanks may alternate, so one loop takes both: "a. ." becomes "a".
    while (! safe.empty() && (safe.back() == '.' || safe.back() == ' '))
        safe.pop_back();

    if (safe.empty())
        return fallback;

    // The mark goes before the extension: "nul.txt" becomes "nul_.txt".
    const auto dot = safe.rfind ('.');
    const auto baseLength = (dot == std::string::npos || dot == 0) ? safe.size() : dot;
    if (isReservedBaseName (std::string_view (safe).substr (0, baseLength)))
        safe.insert (baseLength, "_");
    return safe;
}
} // namespace tonvik
