#pragma once

#include "Core/PluginIds/ExportPluginState.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace tonvik
{
/** The plugin settings of a Tracktion edit file in either form, one state per device its device
    reading lists, in that order. Bytes that give no "EDIT" tree give an empty list. Pure; never
    throws. */
std::vector<ExportPluginState> readTracktionPluginStates (const std::uint8_t* bytes, std::size_t size);
} // namespace tonvik
