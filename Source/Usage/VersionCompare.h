#pragma once

#include <juce_core/juce_core.h>

/** Version texts of the form "1.4.2": numbers joined by single dots. */
namespace VersionCompare
{
/** Not empty, only digits and dots, no dot at either end, no two dots in a row. */
bool readable (const juce::String& version);

/** Part by part as numbers, a missing part counting 0 ("1.5" equals "1.5.0"); false unless
    both are readable. */
bool isNewer (const juce::String& candidate, const juce::String& current);
} // namespace VersionCompare
