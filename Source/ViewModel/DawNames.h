#pragma once

#include <juce_core/juce_core.h>

/** The DAW's name for users, from its format key ("ableton" gives "Ableton Live"),
    translated; a key it does not know comes back unchanged. */
juce::String dawDisplayName (const juce::String& key);
