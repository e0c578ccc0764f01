#pragma once

#include "Core/Music/TempoChange.h"

#include <string>

namespace tonvikAudio
{
/** A tempo jump to `bpm` at `beat`. */
inline tonvik::TempoChange tempoAt (std::string beat, std::string bpm)
{
    tonvik::TempoChange c;
    c.time = std::move (beat);
    c.kind = "tempo";
    c.tempo = std::move (bpm);
    c.form = "jump";
    return c;
}
} // namespace tonvikAudio
