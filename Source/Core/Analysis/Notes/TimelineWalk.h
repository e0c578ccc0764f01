#pragma once

#include "Core/DawTree/DawNode.h"

#include <functional>
#include <string>
#include <vector>

namespace tonvik
{
/** The elements a walk passed through, outermost first. */
using DawPath = std::vector<const DawNode*>;

/** Receives one element found by a walk, with the track id and time unit in effect at it
    and the path to it (the walk's start element first, the found element's parent last). */
using WalkReport = std::function<void (const DawNode& found, const std::string& track,
                                       const std::string& timeUnit, const DawPath& path)>;

/** Reports every Clips child of `node`, and of Lanes below it at any depth, in document order.

    For each child the track in effect is its "track" attribute when it has one, else `track`;
    the time unit likewise from "timeUnit"; its path is `path` followed by `node`. Children other
    than Clips and Lanes are passed over with everything below them. Arrangement walks start at
    the Arrangement with an empty track, "beats" and an empty path. The track and unit handed
    over are the attributes' own texts or `track` and `timeUnit` themselves, never copies, so a
    receiver may keep them as long as the tree and those two texts live.
*/
void walkTimelines (const DawNode& node, const std::string& track, const std::string& timeUnit,
                    const DawPath& path, const WalkReport& report);

/** As walkTimelines, reporting ClipSlot children instead of Clips; started at one scene. */
void walkSlots (const DawNode& node, const std::string& track, const std::string& timeUnit,
                const DawPath& path, const WalkReport& report);
} // namespace tonvik
