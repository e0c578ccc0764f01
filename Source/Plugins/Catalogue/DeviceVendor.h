#pragma once

#include "Core/Music/ProjectDevice.h"
#include "Plugins/Catalogue/InstalledPlugins.h"

#include <cstdint>
#include <string>

namespace tonvik
{
/** Where the maker shown for a device comes from. */
enum class DeviceVendorSource : std::int32_t
{
    project = 0,
    /** The DAW a built-in device comes with. */
    daw = 1,
    installedPlugin = 2,
    installedAudioUnit = 3,
    catalogue = 4,
    /** Nothing names the maker; the text is empty. */
    none = 5
};

struct DeviceVendor
{
    /** Empty when no maker is known. */
    std::string text;
    DeviceVendorSource source = DeviceVendorSource::none;
};

/** The maker to show for a device: its own vendor text, else the DAW of a built-in device,
    else the installed plugin with its identifier, else the one maker of the installed Audio
    Units of its name, else the built-in catalogue. Pure; cannot fail. */
DeviceVendor deviceVendor (const ProjectDevice& device, const InstalledPluginScan& scan);
} // namespace tonvik
