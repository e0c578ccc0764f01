#pragma once

#include "Core/Music/TempoMap.h"
#include "Core/Music/Value.h"

#include <cstdint>
#include <string_view>
#include <vector>

namespace tonvik
{
/** Where one bar starts. */
struct BarStart
{
    std::int64_t tick = 0;

    /** Counted from 1. */
    std::int64_t number = 0;

    bool operator== (const BarStart&) const = default;
};

/** The bar that holds a tick. */
struct BarPosition
{
    /** Counted from 0, rounded toward minus infinity for negative ticks. */
    std::int64_t index = 0;

    /** `index` + 1. */
    std::int64_t number = 0;

    bool operator== (const BarPosition&) const = default;
};

/** Most entries barStarts and secondMarks give; larger requests are refused before allocating. */
inline constexpr std::int64_t maxGridEntries = 200000;

/** Ticks of one bar of a time signature given as texts of plain whole numbers ("+4" is fine,
    "4.0" and "-4" are not): 4/4 gives 3840, 6/8 gives 2880. Reasons "keine_taktart" for an
    unreadable signature, "nicht_ganzzahlig" when a bar is no whole number of ticks. */
Value<std::int64_t> barLength (std::string_view numerator, std::string_view denominator);

/** The start of every bar that begins before totalTicks (none for totalTicks <= 0). Reasons
    "fehler" for bar ticks <= 0 or values beyond the exact tick range, "zu_viele_taktanfaenge"
    for more than maxGridEntries bars. */
Value<std::vector<BarStart>> barStarts (std::int64_t barTicks, std::int64_t totalTicks);

/** The bar that holds a tick; reason "fehler" for bar ticks <= 0 or values beyond the exact range. */
Value<BarPosition> barAt (std::int64_t tick, std::int64_t barTicks);

/** Ticks of every whole second before totalTicks, from 0, rounded to whole ticks. Reasons
    "kein_tempo", "keine_laenge" and "zu_viele_sekunden" (more than maxGridEntries seconds). */
Value<std::vector<std::int64_t>> secondMarks (double ticksPerSecond, std::int64_t totalTicks);

/** The same along a tempo course, so that the marks stand where playback reaches each second.
    "kein_tempo" for an invalid map. */
Value<std::vector<std::int64_t>> secondMarks (const TempoMap& tempoMap, std::int64_t totalTicks);
} // namespace tonvik
