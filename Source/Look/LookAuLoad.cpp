/*
 * Loads an Audio Unit in three stages: settings bytes, format and description lookup, then the
 * instance with its state. A failure in any stage ends in a null result without an error text.
 */
#include "Look/LookAuLoad.h"

#include "Plugins/Hosting/HostedPluginFormats.h"
#include "Plugins/Hosting/PluginJobs.h"

#include <vector>

namespace tonvik
{
std::unique_ptr<juce::AudioPluginInstance> loadAuLookPlugin (const juce::String& identifier,
                                                             const std::optional<juce::File>& settingsFile)
{
    std::vector<std::uint8_t> settings;
    // Read first, so bad settings cost no plugin scan. As an empty file fails here, empty settings
    // further down can only mean that no file was given.
    if (settingsFile && (! readSettingsFile (*settingsFile, settings) || settings.empty()))
        return nullptr;

    juce::AudioPluginFormatManager formats;
    addHostedPluginFormats (formats);
    auto* audioUnits = hostedFormatNamed (formats, "AudioUnit");
    if (audioUnits == nullptr || ! audioUnits->fileMightContainThisPluginType (identifier))
        return nullptr;
    juce::OwnedArray<juce::PluginDescription> descriptions;
    audioUnits->findAllTypesForFile (descriptions, identifier);
    if (descriptions.isEmpty())
        return nullptr;

    juce::String error;
    // A failed creation gives null, which falls through to the return.
    auto instance = audioUnits->createInstanceFromDescription (*descriptions.getFirst(), 44100.0, 512, error);
    if (instance != nullptr && ! settings.empty())
        instance->setStateInformation (settings.data(), (int) settings.size());
    return instance;
}
} // namespace tonvik
