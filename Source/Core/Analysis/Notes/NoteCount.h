#pragma once

#include "Core/Analysis/Notes/UsedNote.h"
#include "Core/Music/Value.h"

#include <cstdint>
#include <vector>

namespace tonvik
{
/** How many notes sound (duration 1 tick or more); 0 for an empty list. Reason "fehler" when
    any note has a negative duration. */
Value<std::int64_t> noteCount (const std::vector<UsedNote>& notes);
} // namespace tonvik
