#pragma once

#include "Core/Formats/Acid/AcidDocument.h"

#include <cstdint>
#include <optional>
#include <vector>

namespace tonvik::acid
{
/** Ticks per beat of every ACID position. */
inline constexpr double kTicksPerBeat = 24576.0;

/** The project's tempo and its changes, for turning stored times into beats. */
struct TempoMap
{
    struct Change
    {
        std::uint64_t position = 0;
        /** Microseconds per beat, never 0. */
        std::uint32_t tempo = 0;
    };

    /** Microseconds per beat. */
    std::optional<std::uint32_t> baseTempo;
    /** Ascending by position; equal positions in file order. */
    std::vector<Change> changes;

    bool hasChange() const;

    /** The beats that `seconds` from tick `start` on last, following the changes; nothing without
        a tempo in force or for a duration that is not finite and positive. */
    std::optional<double> beatsFor (std::uint64_t start, double seconds) const;
};

TempoMap readTempoMap (const AcidDocument& document, std::optional<std::uint32_t> baseTempo);
} // namespace tonvik::acid
