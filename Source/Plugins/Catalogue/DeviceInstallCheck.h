#pragma once

#include "Core/Music/ProjectDevice.h"
#include "Plugins/Catalogue/InstalledPluginIndex.h"
#include "Plugins/Catalogue/InstalledPlugins.h"

#include <cstdint>
#include <string>
#include <vector>

namespace tonvik
{
/** Whether a project device is installed on this computer. */
enum class DeviceInstallState : std::int32_t
{
    installed = 0,
    /** Not in the device's own format, but the same plugin in another one. */
    otherFormat = 1,
    missing = 2,
    unknown = 3,
    /** Comes with the DAW; nothing to install. */
    builtIn = 4
};

/** Why an install state is unknown. */
enum class DeviceInstallReason : std::int32_t
{
    none = 0,
    /** The plugin folders have not been listed yet. */
    notScanned = 1,
    /** The project does not say whether the plugin is VST2 or VST3. */
    formatUnknown = 2,
    /** A Waves shell of the device's format is installed, whose contents cannot be seen. */
    wavesShell = 3
};

/** The installed bundles found for one device, each path once, in the order found. */
using InstalledFiles = std::vector<std::string>;

/** Decides for every device, in device order, whether it is installed against `scan`: by its
    VST3 class id, Audio Unit id or the "clap:" id of a plugin inside a CLAP file, else by its
    format and the name key of its file name (of its name when that gives nothing), which a
    plugin inside a CLAP file meets with its own name and its file's. A VST2 device is also
    found by the compact key of its file name or its name among the forms of the Linux VST2
    files (InstalledPlugin::fileForms), and by its "vst2:" id when the installed file's id is
    known: from the scan, or from another of the devices that found the file and carries that
    id. Devices of one plugin (as
    groupDevices sees them) that are installed only in another format are `otherFormat`. Before
    a scan every device but the built-in ones is `unknown` with `notScanned`.

    `reasons` and `files`, when not null, are replaced by one entry per device: the reason of
    an unknown state (`none` otherwise) and the bundles that make a device installed or
    installed in another format (a bundle whose maker differs from the device's, ignoring
    case, is left out). Pure; cannot fail. */
std::vector<DeviceInstallState> checkDeviceInstallations (const std::vector<ProjectDevice>& devices,
                                                          const InstalledPluginScan& scan,
                                                          std::vector<DeviceInstallReason>* reasons,
                                                          std::vector<InstalledFiles>* files);

/** The same against an index of the scan made beforehand, for callers that check many device
    lists against one scan. */
std::vector<DeviceInstallState> checkDeviceInstallations (const std::vector<ProjectDevice>& devices,
                                                          const InstalledPluginIndex& index,
                                                          std::vector<DeviceInstallReason>* reasons,
                                                          std::vector<InstalledFiles>* files);
} // namespace tonvik
