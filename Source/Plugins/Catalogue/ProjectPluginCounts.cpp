/*
 * Counts the plugins of each project, and how many are missing, and builds library-wide groups
 * that identify a plugin across projects. All device rows and scanned plugins are grouped together
 * for keys, names and usage, while the numbers of a project come from a separate tally of its own
 * rows. Install states from the tallies are used only when the scan can check installations. Usage
 * is collected first, then cut down to projects with a known count, and the row keys and vendors
 * at the end depend on that reduced map.
 */
#include "Plugins/Catalogue/ProjectPluginCounts.h"

#include "Core/PluginIds/PluginNameKey.h"
#include "Plugins/Catalogue/DeviceGroups.h"
#include "Plugins/Catalogue/PluginReaderFormats.h"
#include "Plugins/Catalogue/ProjectPluginTally.h"

#include <algorithm>
#include <unordered_map>
#include <unordered_set>

namespace tonvik
{
namespace
{
bool isBuiltIn (const ProjectDevice& device)
{
    return device.format == "builtin";
}

/** What the rows of one group have in common; the last row gives the vendor. */
struct GroupFacts
{
    std::set<std::string> identities;
    std::set<std::string> formats;
    std::string vendor;
    std::string key;
};
} // namespace

// The stored id is the identity where there is a usable one. Otherwise format, name key and vendor
// are joined: a "vst3" device with grouping key "foo" and vendor "Bar" becomes "vst3:foo:Bar".
// Built-in devices use the key of their own name instead of the grouping key.
std::string pluginIdentityOf (const ProjectDevice& device, const std::string& groupingKey)
{
    // "vst2:0" is what hosts store for a VST2 plugin without an id of its own.
    if (! device.pluginId.empty() && device.pluginId != "vst2:0")
        return device.pluginId;
    return device.format + ":" + (isBuiltIn (device) ? pluginNameKey (device.name) : groupingKey) + ":" + device.vendor;
}

std::vector<std::string> pluginGroupKeys (const std::vector<std::set<std::string>>& identities)
{
    std::vector<std::string> keys (identities.size());
    std::unordered_map<std::string, int> repeats;
    for (std::size_t g = 0; g < identities.size(); ++g)
    {
        if (identities[g].empty())
            continue;
        auto& key = keys[g];
        // The set is sorted, so the key does not depend on row order: {"b", "a"} gives "a|b|". A
        // second group with the same identities gets "a|b|#2", as the repeat is counted before the
        // suffix is added. Groups without identities keep an empty key.
        for (const auto& identity : identities[g])
            key += identity + "|";
        if (const auto n = ++repeats[key]; n > 1)
            key += "#" + std::to_string (n);
    }
    return keys;
}

ProjectPluginCounts countProjectPlugins (const std::vector<PluginCountProject>& projects,
                                         const std::vector<TonvikPluginCountQueries::DeviceRow>& deviceRows,
                                         const std::set<std::int64_t>& currentDeviceCalcs,
                                         const InstalledPluginScan* scan, std::vector<DeviceInstallState>* states,
                                         std::vector<InstalledFiles>* files)
{
    ProjectPluginCounts result;
    result.deviceGroupKeys.assign (deviceRows.size(), {});

    // The library-wide groups name a plugin across projects (keys, names, filter); what a
    // project counts comes from its own tally, as on its page.
    std::vector<DeviceGroupInput> inputs;
    // Device rows go in before the scanned plugins, so inputs[i] and groups.groupOf[i] belong to
    // deviceRows[i] for every row index. The later loops rely on this.
    inputs.reserve (deviceRows.size() + (scan != nullptr ? scan->plugins.size() : 0));
    for (const auto& row : deviceRows)
        inputs.push_back (groupInputOf (row.device));
    if (scan != nullptr)
        for (const auto& plugin : scan->plugins)
            inputs.push_back (groupInputOf (plugin));
    const auto groups = groupDevices (inputs);

    const bool usableScan = scan != nullptr && pluginScanCanCheckInstallations (*scan);
    InstalledPluginIndex index;
    // Stays empty without a scan; the tallies still run, since the number of plugins does not need
    // one.
    if (scan != nullptr)
        index = indexInstalledPlugins (*scan);

    std::map<std::int64_t, std::vector<std::size_t>> rowsOfProject;
    for (std::size_t i = 0; i < deviceRows.size(); ++i)
        rowsOfProject[deviceRows[i].projectId].push_back (i);

    // Rows keep the unknown state unless a usable scan lets the tally's states be copied over.
    std::vector<DeviceInstallState> rowStates (deviceRows.size(), DeviceInstallState::unknown);
    if (files != nullptr && usableScan)
        files->assign (deviceRows.size(), {});
    std::unordered_map<std::int64_t, ProjectPluginTally> tallies;
    for (const auto& [projectId, rows] : rowsOfProject)
    {
        std::vector<ProjectDevice> devices;
        devices.reserve (rows.size());
        for (const auto i : rows)
            devices.push_back (deviceRows[i].device);
        auto& tally = tallies[projectId] = tallyProjectPlugins (devices, index);
        if (! usableScan)
            continue;
        // The tally's entries are parallel to this project's rows, so k has to be mapped back
        // through rows[k] to the position in deviceRows.
        for (std::size_t k = 0; k < rows.size(); ++k)
        {
            rowStates[rows[k]] = tally.states[k];
            if (files != nullptr)
                (*files)[rows[k]] = std::move (tally.files[k]);
        }
    }
    if (states != nullptr)
        *states = rowStates;

    // Rows of projects outside this list still shape the group identities, names and formats, but
    // add no usage.
    std::unordered_set<std::int64_t> listed;
    for (const auto& project : projects)
        listed.insert (project.projectId);

    std::vector<GroupFacts> facts (groups.names.size());
    std::unordered_set<std::int64_t> notFullyChecked;
    std::map<std::int64_t, std::set<std::int32_t>> usedGroups;
    for (std::size_t i = 0; i < deviceRows.size(); ++i)
    {
        const auto& row = deviceRows[i];
        auto& group = facts[(std::size_t) groups.groupOf[i]];
        group.identities.insert (pluginIdentityOf (row.device, inputs[i].nameKey));
        group.vendor = row.device.vendor;
        group.formats.insert (row.device.format);
        if (isBuiltIn (row.device) || listed.count (row.projectId) == 0)
            continue;
        usedGroups[row.projectId].insert (groups.groupOf[i]);
        // One unknown plugin device is enough to mark the whole project as not fully checked.
        if (rowStates[i] == DeviceInstallState::unknown)
            notFullyChecked.insert (row.projectId);
    }

    std::vector<std::set<std::string>> identities;
    identities.reserve (facts.size());
    for (const auto& group : facts)
        identities.push_back (group.identities);
    auto keys = pluginGroupKeys (identities);
    for (std::size_t g = 0; g < facts.size(); ++g)
    {
        auto& group = facts[g];
        // A group formed by scanned plugins alone has no device row and so no identity; it gets no
        // key and does not appear in the result.
        if (group.identities.empty())
            continue;
        group.key = std::move (keys[g]);
        result.groupNames[group.key] = groups.names[g];
        result.groupFormats[group.key] = group.formats;
    }

    for (const auto& [projectId, used] : usedGroups)
        for (const auto g : used)
            result.projectsByGroup[facts[(std::size_t) g].key].insert (projectId);

    for (const auto& project : projects)
    {
        auto& count = result.counts[project.projectId];
        count = {};
        // Such a project stays in the counts with known unset, so it can be told from one that has
        // no plugins.
        if (! hasPluginReader (project.sourceFormat) || currentDeviceCalcs.count (project.projectId) == 0)
            continue;
        count.known = true;
        const auto tally = tallies.find (project.projectId);
        if (tally == tallies.end() || tally->second.pluginCount == 0)
        {
            // With no plugins there is nothing left unchecked, so a usable scan alone settles it.
            count.installChecked = usableScan;
            continue;
        }
        count.pluginCount = tally->second.pluginCount;
        if (! usableScan)
            continue;
        count.installChecked = notFullyChecked.count (project.projectId) == 0;
        const auto& rows = rowsOfProject.at (project.projectId);
        // These group numbers belong to the project's own tally and must not be used with the
        // library-wide groups. Each missing group adds one name and one key, so three missing
        // devices of one plugin count as one.
        for (const auto g : tally->second.missingGroups)
        {
            // The name key and vendor of the group's last row, as the similar-name search takes them.
            std::size_t last = 0;
            for (std::size_t k = 0; k < rows.size(); ++k)
                if (tally->second.groupOf[k] == g)
                    last = rows[k];
            count.missingNames.push_back (tally->second.groupNames[(std::size_t) g]);
            count.missingKeys.emplace_back (inputs[last].nameKey, deviceRows[last].device.vendor);
        }
        count.missingCount = (std::int32_t) count.missingNames.size();
    }

    // Takes out projects whose count is not known, then drops groups left without users. Erasing
    // returns the next iterator, so the loop header does not advance it.
    for (auto it = result.projectsByGroup.begin(); it != result.projectsByGroup.end();)
    {
        std::erase_if (it->second, [&] (std::int64_t id) {
            const auto count = result.counts.find (id);
            return count == result.counts.end() || ! count->second.known;
        });
        it = it->second.empty() ? result.projectsByGroup.erase (it) : std::next (it);
    }

    for (std::size_t i = 0; i < deviceRows.size(); ++i)
    {
        // Built-in devices, and rows whose project was taken out above, keep an empty key.
        if (isBuiltIn (deviceRows[i].device))
            continue;
        const auto& key = facts[(std::size_t) groups.groupOf[i]].key;
        const auto users = result.projectsByGroup.find (key);
        if (users != result.projectsByGroup.end() && users->second.count (deviceRows[i].projectId) != 0)
            result.deviceGroupKeys[i] = key;
    }

    // Counts how many groups in use share a display name. From two on, the vendor is given so that
    // they can be told apart; a name used once gets no vendor entry.
    std::map<std::string, int> usedNames;
    for (const auto& entry : result.projectsByGroup)
        ++usedNames[result.groupNames[entry.first]];
    for (const auto& group : facts)
    {
        if (group.key.empty())
            continue;
        const auto shared = usedNames.find (result.groupNames[group.key]);
        if (shared != usedNames.end() && shared->second >= 2)
            result.groupVendors[group.key] = group.vendor;
    }
    return result;
}

std::set<std::int32_t> missingDeviceGroups (const std::map<std::int32_t, std::vector<DeviceInstallState>>& statesByGroup)
{
    // A group is missing only if all its states are: {missing, missing} counts, {missing, unknown}
    // does not. Empty lists are skipped, since all_of would accept them.
    std::set<std::int32_t> missing;
    for (const auto& [group, states] : statesByGroup)
        if (! states.empty()
            && std::all_of (states.begin(), states.end(), [] (DeviceInstallState s) { return s == DeviceInstallState::missing; }))
            missing.insert (group);
    return missing;
}

bool pluginScanCanCheckInstallations (const InstalledPluginScan& scan)
{
    // A walk that found nothing still answers: nothing is installed.
    return scan.pluginsChecked;
}
} // namespace tonvik
