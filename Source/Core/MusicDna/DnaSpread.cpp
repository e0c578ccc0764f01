/*
 * Computes medians, quartiles and outer points of a list of numbers. Both public functions sort
 * their own copy, so the caller's order is kept; NaN must not occur, as it breaks the ordering
 * std::sort requires.
 */
#include "Core/MusicDna/DnaSpread.h"

#include <algorithm>
#include <cmath>

namespace tonvik
{
namespace
{
    // Needs at least one value in ascending order; the pointer lets spreadOf pass half of a list
    // without copying.
    double medianOfSorted (const double* values, std::size_t count)
    {
        const auto middle = count / 2;
        return count % 2 == 1 ? values[middle] : (values[middle - 1] + values[middle]) / 2.0;
    }

    /** The sorted value at ceil (share * n) - 1, or the first when that is not positive. */
    double pointOf (const std::vector<double>& sorted, double share)
    {
        // With 10 values, 0.05 gives ceil (0.5) - 1 = 0, the first, and 0.95 gives ceil (9.5) - 1
        // = 9, the last.
        const auto index = std::ceil (share * (double) sorted.size()) - 1.0;
        return index > 0.0 ? sorted[std::min ((std::size_t) index, sorted.size() - 1)] : sorted.front();
    }
} // namespace

double medianOf (std::vector<double> values)
{
    if (values.empty())
        return 0.0;
    std::sort (values.begin(), values.end());
    return medianOfSorted (values.data(), values.size());
}

std::optional<DnaSpread> spreadOf (std::vector<double> values)
{
    if (values.size() < 4)
        return std::nullopt;
    std::sort (values.begin(), values.end());

    const auto n = values.size();
    const auto half = n / 2;
    DnaSpread spread;
    spread.lowest = values.front();
    spread.highest = values.back();
    spread.median = medianOfSorted (values.data(), n);
    spread.lowerQuartile = medianOfSorted (values.data(), half);
    // For 7 values `half` is 3: the lower half is indexes 0 to 2, the upper 4 to 6.
    spread.upperQuartile = medianOfSorted (values.data() + (n - half), half);
    spread.low = pointOf (values, 0.05);
    spread.high = pointOf (values, 0.95);
    return spread;
}
} // namespace tonvik
