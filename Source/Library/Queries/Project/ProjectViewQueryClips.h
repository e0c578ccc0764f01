#pragma once

#include "Core/Music/Note.h"
#include "Library/Queries/Project/ProjectViewRows.h"
#include "Library/Database/TonvikDatabase.h"

#include <cstdint>
#include <vector>

/** The note clips of a stored project (the MIDI tab) and the stored notes of one clip, for
    its pattern picture and for playing it. Only reads, on the caller's thread and connection. */
namespace TonvikQueries
{
/** The calculation whose version the clip list's fingerprints must have been made with. */
inline constexpr const char* fingerprintCalcName = "fingerabdruck";
inline constexpr std::int32_t fingerprintCalcVersion = 1;

/** Appends one row per outer clip of the project that holds notes itself or in a nested
    clip, unless its analysis counted no notes, in clip id order. Clips of equal fingerprint
    share the row of the lowest clip id, which counts them in `copies`; fingerprints count
    only when `rows.calcs` records "fingerabdruck" at version 1, otherwise each reads
    "Rechenweg fingerabdruck@1 nicht vermerkt" and nothing is merged. Sounding notes whose
    packet counts more than `noteLimit` notes are not decoded. At the end every row of the
    list gets its picture notes or picture reason. Returns the error text; on a failed step
    the rows appended so far stay. */
juce::String runClipLibrary (TonvikDatabase& database, long long projectId, ProjectViewRows& rows, long long noteLimit);

/** The stored notes of a clip whose sounding notes were refused for having neither a
    duration nor a play stop, to be drawn as a pattern; "nicht geladen" for every other clip
    (without touching the database). Exactly one note content gives its notes (origin file);
    otherwise the reason counts the parts ("2 Notenteile"). Never fails: a failed read
    becomes the reason. */
tonvik::Value<std::vector<tonvik::Note>> loadPatternNotes (TonvikDatabase& database, long long clipId,
                                                           const tonvik::Value<std::vector<tonvik::UsedNote>>& usedNotes,
                                                           long long noteLimit);

/** The notes of the first note content of the clip and its nested clips (lowest clip id,
    then position), and in `parts` how many note contents there are; both cleared first.
    Errors: "Notenpaket nicht lesbar: " and the packet reader's error; "zu viele Noten zum
    Abspielen" when the first part has more than `noteLimit` notes (then `notes` is empty). */
juce::String loadClipNotesForPlayback (TonvikDatabase& database, long long clipId, std::vector<tonvik::Note>& notes,
                                       std::int32_t& parts, long long noteLimit);

/** The statement of the clip list (?1 the project) and of the note packets below a clip (?1 the clip). */
const char* projectViewClipLibrarySql();
const char* projectViewClipNotesSql();
} // namespace TonvikQueries
