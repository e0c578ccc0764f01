#pragma once

#include "Plugins/DeviceInstallCheck.h"
#include "Plugins/InstalledPlugins.h"

#include <cstdint>
#include <map>
#include <set>
#include <vector>

namespace tonvik
{
/** The groups whose list of install states is not empty and holds only `missing`: a plugin is
    missing only when none of its devices is installed, unknown or built in. */
std::set<std::int32_t> missingDeviceGroups (const std::map<std::int32_t, std::vector<DeviceInstallState>>& statesByGroup);

/** Whether the scan can tell installed plugins at all: the plugin folders were listed and
    something was found in them. */
bool pluginScanCanCheckInstallations (const InstalledPluginScan& scan);
} // namespace tonvik
