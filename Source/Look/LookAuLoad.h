#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <memory>
#include <optional>

namespace tonvik
{
/** The Audio Unit that the framework's identifier text names, at 44100 Hz and blocks of 512,
    with the settings file's bytes handed unchanged to its set-state call. None when a settings
    file is given but cannot be read or is empty, or when the Audio Unit host does not know the
    identifier. This system has no Audio Unit host: its stand-in knows none. */
std::unique_ptr<juce::AudioPluginInstance> loadAuLookPlugin (const juce::String& identifier,
                                                             const std::optional<juce::File>& settingsFile);
} // namespace tonvik
