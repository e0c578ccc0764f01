/*
 * Offers two helpers for plugin jobs: a size-limited file reader and a choice among plugin
 * descriptions.
 */
#include "Plugins/PluginJobFiles.h"

#include "Core/ExportPluginState.h"

namespace tonvik
{
bool readSettingsFile (const juce::File& file, std::vector<std::uint8_t>& bytes)
{
    // The size is tested before loading, so an oversized file is not read into memory. On failure
    // `bytes` keeps its old content.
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
    // The pointer still belongs to the array and is valid only while the array keeps that
    // description.
    return descriptions.isEmpty() ? nullptr : descriptions.getFirst();
}
} // namespace tonvik
