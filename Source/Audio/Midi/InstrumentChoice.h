#pragma once

#include <cstdint>

namespace tonvikAudio
{
/** What a clip or track plays with: the user's choice, and a guess for when the user left
    it on Auto. Kinds: 0 none (automatic), 1 drums, 2 a General MIDI program. */
struct InstrumentChoice
{
    /** 0 Auto, 1 drums, 2 `program`. */
    std::int32_t kind = 0;

    /** 0 to 127 when `kind` is 2, else 0. */
    std::int32_t program = 0;

    /** The guess (same kinds), used only while `kind` is 0. */
    std::int32_t autoKind = 0;
    std::int32_t autoProgram = 0;

    bool operator== (const InstrumentChoice&) const = default;
};
} // namespace tonvikAudio
