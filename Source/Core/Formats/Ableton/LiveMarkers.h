#pragma once

#include "Core/Findings/FindingCodes.h"
#include "Core/Findings/ImportFinding.h"
#include "Core/Data/XmlNode.h"

#include <string>
#include <vector>

namespace tonvik
{
/** The set's arrangement locators as "Marker" elements, in time order (readable times first,
    numerically; then unreadable ones by their text). A locator without a position is left out
    with a tonvik::finding ("marker_ohne_position") finding. */
std::vector<XmlNode> readMarkers (const XmlNode& liveSet, std::vector<ImportFinding>& findings);
} // namespace tonvik
