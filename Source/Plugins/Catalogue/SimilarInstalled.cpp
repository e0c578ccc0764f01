#include "Plugins/Catalogue/SimilarInstalled.h"

#include "Core/PluginIds/PluginNameKey.h"
#include "Core/PluginStates/AudioUnitComponents.h"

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
        auto base = pluginVersionBase (plugin.nameKey);
        if (base.size() < minimumBaseBytes)
            continue;
        scan.versionNames[std::move (base)].push_back ({ plugin.nameKey, shownPluginName (plugin.name), plugin.vendor });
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
