/*
 * Reads a job's settings file within a size limit and turns a VST3 bundle into a plugin instance.
 * createVst3Instrument lists the bundle's classes through the VST3 format, lets instrumentOrFirst
 * choose one and creates it.
 */
#include "Plugins/Hosting/PluginJobs.h"

#include "Core/PluginIds/ExportPluginState.h"
#include "Plugins/Hosting/HostedPluginFormats.h"

namespace tonvik
{
bool readSettingsFile (const juce::File& file, std::vector<std::uint8_t>& bytes)
{
    // Checking the size first keeps an oversized file out of memory; on failure bytes stays as it
    // was. An empty file succeeds and leaves bytes empty.
    if (! file.existsAsFile() || (std::uint64_t) file.getSize() > maxPluginStateBytes)
        return false;
    juce::MemoryBlock block;
    if (! file.loadFileAsData (block))
        return false;
    const auto* data = static_cast<const std::uint8_t*> (block.getData());
    bytes.assign (data, data + block.getSize());
    return true;
}

const juce::PluginDescription* instrumentOrFirst (const juce::OwnedArray<juce::PluginDescription>& descriptions)
{
    for (const auto* description : descriptions)
        if (description->isInstrument)
            return description;
    return descriptions.isEmpty() ? nullptr : descriptions.getFirst();
}
std::unique_ptr<juce::AudioPluginInstance> createVst3Instrument (const juce::File& bundle)
{
    juce::AudioPluginFormatManager formats;
    addHostedPluginFormats (formats);
    auto* vst3 = hostedFormatNamed (formats, "VST3");
    if (vst3 == nullptr)
        return nullptr;
    juce::OwnedArray<juce::PluginDescription> descriptions;
    vst3->findAllTypesForFile (descriptions, bundle.getFullPathName());
    const auto* description = instrumentOrFirst (descriptions);
    if (description == nullptr)
        return nullptr;
    // The framework's error text goes no further: the caller sees just a null result.
    juce::String error;
    return vst3->createInstanceFromDescription (*description, 44100.0, 512, error);
}
} // namespace tonvik
