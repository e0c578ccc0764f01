/*
 * Converts between normalized numbers from 0 to 1 and MIDI integers of 7 or 14 bits. Texts and
 * note values meet in scaled, which multiplies by the top value and rounds; velocities then pass
 * through velocityOf, which turns an absent number into a reason. The opposite direction divides
 * and prints the shortest text.
 */
#include "Core/Music/MidiValues.h"

#include "Core/Bytes/NumberText.h"

#include <array>

namespace tonvik
{
namespace
{
    std::optional<std::int32_t> scaled (std::optional<double> v, double top)
    {
        // Out-of-range numbers are refused, not clamped: 1.2 gives no value rather than the top.
        if (! v || *v < 0.0 || *v > 1.0)
            return std::nullopt;
        return static_cast<std::int32_t> (*roundHalfAway (*v * top));
    }

    std::optional<std::int32_t> scaled (std::string_view text, double top)
    {
        return scaled (readFiniteDouble (text), top);
    }

    Value<std::int32_t> velocityOf (std::optional<std::int32_t> midi)
    {
        if (! midi)
            return Value<std::int32_t>::none ("fehler");

        // Small velocities can round to 0 as well: 0.003 * 127 is 0.381, which rounds to 0 and
        // comes out as 1.
        return Value<std::int32_t>::of (*midi == 0 ? 1 : *midi);
    }
} // namespace

Value<std::int32_t> velocityToMidi (std::optional<std::string_view> velocity)
{
    if (! velocity)
        return Value<std::int32_t>::none ("fehlt");
    return velocityOf (scaled (*velocity, 127.0));
}

Value<std::int32_t> noteVelocityToMidi (const std::optional<NoteValue>& velocity)
{
    if (! velocity)
        return Value<std::int32_t>::none ("fehlt");
    return velocityOf (scaled (velocity->number(), 127.0));
}

std::optional<std::string> midi7ToNormalized (std::int32_t m)
{
    if (m < 0 || m > 127)
        return std::nullopt;
    return shortestNumberText (m / 127.0, false);
}

const std::string& midi7NormalizedText (std::int32_t m)
{
    static const auto texts = []
    {
        std::array<std::string, 128> table;
        for (std::int32_t i = 0; i < 128; ++i)
            table[static_cast<std::size_t> (i)] = midi7ToNormalized (i).value_or ("");
        return table;
    }();
    // The mask keeps the index inside the 128 entries; 128 reads the entry of 0.
    return texts[static_cast<std::size_t> (m & 127)];
}

std::optional<std::string> midi14ToNormalized (std::int32_t m)
{
    if (m < 0 || m > 16383)
        return std::nullopt;
    // 8192 / 16383 lies slightly above 0.5. Reading "0.5" back gives 8191.5, which rounds away
    // from zero to 8192.
    if (m == 8192)
        return "0.5";
    return shortestNumberText (m / 16383.0, false);
}

std::optional<std::int32_t> normalizedToMidi7 (std::string_view text)
{
    return scaled (text, 127.0);
}

std::optional<std::int32_t> normalizedToMidi14 (std::string_view text)
{
    return scaled (text, 16383.0);
}
} // namespace tonvik
