/*
 * Converts between beats, ticks and seconds, with failures returned as a Value holding one shared
 * reason. The beat overloads for text and notes only read the number and leave rounding and range
 * to the double overload, so those rules stand in one place.
 */
#include "Core/Music/Ticks.h"

#include "Core/Bytes/NumberText.h"

#include <cmath>

namespace tonvik
{
namespace
{
    const char* const unreadable = "fehler";

    std::optional<double> positiveTempo (std::string_view text)
    {
        const auto tempo = readFiniteDouble (text);
        if (! tempo || *tempo <= 0.0)
            return std::nullopt;
        return tempo;
    }
} // namespace

Value<double> tempoBpm (std::string_view text)
{
    if (const auto tempo = positiveTempo (text))
        return Value<double>::of (*tempo);
    return Value<double>::none (unreadable);
}

Value<std::int64_t> beatsToTicks (std::string_view beats)
{
    const auto v = readFiniteDouble (beats);
    if (! v)
        return Value<std::int64_t>::none (unreadable);

    return beatsToTicks (*v);
}

Value<std::int64_t> beatsToTicks (const NoteValue& beats)
{
    const auto v = beats.number();
    if (! v)
        return Value<std::int64_t>::none (unreadable);

    return beatsToTicks (*v);
}

Value<std::int64_t> beatsToTicks (double beats)
{
    // 0.0078125 beats are 7.5 ticks and become 8; the negative becomes -8.
    const auto r = roundHalfAway (beats * static_cast<double> (ticksPerBeat));
    // Checked before the cast, since casting a double that does not fit the integer type is
    // undefined.
    if (! r || std::fabs (*r) > static_cast<double> (tickLimit - 1))
        return Value<std::int64_t>::none (unreadable);

    return Value<std::int64_t>::of (static_cast<std::int64_t> (*r));
}

Value<double> ticksToSeconds (std::int64_t ticks, std::string_view tempoText)
{
    const auto tempo = positiveTempo (tempoText);
    if (! isExactTick (ticks) || ! tempo)
        return Value<double>::none (unreadable);

    // 1920 ticks at tempo 120 give 115200 / 115200, one second.
    const double seconds = (static_cast<double> (ticks) * 60.0) / (*tempo * static_cast<double> (ticksPerBeat));
    // A tempo just above 0 can make the quotient overflow to infinity.
    if (! std::isfinite (seconds))
        return Value<double>::none (unreadable);

    return Value<double>::of (seconds);
}

Value<double> secondsToTicks (double seconds, std::string_view tempoText)
{
    const auto tempo = positiveTempo (tempoText);
    if (! std::isfinite (seconds) || ! tempo)
        return Value<double>::none (unreadable);

    // Half a second at tempo 120 gives 960 ticks. The result is checked for being finite, not
    // against tickLimit.
    const double ticks = seconds * static_cast<double> (ticksPerBeat) * *tempo / 60.0;
    if (! std::isfinite (ticks))
        return Value<double>::none (unreadable);

    return Value<double>::of (ticks);
}
} // namespace tonvik
