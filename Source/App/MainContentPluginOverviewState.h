#pragma once

#include <juce_graphics/juce_graphics.h>

#include <optional>

/** The Plugins tab's controller state, as far as the main controller reads it. */
struct MainContentPluginOverviewState
{
    int requestCounter = 0;
    /** Negative until the first plugin count was applied. */
    int appliedCountGeneration = -1;
    bool countsRunning = false;
    /** Where the plugin picture window was last left. */
    std::optional<juce::Point<int>> lookWindowPosition;
};
