/*
 * Loads an instrument from a CLAP file, chosen by the id in a preset or, without settings, simply
 * the first one. The preset is parsed before the bundle is scanned, and its state is loaded last,
 * into the finished instance.
 */
#include "Look/LookClapLoad.h"

#include "Core/PluginStates/ClapPreset.h"
#include "Plugins/Clap/ClapInstance.h"
#include "Plugins/Clap/ClapPluginFormat.h"
#include "Plugins/Hosting/PluginJobs.h"

#include <string>
#include <vector>

namespace tonvik
{
std::unique_ptr<juce::AudioPluginInstance> loadClapLookPlugin (const juce::File& bundle,
                                                               const std::optional<juce::File>& settingsFile)
{
    std::vector<std::uint8_t> settings;
    std::string presetId;
    std::size_t stateOffset = 0;
    if (settingsFile)
        if (! readSettingsFile (*settingsFile, settings) || ! readClapPreset (settings.data(), settings.size(), presetId, stateOffset))
            return nullptr;

    ClapPluginFormat format;
    juce::OwnedArray<juce::PluginDescription> descriptions;
    format.findAllTypesForFile (descriptions, bundle.getFullPathName());
    const juce::PluginDescription* chosen = nullptr;
    for (const auto* description : descriptions)
    {
        // The id is compared with descriptiveName, so the format has to put the plugin id there. A
        // match that is no instrument is passed over as well.
        if (settingsFile && description->descriptiveName != juce::String::fromUTF8 (presetId.c_str()))
            continue;
        if (description->isInstrument)
        {
            chosen = description;
            break;
        }
    }
    if (chosen == nullptr)
        return nullptr;

    juce::String error;
    auto instance = format.createInstanceFromDescription (*chosen, 44100.0, 512, error);
    if (instance == nullptr || ! settingsFile)
        return instance;

    auto* clap = dynamic_cast<ClapInstance*> (instance.get());
    // The state is the rest of the file: 1000 bytes with an offset of 60 leave 940.
    const auto stateSize = settings.size() - stateOffset;
    // Returning null here also deletes the instance, so a plugin that refuses its state is never
    // pictured with default settings.
    if (clap == nullptr || stateSize > (std::size_t) std::numeric_limits<int>::max()
        || ! clap->loadState (settings.data() + stateOffset, (int) stateSize))
        return nullptr;
    return instance;
}
} // namespace tonvik
