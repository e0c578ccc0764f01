/*
 * Renders a plugin playing a list of notes to a WAV file, optionally with stored settings. The
 * inputs are checked and read before the instance is created, then the settings are applied and
 * the render loop takes over, whose result becomes the exit code.
 */
#include "Plugins/Vst3/Vst3Render.h"

#include "Core/PluginStates/VstPreset.h"
#include "Plugins/Hosting/PluginChildCodes.h"
#include "Plugins/Hosting/PluginJobs.h"
#include "Plugins/Hosting/PluginRenderGuard.h"
#include "Plugins/Hosting/PluginRenderLoop.h"
#include "Plugins/Vst3/Vst3FactoryClassId.h"
#include "Plugins/Vst3/Vst3PresetState.h"

#include <cmath>

namespace tonvik
{
int runVst3Render (const juce::File& bundle, const juce::File& settingsFile, const juce::File& notesFile,
                   const juce::File& wavFile, bool noSettings, double seconds, const juce::File& progressFile)
{
    constexpr int failed = PluginChildCode::failed;
    // NaN needs the finite test, because comparing it with `<= 0` gives false.
    if (! std::isfinite (seconds) || seconds <= 0)
        return failed;

    const bool withProgress = progressFile != juce::File();
    // Created before any plugin code runs and kept until the function returns, so it spans both
    // loading and rendering. A default-constructed progress file passes 0.0 instead of the length.
    const PluginRenderGuard guard (withProgress ? seconds : 0.0);

    juce::MessageManager::getInstance();
    if (! bundle.exists() || ! bundle.getFileExtension().equalsIgnoreCase (".vst3"))
        return failed;

    std::vector<PreviewNote> notes;
    if (! readPreviewNotes (notesFile, notes))
        return failed;

    VstPreset preset;
    if (! noSettings)
    {
        std::vector<std::uint8_t> bytes;
        if (! readSettingsFile (settingsFile, bytes) || ! readVstPreset (bytes.data(), bytes.size(), preset))
            return failed;
        // Settings saved for another class are refused before an instance is created; the case of
        // the hexadecimal digits does not matter.
        if (! juce::String (preset.classId).equalsIgnoreCase (readVst3FactoryClassId (bundle)))
            return failed;
    }

    const auto instance = createVst3Instrument (bundle);
    if (instance == nullptr)
        return failed;

    // Applied before rendering so that the notes are played with these settings; otherwise the
    // instance keeps the state it was created with.
    if (! noSettings)
    {
        const auto state = buildJuceVst3State (preset);
        instance->setStateInformation (state.getData(), (int) state.getSize());
    }
    return renderPluginToWav (*instance, notes, wavFile, seconds, progressFile);
}
} // namespace tonvik
