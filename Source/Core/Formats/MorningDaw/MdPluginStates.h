#pragma once

#include "Core/PluginIds/ExportPluginState.h"
#include "Core/Formats/MorningDaw/MorningDawConversion.h"

#include <cstddef>
#include <cstdint>
#include <vector>

/*  A VST3 device's state text decodes (base64) to, little-endian:

        0       "RDV3"
        4       u32 n, the component state's size (at least 1)
        8       n bytes of component state
        8 + n   u32 m, the controller state's size (may be 0)
        12 + n  m bytes of controller state, and nothing after them */
namespace tonvik
{
/** One state per converted device, in order: Audio Unit presets and repacked VST3 states are
    usable, everything else carries the reason. Empty when the device and state lists differ
    in length. Pure. */
std::vector<ExportPluginState> morningDawStatesOf (const MdConversion& conversion);

/** The plugin settings of a MorningDAW project file; empty for bytes that are no such
    project. Pure; never throws. */
std::vector<ExportPluginState> readMorningDawPluginStates (const std::uint8_t* bytes, std::size_t size);
} // namespace tonvik
