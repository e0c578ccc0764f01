#pragma once

#include "Core/Music/ProjectDevice.h"
#include "Plugins/Catalogue/InstalledPlugins.h"

#include <cstdint>
#include <string>
#include <vector>

namespace tonvik
{
/** One project device or installed plugin as the grouping sees it. */
struct DeviceGroupInput
{
    /** "vst3:…", "vst2:N", "au:…", "aax:…", "builtin:DAW:…" or empty; "vst2:0" counts as none. */
    std::string pluginId;
    /** The text devices are compared by name under. */
    std::string nameKey;
    std::string name;
    std::string format;
    /** The maker as the device or plugin itself gives it. */
    std::string vendor;
};

/** Which inputs are one plugin. */
struct DeviceGroups
{
    /** One per input, in input order; groups are numbered from 0 in the order their first
        member appears. */
    std::vector<std::int32_t> groupOf;
    /** One per group: the name most of its members carry, of equally frequent ones the
        smallest in byte order. */
    std::vector<std::string> names;
};

/** The input of a project device: its own id, vendor, name and format; the name key is the
    plugin id of a built-in device, else the name key of its name. */
DeviceGroupInput groupInputOf (const ProjectDevice& device);

/** The input of an installed plugin, field for field. */
DeviceGroupInput groupInputOf (const InstalledPlugin& plugin);

/** Groups the inputs: equal identifiers (and AAX ids equal up to their third part under one
    name key) always join; devices that share a name key join when that name names one maker
    and at most one identity per format, unless one of their groups would be pulled into two
    such names at once. Built-in devices join by identifier only. Pure; cannot fail. */
DeviceGroups groupDevices (const std::vector<DeviceGroupInput>& inputs);
} // namespace tonvik
