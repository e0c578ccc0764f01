#pragma once

#include "Core/Formats/Bitwig/BwDocument.h"

#include <string>
#include <vector>

namespace tonvik::bitwig
{
/** The names Bitwig shows for the project's tracks, from the track tree that the meta block's
    "structure" entry keeps beside the song: in the order the track structure lists its entries
    (each group before its tracks, list 1246 before 1247, the top group's master last); empty
    texts where the tree names none. Empty when the entry is missing or cannot be read. Pure. */
std::vector<std::string> shownTrackNames (const BwDocument& document);
} // namespace tonvik::bitwig
