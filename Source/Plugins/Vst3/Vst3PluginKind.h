#pragma once

#include <juce_core/juce_core.h>

namespace tonvik
{
/** What a VST3 bundle is, through the framework's hosting: "instrument" when one of its
    instrument classes has audio output, "midi" when it has instrument classes only without,
    "effect" when it has none; an empty text when the bundle cannot be examined. Loads the
    bundle's code: child processes only. */
juce::String readVst3PluginKind (const juce::File& bundle);
} // namespace tonvik
