/*
 * Accepts a text only when it reads as a whole number from 1 to 2147483647.
 */
#include "Export/Run/SignatureText.h"

#include "Core/Bytes/NumberText.h"

#include <cmath>

namespace tonvik
{
bool isWholeSignaturePart (const std::optional<std::string>& text)
{
    constexpr double largestSignaturePart = 2147483647.0;
    if (! text.has_value())
        return false;
    const auto value = readFiniteDouble (*text);
    // 4.5 fails, as trunc makes it 4.
    return value.has_value() && *value > 0 && *value <= largestSignaturePart && *value == std::trunc (*value);
}
} // namespace tonvik
