#pragma once

#include <juce_core/juce_core.h>

#include <string>

/** The framework string of a UTF-8 path text, the key of the readers' path maps; the
    library compares stored paths by it too. */
juce::String pathKey (const std::string& path);
