#pragma once

#include "Core/Formats/Tracker/TrackerModule.h"
#include "Core/Formats/Tracker/TrackerSong.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace tonvik::tracker
{
/** Where a play-through stops early: per pattern, the rows after which a classic MOD ends
    (a speed command of 0 in any channel). Empty for other modules. */
using StopRows = std::vector<std::vector<bool>>;

/** Steps the module's player from the start to the song's end and fills the song's played
    rows, `tooLong`, `bpm`, `hasTempo` and `tempoChanges`. The player is used up afterwards;
    `bytes` are the module's, loaded afresh when the quick way cannot vouch for its result.
    With PlayWay::ticksOnly it gives false, and fills nothing, in that case. */
bool playThrough (const std::uint8_t* bytes, std::size_t length, Module& module, const StopRows& stopRows,
                  TrackerSong& song, PlayWay way = PlayWay::quickest);
} // namespace tonvik::tracker
