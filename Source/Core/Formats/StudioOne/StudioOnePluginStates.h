#pragma once

#include "Core/PluginIds/ExportPluginState.h"
#include "Core/Music/ProjectDevice.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace tonvik
{
inline constexpr std::string_view studioOneBuiltinReason = "Built-in Studio One devices are not supported";
inline constexpr std::string_view stateFileNameReason = "Plugin state file name is invalid";
inline constexpr std::string_view settingsUnreadableReason = "Plugin settings cannot be read";

/** The plugin settings of a Studio One song, one state per device of the song in device order,
    each from the preset entry its device names: VST3 presets, Audio Unit presets and CLAP
    presets in the program's own form. A song that does not read, or whose devices and preset
    paths do not pair up, gives an empty list. Pure; never throws. */
std::vector<ExportPluginState> readStudioOnePluginStates (const std::uint8_t* bytes, std::size_t length);

namespace studioone
{
/** Fills `state` with the clap-preset form of a CLAP preset entry of the device's own plugin;
    returns the reason when it cannot (empty when filled). */
std::string fillClap (const std::vector<std::uint8_t>& bytes, const ProjectDevice& device, ExportPluginState& state);
} // namespace studioone
} // namespace tonvik
