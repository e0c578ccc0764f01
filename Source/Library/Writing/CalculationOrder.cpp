/*
 * Sorts positions rather than the names themselves: "c", "a", "b" gives 1, 2, 0.
 */
#include "Library/Writing/CalculationOrder.h"

#include <algorithm>
#include <numeric>

const std::vector<std::uint32_t>& CalculationOrder::of (const std::vector<std::string_view>& names)
{
    if (std::equal (names.begin(), names.end(), lastNames.begin(), lastNames.end()))
        return order;

    // Kept as owned strings, because the caller's views may be gone by the next comparison.
    lastNames.assign (names.begin(), names.end());
    order.resize (names.size());
    std::iota (order.begin(), order.end(), std::uint32_t { 0 });
    std::stable_sort (order.begin(), order.end(), [&] (std::uint32_t a, std::uint32_t b) { return names[a] < names[b]; });
    return order;
}
