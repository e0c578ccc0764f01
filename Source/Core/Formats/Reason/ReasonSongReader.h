#pragma once

#include "Core/Formats/Reason/ReasonDocument.h"

#include <cstddef>
#include <cstdint>

namespace tonvik
{
/** Reads a whole Reason song file: the newest saved state's song stream, its properties and
    its body walked into a chunk tree, or the older state's when the newest body cannot be read.
    Errors: "not a Reason song", "song stored encrypted" (an old ".rns" file, or a body whose
    head marks it enciphered, as Reason 11 and earlier save every song; the plain properties in
    front of such a body come with the error), "version unclear" (both states saved equally
    often), "song part damaged". A file that ends before the blocks its states name is read as
    far as it goes and marked cut off; a damaged properties list is read around the damage and
    marked. Nothing is deciphered. */
ReasonRead readReason (const std::uint8_t* bytes, std::size_t length);
} // namespace tonvik
