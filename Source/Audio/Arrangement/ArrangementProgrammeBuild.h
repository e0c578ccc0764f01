#pragma once

#include "Audio/Arrangement/ArrangementInput.h"
#include "Audio/Players/PlayProgramme.h"

#include <cstdint>

namespace tonvikAudio
{
/** Most events an arrangement may hold (2^24); beyond it nothing plays ("memory_budget"). */
inline constexpr std::int64_t arrangementEventBudget = 16777216;

/** The programme of an arrangement or scene: each track's note clips on one timeline built
    as one clip, each audio clip as sections in seconds on the timeline (following the tempo
    map where one is usable), and what cannot play counted per track and in total. Never
    fails. An unreadable tempo plays at 120 without a tempo map. Gathering stops as soon as
    the estimated events pass the budget, before any large programme is built. Pure; runs
    on the preparation thread. */
ArrangementProgramme buildArrangementProgramme (const ArrangementInput& input);
} // namespace tonvikAudio
