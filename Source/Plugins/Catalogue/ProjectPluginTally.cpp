/*
 * Reckons one project's plugin figures from its devices and, when there is a scan, the installed
 * plugins connected to them. A worklist search first picks those plugins; they are then grouped
 * together with the devices, which stand first in the input so that the result can be split again
 * by position. The install states of the devices, gathered per group, finally decide which groups
 * count and which are missing.
 */
#include "Plugins/Catalogue/ProjectPluginTally.h"

#include "Plugins/Catalogue/DeviceGroups.h"
#include "Plugins/Catalogue/ProjectPluginCounts.h"

#include <algorithm>
#include <map>
#include <set>
#include <string_view>

namespace tonvik
{
namespace
{
bool usableId (std::string_view id)
{
    // An id refused here connects nothing: plugins that have just this id in common are not drawn
    // in through it.
    return ! id.empty() && id != "vst2:0";
}

/** The positions in the scan of every installed plugin that joins the devices' keys and ids,
    directly or through other installed plugins; ascending. */
std::vector<std::size_t> installedMet (const std::vector<DeviceGroupInput>& inputs, const InstalledPluginIndex& index)
{
    // These are views, not copies, so the inputs and the scan must stay unchanged until the search
    // ends. The two sets let a key or id be queued once, which is what makes the loop below
    // finish.
    std::set<std::string_view> keysSeen, idsSeen;
    std::vector<std::string_view> keys, ids;
    const auto meet = [&] (std::string_view key, std::string_view id)
    {
        if (! key.empty() && keysSeen.insert (key).second)
            keys.push_back (key);
        if (usableId (id) && idsSeen.insert (id).second)
            ids.push_back (id);
    };
    for (const auto& input : inputs)
        meet (input.nameKey, input.pluginId);

    std::set<std::size_t> met;
    const auto take = [&] (const std::vector<std::size_t>& positions)
    {
        for (const auto p : positions)
            if (met.insert (p).second)
                meet (index.scan->plugins[p].nameKey, index.scan->plugins[p].id);
    };
    // Suppose a device has key "a", plugin 0 has key "a" and id "x", and plugin 1 has key "b" and
    // id "x". Key "a" takes plugin 0, its id "x" takes plugin 1, and the result is 0, 1.
    while (! keys.empty() || ! ids.empty())
    {
        if (! keys.empty())
        {
            const auto key = keys.back();
            keys.pop_back();
            if (const auto found = index.positionsByKey.find (key); found != index.positionsByKey.end())
                take (found->second);
            continue;
        }
        const auto id = ids.back();
        ids.pop_back();
        if (const auto found = index.positionsById.find (id); found != index.positionsById.end())
            take (found->second);
    }
    return { met.begin(), met.end() };
}
} // namespace

ProjectPluginTally tallyProjectPlugins (const std::vector<ProjectDevice>& devices, const InstalledPluginIndex& index)
{
    ProjectPluginTally tally;
    std::vector<DeviceGroupInput> inputs;
    for (const auto& device : devices)
        inputs.push_back (groupInputOf (device));
    std::vector<std::size_t> installed;
    if (index.scan != nullptr)
    {
        installed = installedMet (inputs, index);
        for (const auto p : installed)
            inputs.push_back (groupInputOf (index.scan->plugins[p]));
    }
    auto groups = groupDevices (inputs);
    // With 3 devices and installed positions 4 and 7, groupOf has 5 entries: the first 3 belong to
    // the devices, and entries 3 and 4 are paired with 4 and 7 below.
    tally.groupOf.assign (groups.groupOf.begin(), groups.groupOf.begin() + (std::ptrdiff_t) devices.size());
    tally.groupNames = std::move (groups.names);
    for (std::size_t k = 0; k < installed.size(); ++k)
        tally.installedGroups.emplace_back (installed[k], groups.groupOf[devices.size() + k]);

    tally.states = checkDeviceInstallations (devices, index, &tally.reasons, &tally.files);
    tally.canCheck = index.scan != nullptr && pluginScanCanCheckInstallations (*index.scan);

    // Devices in groups 0, 0 and 1, none built in, give a plugin count of 2.
    std::set<std::int32_t> plugins;
    std::map<std::int32_t, std::vector<DeviceInstallState>> statesByGroup;
    for (std::size_t i = 0; i < devices.size(); ++i)
    {
        const bool builtIn = tally.states[i] == DeviceInstallState::builtIn;
        if (! builtIn)
            plugins.insert (tally.groupOf[i]);
        // When the scan cannot check, a state other than builtIn enters as unknown, which keeps
        // its group out of missingGroups; tally.states itself is left as checked.
        statesByGroup[tally.groupOf[i]].push_back (tally.canCheck || builtIn ? tally.states[i] : DeviceInstallState::unknown);
    }
    tally.pluginCount = (std::int32_t) plugins.size();
    const auto missing = missingDeviceGroups (statesByGroup);
    tally.missingGroups.assign (missing.begin(), missing.end());
    return tally;
}
} // namespace tonvik
