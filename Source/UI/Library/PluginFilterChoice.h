#pragma once

#include <juce_core/juce_core.h>

#include <cstdint>

/** One row of a plugin choice list, filled by whoever shows the list; texts arrive
    translated and formatted. */
struct PluginFilterChoice
{
    /** What is chosen and reported: a plugin name key. */
    juce::String key;
    /** Shown, and what name searches match. */
    juce::String name;
    /** Small secondary text after the name; empty for none. */
    juce::String detail;
    /** The number of projects, as shown (grouped as the user's language groups it). */
    juce::String count;
    /** The filler's own note that this choice is the applied filter; the list marks its
        chosen row by key instead. */
    bool active = false;
    /** No project of the current set uses it: name and count are drawn grey. */
    bool dimmed = false;
    juce::String tooltip;
    /** The number of projects, which orders and hides the choices. */
    std::int64_t projects = 0;
};
