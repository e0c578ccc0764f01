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

    // Names of one element mostly differ in length or in their first byte, which settles the
    // comparison without a call.
    for (auto& [key, value] : attributes)
    {
        if (key.size() == name.size() && (name.empty() || key[0] == name[0]) && std::string_view (key) == name)
        {
            found = &value;
            break;
        }
    }

    return found;
}
} // namespace tonvik
