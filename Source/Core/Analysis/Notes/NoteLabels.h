#pragma once

#include "Core/Analysis/Names/ClipNames.h"
#include "Core/Analysis/Names/LabelFound.h"
#include "Core/Analysis/Notes/NoteJudge.h"
#include "Core/Analysis/Notes/UsedNote.h"

#include <vector>

namespace tonvik
{
/** The labels the notes alone give ("drums", "bass", "pad", "pluck", "melody", "chords"),
    each with the source "notes". */
std::vector<LabelFound> noteLabels (const std::vector<UsedNote>& notes);

/** A clip's labels: those of its names, then those of its notes (a "drums" the names already
    gave is not repeated), then for drums without a named part the parts its pitches play in
    the General MIDI layout ("key_layout"). Sorted by typeLabels, then by source in the order
    clip, track, folder, notes, key layout. `notes` may be null when the clip has no list of
    sounding notes. */
std::vector<LabelFound> clipLabels (const std::vector<UsedNote>* notes, const ClipNames& names);

/** The same with the notes already judged: `verdict` is what noteJudge::judge gives `*notes`
    (an empty verdict when `notes` is null). */
std::vector<LabelFound> clipLabels (const std::vector<UsedNote>* notes, const ClipNames& names, const noteJudge::NoteVerdict& verdict);
} // namespace tonvik
