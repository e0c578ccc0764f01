/*
 * Lists and creates CLAP plugins for the framework, loading the file anew for each request. A
 * listing unloads its module on return, while a creation hands the module to the new instance,
 * which keeps the library loaded. The plugin id travels between the two in descriptiveName, so a
 * description can only be created again while that field is unchanged.
 */
#include "Plugins/Clap/ClapPluginFormat.h"

#include "Plugins/Catalogue/InstalledPlugins.h"
#include "Plugins/Clap/ClapInstance.h"

namespace tonvik
{
void ClapPluginFormat::findAllTypesForFile (juce::OwnedArray<juce::PluginDescription>& results, const juce::String& path)
{
    const juce::File file (path);
    const ClapModule module (file);
    if (! module.isLoaded())
        return;
    const auto* factory = module.factory();
    const auto count = factory->get_plugin_count (factory);
    for (std::uint32_t i = 0; i < count; ++i)
    {
        const auto* d = factory->get_plugin_descriptor (factory, i);
        if (d == nullptr || d->id == nullptr || d->name == nullptr)
            continue;
        auto* description = results.add (new juce::PluginDescription());
        fillClapPluginDescription (*description, d, file);
    }
}

bool ClapPluginFormat::fileMightContainThisPluginType (const juce::String& path)
{
    // The name alone decides. The unchecked File accepts text that is no absolute path, such as an
    // identifier of another format.
    return juce::File::createFileWithoutCheckingPath (path).hasFileExtension (".clap");
}

juce::String ClapPluginFormat::getNameOfPluginFromIdentifier (const juce::String& path)
{
    return juce::File::createFileWithoutCheckingPath (path).getFileNameWithoutExtension();
}

bool ClapPluginFormat::pluginNeedsRescanning (const juce::PluginDescription& description)
{
    return ! juce::File (description.fileOrIdentifier).exists();
}

bool ClapPluginFormat::doesPluginStillExist (const juce::PluginDescription& description)
{
    return juce::File (description.fileOrIdentifier).exists();
}

juce::StringArray ClapPluginFormat::searchPathsForPlugins (const juce::FileSearchPath& paths, bool recursive, bool)
{
    juce::StringArray found;
    // Directories ending in .clap are listed as well; ClapModule takes only regular files, so such
    // a path later yields no plugins.
    for (int i = 0; i < paths.getNumPaths(); ++i)
        for (const auto& entry : juce::RangedDirectoryIterator (paths[i], recursive, "*.clap",
                                                                juce::File::findFilesAndDirectories))
            if (entry.getFile().hasFileExtension (".clap"))
                found.add (entry.getFile().getFullPathName());
    return found;
}

juce::FileSearchPath ClapPluginFormat::getDefaultLocationsToSearch()
{
    juce::FileSearchPath paths;
    for (const auto& folder : defaultClapFolders())
        paths.add (juce::File (juce::String::fromUTF8 (folder.c_str())));
    return paths;
}

void ClapPluginFormat::createPluginInstance (const juce::PluginDescription& description, double sampleRate, int blockSize,
                                             PluginCreationCallback callback)
{
    auto module = std::make_unique<ClapModule> (juce::File (description.fileOrIdentifier));
    const clap_plugin_descriptor_t* descriptor = module->isLoaded() ? module->descriptor (description.descriptiveName) : nullptr;

    // This text stands both for a file that does not load and for an id the file does not contain.
    // It is replaced once an instance exists but fails isValid.
    juce::String error = couldNotLoad;
    if (descriptor != nullptr)
    {
        // Moving the pointer leaves the module itself where it is, so `descriptor`, which points
        // into the library, stays valid.
        auto instance = std::make_unique<ClapInstance> (std::move (module), descriptor, sampleRate, blockSize);
        if (instance->isValid())
        {
            callback (std::move (instance), {});
            // Without this return the callback would run a second time, with an error.
            return;
        }
        error = unsupportedShape;
    }
    juce::Logger::writeToLog ("CLAP | " + error + " | " + description.name);
    callback (nullptr, error);
}
} // namespace tonvik
