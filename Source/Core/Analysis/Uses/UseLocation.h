#pragma once

#include <cstdint>
#include <string>

namespace tonvik
{
/** Where one outer clip is used: on an arrangement lane of a track, or in a scene's clip slot.

    A lane use is found again by its running number among the lane clips of the same track,
    counted in walk order over the whole arrangement, so every producer of locations must
    count exactly as listUses does.
*/
struct UseLocation
{
    /** True for a use on an arrangement lane, false for one in a clip slot. */
    bool inArrangement = false;

    /** Lane use: the track id in effect at the Clips element that holds the clip. Slot use: empty. */
    std::string trackDawId;

    /** Lane use: 0-based number of the clip among all lane clips of this track. Slot use: 0. */
    std::int32_t index = 0;

    /** Slot use: the ClipSlot's id. Lane use: empty. */
    std::string slotDawId;

    bool operator== (const UseLocation&) const = default;
};
} // namespace tonvik
