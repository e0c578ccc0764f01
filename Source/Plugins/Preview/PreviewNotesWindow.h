#pragma once

#include "Core/Music/Note.h"
#include "Plugins/Preview/PreviewNotes.h"

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

namespace tonvik
{
/** The phrase a sound preview plays: at most 8 bars and 40 seconds from the bar of the first
    note. A plain value. */
struct PreviewNotesWindowResult
{
    /** Seconds from the window's start; at most maxPreviewWindowNotes. */
    std::vector<PreviewNote> notes;
    /** The same notes, in the same order, as beat texts from the window's start. */
    std::vector<Note> beatNotes;
    /** The longest window allowed: 8 bars, at most 40 s (16 s when that is no length). */
    double limitSeconds = 0;
    /** End of the latest note kept, from the window's start. */
    double lastNoteEnd = 0;
    /** The window's length; never more than limitSeconds. */
    double lengthSeconds = 0;
    /** Some note was cut at the window's end, lay beyond it or did not fit in the note limit. */
    bool truncated = false;
    /** Notes were cut by the full 8-bar window (only when 8 bars fit in 40 s). */
    bool cutAtEightBars = false;
};

/** The most notes a preview window keeps. */
inline constexpr std::size_t maxPreviewWindowNotes = 2000;
/** The longest preview window, seconds. */
inline constexpr double maxPreviewWindowSeconds = 40;

/** The phrase played for a plugin's sound where no track's notes are to be had: 44 notes over
    32 beats of bass, arpeggio, melody and two chords. */
std::vector<Note> demoPhrase();

/** The window of `notes` (times in beats) to preview at the project's tempo and time signature
    texts (unreadable ones fall back to 120 BPM and 4/4). A loop length (in seconds for unit
    "seconds", else beats) of at least 1/64 beat sets the window's length; otherwise it ends
    with the bar of the latest note end. Notes without a usable time, length, key or velocity
    are left out. */
PreviewNotesWindowResult previewNotesWindow (const std::vector<Note>& notes, const std::string& tempoText, const std::string& numeratorText,
                                             const std::string& denominatorText, std::optional<double> loopLength, const std::string& loopUnit);
} // namespace tonvik
