#pragma once

#include "Core/Formats/Bitwig/BwDocument.h"
#include "Core/Data/XmlNode.h"

#include <optional>
#include <vector>

namespace tonvik::bitwig
{
/** One accepted point of a channel curve. */
struct CurvePoint
{
    double time = 0.0;  ///< beats, as stored; not negative
    double value = 0.0; ///< 0 to 1; pitch bend already mapped from -1..1
    bool hold = false;  ///< the value stays until the next point; else it ramps straight to it

    bool operator== (const CurvePoint&) const = default;
};

/** The "Target" element of a curve head: "expression" ("pitchBend", "channelPressure" or
    "channelController"), "channel" 0 to 15 and, for a controller, "controller" 0 to 127.
    Nothing for another expression kind or a channel or controller missing or out of range. */
std::optional<XmlNode> curveTarget (const BwDocument& document, const BwObject& head);

/** The points listed by the holder, in list order; entries that are no point objects are
    passed over, and an empty list gives no points. Nothing when any point cannot be taken
    over: a time missing or below 0, a value missing, above 1 or below 0 (below -1 with
    `pitchBend`), a segment kind other than hold or straight ramp, or a ramp of another shape.
    With `pitchBend` the values are mapped from -1..1 to 0..1. */
std::optional<std::vector<CurvePoint>> curvePoints (const BwDocument& document, const BwObject& holder, bool pitchBend);

/** The "Points" element: the target, then one "RealPoint" with "time", "value" and
    "interpolation" ("hold" or "linear") per point in the given order. Nothing when a time or
    value cannot be written as a number text. */
std::optional<XmlNode> pointsNode (XmlNode target, const std::vector<CurvePoint>& points);
} // namespace tonvik::bitwig
