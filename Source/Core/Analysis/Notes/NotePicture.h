#pragma once

#include "Core/Analysis/Notes/UsedNote.h"
#include "Core/Music/Note.h"
#include "Core/Music/Value.h"

#include <cstdint>
#include <vector>

namespace tonvik
{
/** One drawn note of a note picture, in fractions of the picture's width and height. */
struct ThumbnailNote
{
    double x = 0;
    /** From the top edge: higher pitches lie nearer 0. */
    double y = 0;
    /** At least 0.008, so a very short note stays visible. */
    double width = 0;
    double height = 0;

    /** MIDI velocity 1 to 127, or 0 when the note has none. */
    std::int32_t velocity = 0;
    bool hasVelocity = false;

    bool operator== (const ThumbnailNote&) const = default;
};

/** A clip's small piano-roll picture: note rectangles to draw, relative to the picture. */
struct NoteThumbnail
{
    /** One per drawn note, in the order of the input notes. */
    std::vector<ThumbnailNote> notes;

    /** The tick length that spans the picture's width. */
    std::int64_t lengthTicks = 0;

    std::int32_t lowestPitch = 0;
    std::int32_t highestPitch = 0;

    /** Notes that could not be read, and readable notes of zero duration. */
    std::int64_t unreadableNotes = 0;
    std::int64_t silentNotes = 0;

    bool operator== (const NoteThumbnail&) const = default;
};

/** The picture of the notes a clip plays over its length in ticks. At least twelve pitch rows,
    a narrower range centred in them; notes are cut at the clip's end and notes starting at or
    after it are left out. Reasons: "keine positive Cliplaenge", "keine klingende Note" (only
    silent notes), "keine lesbare Note". */
Value<NoteThumbnail> usedNoteThumbnail (const std::vector<UsedNote>& notes, std::int64_t clipLength);

/** The picture of stored model notes (beat and pitch texts), spanning tick 0 to the end of
    the last note. Reasons as usedNoteThumbnail, apart from the length. */
Value<NoteThumbnail> noteThumbnail (const std::vector<Note>& notes);
} // namespace tonvik
