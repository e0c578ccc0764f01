#pragma once

#include "Core/Analysis/Notes/UsedClipCurve.h"
#include "Core/Analysis/Notes/UsedNote.h"

#include <vector>

namespace tonvik
{
/** The sounding expressions of one clip. */
struct UsedExpressions
{
    /** One entry per sounding note, in the order of the sounding notes; only `rel` and
        `expressions` of each entry are stored. */
    std::vector<UsedNote> notes;

    std::vector<UsedClipCurve> curves;

    bool operator== (const UsedExpressions&) const = default;
};
} // namespace tonvik
