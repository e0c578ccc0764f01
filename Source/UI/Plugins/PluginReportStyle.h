#pragma once

#include <juce_core/juce_core.h>

/** The rules of the plugin tables that the plugin list pages add to the shared report style:
    an automatically laid out table, its header and body cells, striped rows and the name
    cell. Without the style element around them. */
juce::String pluginTableRules();
