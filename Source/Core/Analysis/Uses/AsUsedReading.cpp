/*
 * Small readers for elements of the DAW tree. A missing attribute travels as an empty optional
 * that `ticks` turns into a thrown Stop, so its result can be passed on without a check in
 * between.
 */
#include "Core/Analysis/Uses/AsUsedReading.h"

#include "Core/Music/Ticks.h"

namespace tonvik
{
std::optional<std::string_view> attribute (const DawNode& node, std::string_view name) noexcept
{
    if (const auto* value = node.findAttribute (name))
        return std::string_view (*value);

    return std::nullopt;
}

namespace asused
{
    const DawNode* firstChild (const DawNode& node, std::string_view name) noexcept
    {
        for (const auto& child : node.children)
            if (child.name == name)
                return &child;

        return nullptr;
    }

    // Returns a reference, so a temporary passed as `inherited` would dangle when the element has
    // no unit of its own.
    const std::string& timeUnitAt (const DawNode& element, const std::string& inherited)
    {
        if (const auto* own = element.findAttribute ("timeUnit"))
            return *own;

        return inherited;
    }

    std::int64_t ticks (std::optional<std::string_view> value, std::string_view name)
    {
        if (! value)
            throw Stop ("fehler: " + std::string (name) + " fehlt");

        // The name goes into the message only, to tell which value was refused.
        const auto read = beatsToTicks (*value);
        if (! read.known)
            throw Stop ("fehler: " + std::string (name) + " \"" + std::string (*value) + "\" ist keine endliche Zahl");

        return read.value;
    }
} // namespace asused
} // namespace tonvik
