#pragma once

#include "Core/Formats/Renoise/RenoiseSong.h"

#include <cstdint>
#include <vector>

namespace tonvik
{
/** Where every line of a Renoise song lies in beats under its lines-per-beat commands, for
    each sequence entry in playing order and for each pattern played by itself. A line list of
    a pattern of N lines has N + 1 elements: one per line and one for the pattern's end. */
struct RenoiseTimeMap
{
    /** The song's starting lines per beat. */
    double songLpb = 0;

    /** Per pattern: the beat offset of each line and the length, played from patternStartLpb. */
    std::vector<std::vector<double>> patternLineBeats;

    /** Per pattern: the lines per beat at each line, and after the last. */
    std::vector<std::vector<double>> patternLineLpbs;

    /** Per sequence entry, for that play; empty for an entry that plays no pattern. */
    std::vector<std::vector<double>> entryLineBeats;
    std::vector<std::vector<double>> entryLineLpbs;

    /** Per pattern: the lines per beat at its first play, or the song's for one never played. */
    std::vector<double> patternStartLpb;

    /** Per pattern: the lines per beat at each of its plays, in sequence order. */
    std::vector<std::vector<double>> patternEntryLpbs;

    /** Some lines-per-beat command took effect somewhere. */
    bool lpbChanges = false;

    /** lpbChanges, and the first played entry has no such command on its line 0. */
    bool lpbStartUnverified = false;

    /** patternLineBeats[pattern][line]; 0 outside the lists. */
    double lineBeat (std::size_t pattern, std::int32_t line) const;

    /** The lines per beat of the pattern at the line, clamped into the list; songLpb for a
        pattern outside them. */
    double lpb (std::size_t pattern, std::int32_t line) const;
};

/** Builds the song's time map. */
RenoiseTimeMap makeRenoiseTimeMap (const RenoiseSong& song);
} // namespace tonvik
