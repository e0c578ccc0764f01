#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

namespace tonvik
{
/** Registers the plugin formats the child modes host: the framework's own (VST3 here) and an
    "AudioUnit" format that stands in for the Audio Unit host this system does not have: it lists
    nothing and accepts no identifier. The CLAP format is not among them; the CLAP modes use
    ClapPluginFormat directly. */
void addHostedPluginFormats (juce::AudioPluginFormatManager& manager);

/** The registered format of that name, or none. */
juce::AudioPluginFormat* hostedFormatNamed (juce::AudioPluginFormatManager& manager, const juce::String& name);
} // namespace tonvik
