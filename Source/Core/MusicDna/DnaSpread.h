#pragma once

#include <optional>
#include <vector>

namespace tonvik
{
/** How one metric's values are spread. */
struct DnaSpread
{
    double lowest = 0, lowerQuartile = 0, median = 0, upperQuartile = 0, highest = 0;

    /** The 5 and the 95 percent points. */
    double low = 0, high = 0;

    bool operator== (const DnaSpread&) const = default;
};

/** The middle value, or the mean of the two middle values; `values` must hold at least one. */
double medianOf (std::vector<double> values);

/** The spread of four or more values; none for fewer. The quartiles are the medians of the
    lower and the upper half (an odd count's middle value is in neither). */
std::optional<DnaSpread> spreadOf (std::vector<double> values);
} // namespace tonvik
