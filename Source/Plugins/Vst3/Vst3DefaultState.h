#pragma once

#include <juce_core/juce_core.h>

namespace tonvik
{
/** The "--vst3-default-state" child: writes the default settings of the bundle's instrument
    (the first instrument class, else the first class) as a .vstpreset of the factory's class
    identifier, through a ".neu" file beside `presetFile`. Returns the exit code: 0, or 1 for a
    bundle that is missing or whose extension is not exactly ".vst3", a plugin that cannot be
    loaded, an empty component state, or a failed write. */
int runVst3DefaultState (const juce::File& bundle, const juce::File& presetFile);
} // namespace tonvik
