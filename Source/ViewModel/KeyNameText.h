#pragma once

#include "Core/Analysis/Notes/KeyName.h"

#include <juce_core/juce_core.h>

#include <vector>

/** A stored key name ("C# major", "A minor") in the user's language; any other text as it is.
    The stored names stay the filters' and the counts' values; only what is shown changes. */
juce::String shownKeyName (const juce::String& storedKey);

/** The keys by their shown names, in list order, joined by the language's list mark. */
juce::String shownKeyNames (const std::vector<tonvik::KeyName>& keys);
