#pragma once

#include "Core/Formats/Bitwig/BwDocument.h"
#include "Core/Data/XmlNode.h"

#include <vector>

namespace tonvik::bitwig
{
/** The project's tempo and time-signature automation, from every holder of their points in the
    document: "TempoAutomation" ("RealPoint" per point in time order) and then
    "TimeSignatureAutomation" ("TimeSignaturePoint" per point), each only when points are
    listed. The tempo curve is bare (no attributes, no points) when its points cannot all be
    carried over; the signature curve only when a listed entry is no signature point, a point
    that does not read keeping only what it holds. Sets the flags when points of the kind are
    listed, usable or not; never clears them. */
std::vector<XmlNode> transportAutomation (const BwDocument& document, bool& tempoAutomated, bool& signatureAutomated);
} // namespace tonvik::bitwig
