#pragma once

#include "Library/Queries/Plugins/QueriesPluginCounts.h"
#include "Plugins/Catalogue/DeviceInstallCheck.h"
#include "Plugins/Catalogue/InstalledPlugins.h"
#include "Plugins/Catalogue/PluginFilter.h"

#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace tonvik
{
/** One library project given to the counting. */
struct PluginCountProject
{
    std::int64_t projectId = 0;
    /** As stored with the project ("ableton", "mpc", ...). */
    std::string sourceFormat;
};

/** The result of one count run over every stored device of the library. A group key names one
    plugin: its distinct identities (the usable plugin id of a row, else format, ":", name key,
    ":" and vendor) in byte order, each followed by "|", with "#2", "#3" ... for the second and
    later groups of the same text. */
struct ProjectPluginCounts
{
    /** One entry per project given. */
    std::map<std::int64_t, PluginCount> counts;
    /** Group key to the projects with a known count that use it; keys without one are absent. */
    std::map<std::string, std::set<std::int64_t>> projectsByGroup;
    /** Display name of every group that has a key. */
    std::map<std::string, std::string> groupNames;
    /** The distinct formats of each group's rows ("vst3", "builtin", ...). */
    std::map<std::string, std::set<std::string>> groupFormats;
    /** A vendor that tells a group apart from others of the same display name; only for
        display names that two or more used groups share. */
    std::map<std::string, std::string> groupVendors;
    /** One per device row, in row order: the key under which the row is counted, empty for
        rows that are not counted (built-in devices, removed projects, unknown counts). */
    std::vector<std::string> deviceGroupKeys;
};

/** Counts the plugins of every project: groups all device rows (with the installed plugins of
    `scan`, when given) as groupDevices does, for the keys that name a plugin across the
    library; then tallies each project's own rows (tallyProjectPlugins), so that a project's
    plugin and missing counts depend on its rows and the scan alone, and equal those of its
    page. A project's count is known only when its format has a plugin reader and its id is in
    `currentDeviceCalcs`; a plugin is missing in a project when every row of it there is
    missing. Rows of projects not in `projects` take part in no count.

    `states`, when not null, receives one install state per row (all `unknown` without a usable
    scan); `files` is handed to the install check and left as it is without one. Pure; runs on
    any thread over values the caller owns; cannot fail. */
ProjectPluginCounts countProjectPlugins (const std::vector<PluginCountProject>& projects,
                                         const std::vector<TonvikPluginCountQueries::DeviceRow>& deviceRows,
                                         const std::set<std::int64_t>& currentDeviceCalcs,
                                         const InstalledPluginScan* scan, std::vector<DeviceInstallState>* states,
                                         std::vector<InstalledFiles>* files);

/** What tells one plugin of a row from another across count runs: the usable plugin id, else
    format, ":", name key of the name, ":" and vendor. `groupingKey` is the row's name key as
    the grouping took it. */
std::string pluginIdentityOf (const ProjectDevice& device, const std::string& groupingKey);

/** One key per group of distinct identities: each identity followed by "|", and "#2", "#3" ...
    for the second and later groups of the same text; empty for a group without identities. */
std::vector<std::string> pluginGroupKeys (const std::vector<std::set<std::string>>& identities);

/** The groups whose list of install states is not empty and holds only `missing`: a plugin is
    missing only when none of its devices is installed, unknown or built in. */
std::set<std::int32_t> missingDeviceGroups (const std::map<std::int32_t, std::vector<DeviceInstallState>>& statesByGroup);

/** Whether the scan can tell installed plugins at all: the plugin folders were listed, even
    when nothing was found in them. */
bool pluginScanCanCheckInstallations (const InstalledPluginScan& scan);
} // namespace tonvik
