#pragma once

#include "Core/Formats/Reason/ReasonDocument.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace tonvik
{
/** A song begins with this tag; the old single-stream song file with the sentence, its
    enciphered head behind it. Anything else is refused as reasonNotASong. */
inline constexpr std::string_view reasonSongTag = "X15_FILE";
inline constexpr std::string_view reasonOldSongText = "Propellerheads Reason Song File";
inline constexpr std::string_view reasonNotASong = "not a Reason song";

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
