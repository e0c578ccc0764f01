#pragma once

#include <juce_core/juce_core.h>

#include <cstdint>

namespace tonvik
{
/** A plugin choice's tooltip: its head and the line "COUNT of TOTAL projects match your
    filters", both counts in the user's number form. */
juce::String pluginChoiceTip (const juce::String& head, std::int64_t total, std::int64_t count);
} // namespace tonvik
