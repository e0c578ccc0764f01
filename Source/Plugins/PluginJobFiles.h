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
} // namespace tonvik
