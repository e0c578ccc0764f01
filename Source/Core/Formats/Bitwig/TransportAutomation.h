#pragma once

#include "Core/Formats/Bitwig/BwDocument.h"
#include "Core/Data/XmlNode.h"

#include <vector>

namespace tonvik::bitwig
{
/** The project's tempo and time-signature automation, from every holder of their points in the
    document: "TempoAutomation" ("RealPoint" per point in time order) and then
    "TimeSignatureAutomation" ("TimeSignaturePoint" per point), each only when points are
    listed, and bare (no attributes, no points) when they cannot all be carried over. Sets the
    flags when points of the kind are listed, usable or not; never clears them. */
std::vector<XmlNode> transportAutomation (const BwDocument& document, bool& tempoAutomated, bool& signatureAutomated);
} // namespace tonvik::bitwig
