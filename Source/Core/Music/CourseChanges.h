#pragma once

#include <cstdint>
#include <iterator>
#include <set>

namespace tonvik
{
/** How many points of a course, in time order, bring a value other than the one before them:
    the changes a listener hears. A point repeating the value in force changes nothing.
    `valueOf` gives a point's value. */
template <typename Course, typename ValueOf>
std::int64_t courseChanges (const Course& course, ValueOf valueOf)
{
    std::int64_t changes = 0;
    auto point = std::begin (course);
    const auto end = std::end (course);

    if (point == end)
        return 0;

    auto inForce = valueOf (*point);

    for (++point; point != end; ++point)
    {
        auto value = valueOf (*point);

        if (! (value == inForce))
        {
            ++changes;
            inForce = value;
        }
    }

    return changes;
}

/** How many values a course takes besides the one it starts with, each counted once: the
    values a start value alone leaves out. `valueOf` gives a point's value. */
template <typename Course, typename ValueOf>
std::int64_t valuesBesidesStart (const Course& course, ValueOf valueOf)
{
    std::set<decltype (valueOf (*std::begin (course)))> values;

    for (const auto& point : course)
        values.insert (valueOf (point));

    return values.empty() ? 0 : static_cast<std::int64_t> (values.size()) - 1;
}
} // namespace tonvik
