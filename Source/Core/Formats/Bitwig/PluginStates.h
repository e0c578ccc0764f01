#pragma once

#include "Core/PluginIds/ExportPluginState.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace tonvik
{
/** The saved plugin settings of a Bitwig Studio project, for an export: one state per device of
    each track's device chain (nested plugins and built-in devices refused with their reason),
    keyed by the track ids the import gives ("bw_track_" and the track's place in the tree) and
    the device's place in the chain. A plugin's settings are the archive entry "plugin-states/"
    and the file name it stores, from the zip archive behind the object stream, checked against
    the plugin and kept within maxPluginStateBytes and maxPluginStatesTotalBytes. Empty when the
    file does not read or has no archive or track group. Pure; never throws for bad input. */
std::vector<ExportPluginState> readBitwigPluginStates (const std::uint8_t* bytes, std::size_t length);
} // namespace tonvik
