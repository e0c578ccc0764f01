#pragma once

#include <juce_core/juce_core.h>

namespace ProjectScan
{
/** Loads the whole file and asks whether it is a MorningDAW project; false when it cannot be
    loaded. */
bool looksLikeMorningDawFile (const juce::File& file);
} // namespace ProjectScan
