/*
 * Carries out one render from its arguments to the exit code. The notes and settings are read
 * first, so the plugin's code runs only when both were accepted. The CLAP file is then loaded once
 * to list its plugins and again to create the chosen one, which gets its saved state before
 * rendering begins.
 */
#include "Plugins/Clap/ClapRender.h"

#include "Core/PluginStates/ClapPreset.h"
#include "Plugins/Clap/ClapInstance.h"
#include "Plugins/Clap/ClapPluginFormat.h"
#include "Plugins/Hosting/PluginChildCodes.h"
#include "Plugins/Hosting/PluginJobs.h"
#include "Plugins/Hosting/PluginRenderGuard.h"
#include "Plugins/Hosting/PluginRenderLoop.h"

#include <cmath>
#include <optional>

namespace tonvik
{
int runClapRender (const juce::File& clapFile, const juce::File& settingsFile, const juce::File& notesFile,
                   const juce::File& wavFile, bool noSettings, double seconds, const juce::File& progressFile)
{
    constexpr int failed = PluginChildCode::failed;
    // NaN compares false with 0, so the comparison alone would let it through.
    if (! std::isfinite (seconds) || seconds <= 0)
        return failed;

    // The first call creates the message manager and makes this thread the message thread, which
    // JUCE's hosting expects.
    juce::MessageManager::getInstance();
    if (! clapFile.exists() || ! clapFile.getFileExtension().equalsIgnoreCase (".clap"))
        return failed;

    std::vector<PreviewNote> notes;
    if (! readPreviewNotes (notesFile, notes))
        return failed;

    std::vector<std::uint8_t> settings;
    std::string presetId;
    std::size_t stateOffset = 0;
    if (! noSettings)
        if (! readSettingsFile (settingsFile, settings) || ! readClapPreset (settings.data(), settings.size(), presetId, stateOffset))
            return failed;

    ClapPluginFormat format;
    juce::OwnedArray<juce::PluginDescription> descriptions;
    format.findAllTypesForFile (descriptions, clapFile.getFullPathName());
    const juce::PluginDescription* chosen = nullptr;
    for (const auto* description : descriptions)
        if (description->isInstrument && (noSettings || description->descriptiveName == juce::String::fromUTF8 (presetId.c_str())))
            chosen = description;
    if (chosen == nullptr)
        return failed;

    juce::String error;
    auto instance = format.createInstanceFromDescription (*chosen, 44100.0, 512, error);
    if (instance == nullptr)
        return failed;

    if (! noSettings)
    {
        auto* clap = dynamic_cast<ClapInstance*> (instance.get());
        // The plugin gets only the part behind the preset's header: with 1000 bytes of settings
        // and an offset of 40, it is given 960 bytes from byte 40 on.
        if (clap == nullptr || ! clap->loadState (settings.data() + stateOffset, (int) (settings.size() - stateOffset)))
            return failed;
    }

    // A named local, so that it lives until the render has returned. Without a progress file it
    // gets 0.0 instead of the length.
    const PluginRenderGuard guard (progressFile != juce::File() ? seconds : 0.0);
    return renderPluginToWav (*instance, notes, wavFile, seconds, progressFile);
}
} // namespace tonvik
