#include "Core/Analysis/Notes/PitchRange.h"

#include <algorithm>
#include <optional>

namespace tonvik
{
Value<PitchRange> pitchRange (const std::vector<UsedNote>& notes)
{
    std::optional<PitchRange> range;
    for (const auto& note : notes)
    {
        if (note.duration < 0 || note.key < 0 || note.key > 127)
            return Value<PitchRange>::none ("fehler");
        if (note.duration == 0)
            continue;

        if (! range)
            range = PitchRange { note.key, note.key };
        range->lowest = std::min (range->lowest, note.key);
        range->highest = std::max (range->highest, note.key);
    }

    if (! range)
        return Value<PitchRange>::none ("keine_noten");

    return Value<PitchRange>::of (*range, Origin::computed);
}
} // namespace tonvik
