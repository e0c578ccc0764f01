#pragma once

#include "Core/Analysis/Sound/SoundFeatures.h"

#include <string>
#include <string_view>

namespace tonvik
{
/** The 42 timbre numbers as stored: joined by "," without blanks, each the shortest text
    that reads back to the same float, without exponent ("0.000000" style with six decimals
    where that has no such text). */
std::string encodeTimbre (const SoundFeatures& features);

/** Reads a stored timbre text of exactly 42 finite numbers into `features.timbre`. Returns
    false and leaves `features` as it was for any other text. */
bool decodeTimbre (std::string_view text, SoundFeatures& features);

/** The 640 image cells followed by the 5 shape numbers in the form of `encodeTimbre`; the
    empty text for a record without an image. */
std::string encodeImage (const SoundFeatures& features);

/** Reads a stored image text: empty gives an empty image and shape; otherwise exactly 645
    finite numbers. Returns false and leaves `features` as it was for any other text. */
bool decodeImage (std::string_view text, SoundFeatures& features);
} // namespace tonvik
