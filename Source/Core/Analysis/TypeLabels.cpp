/*
 * Looks a label word up by a case-sensitive scan, so the index found doubles as its sort rank.
 */
#include "Core/Analysis/TypeLabels.h"

namespace tonvik
{
std::int32_t typeLabelIndex (std::string_view word) noexcept
{
    for (std::size_t i = 0; i < typeLabels.size(); ++i)
        if (typeLabels[i].word == word)
            return static_cast<std::int32_t> (i);

    return -1;
}
} // namespace tonvik
