/*
 * Produces a preset file holding a plugin's state as it stands right after creation. The class
 * identifier comes from the bundle's factory and the state from a hosted instance; the two are
 * joined in a `VstPreset`, serialised and written to disk. Each step returns the failure code at
 * once, so the target is touched only when the bytes are complete.
 */
#include "Plugins/Vst3/Vst3DefaultState.h"

#include "Core/PluginStates/VstPreset.h"
#include "Plugins/Hosting/PluginChildCodes.h"
#include "Plugins/Hosting/PluginFiles.h"
#include "Plugins/Hosting/PluginJobs.h"
#include "Plugins/Vst3/Vst3FactoryClassId.h"
#include "Plugins/Vst3/Vst3PresetState.h"

namespace tonvik
{
int runVst3DefaultState (const juce::File& bundle, const juce::File& presetFile)
{
    constexpr int failed = PluginChildCode::failed;
    // Creates the message manager on this thread before the plugin is loaded.
    juce::MessageManager::getInstance();
    if (! bundle.exists() || bundle.getFileExtension() != ".vst3")
        return failed;

    const auto classId = readVst3FactoryClassId (bundle);
    if (classId.isEmpty())
        return failed;
    const auto instance = createVst3Instrument (bundle);
    if (instance == nullptr)
        return failed;

    juce::MemoryBlock state;
    instance->getStateInformation (state);
    VstPreset preset;
    if (! vst3PresetFromJuceState (state, classId, preset) || preset.component.empty())
        return failed;

    std::vector<std::uint8_t> bytes;
    if (! writeVstPreset (preset, bytes))
        return failed;
    return replaceFileBeside (presetFile, bytes.data(), bytes.size()) ? PluginChildCode::done : failed;
}
} // namespace tonvik
