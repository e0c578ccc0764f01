#pragma once

#include "Core/PluginIds/ExportPluginState.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace tonvik
{
/** The plugin settings of a Reason song, one state per rack device in the import's order:
    VST2 and VST3 plugins from the BODY of their device's PTCH (0xBC, four bytes, then a
    program, bank or preset file). Empty when the song cannot be read or converted. Pure;
    never throws. */
std::vector<ExportPluginState> readReasonPluginStates (const std::uint8_t* bytes, std::size_t size);
} // namespace tonvik
