#pragma once

#include "Core/Analysis/Notes/UsedNote.h"
#include "Core/Music/Value.h"

#include <cstdint>
#include <vector>

namespace tonvik
{
/** The lowest and highest pitch of a clip's sounding notes. */
struct PitchRange
{
    std::int32_t lowest = 0;
    std::int32_t highest = 0;

    bool operator== (const PitchRange&) const = default;
};

/** The range of the notes of positive duration. Reasons: "fehler" (a negative duration or a
    pitch outside 0 to 127), "keine_noten". */
Value<PitchRange> pitchRange (const std::vector<UsedNote>& notes);
} // namespace tonvik
