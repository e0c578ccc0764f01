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
using PluginList = InstalledPluginIndex::Plugins;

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

/** The compact keys of a device's file and of its name, which Linux VST2 files are found by. */
std::vector<std::string> deviceForms (const std::string& key, const DeviceGroupInput& input)
{
    std::vector<std::string> forms;
    for (const auto* text : { &key, &input.nameKey })
        if (auto form = pluginCompactKey (*text); ! form.empty() && std::find (forms.begin(), forms.end(), form) == forms.end())
            forms.push_back (std::move (form));
    return forms;
}

bool isAudioUnitId (std::string_view id)
{
    return id.size() == 17 && id.starts_with ("au:") && id[7] == ':' && id[12] == ':'
        && std::count (id.begin(), id.end(), ':') == 3;
}

bool hasUsableVst2Id (const ProjectDevice& device)
{
    return device.format == "vst2" && device.pluginId.starts_with ("vst2:") && device.pluginId != "vst2:0";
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

/** The device formats and groups seen under one key; sorted and without repeats once all
    devices are in. */
using DeviceFormats = std::vector<std::pair<std::string_view, std::int32_t>>;
using DevicesByKey = std::unordered_map<std::string_view, DeviceFormats>;

void record (DevicesByKey& seen, std::string_view key, std::string_view format, std::int32_t group)
{
    auto& list = seen[key];
    const std::pair<std::string_view, std::int32_t> entry { format, group };
    if (list.empty() || list.back() != entry)
        list.push_back (entry);
}

void tidy (DevicesByKey& seen)
{
    for (auto& [key, list] : seen)
    {
        std::sort (list.begin(), list.end());
        list.erase (std::unique (list.begin(), list.end()), list.end());
    }
}

/** Which installed plugin of another format stands for which group of these devices. */
struct OtherFormats
{
    std::map<std::int32_t, std::set<std::string>> formatsByGroup;
    std::map<std::int32_t, PluginList> pluginsByGroup;
};

/** The installed plugins that meet the devices by name key or Linux file form, each once, in the
    scan's order; a plugin met by the devices of exactly one group in other formats than its own
    stands for that group. */
OtherFormats otherFormatsOf (const InstalledPluginIndex& index, const DevicesByKey& byKey, const DevicesByKey& byForm)
{
    PluginList met;
    for (const auto& [key, seen] : byKey)
        if (! key.empty())
            if (const auto* plugins = listedUnder (index.byKey, key))
                met.insert (met.end(), plugins->begin(), plugins->end());
    for (const auto& [form, seen] : byForm)
        if (const auto* plugins = listedUnder (index.vst2ByForm, form))
            met.insert (met.end(), plugins->begin(), plugins->end());
    // The scan's plugins lie in one vector, so their addresses keep its order.
    std::sort (met.begin(), met.end());
    met.erase (std::unique (met.begin(), met.end()), met.end());

    OtherFormats others;
    for (const auto* plugin : met)
    {
        std::set<std::int32_t> groups;
        const auto collect = [&] (const DevicesByKey& seen, std::string_view key)
        {
            if (const auto found = seen.find (key); found != seen.end())
                for (const auto& [format, group] : found->second)
                    if (format != plugin->format)
                        groups.insert (group);
        };
        collect (byKey, plugin->nameKey);
        if (plugin->hasOwnFileKey())
            collect (byKey, plugin->fileKey);
        for (const auto& form : plugin->fileForms)
            collect (byForm, form);
        // Two plugins of other formats under one name: which one this bundle is cannot be told.
        if (groups.size() == 1)
        {
            others.formatsByGroup[*groups.begin()].insert (plugin->format);
            others.pluginsByGroup[*groups.begin()].push_back (plugin);
        }
    }
    return others;
}

/** The VST2 plugins a device finds by its own format: by format and key, then by the forms of
    the Linux files; each once, in the order found. */
PluginList vst2ByName (const InstalledPluginIndex& index, std::string_view key, const std::vector<std::string>& forms)
{
    PluginList found;
    if (! key.empty())
        if (const auto at = index.byFormatAndKey.find ({ "vst2", key }); at != index.byFormatAndKey.end())
            found = at->second;
    for (const auto& form : forms)
        if (const auto* plugins = listedUnder (index.vst2ByForm, form))
            for (const auto* plugin : *plugins)
                if (std::find (found.begin(), found.end(), plugin) == found.end())
                    found.push_back (plugin);
    return found;
}
} // namespace

std::vector<DeviceInstallState> checkDeviceInstallations (const std::vector<ProjectDevice>& devices,
                                                          const InstalledPluginScan& scan,
                                                          std::vector<DeviceInstallReason>* reasons,
                                                          std::vector<InstalledFiles>* files)
{
    return checkDeviceInstallations (devices, indexInstalledPlugins (scan), reasons, files);
}

std::vector<DeviceInstallState> checkDeviceInstallations (const std::vector<ProjectDevice>& devices,
                                                          const InstalledPluginIndex& index,
                                                          std::vector<DeviceInstallReason>* reasons,
                                                          std::vector<InstalledFiles>* files)
{
    static const InstalledPluginScan nothingListed;
    const auto& scan = index.scan != nullptr ? *index.scan : nothingListed;

    std::vector<DeviceGroupInput> inputs;
    inputs.reserve (devices.size());
    for (const auto& device : devices)
        inputs.push_back (groupInputOf (device));
    const auto groups = groupDevices (inputs);

    std::vector<std::string> keys;
    std::vector<std::vector<std::string>> forms (devices.size());
    keys.reserve (devices.size());
    for (std::size_t i = 0; i < devices.size(); ++i)
    {
        keys.push_back (deviceKey (devices[i], inputs[i]));
        if (devices[i].format != "builtin")
            forms[i] = deviceForms (keys[i], inputs[i]);
    }
    DevicesByKey devicesByKey, devicesByForm;
    for (std::size_t i = 0; i < devices.size(); ++i)
    {
        record (devicesByKey, keys[i], devices[i].format, groups.groupOf[i]);
        for (const auto& form : forms[i])
            record (devicesByForm, form, devices[i].format, groups.groupOf[i]);
    }
    tidy (devicesByKey);
    tidy (devicesByForm);
    const auto others = otherFormatsOf (index, devicesByKey, devicesByForm);

    // A VST2 device that names the file and its id tells the file's id to the others.
    std::vector<PluginList> vst2Named (devices.size());
    std::unordered_map<std::string_view, PluginList> vst2ByKnownId;
    for (std::size_t i = 0; i < devices.size(); ++i)
    {
        if (devices[i].format != "vst2")
            continue;
        vst2Named[i] = vst2ByName (index, keys[i], forms[i]);
        if (hasUsableVst2Id (devices[i]))
        {
            auto& known = vst2ByKnownId[devices[i].pluginId];
            for (const auto* plugin : vst2Named[i])
                if (std::find (known.begin(), known.end(), plugin) == known.end())
                    known.push_back (plugin);
        }
    }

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

        const PluginList* idHit = nullptr;
        if ((device.format == "vst3" || device.format == "unknown") && device.pluginId.starts_with ("vst3:"))
            idHit = listedUnder (index.byVst3Id, device.pluginId);
        // A CLAP file holds plugins of other names than its own; their ids tell them.
        else if (device.format == "clap" && device.pluginId.starts_with ("clap:"))
            idHit = listedUnder (index.byClapId, device.pluginId);

        if (! scan.pluginsChecked)
        {
            state = DeviceInstallState::unknown;
            setReason (DeviceInstallReason::notScanned);
            continue;
        }

        bool found = false;
        std::vector<const PluginList*> vst2Hits;
        if (device.format == "au")
        {
            if (! scan.audioUnitsChecked || ! isAudioUnitId (device.pluginId))
            {
                state = DeviceInstallState::unknown;
                continue;
            }
            found = index.byAudioUnitId.count (device.pluginId) != 0;
        }
        else if (device.format == "vst2")
        {
            if (! vst2Named[i].empty())
                vst2Hits.push_back (&vst2Named[i]);
            if (hasUsableVst2Id (device))
                for (const auto* byId : { listedUnder (index.byVst2Id, device.pluginId), listedUnder (vst2ByKnownId, device.pluginId) })
                    if (byId != nullptr && ! byId->empty())
                        vst2Hits.push_back (byId);
            found = ! vst2Hits.empty();
        }
        else if (device.format == "vst3" || device.format == "clap")
        {
            found = idHit != nullptr
                 || (! key.empty() && index.byFormatAndKey.count ({ device.format, key }) != 0);
        }
        else
        {
            if (idHit != nullptr)
            {
                state = DeviceInstallState::installed;
                take (idHit, any);
                continue;
            }
            if (device.format == "unknown" && device.pluginId.starts_with ("vst3:") && ! key.empty())
            {
                const auto vendors = index.vendorsByKey.find (key);
                if (vendors != index.vendorsByKey.end() && vendors->second.size() <= 1)
                {
                    state = DeviceInstallState::installed;
                    take (listedUnder (index.byKey, key), any);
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
                take (listedUnder (index.byAudioUnitId, device.pluginId), any);
            else if (device.format == "vst2")
                for (const auto* hit : vst2Hits)
                    take (hit, any);
            else if (idHit != nullptr)
                take (idHit, any);
            else if (const auto at = index.byFormatAndKey.find ({ device.format, key }); at != index.byFormatAndKey.end())
                take (&at->second, any);
            continue;
        }

        const auto group = groups.groupOf[i];
        const auto otherFormats = others.formatsByGroup.find (group);
        const bool otherFormat = otherFormats != others.formatsByGroup.end()
                              && std::any_of (otherFormats->second.begin(), otherFormats->second.end(),
                                              [&] (const std::string& format) { return format != device.format; });
        if (otherFormat)
        {
            state = DeviceInstallState::otherFormat;
            const auto plugins = others.pluginsByGroup.find (group);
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
