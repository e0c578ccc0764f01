#pragma once

#include "Core/ProjectDevice.h"

#include <cstdint>
#include <optional>
#include <string>

/** What the plugin counting reads of the whole library in one pass. */
namespace TonvikPluginCountQueries
{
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
} // namespace TonvikPluginCountQueries
