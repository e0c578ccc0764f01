#pragma once

#include <juce_core/juce_core.h>

/** A stored key name ("C# major", "A minor") in the user's language; any other text as it is.
    The stored names stay the filters' and the counts' values; only what is shown changes. */
juce::String shownKeyName (const juce::String& storedKey);
