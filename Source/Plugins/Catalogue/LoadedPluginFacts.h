#pragma once

#include "Plugins/Catalogue/InstalledPlugins.h"

#include <juce_core/juce_core.h>

#include <functional>

namespace tonvik
{
class ClapDescriptorReader;

/** Where what only loading a plugin tells is kept, and who loads them. */
struct LoadedPluginFactFiles
{
    /** "vst3_vendors.tsv" of the data folder (Vst3VendorCache). */
    juce::File vst3Cache;
    /** "clap_descriptors.tsv" of the data folder (ClapDescriptorReader). */
    juce::File clapCache;
    /** The program whose child modes load the plugins; this program when empty. */
    juce::File program;
};

/** Makes a scan tell what its folders alone cannot: first learns, in child processes of the
    program, one at a time, what the caches lack (the audio classes of every VST3 bundle without
    module information, the plugins inside every CLAP file) and saves it; then gives each such
    VST3 bundle its classes (addCachedVst3ClassIds) and each CLAP file its plugins
    (addCachedClapPlugins), and builds the version index anew. Plugins the caches know cost no
    child, so a second scan of unchanged plugins starts none. A plugin whose child fails keeps
    what the folders told, and is not asked again until it changes: a VST3 bundle's failure is
    kept in its cache, a CLAP file's for as long as the program runs. A VST3 bundle without a
    binary is not asked.

    `cancelled` is asked between the children and while one runs (which is killed then); what
    is learned until then is kept. Blocks for as long as the children take; never on the
    message thread. */
void addLoadedPluginFacts (InstalledPluginScan& scan, const LoadedPluginFactFiles& files, const std::function<bool()>& cancelled);

/** Puts the plugins that `descriptors` knows inside a CLAP file of the scan in the file's place,
    one each: "clap:" and its id, its own name (the file's when it names none) and name key, its
    vendor, the file's path and name key (fileKey), and kind instrument or effect. Other
    plugins, and CLAP files it knows nothing of, stay as they are. */
void addCachedClapPlugins (InstalledPluginScan& scan, const ClapDescriptorReader& descriptors);
} // namespace tonvik
