#pragma once

#include "Core/Music/ProjectDevice.h"
#include "Plugins/Catalogue/DeviceInstallCheck.h"
#include "Plugins/Catalogue/InstalledPluginIndex.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace tonvik
{
/** What one project's devices say against the installed plugins: the one reckoning behind the
    project page's plugin list and the library's plugin count of that project, so that both
    show the same figures whatever else the library holds. */
struct ProjectPluginTally
{
    /** One per device: its group, as groupDevices forms them from the project's devices and
        the installed plugins. */
    std::vector<std::int32_t> groupOf;
    /** One per group: the name most of its members carry. */
    std::vector<std::string> groupNames;
    /** The installed plugins in groups with devices: their place in the scan and their group,
        in the scan's order. */
    std::vector<std::pair<std::size_t, std::int32_t>> installedGroups;
    /** One per device, from checkDeviceInstallations. */
    std::vector<DeviceInstallState> states;
    std::vector<DeviceInstallReason> reasons;
    std::vector<InstalledFiles> files;
    /** The scan could tell installed plugins (pluginScanCanCheckInstallations). */
    bool canCheck = false;
    /** Groups holding a device that is not built into the DAW. */
    std::int32_t pluginCount = 0;
    /** Groups of which every device is missing, ascending; none when the scan cannot check. */
    std::vector<std::int32_t> missingGroups;
};

/** Tallies one project's devices against the scan behind `index`. Only the installed plugins
    that share a name key or an id with the devices, or with such plugins in turn, take part in
    the grouping: the others cannot change it. Pure; cannot fail. */
ProjectPluginTally tallyProjectPlugins (const std::vector<ProjectDevice>& devices, const InstalledPluginIndex& index);
} // namespace tonvik
