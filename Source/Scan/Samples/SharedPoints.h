#pragma once

#include <cstddef>
#include <initializer_list>
#include <memory>
#include <vector>

namespace tonvik
{
/** A waveform's drawing points, read-only once made, so that copies share one list: a
    waveform served from memory reaches the view that draws it without a copy of its
    points. Giving it a new list replaces what this one holds and leaves its copies alone.
    Copies may be read from any threads at once. */
template <typename Point>
class SharedPoints
{
public:
    SharedPoints() = default;
    SharedPoints (std::vector<Point> points)
        : list (points.empty() ? nullptr : std::make_shared<const std::vector<Point>> (std::move (points)))
    {
    }
    SharedPoints (std::initializer_list<Point> points) : SharedPoints (std::vector<Point> (points)) {}

    /** The points; an empty list when there are none. */
    const std::vector<Point>& points() const noexcept { return list != nullptr ? *list : none(); }

    std::size_t size() const noexcept { return points().size(); }
    bool empty() const noexcept { return points().empty(); }
    const Point& operator[] (std::size_t i) const noexcept { return points()[i]; }
    auto begin() const noexcept { return points().begin(); }
    auto end() const noexcept { return points().end(); }

    /** Equal points, whether shared or not. */
    bool operator== (const SharedPoints& other) const { return points() == other.points(); }

private:
    static const std::vector<Point>& none() noexcept
    {
        static const std::vector<Point> empty;
        return empty;
    }

    std::shared_ptr<const std::vector<Point>> list;
};
} // namespace tonvik
