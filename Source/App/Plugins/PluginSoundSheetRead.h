#pragma once

#include "Plugins/ExportSounds/SoundSources.h"

#include <juce_core/juce_core.h>

#include <cstdint>
#include <vector>

/** What the plugin sheet's track list read found: the projects with the tracks that play one of
    the plugin's VST3, CLAP or Audio Unit instruments, each project and track once, or why the
    read failed (then no projects). */
struct PluginSoundSheetRead
{
    juce::String error;
    std::vector<tonvik::SoundSourceProject> projects;
};

/** Reads the tracks that play the instruments among the devices, over the whole library, on a
    private reader connection of its own, and logs the outcome. For a background thread. */
PluginSoundSheetRead readPluginSoundSheet (const juce::File& databaseFile, const std::vector<std::int64_t>& deviceIds);
