/*
 * Formats numbers for charts through one locale-independent helper, fixed, and picks the round
 * steps of a value axis.
 */
#include "MusicDna/DnaChartTick.h"

#include "ViewModel/ShownNumber.h"

#include <algorithm>
#include <charconv>
#include <cmath>

namespace
{
juce::String fixed (double value, int decimals)
{
    if (! std::isfinite (value))
        value = 0;
    char buffer[64];
    const auto done = std::to_chars (buffer, buffer + sizeof (buffer), value, std::chars_format::fixed, decimals);
    if (done.ec != std::errc())
        return juce::String (value);
    juce::String text (buffer, (size_t) (done.ptr - buffer));
    // A small negative value such as -0.04 at one decimal comes out as "-0.0"; the sign is dropped
    // when only zeros and the point follow it.
    if (text.startsWithChar ('-') && text.substring (1).containsOnly ("0."))
        text = text.substring (1);
    return text;
}
} // namespace

namespace charttick
{
juce::String text (double value)
{
    auto rounded = std::round (value * 100.0) / 100.0;
    auto t = fixed (rounded, 2);
    if (t.containsChar ('.'))
    {
        while (t.endsWithChar ('0'))
            t = t.dropLastCharacters (1);
        if (t.endsWithChar ('.'))
            t = t.dropLastCharacters (1);
    }
    return ShownNumber::decimal (t);
}

Axis axisFor (double lo, double hi)
{
    // For 3 to 47 the target is 11 and p is 10; 10 is too small, so the step is 20 and the axis
    // runs from 0 to 60. The minimum keeps the logarithm finite when lo equals hi.
    const double target = std::max (1e-6, hi - lo) * 0.25;
    const double p = std::pow (10.0, std::floor (std::log10 (target)));
    double step = 10 * p;
    for (double candidate : { p, 2 * p, 2.5 * p, 5 * p })
        if (candidate >= target)
        {
            step = candidate;
            break;
        }
    const double a = std::floor (lo / step) * step;
    const double z = std::max (std::ceil (hi / step) * step, a + step);
    return { a, z, step };
}
} // namespace charttick

namespace dnasvg
{
juce::String coordinate (double value)
{
    return fixed (value, 1);
}
} // namespace dnasvg
