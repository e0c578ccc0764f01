#pragma once

#include <juce_core/juce_core.h>

namespace tonvik
{
/** The "--clap-render" child: renders the notes file through the last instrument of the CLAP
    file (with settings: the last instrument whose id the .clap-preset names) into the WAV file.
    A plugin that is not an instrument is never rendered. The watchdog starts once the plugin is
    loaded, with `seconds` when a progress file is given. Returns the exit code: 0, or 1 for
    seconds that are not finite and positive, a file that is missing or not ".clap", a refused
    notes file, settings that cannot be read or that the plugin refuses, no such instrument, and
    every failure to load or render. */
int runClapRender (const juce::File& clapFile, const juce::File& settingsFile, const juce::File& notesFile,
                   const juce::File& wavFile, bool noSettings, double seconds, const juce::File& progressFile);
} // namespace tonvik
