#pragma once

#include "Library/Queries/Plugins/QueriesPluginCounts.h"
#include "Library/Queries/FilterStudio/QueriesStudio.h"
#include "Plugins/Catalogue/DeviceInstallCheck.h"
#include "Plugins/Catalogue/InstalledPlugins.h"
#include "Plugins/Catalogue/PluginOverviewRow.h"

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

/** What one count run hands the Plugins main tab. */
struct PluginOverviewModelResult
{
    /** Moved into the tab's view state as it is. */
    PluginOverviewState state;
    /** For each row key, the ids of the group's device rows in device list order. */
    std::map<juce::String, std::vector<std::int64_t>> rowDevices;
};

/** The year of one project's date, or none; asked at most once per project. A plugin's newest
    year is the largest year of its projects, as a later date never has an earlier year. */
using ProjectYear = std::function<std::optional<std::int32_t> (std::int64_t projectId)>;

/** The rows of the Plugins main tab, one per device group, in byte order of their keys.
    `groupKeys`, `installStates` and `installedFiles` run parallel to `devices` (an empty key
    puts a device in no row); `projectNames` are the projects the user has not removed, by id;
    `scan` may be null. Reads nothing but the creation times of installed bundles from disk;
    runs on a pool thread. */
PluginOverviewModelResult makePluginOverviewModel (const std::vector<TonvikPluginCountQueries::DeviceRow>& devices,
                                                   const std::vector<std::string>& groupKeys,
                                                   const std::map<std::string, std::string>& groupNames,
                                                   const std::vector<tonvik::DeviceInstallState>& installStates,
                                                   const std::vector<TonvikStudioQueries::ProjectName>& projectNames,
                                                   const tonvik::InstalledPluginScan* scan, std::int32_t projectCount,
                                                   const std::vector<tonvik::InstalledFiles>& installedFiles,
                                                   const std::map<std::int64_t, std::string>& projectUids,
                                                   const ProjectYear& projectYear);

/** A maker's name as makers are compared: its ASCII letters and digits lowered, words joined,
    legal-form words ("gmbh", "inc", "llc", "ltd", "co", "ag", "sro") left out. */
std::string makerKey (std::string_view maker);

/** At or after 1 January 1990, local time: earlier bundle times are taken as unset clocks. */
bool plausibleInstallMillis (std::int64_t milliseconds);

/** Whether each key's plugin can be told from all others by its name: false for a numbered
    duplicate ("...|#2") and for keys one of whose identities also stands, followed by "|", in
    another key. One flag per key, in order. */
std::vector<bool> uniquePluginNames (const std::vector<juce::String>& keys);
