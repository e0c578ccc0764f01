#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <memory>
#include <optional>

namespace tonvik
{
/** The instrument of a CLAP file at 44100 Hz and blocks of 512: with settings, the one whose id
    the program's own CLAP preset names, which must take the preset's state; without, the
    file's first instrument. None when the settings cannot be read, no such instrument exists
    or it cannot be made. Loads the file's code. */
std::unique_ptr<juce::AudioPluginInstance> loadClapLookPlugin (const juce::File& bundle,
                                                               const std::optional<juce::File>& settingsFile);
} // namespace tonvik
