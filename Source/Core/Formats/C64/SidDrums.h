#pragma once

#include "Core/Formats/C64/SidNotes.h"

namespace tonvik
{
/** General MIDI keys given to traced drum hits. */
inline constexpr std::int32_t sidKickKey = 36;
inline constexpr std::int32_t sidSnareKey = 38;
inline constexpr std::int32_t sidHiHatKey = 42;

/** Decides voice by voice whether the notes that start with noise are drum hits, gives them
    drum keys, and turns the noise hits into hi-hats or drops them. Never fails. */
void assignSidDrums (SidNotesResult& result);
} // namespace tonvik
