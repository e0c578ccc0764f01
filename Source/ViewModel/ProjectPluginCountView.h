#pragma once

#include <juce_core/juce_core.h>

#include <cstdint>

/** The plugin count of one project as the project list shows it. */
struct ProjectPluginCountView
{
    /** A count exists. */
    bool known = false;
    /** The installed plugins could be checked, so `missing` means something: the plugins
        checked and found missing, also when other devices of the project cannot be told. */
    bool missingKnown = false;
    /** Plugins the project uses. */
    std::int32_t count = 0;
    /** Of those, not installed. */
    std::int32_t missing = 0;
    /** The Plugins cell's tooltip. */
    juce::String tooltip;
};
