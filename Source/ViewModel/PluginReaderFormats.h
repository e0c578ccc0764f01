#pragma once

#include <juce_core/juce_core.h>

namespace tonvik
{
/** True for the format keys whose readers record plugins ("dawproject", "ableton", ...);
    exact, case-sensitive. Other formats have no plugin data to count. */
bool hasPluginReader (const juce::String& sourceFormat);
} // namespace tonvik
