#pragma once

#include "Core/DawTree/DawNode.h"

#include <cstdint>
#include <exception>
#include <optional>
#include <string>
#include <string_view>

namespace tonvik
{
/** The value of the element's first attribute named exactly `name`, or nothing. The view
    lives as long as the node's attributes are unchanged. */
std::optional<std::string_view> attribute (const DawNode& node, std::string_view name) noexcept;

namespace asused
{
    /** Why the evaluation of one clip use was refused. Thrown only inside the clip analysis;
        its public entry points turn it into a Value without value that carries `reason`. */
    struct Stop : std::exception
    {
        explicit Stop (std::string why) : reason (std::move (why)) {}

        const char* what() const noexcept override { return reason.c_str(); }

        /** A complete German reason: "fehler: ..." for damaged or contradictory input,
            "nicht_unterstuetzt: ..." for sound input that is not carried over. */
        std::string reason;
    };

    /** The element's first child named exactly `name`, or nullptr. */
    const DawNode* firstChild (const DawNode& node, std::string_view name) noexcept;

    /** The time unit in effect at `element`: its own "timeUnit", else the inherited one, where
        it is kept (valid as long as both are). */
    const std::string& timeUnitAt (const DawNode& element, const std::string& inherited);

    /** A beat time as ticks (960 per beat, halves away from zero). Throws Stop
        "fehler: {name} fehlt" without a value, and "fehler: {name} "{text}" ist keine endliche
        Zahl" for a text that is no finite number or lies beyond 2^53 - 1 ticks. */
    std::int64_t ticks (std::optional<std::string_view> value, std::string_view name);
} // namespace asused
} // namespace tonvik
