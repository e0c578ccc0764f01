/*
 * Lowers a copy through asciiLowerByte, so both follow one rule.
 */
#include "Core/Analysis/Names/AsciiLower.h"

namespace tonvik
{
std::string asciiLower (std::string_view text)
{
    std::string lowered (text);
    for (auto& c : lowered)
        c = asciiLowerByte (c);
    return lowered;
}
} // namespace tonvik
