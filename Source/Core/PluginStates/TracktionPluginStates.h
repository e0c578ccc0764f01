#pragma once

#include "Core/PluginIds/ExportPluginState.h"
#include "Core/Music/ProjectDevice.h"
#include "Core/Data/XmlNode.h"

#include <string_view>
#include <vector>

namespace tonvik
{
/** Given to plugins of a Tracktion edit that do not sit in a track's own chain. */
inline constexpr std::string_view inRackReason = "Plugin is in a rack or on a clip";

/** The plugin settings of a Tracktion edit, one state per device in order: `devices` and
    `elements` are what the edit's device reading lists for `root` (each device's PLUGIN
    element at the same position, pointing into `root`). A root not named "EDIT", or lists of
    different length, give an empty list. Plugins without a slot or inside RACKS or
    RACKFILTERS are refused; VST2 banks whose header the host left without a size are
    rewritten; VST3 class ids are recovered from the two hashes the edit stores. Pure; never
    throws. */
std::vector<ExportPluginState> tracktionPluginStates (const XmlNode& root, const std::vector<ProjectDevice>& devices,
                                                      const std::vector<const XmlNode*>& elements);
} // namespace tonvik
