#pragma once

#include "Core/Encoders/Plan/ExportPlan.h"
#include "Export/Run/StopCheck.h"

#include <juce_core/juce_core.h>

#include <cstddef>
#include <cstdint>

/** Standard MIDI Files (format 1, 960 ticks per quarter note) of an export plan's tracks: one
    file per track that plays anything, and on request one file of them all behind a conductor
    track. Only file work, on the calling thread; files appear only when complete. */
namespace tonvik
{
/** What writing a plan's MIDI stems gave. */
struct StemMidiResult
{
    /** Files written, the all-tracks file included. */
    std::int32_t files = 0;

    /** Notes written into the per-track files. */
    std::int32_t notes = 0;

    /** Notes of the tracks walked that no file holds because their clip is muted. */
    std::int32_t mutedNotesLeftOut = 0;

    /** Notes of the tracks walked that no file holds because a MIDI file cannot: not finite,
        before the start, too short, beyond the tick range, or a pitch, velocity or channel out
        of range. */
    std::int32_t notesLeftOut = 0;

    /** Empty on success; when set, nothing after the failing file was written. */
    juce::String error;

    /** For the caller to report. */
    juce::StringArray problems;
};

/** What writing one track's MIDI file gave. */
struct StemMidiFileResult
{
    /** Empty when nothing was written. */
    juce::File file;
    std::int32_t notes = 0;
    juce::String error;
    juce::StringArray problems;
};

/** Ticks per quarter note of every stem file. */
inline constexpr int stemMidiTicksPerQuarter = 960;

/** Writes every track of the plan with a note or a curve event into folder / "MIDI tracks",
    named after the track ("Bass.mid", then "Bass2.mid"), and with `allTracksInOneFile` also
    "All MIDI tracks.mid"; the folder is made only when there is a file to write. A stop between files returns what was written, without an error.
    Notes that are muted, not finite, before the start, shorter than one tick or beyond the
    exact tick range, or whose pitch, velocity or channel is out of range, are left out. */
StemMidiResult writeMidiStems (const tonvikExport::Plan& plan, const juce::File& folder, bool allTracksInOneFile,
                               const StopCheck& stopCheck);

/** Writes the plan's track `trackIndex` as folder / "NAME.mid", replacing an earlier file of
    that name (or beside it when it cannot be deleted). A track that plays nothing gives an
    empty result: no file and no error. */
StemMidiFileResult writeMidiStemFile (const tonvikExport::Plan& plan, std::size_t trackIndex, const juce::File& folder);
} // namespace tonvik
