#pragma once

#include "Core/PluginIds/ExportPluginState.h"

#include <cstddef>
#include <cstdint>
#include <vector>

/*  The data of a wrapped plugin (event 213 of "Fruity Wrapper"), little-endian:

        0   4 bytes not read
        4   records up to the end: u32 id, u64 length n, n bytes

    A later record replaces an earlier one of the same id.
        50  format code: 0, 4 VST2; 7, 8 VST3; 9, 10 Audio Unit; 12 CLAP
        51  VST2 unique id
        52  VST3 class id, or the Audio Unit's manufacturer, type and subtype codes
        53  the plugin's own state, laid out per format
        58  CLAP id, padded with zero bytes */
namespace tonvik
{
/** The plugin settings of an FL Studio project, one state per device of its device list in
    the same order; empty for bytes that are no FL Studio project. Pure; never throws. */
std::vector<ExportPluginState> readFlStudioPluginStates (const std::uint8_t* bytes, std::size_t size);
} // namespace tonvik
