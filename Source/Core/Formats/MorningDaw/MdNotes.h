#pragma once

#include "Core/Formats/MorningDaw/MdDocument.h"
#include "Core/Data/JsonValue.h"

#include <cstdint>
#include <map>
#include <optional>
#include <vector>

namespace tonvik
{
/** The note clips of a song being read, by track position. */
using MdClipsByTrack = std::map<std::int64_t, std::vector<MdNoteClip>>;

/** One cell object of a pattern: none unless "t" and "r" are integers of 0 or more. Its notes
    come from the "tm" timing entries, each naming a note column whose pitch member ("note",
    "note2" ... "note16") the cell must have; entries that name a missing column or carry the
    flag 1 are passed over, every other bad entry is counted in the cell's `invalidNotes`. */
std::optional<MdCell> readMdCell (const JsonValue& cell);

/** The tracker patterns played one after the other by "order" from line 0: every track's notes
    go into its tracker clip (length 0, at the front of its list) at their song positions. Cells
    under a muted arrangement clip without a pattern are dropped. A bad order entry or row count,
    or a pattern that would take the song past its note limit or the tracker past the cells it
    may look at, ends the tracker reading with one count. */
void addTrackerNotes (const JsonValue& song, const std::vector<MdClip>& clips, MdClipsByTrack& clipsByTrack, MdCounts& counts);

/** The studio patterns that arrangement clips place, each repeated to fill its clip and cut at
    the clip's end: one note clip per placing on the pattern's track. A pattern id given twice
    leaves no pattern under it. A clip over the repeat or note limits, or one that would take the
    song past its note limit, is counted and left out whole. Call after addTrackerNotes. */
void addStudioNotes (const JsonValue& song, const std::vector<MdClip>& clips, MdClipsByTrack& clipsByTrack, MdCounts& counts);
} // namespace tonvik
