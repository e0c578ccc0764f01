/*
 * Builds an instance of one plugin of a CLAP file, activates and releases it once, and wraps the
 * state it then saves in a preset file; each failure up to there returns before the preset is
 * replaced.
 */
#include "Plugins/Clap/ClapDefaultState.h"

#include "Core/PluginStates/ClapPreset.h"
#include "Plugins/Clap/ClapInstance.h"
#include "Plugins/Hosting/PluginChildCodes.h"
#include "Plugins/Hosting/PluginFiles.h"

namespace tonvik
{
int writeClapDefaultState (const juce::File& clapFile, const juce::String& pluginId, const juce::File& presetFile)
{
    constexpr int failed = PluginChildCode::failed;
    // Makes this thread the message thread, so that ClapHost::mainThread answers true to the
    // plugin.
    juce::MessageManager::getInstance();
    auto module = std::make_unique<ClapModule> (clapFile);
    // The descriptor belongs to the loaded module; it stays valid below because the instance takes
    // over the module.
    const auto* descriptor = module->descriptor (pluginId);
    if (descriptor == nullptr)
        return failed;

    ClapInstance instance (std::move (module), descriptor, 44100.0, 512);
    if (! instance.isValid())
        return failed;
    instance.prepareToPlay (44100.0, 512);
    juce::MemoryBlock state;
    instance.getStateInformation (state);
    instance.releaseResources();
    if (state.isEmpty())
        return failed;

    std::vector<std::uint8_t> bytes;
    const auto* data = static_cast<const std::uint8_t*> (state.getData());
    if (! writeClapPreset (pluginId.toStdString(), { data, state.getSize() }, bytes))
        return failed;
    return replaceFileBeside (presetFile, bytes.data(), bytes.size()) ? PluginChildCode::done : failed;
}
} // namespace tonvik
