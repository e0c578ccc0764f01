#pragma once

#include "Core/PluginIds/ExportPluginState.h"
#include "Core/Music/ProjectDevice.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace tonvik
{
/** Where one plugin's saved state lies in a Maschine project: relative to the project's data area. */
struct MaschineStateRange
{
    std::uint64_t offset = 0;
    std::uint64_t length = 0;
};

/** The plugin settings of a Maschine project file, one state per device in order: `devices`
    are the converted project's devices and `ranges` the read document's state ranges of the
    same plugins, `dataAreaStart` the file offset of its data area. Lists of different length
    give an empty list. VST3 states are taken as presets; a VST2 state, the plugin's bare chunk,
    is wrapped into a bank-chunk file; everything else has "Plugin settings are missing". Pure;
    never throws. */
std::vector<ExportPluginState> maschinePluginStates (const std::uint8_t* bytes, std::size_t size, std::uint64_t dataAreaStart,
                                                     const std::vector<MaschineStateRange>& ranges,
                                                     const std::vector<ProjectDevice>& devices);
} // namespace tonvik
