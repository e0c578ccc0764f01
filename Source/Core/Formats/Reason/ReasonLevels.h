#pragma once

#include "Core/Formats/Reason/ReasonDocument.h"
#include "Core/Formats/Reason/ReasonRack.h"
#include "Core/Data/XmlNode.h"

#include <cstdint>
#include <optional>
#include <vector>

namespace tonvik::reason
{
/** The Volume and Pan of the mixer channel that a track's device plays into: the device itself
    when it is a disk channel, else the one mix channel whose inputs 4 and 5 its outputs 0 and 1
    feed. None, one or both, Volume first; nothing for ambiguous cabling. */
std::vector<XmlNode> trackLevels (const ReasonDocument& document, const Rack& rack, std::uint32_t deviceId);

/** The same, reading the rack first. */
std::vector<XmlNode> trackLevels (const ReasonDocument& document, std::uint32_t deviceId);

/** The value of parameter `number` in the numbered parameter block (first PARM child) of chunk
    `chunk`; nothing when the block has another layout or holds the number twice. */
std::optional<std::int32_t> parameter (const ReasonDocument& document, std::uint64_t chunk, std::uint8_t number);
} // namespace tonvik::reason
