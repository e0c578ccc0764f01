#pragma once

#include "Core/PluginIds/PluginNameKey.h"
#include "Core/Music/ProjectDevice.h"
#include "Plugins/Catalogue/InstalledPlugins.h"

#include <cstdint>
#include <optional>
#include <string>

/** Devices and installed plugins made in code, named as a project or a bundle names them. */
namespace tonvik::test
{
inline ProjectDevice device (std::string format, std::string name, std::string pluginId = {}, std::string vendor = {},
                             std::string fileName = {})
{
    ProjectDevice d;
    d.format = std::move (format);
    d.name = std::move (name);
    d.pluginId = std::move (pluginId);
    d.vendor = std::move (vendor);
    d.fileName = std::move (fileName);
    return d;
}

/** The instrument of a project's track, in its first slot unless told. */
inline ProjectDevice instrumentOn (std::string track, std::string format, std::string name, std::string pluginId = {},
                                   std::optional<std::int32_t> slot = 0, std::string vendor = {})
{
    auto d = device (std::move (format), std::move (name), std::move (pluginId), std::move (vendor));
    d.trackDawId = std::move (track);
    d.role = "instrument";
    d.slot = slot;
    return d;
}

/** A bundle: `name` with its ending, as the scan lists it; its path follows from the name. */
inline InstalledPlugin installed (std::string format, std::string name, std::string vendor = {}, std::string id = {})
{
    InstalledPlugin p;
    p.format = std::move (format);
    p.nameKey = pluginNameKey (name);
    p.path = "/Library/Audio/Plug-Ins/" + p.format + "/" + name;
    p.name = std::move (name);
    p.vendor = std::move (vendor);
    p.id = std::move (id);
    return p;
}

/** A scan that has listed the plugin folders and the Audio Units. */
inline InstalledPluginScan scanOf (std::vector<InstalledPlugin> plugins)
{
    InstalledPluginScan scan;
    scan.plugins = std::move (plugins);
    scan.pluginsChecked = true;
    scan.audioUnitsChecked = true;
    return scan;
}
} // namespace tonvik::test
