#pragma once

#include "Core/Music/NoteValue.h"
#include "Core/Music/Value.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace tonvik
{
/** Ticks of one beat (a quarter note). */
inline constexpr std::int64_t ticksPerBeat = 960;

/** Tick counts lie strictly between minus and plus this (2^53), so they are exact as doubles. */
inline constexpr std::int64_t tickLimit = 9007199254740992;

/** True when -2^53 < ticks < 2^53. */
constexpr bool isExactTick (std::int64_t ticks) noexcept { return ticks > -tickLimit && ticks < tickLimit; }

/** A tempo in beats per minute; reason "fehler" unless the text is a finite number above 0. */
Value<double> tempoBpm (std::string_view text);

/** Beats text to ticks, halves rounded away from zero; reason "fehler" for an unreadable
    text or a tick count beyond the exact range. */
Value<std::int64_t> beatsToTicks (std::string_view beats);

/** As beatsToTicks, for the number a beats text reads as; reason "fehler" when it is not finite. */
Value<std::int64_t> beatsToTicks (double beats);

/** As beatsToTicks, for a note's value, read without its text where its form allows. */
Value<std::int64_t> beatsToTicks (const NoteValue& beats);
inline Value<std::int64_t> beatsToTicks (const std::string& beats) { return beatsToTicks (std::string_view (beats)); }
inline Value<std::int64_t> beatsToTicks (const char* beats) { return beatsToTicks (std::string_view (beats)); }

/** Seconds of a tick count at a tempo in beats per minute; reason "fehler" when the ticks
    lie outside the exact range or the tempo is not above 0. */
Value<double> ticksToSeconds (std::int64_t ticks, std::string_view tempo);

/** Ticks (not rounded) of a time in seconds at a tempo; reason "fehler" on bad input. */
Value<double> secondsToTicks (double seconds, std::string_view tempo);
} // namespace tonvik
