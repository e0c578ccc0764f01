#pragma once

#include "Core/PluginIds/ExportPluginState.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace tonvik::logic
{
/** The plug-in states of Logic project data, one per plug-in slot in the devices' order: an
    Audio Unit with its preset as an "aupreset"; Logic's own instruments with the reason
    "Plugin format is not supported", a slot without a preset with "Plugin settings are
    missing", a preset of other codes with "Plugin settings do not match the plugin". Bytes
    that do not read give no states. Pure. */
std::vector<ExportPluginState> readLogicPluginStates (const std::uint8_t* bytes, std::size_t size);
} // namespace tonvik::logic
