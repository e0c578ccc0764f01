#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace tonvik
{
/** Melody and chord lists as stored: decimal integers joined by "," ("3,-2,5"); the empty
    list is the empty text. */
std::string encodeIntervals (const std::vector<std::int8_t>& values);

/** Reads what encodeIntervals wrote. Never fails: a piece that is not "-" and digits in
    -128 to 127 is dropped, so damage gives a shorter list (a lone "-" reads as 0). */
std::vector<std::int8_t> decodeIntervals (std::string_view text);

/** Rhythm lists as stored: the shortest plain number text of each value (six fixed decimals
    where that has none) joined by ","; the empty list is the empty text. */
std::string encodeRhythm (const std::vector<float>& values);

/** Reads what encodeRhythm wrote; pieces that are no finite number within float range are
    dropped. */
std::vector<float> decodeRhythm (std::string_view text);
} // namespace tonvik
