/*
 * Groups the snapshot's devices with the installed plugins, and keeps for each group the projects
 * that use it and the text of its tooltip. refreshStudioPluginFilters rebuilds studioPluginSets
 * and studioPluginIdentities under the same keys, then derives the project filter from the chosen
 * plugin, role and missing switch. showStudioPluginChoices only reads those sets and counts them
 * against a selection, so it depends on an earlier refresh. runPendingStudioPluginFilter applies a
 * choice made elsewhere once the snapshot is current.
 */
#include "App/FilterStudio/StudioFeature.h"

#include "App/FilterStudio/PluginChoiceOrder.h"
#include "Audio/Players/SamplePlayer.h"
#include "Plugins/Catalogue/ProjectPluginCounts.h"
#include "Core/PluginIds/PluginNameKey.h"
#include "Library/Places/AppConfig.h"
#include "Library/Places/TonvikLibrary.h"
#include "Plugins/Catalogue/DeviceGroups.h"
#include "Plugins/Catalogue/PluginTooltip.h"
#include "Plugins/Catalogue/SimilarInstalled.h"
#include "UI/Library/DawFilterBar.h"
#include "UI/Project/ProjectDetailView.h"
#include "ViewModel/PluginChoiceTip.h"
#include "ViewModel/ShownNumber.h"
#include <algorithm>

// The slice that turns the Filter studio's snapshot of project devices into the plugin
// choices of its filter panel, resolves the chosen plugin against them and lets the studio
// filter by the projects that use it.

namespace
{
// The formats that a tooltip lists. The builtin format is not among them; such a device sets
// dawDevice instead.
bool tooltipFormat (const std::string& format)
{
    return format == "vst3" || format == "vst2" || format == "au" || format == "clap";
}

/** Logs the rows and the time of one refresh however it ends. */
struct RefreshLine
{
    std::size_t rows;
    juce::uint32 started = juce::Time::getMillisecondCounter();
    ~RefreshLine()
    {
        // The counter is an unsigned 32-bit value, so the difference stays right when it wraps
        // between start and end.
        juce::Logger::writeToLog ("Filter studio | plugin filters | rows " + juce::String (rows) + " | ms "
                                  + juce::String ((juce::int64) (juce::Time::getMillisecondCounter() - started)));
    }
};
} // namespace

void StudioFeature::refreshStudioPluginFilters()
{
    const auto& rows = studio.data.devices;
    // Must be a named local: a temporary would be destroyed, and so log, at the end of this
    // statement.
    const RefreshLine line { rows.size() };
    const auto& installed = host.pluginScan();
    // Null when no scan exists. The steps below that need installed plugins are then skipped.
    const auto* scan = installed ? &*installed : nullptr;

    // Project rows come first and scanned plugins after them, and groupOf follows that order. With
    // 3 rows, groupOf[2] is the last row and groupOf[4] is the scanned plugin at index 1.
    std::vector<tonvik::DeviceGroupInput> inputs;
    inputs.reserve (rows.size() + (scan != nullptr ? scan->plugins.size() : 0));
    for (const auto& row : rows)
        inputs.push_back (tonvik::groupInputOf (row.device));
    if (scan != nullptr)
        for (const auto& plugin : scan->plugins)
            inputs.push_back (tonvik::groupInputOf (plugin));
    const auto groups = tonvik::groupDevices (inputs);

    // One state for each row. Without a scan they all stay unknown, so no project is marked as
    // missing a plugin.
    std::vector<tonvik::DeviceInstallState> states (rows.size(), tonvik::DeviceInstallState::unknown);
    if (scan != nullptr)
    {
        std::vector<tonvik::ProjectDevice> devices;
        devices.reserve (rows.size());
        for (const auto& row : rows)
            devices.push_back (row.device);
        states = tonvik::checkDeviceInstallations (devices, *scan, nullptr, nullptr);
    }

    const auto groupCount = groups.names.size();
    std::vector<std::set<std::string>> identities (groupCount);
    // A set is created by the first project row of its group. A group made of installed plugins
    // alone stays empty here and becomes no choice.
    std::vector<std::optional<tonvik::PluginProjectSets>> sets (groupCount);
    std::vector<tonvik::PluginTooltipInput> tooltips (groupCount);
    for (std::size_t i = 0; i < rows.size(); ++i)
    {
        const auto g = (std::size_t) groups.groupOf[i];
        const auto& device = rows[i].device;
        const auto project = rows[i].projectId;
        identities[g].insert (tonvik::pluginIdentityOf (device, inputs[i].nameKey));

        auto& set = sets[g];
        if (! set)
            set.emplace();
        set->name = juce::String::fromUTF8 (groups.names[g].c_str());
        set->projects.insert (project);
        // The role is optional. A device without one, or with another role, counts among the
        // group's projects but in none of the three role sets.
        if (device.role == "instrument")
            set->instrumentProjects.insert (project);
        else if (device.role == "audioFX")
            set->audioEffectProjects.insert (project);
        else if (device.role == "noteFX")
            set->noteEffectProjects.insert (project);
        // One missing device is enough to list the project here, even when another of its rows in
        // this group is installed.
        if (states[i] == tonvik::DeviceInstallState::missing)
            set->missingProjects.insert (project);

        auto& tip = tooltips[g];
        tip.name = groups.names[g];
        if (! device.vendor.empty())
            ++tip.vendorCounts[device.vendor];
        if (tooltipFormat (device.format))
            tip.usedFormats.insert (device.format);
        if (device.format == "builtin")
            tip.dawDevice = true;
        tip.installStates.push_back (states[i]);
        if (device.role)
            tip.roles.insert (*device.role);
    }
    // Runs over the scan part of groupOf, hence the offset by rows.size().
    if (scan != nullptr)
        for (std::size_t j = 0; j < scan->plugins.size(); ++j)
            if (const auto& plugin = scan->plugins[j]; tooltipFormat (plugin.format))
                tooltips[(std::size_t) groups.groupOf[rows.size() + j]].installedFormats.insert (plugin.format);

    for (std::size_t g = 0; g < groupCount; ++g)
    {
        if (! sets[g])
            continue;
        auto& tip = tooltips[g];
        for (const auto id : sets[g]->projects)
            if (const auto format = studio.data.projectFormats.find (id); format != studio.data.projectFormats.end())
                tip.daws.insert (DawFilterBar::dawName (juce::String::fromUTF8 (format->second.c_str())).toStdString());
        sets[g]->formats = tonvik::pluginTooltipFormats (tip.usedFormats);
        // Similar names need the scan, which is why it is tested first. When no row names a
        // vendor, an empty one is passed on.
        if (scan != nullptr && tonvik::pluginGroupInstallState (tip) == 2)
        {
            const auto vendor = tip.vendorCounts.empty() ? std::string() : tonvik::pluginTooltipVendor (tip).toStdString();
            tip.similarNames = tonvik::similarInstalledNames (*scan, tonvik::pluginNameKey (tip.name), vendor);
        }
        // Built last, because the head is made from the tip and the lines above still add programs
        // and similar names to it.
        sets[g]->tooltipHead = tonvik::pluginTooltipHead (tip);
    }

    // keys runs parallel to the groups, so keys[g], sets[g] and identities[g] belong together.
    const auto keys = tonvik::pluginGroupKeys (identities);
    studioPluginSets.clear();
    studioPluginIdentities.clear();
    for (std::size_t g = 0; g < groupCount; ++g)
        if (sets[g])
        {
            studioPluginSets[keys[g]] = std::move (*sets[g]);
            studioPluginIdentities[keys[g]] = std::move (identities[g]);
        }

    // A chosen key that the new sets still have is kept. One they lack is looked up by the
    // identities, and the choice is cleared when nothing matches.
    auto& filters = studio.filters;
    // Before the first snapshot there are no choices to resolve a restored plugin against.
    if (studioSnapshotCurrent() && filters.plugin && studioPluginSets.count (*filters.plugin) == 0)
        filters.plugin = tonvik::resolvePluginFilterKey (*filters.plugin, studioPluginIdentities);

    auto& panel = studioView.filterPanel();
    // Comes after the resolving above, so the panel marks the key that the sets now use.
    panel.pluginSection().setSelection (filters.plugin ? juce::String::fromUTF8 (filters.plugin->c_str()) : juce::String(),
                                        filters.pluginRole, filters.pluginMissing);
    panel.layout();

    // projectsActive tells an empty result from no filter: a chosen plugin that is not in the sets
    // leaves it true with no project ids.
    filters.projectIds.clear();
    filters.projectsActive = false;
    if (filters.plugin)
    {
        filters.projectsActive = true;
        if (const auto chosen = studioPluginSets.find (*filters.plugin); chosen != studioPluginSets.end())
            filters.projectIds = tonvik::pickedPluginProjects (chosen->second, filters.pluginRole, filters.pluginMissing);
    }
    else if (filters.pluginRole != 0 || filters.pluginMissing)
    {
        // With a role or the missing switch but no plugin, the filter is the union over all
        // groups, so one fitting group is enough to let a project in.
        filters.projectsActive = true;
        for (const auto& [key, set] : studioPluginSets)
            for (const auto id : tonvik::pickedPluginProjects (set, filters.pluginRole, filters.pluginMissing))
                filters.projectIds.insert (id);
    }
}

// A group with no project in the selection keeps its place among the choices, shown dimmed with 0.
void StudioFeature::showStudioPluginChoices (const std::set<std::int64_t>& projectIds)
{
    const auto started = juce::Time::getMillisecondCounter();
    const auto& filters = studio.filters;
    std::vector<PluginFilterChoice> choices;
    choices.reserve (studioPluginSets.size());
    for (const auto& [key, set] : studioPluginSets)
    {
        const auto count = tonvik::countPluginProjects (set, filters.pluginRole, filters.pluginMissing, projectIds, filters.program,
                                                        studio.data.projectFormats);
        PluginFilterChoice choice;
        choice.key = juce::String::fromUTF8 (key.c_str());
        choice.name = set.name;
        choice.detail = set.formats;
        choice.count = ShownNumber::count (count);
        // The same number as plain data, next to the text made for display.
        choice.projects = count;
        choice.active = filters.plugin && *filters.plugin == key;
        choice.dimmed = count == 0;
        // The tip gets both totals: a plugin used in 12 projects, 3 of them in the selection,
        // passes 12 and 3.
        choice.tooltip = tonvik::pluginChoiceTip (set.tooltipHead, (std::int64_t) set.projects.size(), count);
        choices.push_back (std::move (choice));
    }
    sortPluginChoices (choices);
    studioView.setPluginChoices (std::move (choices));
    juce::Logger::writeToLog ("Filter studio | plugin counts | groups " + juce::String (studioPluginSets.size()) + " | ms "
                              + juce::String ((juce::int64) (juce::Time::getMillisecondCounter() - started)));
}

// Does nothing while the snapshot is not current; the key then stays with the host for a later
// call.
void StudioFeature::runPendingStudioPluginFilter()
{
    auto& pending = host.pendingStudioPluginKey();
    if (pending.isEmpty() || ! studioSnapshotCurrent())
        return;
    // The library's key names the plugin by the rows the library counted; the studio's keys
    // come from its own snapshot, so the key is resolved by its identities, never taken as is.
    const auto chosen = tonvik::resolvePluginFilterKey (pending.toStdString(), studioPluginIdentities);
    // pending refers to the host's own string, so it is cleared only after it was read. It is also
    // cleared when nothing matched, which makes this a single try.
    pending.clear();
    if (! chosen)
        return;
    studio.filters.plugin = chosen;
    // Role and missing are reset so that an earlier setting cannot narrow the projects of the new
    // plugin.
    studio.filters.pluginRole = 0;
    studio.filters.pluginMissing = false;
    // The refresh fills the project ids of the filter, so it has to run before the studio is
    // updated.
    refreshStudioPluginFilters();
    updateStudio();
}

void StudioFeature::dropPendingStudioPluginFilter()
{
    host.pendingStudioPluginKey().clear();
}
