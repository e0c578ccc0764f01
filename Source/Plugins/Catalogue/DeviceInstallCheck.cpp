#include "Plugins/Catalogue/DeviceInstallCheck.h"

#include "Core/PluginIds/PluginNameKey.h"
#include "Plugins/Catalogue/DeviceGroups.h"

#include <juce_core/juce_core.h>

#include <algorithm>
#include <map>
#include <set>
#include <string_view>
#include <unordered_map>
#include <utility>

namespace tonvik
{
namespace
{
using PluginList = std::vector<const InstalledPlugin*>;

// What a bundle on disk is named after: the file name without folders, of either kind of
// slash, since Windows projects store full paths.
// `input` is the device's grouping input, whose name key is the name's for all but built-in
// devices: most devices name no file, and keying a name twice showed in large libraries.
std::string deviceKey (const ProjectDevice& device, const DeviceGroupInput& input)
{
    std::string_view file = device.fileName;
    if (const auto slash = file.find_last_of ("/\\"); slash != std::string_view::npos)
        file.remove_prefix (slash + 1);
    auto key = pluginNameKey (file);
    if (! key.empty())
        return key;
    return device.format == "builtin" ? pluginNameKey (device.name) : input.nameKey;
}

bool isAudioUnitId (std::string_view id)
{
    return id.size() == 17 && id.starts_with ("au:") && id[7] == ':' && id[12] == ':'
        && std::count (id.begin(), id.end(), ':') == 3;
}

void addFile (InstalledFiles& list, const ProjectDevice& device, const InstalledPlugin& plugin)
{
    if (plugin.path.empty())
        return;
    // A bundle of another maker that happens to share the name is not this plugin.
    if (! device.vendor.empty() && ! plugin.vendor.empty()
        && ! juce::String::fromUTF8 (device.vendor.c_str()).equalsIgnoreCase (juce::String::fromUTF8 (plugin.vendor.c_str())))
        return;
    if (std::find (list.begin(), list.end(), plugin.path) == list.end())
        list.push_back (plugin.path);
}

/** A format and a name key, as views into the scan's or the devices' own strings. */
using FormatAndKey = std::pair<std::string_view, std::string_view>;

struct FormatAndKeyHash
{
    std::size_t operator() (const FormatAndKey& name) const noexcept
    {
        const std::hash<std::string_view> hash;
        return hash (name.second) ^ (hash (name.first) * 0x9e3779b97f4a7c15ull);
    }
};

/** The device formats and groups seen under one key; sorted and without repeats once all
    devices are in. */
using DeviceFormats = std::vector<std::pair<std::string_view, std::int32_t>>;

// Hash tables over views into the scan: every device looks up several of them.
struct InstalledIndex
{
    std::unordered_map<std::string_view, PluginList> byVst3Id;
    std::unordered_map<std::string_view, PluginList> byAudioUnitId;
    std::set<std::string> wavesShellFormats;
    std::unordered_map<FormatAndKey, PluginList, FormatAndKeyHash> byFormatAndKey;
    std::unordered_map<std::string_view, PluginList> byKey;
    std::unordered_map<std::string_view, std::set<std::string_view>> vendorsByKey;
    std::map<std::int32_t, std::set<std::string>> otherFormatsByGroup;
    std::map<std::int32_t, PluginList> otherFormatPluginsByGroup;
};

InstalledIndex indexOf (const InstalledPluginScan& scan, const std::unordered_map<std::string_view, DeviceFormats>& devicesByKey)
{
    InstalledIndex index;
    for (const auto& plugin : scan.plugins)
    {
        if (plugin.format == "vst3" && plugin.id.starts_with ("vst3:"))
            index.byVst3Id[plugin.id].push_back (&plugin);
        if (plugin.format == "au" && ! plugin.id.empty())
            index.byAudioUnitId[plugin.id].push_back (&plugin);

        // A shell hides the plugins inside it behind its own name; its name says nothing.
        if (plugin.nameKey.starts_with ("waveshell"))
        {
            index.wavesShellFormats.insert (plugin.format);
            continue;
        }

        index.byFormatAndKey[{ plugin.format, plugin.nameKey }].push_back (&plugin);
        index.byKey[plugin.nameKey].push_back (&plugin);
        if (plugin.nameKey.empty())
            continue;

        auto& vendors = index.vendorsByKey[plugin.nameKey];
        if (! plugin.vendor.empty())
            vendors.insert (plugin.vendor);

        const auto recorded = devicesByKey.find (plugin.nameKey);
        if (recorded == devicesByKey.end())
            continue;
        std::set<std::int32_t> groups;
        for (const auto& [format, group] : recorded->second)
            if (format != plugin.format)
                groups.insert (group);
        // Two plugins of other formats under one name: which one this bundle is cannot be told.
        if (groups.size() == 1)
        {
            index.otherFormatsByGroup[*groups.begin()].insert (plugin.format);
            index.otherFormatPluginsByGroup[*groups.begin()].push_back (&plugin);
        }
    }
    return index;
}

const PluginList* listed (const std::unordered_map<std::string_view, PluginList>& index, std::string_view key)
{
    const auto found = index.find (key);
    return found == index.end() ? nullptr : &found->second;
}
} // namespace

std::vector<DeviceInstallState> checkDeviceInstallations (const std::vector<ProjectDevice>& devices,
                                                          const InstalledPluginScan& scan,
                                                          std::vector<DeviceInstallReason>* reasons,
                                                          std::vector<InstalledFiles>* files)
{
    std::vector<DeviceGroupInput> inputs;
    inputs.reserve (devices.size());
    for (const auto& device : devices)
        inputs.push_back (groupInputOf (device));
    const auto groups = groupDevices (inputs);

    std::vector<std::string> keys;
    keys.reserve (devices.size());
    for (std::size_t i = 0; i < devices.size(); ++i)
        keys.push_back (deviceKey (devices[i], inputs[i]));
    std::unordered_map<std::string_view, DeviceFormats> devicesByKey;
    for (std::size_t i = 0; i < devices.size(); ++i)
    {
        auto& seen = devicesByKey[keys[i]];
        const std::pair<std::string_view, std::int32_t> entry { devices[i].format, groups.groupOf[i] };
        if (seen.empty() || seen.back() != entry)
            seen.push_back (entry);
    }
    for (auto& [key, seen] : devicesByKey)
    {
        std::sort (seen.begin(), seen.end());
        seen.erase (std::unique (seen.begin(), seen.end()), seen.end());
    }

    const auto index = indexOf (scan, devicesByKey);

    std::vector<DeviceInstallState> states (devices.size(), DeviceInstallState::missing);
    if (reasons != nullptr)
        reasons->assign (devices.size(), DeviceInstallReason::none);
    if (files != nullptr)
        files->assign (devices.size(), {});

    for (std::size_t i = 0; i < devices.size(); ++i)
    {
        const auto& device = devices[i];
        const auto& key = keys[i];
        auto& state = states[i];
        const auto setReason = [&] (DeviceInstallReason reason)
        {
            if (reasons != nullptr)
                (*reasons)[i] = reason;
        };
        const auto take = [&] (const PluginList* plugins, auto&& accept)
        {
            if (files == nullptr || plugins == nullptr)
                return;
            for (const auto* plugin : *plugins)
                if (accept (*plugin))
                    addFile ((*files)[i], device, *plugin);
        };
        const auto any = [] (const InstalledPlugin&) { return true; };

        if (device.format == "builtin")
        {
            state = DeviceInstallState::builtIn;
            continue;
        }

        const PluginList* vst3Hit = nullptr;
        if ((device.format == "vst3" || device.format == "unknown") && device.pluginId.starts_with ("vst3:"))
            vst3Hit = listed (index.byVst3Id, device.pluginId);

        if (! scan.pluginsChecked)
        {
            state = DeviceInstallState::unknown;
            setReason (DeviceInstallReason::notScanned);
            continue;
        }

        bool found = false;
        if (device.format == "au")
        {
            if (! scan.audioUnitsChecked || ! isAudioUnitId (device.pluginId))
            {
                state = DeviceInstallState::unknown;
                continue;
            }
            found = index.byAudioUnitId.count (device.pluginId) != 0;
        }
        else if (device.format == "vst2" || device.format == "vst3" || device.format == "clap")
        {
            found = vst3Hit != nullptr || (! key.empty() && index.byFormatAndKey.count ({ device.format, key }) != 0);
        }
        else
        {
            if (vst3Hit != nullptr)
            {
                state = DeviceInstallState::installed;
                take (vst3Hit, any);
                continue;
            }
            if (device.format == "unknown" && device.pluginId.starts_with ("vst3:") && ! key.empty())
            {
                const auto vendors = index.vendorsByKey.find (key);
                if (vendors != index.vendorsByKey.end() && vendors->second.size() <= 1)
                {
                    state = DeviceInstallState::installed;
                    take (listed (index.byKey, key), any);
                    continue;
                }
            }
            state = DeviceInstallState::unknown;
            if (device.format == "unknown")
                setReason (DeviceInstallReason::formatUnknown);
            continue;
        }

        if (found)
        {
            state = DeviceInstallState::installed;
            if (device.format == "au")
                take (listed (index.byAudioUnitId, device.pluginId), any);
            else if (vst3Hit != nullptr)
                take (vst3Hit, any);
            else if (const auto at = index.byFormatAndKey.find ({ device.format, key }); at != index.byFormatAndKey.end())
                take (&at->second, any);
            continue;
        }

        const auto group = groups.groupOf[i];
        const auto otherFormats = index.otherFormatsByGroup.find (group);
        const bool otherFormat = otherFormats != index.otherFormatsByGroup.end()
                              && std::any_of (otherFormats->second.begin(), otherFormats->second.end(),
                                              [&] (const std::string& format) { return format != device.format; });
        if (otherFormat)
        {
            state = DeviceInstallState::otherFormat;
            const auto plugins = index.otherFormatPluginsByGroup.find (group);
            take (&plugins->second, [&] (const InstalledPlugin& plugin) { return plugin.format != device.format; });
        }
        else if (index.wavesShellFormats.count (device.format) != 0)
        {
            state = DeviceInstallState::unknown;
            setReason (DeviceInstallReason::wavesShell);
        }
        else
            state = DeviceInstallState::missing;
    }
    return states;
}
} // namespace tonvik
