#pragma once

#include "Core/PluginNameKey.h"
#include "Core/ProjectDevice.h"
#include "Plugins/InstalledPlugins.h"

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
