#pragma once

#include <juce_core/juce_core.h>

namespace tonvik
{
/** The "--vst3-render" child: renders the notes file through the bundle's instrument (the first
    instrument class, else the first class) into the WAV file, with the settings of a .vstpreset
    of that class unless `noSettings`. The watchdog covers loading and rendering, with `seconds`
    when a progress file is given. Returns the exit code: 0, or 1 for seconds that are not finite
    and positive, a bundle that is missing or not ".vst3", a refused notes file, settings that
    cannot be read or belong to another class, and every failure to load or render. */
int runVst3Render (const juce::File& bundle, const juce::File& settingsFile, const juce::File& notesFile,
                   const juce::File& wavFile, bool noSettings, double seconds, const juce::File& progressFile);
} // namespace tonvik
