/*
 * Loads a VST3 plugin, takes the state it has right after creation and writes it as a preset file.
 * Each step that fails returns the failure code at once, and the preset file is touched only in
 * the last step.
 */
#include "Plugins/Vst3DefaultState.h"

#include "Core/PluginStates/VstPreset.h"
#include "Plugins/HostedPluginFormats.h"
#include "Plugins/PluginChildCodes.h"
#include "Plugins/PluginFiles.h"
#include "Plugins/PluginJobFiles.h"
#include "Plugins/Vst3FactoryClassId.h"
#include "Plugins/Vst3PresetState.h"

namespace tonvik
{
int runVst3DefaultState (const juce::File& bundle, const juce::File& presetFile)
{
    constexpr int failed = PluginChildCode::failed;
    // The first call creates JUCE's message manager and makes the calling thread its message
    // thread, so it comes before any plugin work.
    juce::MessageManager::getInstance();
    if (! bundle.exists() || bundle.getFileExtension() != ".vst3")
        return failed;

    juce::AudioPluginFormatManager formats;
    addHostedPluginFormats (formats);
    auto* vst3 = hostedFormatNamed (formats, "VST3");
    if (vst3 == nullptr)
        return failed;
    juce::OwnedArray<juce::PluginDescription> descriptions;
    vst3->findAllTypesForFile (descriptions, bundle.getFullPathName());
    const auto* description = instrumentOrFirst (descriptions);
    if (description == nullptr)
        return failed;

    const auto classId = readVst3FactoryClassId (bundle);
    if (classId.isEmpty())
        return failed;

    juce::String error;
    // The instance is declared after the formats and descriptions it came from, so it is destroyed
    // before them.
    auto instance = vst3->createInstanceFromDescription (*description, 44100.0, 512, error);
    if (instance == nullptr)
        return failed;

    juce::MemoryBlock state;
    instance->getStateInformation (state);
    VstPreset preset;
    // A state without component data is refused, so no preset lacking it is written.
    if (! vst3PresetFromJuceState (state, classId, preset) || preset.component.empty())
        return failed;

    std::vector<std::uint8_t> bytes;
    if (! writeVstPreset (preset, bytes))
        return failed;
    return replaceFileBeside (presetFile, bytes.data(), bytes.size()) ? PluginChildCode::done : failed;
}
} // namespace tonvik
