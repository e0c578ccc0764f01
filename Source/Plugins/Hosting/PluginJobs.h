#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <cstdint>
#include <vector>

namespace tonvik
{
/** The whole settings file of a plugin job, if it is a file of at most maxPluginStateBytes. */
bool readSettingsFile (const juce::File& file, std::vector<std::uint8_t>& bytes);

/** The first description marked as an instrument, else the first; none for an empty list. */
const juce::PluginDescription* instrumentOrFirst (const juce::OwnedArray<juce::PluginDescription>& descriptions);

/** The framework's instance of a VST3 bundle's instrument class (else its first class) for
    44100 Hz and blocks of 512, not yet prepared; none when the bundle lists no class or the
    instance cannot be made. Loads the bundle's code: child processes only. */
std::unique_ptr<juce::AudioPluginInstance> createVst3Instrument (const juce::File& bundle);
} // namespace tonvik
