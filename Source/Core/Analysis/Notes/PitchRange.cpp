#include "Core/Analysis/Notes/PitchRange.h"

#include <algorithm>

namespace tonvik
{
Value<PitchRange> pitchRange (const std::vector<UsedNote>& notes)
{
    // Plain numbers rather than an optional range: every note of every clip passes here.
    std::int32_t lowest = 127, highest = 0;
    bool any = false;
    for (const auto& note : notes)
    {
        if (note.duration < 0 || note.key < 0 || note.key > 127)
            return Value<PitchRange>::none ("fehler");
        if (note.duration == 0)
            continue;

        any = true;
        lowest = std::min (lowest, note.key);
        highest = std::max (highest, note.key);
    }

    if (! any)
        return Value<PitchRange>::none ("keine_noten");

    return Value<PitchRange>::of (PitchRange { lowest, highest }, Origin::computed);
}
} // namespace tonvik
