#pragma once

#include "Core/Formats/Tracker/TrackerCourse.h"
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

/** Follows the song from the start to its end and fills the song's played rows, `tooLong`,
    `bpm`, `hasTempo` and `tempoChanges`: walked from the patterns' `steering` where the walk
    can vouch for it, else stepped by the module's player. The player is used up afterwards;
    `bytes` are the module's, loaded afresh when neither quick way can vouch for its result.
    With PlayWay::ticksOnly or PlayWay::walkedOnly it gives false, and fills nothing, when
    that way cannot. */
bool playThrough (const std::uint8_t* bytes, std::size_t length, Module& module, const StopRows& stopRows,
                  const Steering& steering, TrackerSong& song, PlayWay way = PlayWay::quickest);
} // namespace tonvik::tracker
