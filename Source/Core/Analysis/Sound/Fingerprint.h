#pragma once

#include "Core/Analysis/Notes/UsedNote.h"
#include "Core/Music/Value.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace tonvik
{
/** The canonical note text: "L" and the length, then ";start:pitch:duration" for every
    sounding note in ascending (start, pitch, duration) order, all decimal integers. Channel
    and velocity are not part of it. Reasons: "fehler" (a negative length, start or duration,
    a pitch outside 0 to 127), "keine_noten" (nothing sounds). */
Value<std::string> fingerprintText (std::int64_t length, const std::vector<UsedNote>& notes);

/** The 64-bit FNV-1a hash of the bytes as 16 lower-case hexadecimal digits. */
std::string fnv1a64 (std::string_view text);

/** "fa1-" and fnv1a64 of the canonical note text (20 bytes): equal exactly when two clips
    play the same notes over the same length, in whatever list order. Reasons as
    fingerprintText. */
Value<std::string> fingerprint (std::int64_t length, const std::vector<UsedNote>& notes);
} // namespace tonvik
