#pragma once

#include <juce_core/juce_core.h>

namespace tonvik
{
/** The "--clap-default-state" child: writes the default state of the CLAP file's plugin
    `pluginId` (prepared for 44100 Hz and blocks of 512, then released) as a .clap-preset through
    a ".neu" file beside `presetFile`. Returns the exit code: 0, or 1 when there is no such
    plugin, its shape is not supported, its state is empty or the write fails. */
int writeClapDefaultState (const juce::File& clapFile, const juce::String& pluginId, const juce::File& presetFile);
} // namespace tonvik
