#pragma once

#include "Core/Formats/Reason/ReasonDocument.h"

#include <cstddef>
#include <cstdint>

namespace tonvik
{
/** Reads a whole Reason song file: the newest saved state's song stream, its properties and
    its body walked into a chunk tree, or the older state's when the newest body cannot be read.
    Errors: "not a Reason song", "locked" (an old or demo song, or a body with the lock mark),
    "version unclear" (both states saved equally often), "song part damaged". Nothing is
    deciphered; a locked body is not read further. */
ReasonRead readReason (const std::uint8_t* bytes, std::size_t length);
} // namespace tonvik
