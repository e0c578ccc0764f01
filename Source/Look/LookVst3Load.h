#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <memory>
#include <optional>

namespace tonvik
{
/** The instrument class of a VST3 bundle (else its first class) at 44100 Hz and blocks of 512,
    with the settings of a .vstpreset, which must be of the class the bundle's factory names.
    None when the settings cannot be read or belong to another class, or the bundle gives no
    instance. Loads the bundle's code. */
std::unique_ptr<juce::AudioPluginInstance> loadVst3LookPlugin (const juce::File& bundle,
                                                               const std::optional<juce::File>& settingsFile);
} // namespace tonvik
