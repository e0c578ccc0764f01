#pragma once

#include "Core/PluginIds/ExportPluginState.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace tonvik
{
/** The plugin settings of a Sonar project, one state per device in the reader's order: VST2
    parameter values become a program (fxp) named after the device, VST2 chunks a bank (fxb),
    VST3 component states a .vstpreset. Empty when the file does not read. Pure; never throws. */
std::vector<ExportPluginState> readSonarPluginStates (const std::uint8_t* bytes, std::size_t size);
} // namespace tonvik
