#pragma once

#include "Core/Formats/Bitwig/AudioFiles.h"
#include "Core/Formats/Bitwig/TrackStructure.h"

#include <vector>

namespace tonvik::bitwig
{
/** The arrangement's clips and track curves, at most one element per track in track order:
    "Clips" ("track") with the track's clips, or, when the track has curves, "Lanes" ("track")
    holding "Clips" and then the curves' "Points". What the clips and curves could not carry
    over becomes findings under "Arrangement". */
std::vector<XmlNode> buildArrangementClips (const BwDocument& document, const std::vector<TrackEntry>& entries,
                                            AudioContext& context, std::vector<ImportFinding>& findings);
} // namespace tonvik::bitwig
