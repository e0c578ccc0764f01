/*
 * Lowers a copy byte by byte with plain comparisons, so the locale plays no part.
 */
#include "Core/Analysis/AsciiLower.h"

namespace tonvik
{
std::string asciiLower (std::string_view text)
{
    std::string lowered (text);
    for (auto& c : lowered)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char> (c - 'A' + 'a');
    return lowered;
}
} // namespace tonvik
