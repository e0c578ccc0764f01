#pragma once

#include "Core/Analysis/Notes/UsedExpression.h"
#include "Core/Music/NoteValue.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace tonvik
{
/** One note as it really sounds at one use of a clip. */
struct UsedNote
{
    /** Ticks from the start of the use. */
    std::int64_t time = 0;

    /** MIDI note number 0 to 127, transpositions applied. */
    std::int32_t key = 0;

    /** Ticks, not negative, cut at the end of the play range. */
    std::int64_t duration = 0;

    /** 0 to 15; absent when the note gave none. */
    std::optional<std::int32_t> channel;

    /** Velocity and release velocity as written in the project. */
    std::optional<NoteValue> vel;
    std::optional<NoteValue> rel;

    std::vector<UsedExpression> expressions;

    bool operator== (const UsedNote&) const = default;
};
} // namespace tonvik
