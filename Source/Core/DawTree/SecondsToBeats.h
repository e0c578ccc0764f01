#pragma once

#include "Core/DawTree/DawNode.h"

#include <string_view>

namespace tonvik
{
/** Rewrites a checked project tree whose first arrangement Lanes is timed in "seconds" into
    beats at the fixed tempo `tempoText` (beats per minute); does nothing when that Lanes is not
    in seconds or the tempo does not read as a number above 0.

    Every time line in seconds becomes "beats" with its Clip, Note, Marker, Warp and point times
    scaled. Audio subtrees and a Warp's contentTime are never changed. An audio Clip whose
    content is in seconds keeps its play and loop range in seconds and says so in its
    "contentTimeUnit". Values that do not read as numbers stay as they are.
*/
void secondsToBeats (DawNode& project, std::string_view tempoText);
} // namespace tonvik
