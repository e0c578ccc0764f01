/*
 * Turns a scan into lookup tables in a single pass, so that later lookups need not walk the plugin
 * list. Each plugin is first entered by position and by id, then, unless it is a shell, by name
 * key and file key. The keys are views of strings inside the scan and the values mostly pointers
 * to its plugins, so even growing the scan's plugin list afterwards can leave the tables dangling.
 */
#include "Plugins/Catalogue/InstalledPluginIndex.h"

namespace tonvik
{
std::size_t InstalledPluginIndex::FormatAndKeyHash::operator() (const FormatAndKey& name) const noexcept
{
    const std::hash<std::string_view> hash;
    // Multiplying one side keeps the order of the pair significant; a plain exclusive or would
    // give 0 whenever both parts are equal.
    return hash (name.second) ^ (hash (name.first) * 0x9e3779b97f4a7c15ull);
}

InstalledPluginIndex indexInstalledPlugins (const InstalledPluginScan& scan)
{
    InstalledPluginIndex index;
    index.scan = &scan;
    for (std::size_t p = 0; p < scan.plugins.size(); ++p)
    {
        const auto& plugin = scan.plugins[p];
        if (! plugin.nameKey.empty())
            index.positionsByKey[plugin.nameKey].push_back (p);
        if (plugin.hasOwnFileKey())
            index.positionsByKey[plugin.fileKey].push_back (p);
        // "vst2:0" is what hosts store for a VST2 plugin without an id of its own.
        if (! plugin.id.empty() && plugin.id != "vst2:0")
            index.positionsById[plugin.id].push_back (p);

        if (plugin.format == "vst3" && plugin.id.starts_with ("vst3:"))
            index.byVst3Id[plugin.id].push_back (&plugin);
        if (plugin.format == "au" && ! plugin.id.empty())
            index.byAudioUnitId[plugin.id].push_back (&plugin);
        if (plugin.format == "vst2" && plugin.id.starts_with ("vst2:") && plugin.id != "vst2:0")
            index.byVst2Id[plugin.id].push_back (&plugin);
        if (plugin.format == "clap" && plugin.id.starts_with ("clap:"))
            index.byClapId[plugin.id].push_back (&plugin);

        // A shell hides the plugins inside it behind its own name; its name says nothing.
        if (plugin.nameKey.starts_with ("waveshell"))
        {
            // Skipping happens only now, after the position and id tables are filled, so shells
            // remain in those.
            index.wavesShellFormats.insert (plugin.format);
            continue;
        }

        const auto listUnder = [&] (std::string_view key)
        {
            index.byFormatAndKey[{ plugin.format, key }].push_back (&plugin);
            index.byKey[key].push_back (&plugin);
            // Plugins with an empty key stay listed in the two tables above but get no vendor
            // entry.
            if (key.empty())
                return;
            // Looking the key up creates its entry even when the plugin names no vendor.
            auto& vendors = index.vendorsByKey[key];
            if (! plugin.vendor.empty())
                vendors.insert (plugin.vendor);
        };
        listUnder (plugin.nameKey);
        if (plugin.hasOwnFileKey())
            listUnder (plugin.fileKey);
        if (plugin.format == "vst2")
            for (const auto& form : plugin.fileForms)
                index.vst2ByForm[form].push_back (&plugin);
    }
    return index;
}

const InstalledPluginIndex::Plugins* listedUnder (const std::unordered_map<std::string_view, InstalledPluginIndex::Plugins>& index,
                                                  std::string_view key)
{
    // Uses find because the subscript operator would insert a missing key and cannot be called on
    // a const map.
    const auto found = index.find (key);
    return found == index.end() ? nullptr : &found->second;
}
} // namespace tonvik
