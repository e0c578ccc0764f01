#pragma once

#include "Core/Findings/FindingTally.h"
#include "Core/Formats/Tracker/TrackerSong.h"
#include "Core/Data/NoteRecords.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace tonvik::tracker
{
/** One row of a list of rows that a clip's notes are read along. */
struct RowRef
{
    /** Index into the song's patterns. */
    std::int32_t pattern = 0;
    std::int32_t row = 0;

    /** Ticks per row in force; meaningful with `speedKnown`. */
    std::int32_t speed = 0;
    bool speedKnown = false;
};

using FindingTally = tonvik::FindingTally;

/** The notes that one channel plays along `rows`, as the records of a Notes element, in the
    order their notes end.
    Entry i of the list begins at i × 0.25 beats; delays and cuts add their share of a row by
    the row's speed. A note sounds until the next event of its channel or the end of the list.
    What cannot be carried over is counted in `findings` when it is not null. Every entry
    must name an existing pattern and a row below its row count, and `channel` must be below
    the song's channel count. */
std::shared_ptr<NoteRecords> channelNotes (const TrackerSong& song, const std::vector<RowRef>& rows, std::int32_t channel,
                                           FindingTally* findings);
} // namespace tonvik::tracker
