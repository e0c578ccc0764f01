/*
 * Loads a VST3 instrument and, when settings are given, checks that the preset belongs to it
 * before applying the state. Every settings check comes before the instance is made, so a wrong
 * preset costs no instantiation.
 */
#include "Look/LookVst3Load.h"

#include "Core/PluginStates/VstPreset.h"
#include "Plugins/Hosting/PluginJobs.h"
#include "Plugins/Vst3/Vst3FactoryClassId.h"
#include "Plugins/Vst3/Vst3PresetState.h"

#include <vector>

namespace tonvik
{
std::unique_ptr<juce::AudioPluginInstance> loadVst3LookPlugin (const juce::File& bundle,
                                                               const std::optional<juce::File>& settingsFile)
{
    VstPreset preset;
    if (settingsFile)
    {
        std::vector<std::uint8_t> bytes;
        if (! readSettingsFile (*settingsFile, bytes) || ! readVstPreset (bytes.data(), bytes.size(), preset))
            return nullptr;
        // Another plugin's settings would be read as garbage by this one, or crash it.
        if (! juce::String (preset.classId).equalsIgnoreCase (readVst3FactoryClassId (bundle)))
            return nullptr;
    }

    auto instance = createVst3Instrument (bundle);
    if (instance != nullptr && settingsFile)
    {
        // JUCE's VST3 host expects its own state container, not the preset file's layout, so the
        // preset is repacked first.
        const auto state = buildJuceVst3State (preset);
        instance->setStateInformation (state.getData(), (int) state.getSize());
    }
    // Null when the instrument could not be made, with or without settings.
    return instance;
}
} // namespace tonvik
