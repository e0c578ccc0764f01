#pragma once

#include "App/MainContentPluginLook.h"
#include "Plugins/SoundSources.h"

#include <juce_graphics/juce_graphics.h>

#include <vector>

/** The Plugins tab's controller state, as far as the main controller reads it. */
struct MainContentPluginOverviewState
{
    int requestCounter = 0;
    /** Negative until the first plugin count was applied. */
    int appliedCountGeneration = -1;
    bool countsRunning = false;
    /** The projects and tracks the plugin sheet's sound list shows. */
    std::vector<tonvik::SoundSourceProject> soundProjects;
    /** The plugin pictures, with where their window was last left. */
    PluginLookState look;
};
