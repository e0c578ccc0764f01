#pragma once

#include "Core/Music/ProjectDevice.h"
#include "Library/Database/TonvikDatabase.h"

#include <cstdint>
#include <optional>
#include <set>
#include <string>
#include <vector>

/** What the plugin counting reads of the whole library in one pass. Every loader empties its
    output first, runs no transaction of its own and returns the error text, empty on success. */
namespace TonvikPluginCountQueries
{
/** One project the user has not removed. */
struct ProjectFormat
{
    std::int64_t projectId = 0;
    /** The format key of the project's reader. */
    std::string sourceFormat;
};

/** One stored project device, as a row of `project_devices`. The counting and the overview
    address rows by their position in the loaded list, so its order is part of the contract. */
struct DeviceRow
{
    std::int64_t id = 0;
    std::int64_t projectId = 0;
    /** Absent for a device on a channel rather than a track. */
    std::optional<std::int64_t> trackId;
    std::string channel;
    /** Channel (the same text), format, role, name, plugin id, vendor and file name of the
        row; its track, slot, enabled flag and container stay unset. */
    tonvik::ProjectDevice device;
    /** The stored name key (pluginNameKey of the name, the plugin id of a built-in device). */
    std::string nameKey;
};

/** The version this build gives the calculation "project-devices"; 0 when it has none. */
std::int32_t currentProjectDeviceCalcVersion();
bool isCurrentProjectDeviceCalcVersion (std::int32_t version);

/** Unavailable projects included; only those the user removed are left out. */
juce::String loadProjectFormats (TonvikDatabase& database, std::vector<ProjectFormat>& projects);

/** Every device of every project, removed ones included, by project and then row id. */
juce::String loadDevices (TonvikDatabase& database, std::vector<DeviceRow>& devices);

/** The projects whose stored devices were computed by the current device calculation. */
juce::String loadCurrentProjectDeviceCalcs (TonvikDatabase& database, std::set<std::int64_t>& projectIds);
} // namespace TonvikPluginCountQueries
