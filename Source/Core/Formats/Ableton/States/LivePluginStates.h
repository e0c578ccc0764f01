#pragma once

#include "Core/PluginIds/ExportPluginState.h"
#include "Core/Data/XmlNode.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace tonvik
{
/** The saved settings of every VST2, VST3 and Audio Unit plugin of a Live set file (1 to
    maxLiveSetFileBytes bytes of XML, packed with gzip or not, or an old binary set), for an export: one state per
    plugin, tracks in document order and then the main track, each in chain order. Track keys and indexes are
    those of the set's device records. A state that cannot be carried over has a reason. Any
    bytes that do not read as a set give an empty list. Pure; never
    throws for bad input. */
std::vector<ExportPluginState> readAbletonPluginStates (const std::uint8_t* data, std::size_t length);
} // namespace tonvik

namespace tonvik::ableton
{
/** Appends the states of one track's plugins under `trackKey`, growing `total`, the size
    budget shared by all tracks of a set. A plugin inside a switched-off rack is disabled. */
void appendTrackDevices (const XmlNode& track, const std::string& trackKey, std::uint64_t& total,
                         std::vector<ExportPluginState>& out);
} // namespace tonvik::ableton
