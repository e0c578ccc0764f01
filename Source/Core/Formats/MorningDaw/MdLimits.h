#pragma once

#include <cstddef>
#include <cstdint>

// The limits of a MorningDAW song as read. Texts are measured in bytes, positions in lines.
namespace tonvik::morningdaw
{
/** Titles, authors, clip, pattern and audio clip names. */
inline constexpr std::size_t maxNameBytes = 1000;

inline constexpr std::size_t maxDescriptionBytes = 10000;

/** Start and length of an arrangement clip; rows of a tracker pattern. */
inline constexpr double maxClipLines = 1e9;
inline constexpr std::int64_t maxTrackerRows = 1000000000;

/** One arrangement clip repeats its studio pattern at most this often... */
inline constexpr double maxPatternRepeats = 100000;

/** ...and places at most this many notes. */
inline constexpr double maxClipNotes = 2000000;

/** All notes of one song: many clips of a small file must not ask for billions of notes. */
inline constexpr std::uint64_t maxSongNotes = 4000000;

/** Cells the tracker looks at over all plays of its patterns, heard or hidden under a muted
    clip: hidden cells cost work but add no notes, so the note limit alone does not bound them. */
inline constexpr std::uint64_t maxTrackerCellVisits = 16000000;

/** Note offsets inside a line are stored in 1/65536 line. */
inline constexpr double noteOffsetSteps = 65536;
} // namespace tonvik::morningdaw
