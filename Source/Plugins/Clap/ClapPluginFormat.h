#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

namespace tonvik
{
/** The CLAP plugin format for the framework's hosting: lists the plugins of a CLAP file and
    creates ClapInstance objects. Listing and creating load the file's code: in the program only
    inside child processes. Creation is synchronous; its callback has run when it returns. */
class ClapPluginFormat final : public juce::AudioPluginFormat
{
public:
    ClapPluginFormat() = default;
    ~ClapPluginFormat() override = default;

    /** Load failures are logged beginning with this, then the reason, " | " and the plugin's name. */
    static constexpr const char* couldNotLoad = "CLAP plugin could not be loaded";
    static constexpr const char* unsupportedShape = "CLAP must have no main input and a main output with one or two channels";

    juce::String getName() const override { return "CLAP"; }
    void findAllTypesForFile (juce::OwnedArray<juce::PluginDescription>& results, const juce::String& path) override;
    bool fileMightContainThisPluginType (const juce::String& path) override;
    juce::String getNameOfPluginFromIdentifier (const juce::String& path) override;
    bool pluginNeedsRescanning (const juce::PluginDescription& description) override;
    bool doesPluginStillExist (const juce::PluginDescription& description) override;
    bool canScanForPlugins() const override { return true; }
    bool isTrivialToScan() const override { return false; }
    juce::StringArray searchPathsForPlugins (const juce::FileSearchPath& paths, bool recursive, bool allowAsync = false) override;
    /** The folders of defaultClapFolders. */
    juce::FileSearchPath getDefaultLocationsToSearch() override;
    bool requiresUnblockedMessageThreadDuringCreation (const juce::PluginDescription&) const override { return false; }

private:
    void createPluginInstance (const juce::PluginDescription& description, double sampleRate, int blockSize,
                               PluginCreationCallback callback) override;
};
} // namespace tonvik
