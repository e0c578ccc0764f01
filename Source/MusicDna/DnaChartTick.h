#pragma once

#include <juce_core/juce_core.h>

namespace charttick
{
/** A value-axis label: two decimals, rounded half away from zero, then trailing zeros and a
    trailing point dropped (12.30 gives "12.3", 0.125 gives "0.13", 7 gives "7"), with the
    decimal mark of the user's language. */
juce::String text (double value);

/** A value axis: from `low` to `high` in steps of `step`. */
struct Axis
{
    double low = 0, high = 1, step = 1;
};

/** The axis over `lo` to `hi`: the first of 1, 2, 2.5 and 5 times a power of ten that gives
    about four steps, the ends widened to whole steps and at least one step apart. Shared by the
    chart on screen and the one in the report, so that both show the same ticks. */
Axis axisFor (double lo, double hi);
} // namespace charttick

namespace dnasvg
{
/** A coordinate with exactly one decimal, never in exponent form and never "-0.0". */
juce::String coordinate (double value);
} // namespace dnasvg
