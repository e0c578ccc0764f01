#include "MusicDna/DnaViewModel.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
#include <string>

namespace dnatext
{
namespace
{
    constexpr std::int32_t maxDecimals = 17;
}

juce::String number (double value, std::int32_t decimals)
{
    if (! std::isfinite (value))
        value = 0.0;

    if (decimals <= 0)
    {
        constexpr double lowest = std::numeric_limits<std::int32_t>::min();
        constexpr double highest = std::numeric_limits<std::int32_t>::max();
        // nearbyint rounds halves to the even neighbour in the default rounding mode.
        const auto rounded = (std::int32_t) std::clamp (std::nearbyint (value), lowest, highest);
        return juce::String (rounded);
    }

    decimals = std::min (decimals, maxDecimals);
    // The largest double has 309 digits before the point.
    std::string text (320 + (std::size_t) decimals, '\0');
    const auto written = std::to_chars (text.data(), text.data() + text.size(), value, std::chars_format::fixed, decimals);
    text.resize ((std::size_t) (written.ptr - text.data()));

    if (text.find ('.') != std::string::npos)
    {
        while (text.back() == '0')
            text.pop_back();
        if (text.back() == '.')
            text.pop_back();
    }
    if (text == "-0")
        text = "0";
    return juce::String (text);
}
} // namespace dnatext
