#pragma once

#include "Core/PluginIds/ExportPluginState.h"
#include "Core/Data/XmlNode.h"

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace tonvik
{
/** Appends one "au" state for an "AuPluginDevice" whose descriptor is `descriptor` (its
    "AuPluginInfo"): the stored preset property list, unchanged, when it is an XML preset of
    this very plugin, else a reason and no bytes. Only effects ('aufx', 'aumf') and instruments
    ('aumu') are carried. Accepted bytes grow `total`, the size budget of the set. */
void addAbletonAuPlugin (const XmlNode& device, const XmlNode& descriptor, const std::string& trackKey, std::int32_t index,
                         std::uint64_t& total, std::vector<ExportPluginState>& out);
} // namespace tonvik

namespace tonvik::ableton
{
/** True when the bytes are an XML property list (an XML declaration, at most the standard
    property-list document type, then a "plist" root holding one "dict") whose keys "type",
    "subtype" and "manufacturer" each occur once, each directly followed by an "integer" equal
    to the plugin's code. Only reads the bytes. */
bool plistMatches (std::span<const std::uint8_t> bytes, std::uint32_t type, std::uint32_t subtype, std::uint32_t manufacturer);
} // namespace tonvik::ableton
