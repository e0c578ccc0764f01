/*
 * Completes a folder scan with what only loading a plugin reveals. Child processes are asked
 * first, and their answers land in two on-disk caches; only then is the scan rewritten from those
 * caches, and the version index is built last because the rewriting changes names and keys. CLAP
 * files that gave no answer are remembered in a process-wide set, since their cache holds no trace
 * of them.
 */
#include "Plugins/Catalogue/LoadedPluginFacts.h"

#include "Core/PluginIds/PluginNameKey.h"
#include "Library/Database/QueryHelpers.h"
#include "Plugins/Catalogue/SimilarInstalled.h"
#include "Plugins/Clap/ClapDescriptorReader.h"
#include "Plugins/Hosting/PluginFingerprint.h"
#include "Plugins/Vst3/Vst3VendorReader.h"

#include <mutex>
#include <set>

namespace tonvik
{
namespace
{
// An empty function means that nothing can cancel the work.
bool stopped (const std::function<bool()>& cancelled)
{
    return cancelled && cancelled();
}

/** The CLAP files whose child told nothing, each with the fingerprint it had then. The cache
    keeps no line for them, and a file that cannot be described now will not be until it
    changes: each is asked once while the program runs. */
class Undescribed
{
public:
    // The one set is shared by every scan of the process, which is why its access is locked.
    static Undescribed& ofThisRun()
    {
        static Undescribed files;
        return files;
    }

    bool holds (const juce::String& path) const
    {
        const auto key = keyOf (path);
        const std::lock_guard held (lock);
        return files.count (key) != 0;
    }

    void add (const juce::String& path)
    {
        // The key is made before the lock is taken, so that no other thread waits while the file
        // is fingerprinted.
        auto key = keyOf (path);
        const std::lock_guard held (lock);
        files.insert (std::move (key));
    }

private:
    // A changed file has another fingerprint and so another key, which makes it count as not yet
    // asked; its old key simply stays in the set.
    static juce::String keyOf (const juce::String& path) { return path + "\t" + clapFingerprint (juce::File (path)); }

    mutable std::mutex lock;
    std::set<juce::String> files;
};
} // namespace

void addLoadedPluginFacts (InstalledPluginScan& scan, const LoadedPluginFactFiles& files, const std::function<bool()>& cancelled)
{
    const auto program = files.program != juce::File() ? files.program : juce::File::getSpecialLocation (juce::File::currentExecutableFile);

    auto& undescribed = Undescribed::ofThisRun();
    Vst3VendorCache vst3 (files.vst3Cache);
    juce::StringArray claps;
    // This loop only reads the scan. The plugins learned here are put in afterwards, as that can
    // replace one entry by several and would upset the iteration.
    for (const auto& plugin : scan.plugins)
    {
        if (plugin.id.empty() && plugin.format == "clap" && ! undescribed.holds (QueryHelpers::utf8 (plugin.path)))
            claps.addIfNotAlreadyThere (QueryHelpers::utf8 (plugin.path));
        if (! plugin.id.empty() || plugin.format != "vst3" || stopped (cancelled))
            continue;
        const auto path = QueryHelpers::utf8 (plugin.path);
        juce::String known;
        // Without a binary there is nothing to load, and nothing would be kept of the answer.
        if (vst3.findClasses (path, known) || Vst3VendorCache::fingerprintOf (path).isEmpty())
            continue;
        // Saved after each answer, so that a later cancellation does not lose it.
        if (askVst3Factory (vst3, program, path, cancelled))
            vst3.save();
    }

    ClapDescriptorReader descriptors (files.clapCache, program);
    for (const auto& path : descriptors.describeNow (claps, cancelled))
        undescribed.add (path);

    addCachedVst3ClassIds (scan, vst3);
    addCachedClapPlugins (scan, descriptors);
    buildVersionBases (scan);
}

void addCachedClapPlugins (InstalledPluginScan& scan, const ClapDescriptorReader& descriptors)
{
    // Built as a new list because one file can become several plugins; each group takes its file's
    // place, so the order of the walk is kept.
    std::vector<InstalledPlugin> plugins;
    plugins.reserve (scan.plugins.size());
    for (auto& plugin : scan.plugins)
    {
        // Entries that have an id already are passed through, so a second call does not expand
        // them again.
        const auto inside = plugin.format == "clap" && plugin.id.empty() ? descriptors.descriptors (QueryHelpers::utf8 (plugin.path))
                                                                          : std::vector<ClapDescriptor>();
        if (inside.empty())
        {
            plugins.push_back (std::move (plugin));
            continue;
        }
        const auto fileKey = plugin.nameKey;
        for (const auto& descriptor : inside)
        {
            // A file "Suite.clap" with the plugins "Delay" and "Reverb" becomes two entries that
            // share path and fileKey but differ in id, name and nameKey.
            auto each = plugin;
            each.fileKey = fileKey;
            each.id = ("clap:" + descriptor.id).toStdString();
            if (descriptor.name.isNotEmpty())
                each.name = descriptor.name.toStdString();
            each.nameKey = pluginNameKey (each.name);
            each.vendor = descriptor.vendor.toStdString();
            each.kind = descriptor.instrument ? PluginKind::instrument : PluginKind::effect;
            plugins.push_back (std::move (each));
        }
    }
    scan.plugins = std::move (plugins);
}
} // namespace tonvik
