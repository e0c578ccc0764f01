/*
 * Renders notes through an Audio Unit instrument into a WAV file and reports the outcome as an
 * exit code. runAuRender converts the stored plugin id to the framework's identifier, reads the
 * notes, then looks up the format, creates the plugin and loads its settings before the render
 * loop runs. Each step returns at once on failure.
 */
#include "Plugins/Hosting/AuRender.h"

#include "Plugins/Hosting/HostedPluginFormats.h"
#include "Plugins/Hosting/PluginChildCodes.h"
#include "Plugins/Hosting/PluginJobs.h"
#include "Plugins/Hosting/PluginRenderGuard.h"
#include "Plugins/Hosting/PluginRenderLoop.h"

#include <cmath>

namespace tonvik
{
juce::String audioUnitIdentifierForPluginId (const juce::String& pluginId)
{
    // "au:aumu:abcd:Wxyz" becomes "AudioUnit:Synths/aumu,abcd,Wxyz". The tested colons fix where
    // each four-character code starts.
    if (pluginId.length() != 17 || ! pluginId.startsWith ("au:") || pluginId[7] != ':' || pluginId[12] != ':')
        return {};
    const auto type = pluginId.substring (3, 7);
    if (type != "aumu")
        return {};
    return "AudioUnit:Synths/" + type + "," + pluginId.substring (8, 12) + "," + pluginId.substring (13, 17);
}

int runAuRender (const juce::String& pluginId, const juce::File& settingsFile, const juce::File& notesFile,
                 const juce::File& wavFile, bool noSettings, double seconds, const juce::File& progressFile)
{
    constexpr int failed = PluginChildCode::failed;
    const auto identifier = audioUnitIdentifierForPluginId (pluginId);
    if (identifier.isEmpty() || ! std::isfinite (seconds) || seconds <= 0)
        return failed;

    // Makes this thread the message thread, before any plugin format or instance exists.
    juce::MessageManager::getInstance();
    const PluginRenderGuard guard (progressFile != juce::File() ? seconds : 0.0);

    std::vector<PreviewNote> notes;
    // Read before the format is asked, so a refused notes file gives `failed` even where the
    // identifier would give `notAccepted`.
    if (! readPreviewNotes (notesFile, notes))
        return failed;

    juce::AudioPluginFormatManager formats;
    addHostedPluginFormats (formats);
    auto* audioUnits = hostedFormatNamed (formats, "AudioUnit");
    if (audioUnits == nullptr)
        return failed;
    if (! audioUnits->fileMightContainThisPluginType (identifier))
        return PluginChildCode::notAccepted;

    juce::OwnedArray<juce::PluginDescription> descriptions;
    audioUnits->findAllTypesForFile (descriptions, identifier);
    if (descriptions.isEmpty())
        return failed;

    juce::String error;
    auto instance = audioUnits->createInstanceFromDescription (*descriptions.getFirst(), 44100.0, 512, error);
    if (instance == nullptr)
        return failed;

    if (! noSettings)
    {
        std::vector<std::uint8_t> settings;
        // An empty settings file is a failure; a plugin meant to play as it starts needs
        // `noSettings`.
        if (! readSettingsFile (settingsFile, settings) || settings.empty())
            return failed;
        instance->setStateInformation (settings.data(), (int) settings.size());
    }
    return renderPluginToWav (*instance, notes, wavFile, seconds, progressFile);
}
} // namespace tonvik
