#include "Plugins/Hosting/HostedPluginFormats.h"

namespace tonvik
{
namespace
{
class AudioUnitStandIn final : public juce::AudioPluginFormat
{
public:
    // The key hostedFormatNamed searches by; runAuRender asks for exactly this text.
    juce::String getName() const override { return "AudioUnit"; }
    void findAllTypesForFile (juce::OwnedArray<juce::PluginDescription>&, const juce::String&) override {}
    bool fileMightContainThisPluginType (const juce::String&) override { return false; }
    juce::String getNameOfPluginFromIdentifier (const juce::String& identifier) override { return identifier; }
    bool pluginNeedsRescanning (const juce::PluginDescription&) override { return false; }
    bool doesPluginStillExist (const juce::PluginDescription&) override { return false; }
    bool canScanForPlugins() const override { return false; }
    bool isTrivialToScan() const override { return true; }
    juce::StringArray searchPathsForPlugins (const juce::FileSearchPath&, bool, bool) override { return {}; }
    juce::FileSearchPath getDefaultLocationsToSearch() override { return {}; }
    bool requiresUnblockedMessageThreadDuringCreation (const juce::PluginDescription&) const override { return false; }

private:
    void createPluginInstance (const juce::PluginDescription&, double, int, PluginCreationCallback callback) override
    {
        // Called before this method returns, with no instance and an error text, so a caller that
        // waits for the result isn't left waiting.
        callback (nullptr, "No Audio Units on this system");
    }
};
} // namespace

void addHostedPluginFormats (juce::AudioPluginFormatManager& manager)
{
    manager.addDefaultFormats();
    // The manager takes ownership and deletes the format.
    manager.addFormat (new AudioUnitStandIn());
}

juce::AudioPluginFormat* hostedFormatNamed (juce::AudioPluginFormatManager& manager, const juce::String& name)
{
    // The name must match exactly, letter case included. The pointer belongs to the manager and
    // ends with it.
    for (auto* format : manager.getFormats())
        if (format->getName() == name)
            return format;
    return nullptr;
}
} // namespace tonvik
