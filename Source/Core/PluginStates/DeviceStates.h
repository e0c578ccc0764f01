#pragma once

#include "Core/PluginIds/ExportPluginState.h"
#include "Core/Music/ProjectDevice.h"

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

namespace tonvik
{
/** Finds the settings of device `index` and fills `state`; returns the reason when it cannot
    (empty when the state was filled). */
using DeviceStateFill = std::function<std::string (std::size_t index, const ProjectDevice& device, ExportPluginState& state)>;

/** Tells, for device `index`, a reason that stands before any other (empty when none). */
using DevicePlacementCheck = std::function<std::string (std::size_t index, const ProjectDevice& device)>;

/** One state per device, in order, as the project readers of plugin settings build them:
    exportStateFor starts each with one track count map for the whole list; a placement reason
    replaces what that gave; a state that has a reason then is kept as it is, any other gets
    what `fill` says. */
std::vector<ExportPluginState> deviceStates (const std::vector<ProjectDevice>& devices, const DeviceStateFill& fill,
                                             const DevicePlacementCheck& placement = {});
} // namespace tonvik
