#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace tonvik
{
/** One tempo or time-signature change of a project, a jump or a ramp. */
struct TempoChange
{
    /** Position in beats. */
    std::optional<std::string> time;

    /** "tempo" or "signature". */
    std::optional<std::string> kind;

    /** Beats per minute, for kind "tempo". */
    std::optional<std::string> tempo;

    /** "jump" (holds until the next change) or "ramp" (moves continuously to the next change's tempo). */
    std::optional<std::string> form;

    /** For kind "signature"; 0 otherwise. */
    std::int32_t numerator = 0;
    std::int32_t denominator = 0;

    /** Format key of the reader that made the change; ramps of "reaper" run linear in time. */
    std::string origin;

    bool operator== (const TempoChange&) const = default;
};
} // namespace tonvik
