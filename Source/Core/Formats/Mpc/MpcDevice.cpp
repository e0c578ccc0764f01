/*
 * Fills the fields that hold for any plugin first, with the format "unknown", then overwrites the
 * format and adds an id where the format name is "VST" or "MPC".
 */
#include "Core/Formats/Mpc/MpcDevice.h"

namespace tonvik
{
ProjectDevice mpcDevice (const MpcPlugin& plugin, std::optional<std::int32_t> slot, std::optional<bool> enabled,
                         const std::string& role)
{
    ProjectDevice device;
    device.slot = slot;
    device.enabled = enabled;
    device.format = "unknown";
    device.role = role;
    device.name = plugin.name;
    device.vendor = plugin.manufacturer;
    if (plugin.formatName == "VST")
    {
        device.format = "vst2";
        // Without a uid the device keeps its format and file name but has no id.
        if (plugin.uid)
            device.pluginId = "vst2:" + *plugin.uid;
        device.fileName = plugin.fileOrId;
    }
    else if (plugin.formatName == "MPC")
    {
        device.format = "builtin";
        if (! plugin.fileOrId.empty())
        {
            // "MPC:Delay" and "Delay" both give "builtin:mpc:Delay".
            const bool prefixed = plugin.fileOrId.size() >= 4 && plugin.fileOrId.compare (0, 4, "MPC:") == 0;
            device.pluginId = "builtin:mpc:" + plugin.fileOrId.substr (prefixed ? 4 : 0);
        }
    }
    return device;
}
} // namespace tonvik
