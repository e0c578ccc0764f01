#pragma once

#include "Core/Formats/Bitwig/BwDocument.h"
#include "Core/Data/XmlNode.h"

#include <cstdint>
#include <vector>

namespace tonvik::bitwig
{
/** The MIDI expression curves of a track (pitch bend, channel pressure, controllers), one
    "Points" element per expression lane: the curves of the lane's clips and the lane's own
    curve between them, merged into one curve in beats. In the order of the track's lane
    containers and their lanes.

    A MIDI lane whose curve cannot be carried over whole (clips that overlap, loop or start
    their curve late, a ramp running into a clip, a clip end whose value cannot be told, a
    point that cannot be read) gives no element and adds one to `leftOut`. Lanes of another
    source are passed over without counting. Never fails.
*/
std::vector<XmlNode> readTrackCurves (const BwDocument& document, const BwObject& track, std::int32_t& leftOut);
} // namespace tonvik::bitwig
