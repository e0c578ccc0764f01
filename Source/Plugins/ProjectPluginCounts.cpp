/*
 * Judges from install states which groups count as missing, and from a scan whether it can support
 * such a check.
 */
#include "Plugins/ProjectPluginCounts.h"

#include <algorithm>

namespace tonvik
{
std::set<std::int32_t> missingDeviceGroups (const std::map<std::int32_t, std::vector<DeviceInstallState>>& statesByGroup)
{
    std::set<std::int32_t> missing;
    // `all_of` is true for an empty list, so the emptiness test keeps groups without states out.
    for (const auto& [group, states] : statesByGroup)
        if (! states.empty()
            && std::all_of (states.begin(), states.end(), [] (DeviceInstallState s) { return s == DeviceInstallState::missing; }))
            missing.insert (group);
    return missing;
}

bool pluginScanCanCheckInstallations (const InstalledPluginScan& scan)
{
    return scan.pluginsChecked && ! scan.plugins.empty();
}
} // namespace tonvik
