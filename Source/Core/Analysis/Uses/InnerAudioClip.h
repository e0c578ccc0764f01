#pragma once

#include "Core/Music/Clip.h"

#include <optional>

namespace tonvik
{
/** One plain audio clip that plays what an outer clip plays through its one inner audio
    clip, for the common nesting of an outer clip that holds no content of its own. The
    result is the inner clip with the outer's place, length, play range, loop and enable
    carried over, translated into the inner's content unit at `bpm` beats per minute.
    Nothing when the shape is not that simple or a position cannot be translated; callers
    then keep the clip as it is. */
std::optional<Clip> resolveInnerAudioClip (const Clip& outer, double bpm);
} // namespace tonvik
