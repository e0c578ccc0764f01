#include "Plugins/Catalogue/SimilarInstalled.h"

#include "Core/PluginIds/PluginNameKey.h"
#include "Core/PluginStates/AudioUnitComponents.h"
#include "Plugins/Catalogue/LinuxPluginForms.h"

#include <set>

namespace tonvik
{
namespace
{
// Shorter bases ("fx", "eq", or what is left of "A2") would tie unrelated plugins together.
constexpr std::size_t minimumBaseBytes = 3;

constexpr std::string_view bundleEndings[] = { ".vst3", ".vst", ".dll", ".clap", ".component", ".so" };
} // namespace

std::string shownPluginName (std::string_view name)
{
    name = audioUnitShortName (name);
    for (const auto ending : bundleEndings)
    {
        // The name key of both sides compares the ending without regard to ASCII case.
        if (name.size() > ending.size() && pluginNameKey (name.substr (name.size() - ending.size())) == pluginNameKey (ending))
        {
            name.remove_suffix (ending.size());
            break;
        }
    }
    return std::string (name);
}

void buildVersionBases (InstalledPluginScan& scan)
{
    scan.versionNames.clear();
    for (const auto& plugin : scan.plugins)
    {
        std::set<std::string> bases { pluginVersionBase (plugin.nameKey) };
        // A Linux VST2 file is named for its package ("Nekobi-vst.so", "libFdnReverb.so"); its
        // plugin goes by the bare name.
        if (! plugin.fileForms.empty())
        {
            bases.insert (pluginVersionBase (linuxVst2BareKey (plugin.name)));
            for (const auto& form : plugin.fileForms)
                bases.insert (pluginVersionBase (form));
        }
        for (const auto& base : bases)
            if (base.size() >= minimumBaseBytes)
                scan.versionNames[base].push_back ({ plugin.nameKey, shownPluginName (plugin.name), plugin.vendor });
    }
}

std::vector<std::string> similarInstalledNames (const InstalledPluginScan& scan, std::string_view name, std::string_view vendor)
{
    const auto base = pluginVersionBase (name);
    if (base.size() < minimumBaseBytes)
        return {};
    const auto found = scan.versionNames.find (base);
    if (found == scan.versionNames.end())
        return {};

    const auto key = pluginNameKey (name);
    std::set<std::string> names;
    for (const auto& entry : found->second)
    {
        if (entry.nameKey == key)
            continue;
        if (! vendor.empty() && ! entry.vendor.empty() && entry.vendor != vendor)
            continue;
        names.insert (entry.name);
    }
    return { names.begin(), names.end() };
}
} // namespace tonvik
