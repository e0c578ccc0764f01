#pragma once

#include "Plugins/Clap/ClapAbi.h"

#include <juce_core/juce_core.h>

namespace tonvik
{
/** One loaded CLAP file with its entry point and plugin factory. Loading runs the file's code:
    in the program only inside child processes. Destroying the module de-initialises an entry
    whose initialisation succeeded and unloads the file. Never throws; a failure of any step
    leaves a module that is not loaded. */
class ClapModule
{
public:
    /** Loads the file (a CLAP is one shared library here), looks up "clap_entry", initialises
        it with the full path and asks it for the plugin factory. */
    explicit ClapModule (const juce::File& file);
    ~ClapModule();

    ClapModule (const ClapModule&) = delete;
    ClapModule& operator= (const ClapModule&) = delete;

    /** The entry was initialised and gave a plugin factory. */
    bool isLoaded() const noexcept { return initialised && pluginFactory != nullptr; }

    const clap_plugin_factory_t* factory() const noexcept { return pluginFactory; }

    /** The descriptor whose identifier equals `pluginId` exactly (letter case matters), or none. */
    const clap_plugin_descriptor_t* descriptor (const juce::String& pluginId) const;

    const juce::File& file() const noexcept { return bundleFile; }

private:
    const juce::File bundleFile;
    void* library = nullptr;
    const clap_plugin_entry_t* entry = nullptr;
    const clap_plugin_factory_t* pluginFactory = nullptr;
    bool initialised = false;
};
} // namespace tonvik
