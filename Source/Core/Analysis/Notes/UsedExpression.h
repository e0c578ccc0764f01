#pragma once

#include "Core/Analysis/Notes/UsedPoint.h"

#include <optional>
#include <string>
#include <vector>

namespace tonvik
{
/** One note expression of a sounding note. */
struct UsedExpression
{
    /** The expression name as the project gives it ("pitchBend", "timbre", ...). */
    std::string expression;

    std::optional<std::string> unit;

    /** In document order, not sorted. */
    std::vector<UsedPoint> points;

    bool operator== (const UsedExpression&) const = default;
};
} // namespace tonvik
