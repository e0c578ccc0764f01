#pragma once

#include "Core/Analysis/Notes/KeyName.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace tonvik
{
/** The twelve pitch-class names, index = pitch class. Only sharp names exist in key texts. */
inline constexpr std::array<std::string_view, 12> pitchNames {
    "C", "C#", "D", "D#", "E", "F", "F#", "G", "G#", "A", "A#", "B"
};

/** The name of a pitch class 0 to 11; the empty text for any other number. */
std::string pitchClassName (std::int32_t pitchClass);

/** "C# minor", "A major", ...: one of the 24 key texts; the empty text when the tonic is
    outside 0 to 11. */
std::string keyNameText (KeyName key);

/** The key for exactly one of the 24 key texts; nothing for any other spelling ("Eb major",
    "c major", "C maj", extra blanks, trailing text). */
std::optional<KeyName> parseKeyName (std::string_view text);

/** Whether a MIDI pitch or pitch class (not negative) lies in the scale of the key. Minor
    holds both sevenths: natural minor plus the raised seventh. */
bool inKeyScale (std::int32_t pitch, std::int32_t tonic, bool minor) noexcept;

/** The key's number in a key mask: the tonic, plus 12 for minor (0 to 23). */
constexpr std::int32_t keyBit (KeyName key) noexcept { return key.tonic + (key.minor ? 12 : 0); }
} // namespace tonvik
