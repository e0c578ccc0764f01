#pragma once

#include "Core/Formats/Reaper/ReaperDocument.h"
#include "Core/Model/Project.h"

#include <cstdint>

namespace tonvik::reaper
{
/** The save time in the header line (the root's value 2, Unix seconds) as a save date, or
    the German reason it cannot be one. `latest` is the last second a plausible save can
    have: the file's modification second plus a day. */
Value<FileDate> savedDate (const Document& document, std::int64_t latest);
} // namespace tonvik::reaper
