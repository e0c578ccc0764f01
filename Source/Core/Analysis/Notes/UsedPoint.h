#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace tonvik
{
/** One point of a sounding note expression or curve. */
struct UsedPoint
{
    /** Ticks (960 per beat); for a note expression counted from the note's start. */
    std::int64_t time = 0;

    /** The point's value as written in the project. */
    std::string value;

    /** "linear" ramps to the next point; "hold" and anything else is a step. */
    std::optional<std::string> interpolation;

    bool operator== (const UsedPoint&) const = default;
};
} // namespace tonvik
