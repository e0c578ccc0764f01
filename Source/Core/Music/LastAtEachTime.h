#pragma once

#include <algorithm>
#include <utility>
#include <vector>

namespace tonvik
{
/** The points in time order, of several at one time only the last given: where a course holds
    more than one point at a moment, the one saved last is the one that plays. `timeOf` gives a
    point's time; points of equal time keep their order otherwise. */
template <typename Point, typename TimeOf>
std::vector<Point> lastAtEachTime (std::vector<Point> points, TimeOf timeOf)
{
    std::stable_sort (points.begin(), points.end(), [&] (const Point& a, const Point& b) { return timeOf (a) < timeOf (b); });
    std::vector<Point> last;
    for (auto& point : points)
        if (! last.empty() && timeOf (last.back()) == timeOf (point))
            last.back() = std::move (point);
        else
            last.push_back (std::move (point));
    return last;
}
} // namespace tonvik
