#pragma once

#include <juce_core/juce_core.h>

namespace charttick
{
/** A value-axis label: two decimals, rounded half away from zero, then trailing zeros and a
    trailing point dropped (12.30 gives "12.3", 0.125 gives "0.13", 7 gives "7"). */
juce::String text (double value);
} // namespace charttick

namespace dnasvg
{
/** A coordinate with exactly one decimal, never in exponent form and never "-0.0". */
juce::String coordinate (double value);
} // namespace dnasvg
