/*
 * Turns a time signature into ticks per bar and lays out grids of bar starts and second marks
 * along a tick timeline. The bar length from the first function is what the bar functions take as
 * their step. Grid requests are measured against maxGridEntries before their lists are filled, and
 * all positions are whole ticks.
 */
#include "Core/Music/Bars.h"

#include "Core/Bytes/NumberText.h"
#include "Core/Music/Ticks.h"

#include <cmath>
#include <optional>

namespace tonvik
{
namespace
{
    constexpr std::int64_t ticksPerWholeNote = 4 * ticksPerBeat;

    // The largest numerator whose whole-note ticks stay within the exact tick range.
    constexpr std::int64_t maxNumerator = 2345624805922;

    // Accepts digits with at most one leading plus; a plus alone counts as empty.
    std::optional<std::int64_t> plainWholeNumber (std::string_view text)
    {
        if (! text.empty() && text.front() == '+')
            text.remove_prefix (1);
        if (text.empty())
            return std::nullopt;

        std::int64_t value = 0;
        for (auto c : text)
        {
            if (c < '0' || c > '9')
                return std::nullopt;
            value = value * 10 + (c - '0');
            // Tested after each digit, so an overlong text stops here instead of growing further.
            if (value >= tickLimit)
                return std::nullopt;
        }
        return value;
    }
} // namespace

Value<std::int64_t> barLength (std::string_view numeratorText, std::string_view denominatorText)
{
    const auto numerator = plainWholeNumber (numeratorText);
    const auto denominator = plainWholeNumber (denominatorText);
    // Must precede the arithmetic: the numerator's cap keeps the multiplication below in range,
    // and a denominator of zero never reaches the remainder.
    if (! numerator || ! denominator || *numerator < 1 || *numerator > maxNumerator || *denominator < 1)
        return Value<std::int64_t>::none ("keine_taktart");

    const auto wholeNote = *numerator * ticksPerWholeNote;
    // 6/8 gives 6 * 3840 / 8 = 2880; 1/7 leaves a remainder of 4 and is refused rather than
    // rounded.
    if (wholeNote % *denominator != 0)
        return Value<std::int64_t>::none ("nicht_ganzzahlig");

    return Value<std::int64_t>::of (wholeNote / *denominator, Origin::computed);
}

Value<std::vector<BarStart>> barStarts (std::int64_t barTicks, std::int64_t totalTicks)
{
    using Result = Value<std::vector<BarStart>>;
    if (! isExactTick (barTicks) || ! isExactTick (totalTicks) || barTicks <= 0)
        return Result::none ("fehler");
    if (totalTicks <= 0)
        return Result::of ({}, Origin::computed);

    // Subtracting 1 keeps a bar that would start exactly at the end out of the list. With bars of
    // 3840, a total of 7680 gives last index 1, so two bars, and 7681 gives three.
    const auto lastIndex = (totalTicks - 1) / barTicks;
    if (lastIndex >= maxGridEntries)
        return Result::none ("zu_viele_taktanfaenge");

    std::vector<BarStart> starts;
    starts.reserve (static_cast<std::size_t> (lastIndex + 1));
    for (std::int64_t n = 1; n <= lastIndex + 1; ++n)
        starts.push_back ({ (n - 1) * barTicks, n });

    return Result::of (std::move (starts), Origin::computed);
}

Value<BarPosition> barAt (std::int64_t tick, std::int64_t barTicks)
{
    if (! isExactTick (tick) || ! isExactTick (barTicks) || barTicks <= 0)
        return Value<BarPosition>::none ("fehler");

    // Integer division truncates toward zero, so a negative tick inside a bar needs one step down:
    // tick -1 gives index -1 and number 0, while -3840 divides evenly and stays at -1.
    auto index = tick / barTicks;
    if (tick % barTicks != 0 && tick < 0)
        --index;

    return Value<BarPosition>::of ({ index, index + 1 }, Origin::computed);
}

Value<std::vector<std::int64_t>> secondMarks (double ticksPerSecond, std::int64_t totalTicks)
{
    using Result = Value<std::vector<std::int64_t>>;
    if (! std::isfinite (ticksPerSecond) || ticksPerSecond <= 0.0)
        return Result::none ("kein_tempo");
    if (totalTicks <= 0)
        return Result::none ("keine_laenge");
    // Checked up front because the loop below has no count limit of its own.
    if (static_cast<double> (totalTicks) / ticksPerSecond > static_cast<double> (maxGridEntries))
        return Result::none ("zu_viele_sekunden");

    std::vector<std::int64_t> marks { 0 };
    for (std::int64_t k = 1;; ++k)
    {
        // Computed from k each time instead of adding up, so rounding errors do not accumulate. At
        // 1000.5 ticks per second and a total of 3000, the marks are 0, 1001 and 2001.
        const auto tick = roundHalfAway (static_cast<double> (k) * ticksPerSecond);
        // A mark that rounds up onto the end is dropped, as marks lie strictly before totalTicks.
        if (! tick || *tick >= static_cast<double> (totalTicks))
            break;
        marks.push_back (static_cast<std::int64_t> (*tick));
    }
    return Result::of (std::move (marks), Origin::computed);
}

// Converts the total to seconds through the map to bound the loop, then maps each whole second
// back to a beat and on to ticks. Tempo changes thus make the spacing uneven.
Value<std::vector<std::int64_t>> secondMarks (const TempoMap& tempoMap, std::int64_t totalTicks)
{
    using Result = Value<std::vector<std::int64_t>>;
    if (! tempoMap.valid())
        return Result::none ("kein_tempo");
    if (totalTicks <= 0)
        return Result::none ("keine_laenge");
    const auto totalBeats = static_cast<double> (totalTicks) / static_cast<double> (ticksPerBeat);
    const auto totalSeconds = tempoMap.secondsAtBeat (totalBeats);
    if (! std::isfinite (totalSeconds) || totalSeconds > static_cast<double> (maxGridEntries))
        return Result::none ("zu_viele_sekunden");

    std::vector<std::int64_t> marks { 0 };
    for (std::int64_t k = 1; static_cast<double> (k) < totalSeconds; ++k)
    {
        const auto beat = tempoMap.beatAtSeconds (static_cast<double> (k));
        const auto tick = std::isfinite (beat) ? roundHalfAway (beat * static_cast<double> (ticksPerBeat)) : std::nullopt;
        // Needed besides the loop condition, since a second just before the end can still round
        // onto it; a non-finite beat also ends the list here.
        if (! tick || *tick >= static_cast<double> (totalTicks))
            break;
        marks.push_back (static_cast<std::int64_t> (*tick));
    }
    return Result::of (std::move (marks), Origin::computed);
}
} // namespace tonvik
