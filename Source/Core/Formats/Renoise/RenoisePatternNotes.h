#pragma once

#include "Core/Findings/FindingTally.h"
#include "Core/Formats/Renoise/RenoiseLookup.h"
#include "Core/Formats/Renoise/RenoiseTimeMap.h"

#include <map>
#include <vector>

namespace tonvik::renoise
{
/** The notes of one slot. */
struct NoteResult
{
    /** "Note" elements with "time", "duration", "key", the two source attributes and "vel". */
    std::vector<XmlNode> notes;
};

/** For each note column, the instrument its last note named. */
using ColumnInstruments = std::map<std::int32_t, std::int32_t>;

/** Reads the note columns of a slot into notes: a note sounds until the next note or note-off
    of its column, or until `patternLength`, and nothing sounds past `clipEnd`. Times are beats
    from the play's start, read through the time map's lineBeat and lpb for `pattern`. Keys
    are shifted by the instrument's transposition. Notes left out are counted in `findings`;
    `sceneMode` counts the notes that only the pattern's end stops. `columnInstruments`, when
    given, carries the column memory from one call to the next. */
NoteResult patternNotes (const RenoiseSong& song, const RenoiseTimeMap& timeMap, std::size_t pattern, double patternLength,
                         double clipEnd, const EntryTrackLines& slot, FindingTally& findings, bool sceneMode,
                         ColumnInstruments* columnInstruments);
} // namespace tonvik::renoise
