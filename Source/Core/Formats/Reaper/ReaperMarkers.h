#pragma once

#include "Core/Findings/FindingCodes.h"
#include "Core/Formats/Reaper/ReaperDocument.h"
#include "Core/Findings/ImportFinding.h"
#include "Core/Data/XmlNode.h"

#include <vector>

namespace tonvik::reaper
{
/** One "Marker" element per plain "MARKER" line of the root, in quarter notes, in line order.
    Appends up to three findings, in this order: tonvik::finding ("reaper_marker_ohne_tempo") (markers while
    the tempo is unknown), tonvik::finding ("reaper_region_nicht_uebernommen") (distinct region numbers: regions
    are never converted) and tonvik::finding ("reaper_marker_nicht_lesbar") (lines that cannot be placed). */
std::vector<XmlNode> markerNodes (const Document& document, std::vector<ImportFinding>& findings);
} // namespace tonvik::reaper
