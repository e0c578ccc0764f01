#pragma once

#include "Core/Music/NoteValue.h"
#include "Core/Music/Value.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace tonvik
{
/** A velocity text 0 to 1 as MIDI velocity 1 to 127 (0 becomes 1: a sounding note never has
    velocity 0). Reason "fehlt" without a text, "fehler" for an unreadable or out-of-range one. */
Value<std::int32_t> velocityToMidi (std::optional<std::string_view> velocity);

/** As velocityToMidi, for a note's value, read without its text where its form allows. */
Value<std::int32_t> noteVelocityToMidi (const std::optional<NoteValue>& velocity);

/** 0 to 127 as the shortest text of m / 127; absent outside that range. */
std::optional<std::string> midi7ToNormalized (std::int32_t m);

/** The text midi7ToNormalized gives for `m & 127`, from a table made once: a project holds many
    thousands of such values. */
const std::string& midi7NormalizedText (std::int32_t m);

/** 0 to 16383 as the shortest text of m / 16383, with 8192 exactly "0.5" (the pitch-bend
    centre); absent outside that range. */
std::optional<std::string> midi14ToNormalized (std::int32_t m);

/** A text 0 to 1 as 0 to 127, halves away from zero; absent otherwise. */
std::optional<std::int32_t> normalizedToMidi7 (std::string_view text);

/** A text 0 to 1 as 0 to 16383, halves away from zero; absent otherwise. */
std::optional<std::int32_t> normalizedToMidi14 (std::string_view text);
} // namespace tonvik
