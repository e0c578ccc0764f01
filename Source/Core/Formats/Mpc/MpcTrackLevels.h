#pragma once

#include "Core/Formats/Mpc/MpcPrograms.h"

#include <vector>

namespace tonvik::mpc
{
/** Gives every track that plays a drum or keygroup program a "Channel" with the program's
    volume, pan and submix destination, and appends one submix "Channel" per submix used. */
void addMpcTrackLevels (const MpcInput& input, const ProgramTracks& programTracks, std::vector<XmlNode>& structureElements);
} // namespace tonvik::mpc
