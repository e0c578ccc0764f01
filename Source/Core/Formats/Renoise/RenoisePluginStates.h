#pragma once

#include "Core/PluginIds/ExportPluginState.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace tonvik
{
/** The plugin settings of a Renoise song archive, one state per device the conversion lists,
    in its order: VST3 presets and Audio Unit presets from each plugin's "ParameterChunk".
    Bytes that do not read as a song give an empty list. Pure; never throws. */
std::vector<ExportPluginState> readRenoisePluginStates (const std::uint8_t* bytes, std::size_t size);
} // namespace tonvik
