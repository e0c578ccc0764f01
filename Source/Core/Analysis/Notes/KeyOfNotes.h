#pragma once

#include "Core/Analysis/Names/DrumWords.h"
#include "Core/Analysis/Notes/UsedNote.h"
#include "Core/Music/Value.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace tonvik
{
/** The most likely key of some notes, with what it was decided on. */
struct KeyEstimate
{
    /** A key text with origin computed, or the reason: "fehler", "keine_noten", "ungeeignet"
        (drums) or "mehrdeutig" (all twelve pitch classes equally long). */
    Value<std::string> key;

    /** Summed ticks of the sounding notes per pitch class 0 to 11; empty after "fehler". */
    std::vector<std::uint64_t> pitchClassTicks;

    /** Correlation times 10000 (-10000 to 10000) per key number, C major to B major then
        C minor to B minor; filled only when a key was found. */
    std::vector<std::int32_t> scores;

    bool operator== (const KeyEstimate&) const = default;
};

/** The key whose major or minor profile correlates best with the notes' pitch-class
    durations, decided in exact integer arithmetic so every build and machine agrees. Equal
    scores go to the lower key number. A note with a pitch outside 0 to 127, a negative
    duration or a channel outside 0 to 15 (absent included) gives "fehler", as does a tick
    total above 2^53 - 1. Names with a drum word, or only drum-channel notes, give "ungeeignet".
    The names are read where the caller keeps them (see nameRefs for a list of them). */
KeyEstimate keyC (const std::vector<UsedNote>& notes, NameRefs names);

/** keyC of all clips' notes together, without names. */
KeyEstimate songKey (const std::vector<std::vector<UsedNote>>& clipNotes);

/** songKey of notes that stay where they are; none of the pointers is null. */
KeyEstimate songKeyOf (const std::vector<const std::vector<UsedNote>*>& clipNotes);
} // namespace tonvik
