/*
 * Turns interval and rhythm lists into comma-joined text and back. Both decoders share eachPiece,
 * which cuts the text at its commas and hands over one piece at a time; a piece that cannot be
 * read is skipped while reading goes on. Values after a dropped piece therefore move up one place,
 * and callers cannot rely on positions in damaged text.
 */
#include "Core/Analysis/Sound/SimilarityTexts.h"

#include "Core/Bytes/NumberText.h"

#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>

namespace tonvik
{
namespace
{
    template <typename Reader>
    void eachPiece (std::string_view text, Reader&& read)
    {
        // Without this the loop would hand over one empty piece, although empty text stands for a
        // list of no entries.
        if (text.empty())
            return;

        std::size_t start = 0;
        while (true)
        {
            const auto comma = text.find (',', start);
            // A trailing comma yields a last empty piece: "3," is read as "3" and "".
            read (text.substr (start, comma == std::string_view::npos ? std::string_view::npos : comma - start));
            if (comma == std::string_view::npos)
                return;
            start = comma + 1;
        }
    }

    // Accepts no plus sign, spaces or decimals, since after an optional minus each character must
    // be a digit.
    std::optional<std::int8_t> readInterval (std::string_view piece)
    {
        if (piece.empty())
            return std::nullopt;

        const bool negative = piece.front() == '-';
        if (negative)
            piece.remove_prefix (1);

        int magnitude = 0;
        for (const auto c : piece)
        {
            if (c < '0' || c > '9')
                return std::nullopt;
            magnitude = magnitude * 10 + (c - '0');
            // The limit is 128 and not 127 because the sign is applied later: "-128" must get
            // through, while "128" is refused by the range check below.
            if (magnitude > 128) // stops long digit runs before they overflow
                return std::nullopt;
        }

        const auto value = negative ? -magnitude : magnitude;
        if (value < -128 || value > 127)
            return std::nullopt;
        return static_cast<std::int8_t> (value);
    }

    std::string rhythmText (float value)
    {
        const auto wide = static_cast<double> (value);
        if (auto text = shortestNumberText (wide, false))
            return *text;

        // Even the largest float needs only 39 digits before the point, so sign, point and six
        // decimals fit easily.
        char buffer[400];
        const auto [end, error] = std::to_chars (buffer, buffer + sizeof (buffer), wide, std::chars_format::fixed, 6);
        return error == std::errc() ? std::string (buffer, end) : std::string();
    }
} // namespace

std::string encodeIntervals (const std::vector<std::int8_t>& values)
{
    std::string text;
    for (std::size_t i = 0; i < values.size(); ++i)
    {
        if (i > 0)
            text += ',';
        text += std::to_string (static_cast<int> (values[i]));
    }
    return text;
}

std::vector<std::int8_t> decodeIntervals (std::string_view text)
{
    std::vector<std::int8_t> values;
    eachPiece (text, [&] (std::string_view piece)
    {
        if (const auto v = readInterval (piece))
            values.push_back (*v);
    });
    return values;
}

std::string encodeRhythm (const std::vector<float>& values)
{
    std::string text;
    // Rhythms repeat their values, and finding a number's shortest digits costs far more than
    // comparing its bits with the last one's.
    std::string last;
    for (std::size_t i = 0; i < values.size(); ++i)
    {
        if (i > 0)
            text += ',';
        // Comparing bits keeps 0.0 and -0.0 apart, which == would treat as equal, and lets a
        // repeated NaN match itself. The first value has no predecessor, hence the test of i.
        if (i == 0 || std::bit_cast<std::uint32_t> (values[i]) != std::bit_cast<std::uint32_t> (values[i - 1]))
            last = rhythmText (values[i]);
        text += last;
    }
    return text;
}

std::vector<float> decodeRhythm (std::string_view text)
{
    std::vector<float> values;
    eachPiece (text, [&] (std::string_view piece)
    {
        // The range check must come before the narrowing cast, and it works on the magnitude so
        // that large negative values are dropped too.
        const auto v = readFiniteDouble (piece);
        // A double beyond float's range has no float value; taking it would be undefined.
        if (v && std::abs (*v) <= static_cast<double> (std::numeric_limits<float>::max()))
            values.push_back (static_cast<float> (*v));
    });
    return values;
}
} // namespace tonvik
