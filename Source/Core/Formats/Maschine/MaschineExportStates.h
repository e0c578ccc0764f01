#pragma once

#include "Core/PluginIds/ExportPluginState.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace tonvik
{
/** The plugin settings of a Maschine project file for an export, one state per device the
    conversion lists, in its order: VST3 presets as saved, a VST2 plugin's chunk wrapped into a
    bank-chunk file, "Plugin settings are missing" for everything else. Bytes that do not read
    as a project give an empty list. Pure; never throws for bad input. */
std::vector<ExportPluginState> readMaschinePluginStates (const std::uint8_t* bytes, std::size_t size);
} // namespace tonvik
