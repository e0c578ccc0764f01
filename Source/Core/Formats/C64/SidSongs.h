#pragma once

#include "Core/Formats/C64/PsidFile.h"
#include "Core/Formats/C64/SidNotes.h"
#include "Core/Formats/C64/SidRun.h"
#include "Core/Findings/ImportFinding.h"

#include <cstdint>
#include <vector>

namespace tonvik
{
struct SidSong
{
    /** 1-based song number. */
    int number = 0;
    /** Drum hits included; at most sidMaxSongNotes. */
    std::vector<SidNote> notes;
    /** Seconds: the latest end of its notes. */
    double length = 0.0;
};

struct SidSongs
{
    /** The songs that played at least one note, in the order they were run. */
    std::vector<SidSong> songs;
    /** Sorted by sentence. */
    std::vector<ImportFinding> findings;
    /** 0-based index of the file's start song. */
    int defaultSong = 0;
};

inline constexpr SidLimits sidSongLimits { 300.0, 2000000, 200000 };
/** Cycles that all songs of one file may use together. */
inline constexpr std::uint64_t sidFileCycleBudget = 2000000000;
inline constexpr std::size_t sidMaxSongNotes = 200000;

/** Runs every song of the tune on the emulated machine, from the start song on, within one cycle
    budget for the whole file, of which each song may use an equal part of what the songs
    before it left, and traces its notes and drums. Never fails: a tune that plays
    nothing gives no songs and its findings. */
SidSongs readSidSongs (const PsidFile& file, std::uint64_t budget = sidFileCycleBudget);
} // namespace tonvik
