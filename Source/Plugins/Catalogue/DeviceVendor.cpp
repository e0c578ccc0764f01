/*
 * Picks one maker for a device by asking its sources in turn and returning at the first that
 * settles the matter. Settling can also mean an empty answer: a built-in device without vendor
 * text ends in the DAW table or with nobody, and installed plugins that match but leave the maker
 * open can stop the search before the catalogue is asked. Both arguments are only read, and the
 * result holds its own text.
 */
#include "Plugins/Catalogue/DeviceVendor.h"

#include "Core/PluginIds/PluginNameKey.h"
#include "Plugins/Catalogue/PluginCatalogue.h"

#include <algorithm>
#include <set>
#include <string_view>

namespace tonvik
{
namespace
{
struct DawMaker
{
    std::string_view prefix;
    const char* maker;
};

// Each prefix keeps its closing colon, so an id starting "builtin:flex:" does not match
// "builtin:fl:".
constexpr DawMaker dawMakers[] = {
    { "builtin:ableton:", "Ableton" },       { "builtin:cubase:", "Steinberg" }, { "builtin:apple:", "Apple" },
    { "builtin:bitwig:", "Bitwig" },         { "builtin:fl:", "Image-Line" },    { "builtin:studioone:", "PreSonus" },
    { "builtin:tracktion:", "Tracktion" },
};

DeviceVendor nobody()
{
    return { {}, DeviceVendorSource::none };
}
} // namespace

DeviceVendor deviceVendor (const ProjectDevice& device, const InstalledPluginScan& scan)
{
    if (! device.vendor.empty())
        return { device.vendor, DeviceVendorSource::project };

    if (device.format == "builtin")
    {
        // Max for Live devices are written by anyone, not by the DAW's maker.
        if (device.pluginId.starts_with ("builtin:ableton:max:"))
            return nobody();
        for (const auto& row : dawMakers)
            if (device.pluginId.starts_with (row.prefix))
                return { row.maker, DeviceVendorSource::daw };
        return nobody();
    }

    if (! device.pluginId.empty())
    {
        for (const auto& plugin : scan.plugins)
        {
            // A matching Audio Unit without a vendor is passed over, so the search by name below
            // still gets its turn.
            if (device.format == "au" && plugin.format == "au" && plugin.id == device.pluginId && ! plugin.vendor.empty())
                return { plugin.vendor, DeviceVendorSource::installedPlugin };

            if (device.format == "vst3" && plugin.format == "vst3")
            {
                const auto& ids = plugin.moduleInfo.classIds;
                if (std::find (ids.begin(), ids.end(), device.pluginId) != ids.end())
                {
                    // The class id has already identified the plugin, so a missing vendor ends the
                    // search here instead of letting a mere name decide.
                    if (plugin.moduleInfo.vendor.empty())
                        return nobody();
                    return { plugin.moduleInfo.vendor, DeviceVendorSource::installedPlugin };
                }
            }
        }
    }

    const auto key = pluginNameKey (device.name);
    if (key.empty())
        return nobody();

    bool considered = false;
    std::set<std::string> makers;
    for (const auto& plugin : scan.plugins)
    {
        if (plugin.format != "au" || plugin.nameKey != key)
            continue;
        considered = true;
        if (plugin.vendor.empty())
            return nobody();
        makers.insert (plugin.vendor);
    }
    // Vendors are compared byte for byte: two units both by "A" give "A", while one by "A" and one
    // by "B" give nobody.
    if (considered)
        return makers.size() == 1 ? DeviceVendor { *makers.begin(), DeviceVendorSource::installedAudioUnit } : nobody();

    if (const auto entry = findCatalogEntry (key))
        return { entry->get().vendor, DeviceVendorSource::catalogue };
    return nobody();
}
} // namespace tonvik
