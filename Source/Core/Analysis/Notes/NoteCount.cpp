/*
 * Counts the notes of positive duration in one pass, skipping zero lengths; the first negative
 * duration ends it with a reason instead of a count.
 */
#include "Core/Analysis/Notes/NoteCount.h"

namespace tonvik
{
Value<std::int64_t> noteCount (const std::vector<UsedNote>& notes)
{
    std::int64_t count = 0;
    for (const auto& note : notes)
    {
        if (note.duration < 0)
            return Value<std::int64_t>::none ("fehler");
        if (note.duration > 0)
            ++count;
    }
    return Value<std::int64_t>::of (count, Origin::computed);
}
} // namespace tonvik
