#pragma once

#include "Core/PluginIds/ExportPluginState.h"

#include <cstddef>
#include <cstdint>
#include <vector>

/*  The wrapped plugin's data these states come from is described in FlWrapperRecords.h. */
namespace tonvik
{
/** The plugin settings of an FL Studio project, one state per device of its device list in
    the same order; empty for bytes that are no FL Studio project. Pure; never throws. */
std::vector<ExportPluginState> readFlStudioPluginStates (const std::uint8_t* bytes, std::size_t size);
} // namespace tonvik
