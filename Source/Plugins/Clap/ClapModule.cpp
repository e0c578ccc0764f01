/*
 * Opens a CLAP library in steps, each taken only when the one before gave a result, and undoes
 * them in reverse order. Descriptors handed out lie inside the library, so they stay valid only
 * while the module lives.
 */
#include "Plugins/Clap/ClapModule.h"

#include <dlfcn.h>

namespace tonvik
{
ClapModule::ClapModule (const juce::File& file) : bundleFile (file)
{
    // A directory ending in .clap stops here too, since only a regular file passes.
    if (! file.existsAsFile())
        return;
    const auto path = file.getFullPathName();
    library = ::dlopen (path.toRawUTF8(), RTLD_NOW | RTLD_LOCAL);
    if (library == nullptr)
        return;

    entry = static_cast<const clap_plugin_entry_t*> (::dlsym (library, CLAP_ENTRY_SYMBOL));
    if (entry != nullptr && entry->init != nullptr)
        initialised = entry->init (path.toRawUTF8());
    if (initialised && entry->get_factory != nullptr)
        pluginFactory = static_cast<const clap_plugin_factory_t*> (entry->get_factory (CLAP_PLUGIN_FACTORY_ID));
}

ClapModule::~ClapModule()
{
    // `initialised` can be true only when an entry was found, so `entry` needs no null check.
    // deinit is code of the library and must run before dlclose unmaps it.
    if (initialised && entry->deinit != nullptr)
        entry->deinit();
    if (library != nullptr)
        ::dlclose (library);
}

const clap_plugin_descriptor_t* ClapModule::descriptor (const juce::String& pluginId) const
{
    if (pluginFactory == nullptr || pluginFactory->get_plugin_count == nullptr || pluginFactory->get_plugin_descriptor == nullptr)
        return nullptr;
    const auto count = pluginFactory->get_plugin_count (pluginFactory);
    for (std::uint32_t i = 0; i < count; ++i)
    {
        const auto* d = pluginFactory->get_plugin_descriptor (pluginFactory, i);
        if (d != nullptr && d->id != nullptr && juce::String::fromUTF8 (d->id) == pluginId)
            return d;
    }
    return nullptr;
}
} // namespace tonvik
