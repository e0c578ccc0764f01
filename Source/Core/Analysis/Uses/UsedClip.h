#pragma once

#include "Core/Analysis/Notes/UsedClipCurve.h"
#include "Core/Analysis/Notes/UsedNote.h"
#include "Core/Data/SharedList.h"
#include "Core/Music/Value.h"

#include <cstdint>
#include <vector>

namespace tonvik
{
/** What one use of a clip really plays. */
struct UsedClip
{
    /** The clip's length at this use, in ticks (960 per beat). */
    std::int64_t usedTicks = 0;

    /** In play order, not sorted by time. */
    SharedList<UsedNote> notes;

    /** The curves, or why they cannot be given; "Notenausdruck nicht lesbar" also marks
        notes whose expressions could not be read. */
    Value<std::vector<UsedClipCurve>> curves;

    /** Track curves that the clip's own curves hide. */
    std::int32_t hiddenTrackCurves = 0;

    bool operator== (const UsedClip&) const = default;
};
} // namespace tonvik
