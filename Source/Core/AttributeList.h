#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace tonvik
{
/** Ordered (name, value) pairs of one element; a name may repeat in trees built by code. */
using AttributeList = std::vector<std::pair<std::string, std::string>>;

/** The value of the first pair named exactly `name`, or nullptr; mutable for a mutable list. */
template <typename List>
auto* firstAttribute (List& attributes, std::string_view name) noexcept
{
    decltype (&attributes.front().second) found = nullptr;

    for (auto& [key, value] : attributes)
    {
        if (key == name)
        {
            found = &value;
            break;
        }
    }

    return found;
}
} // namespace tonvik
