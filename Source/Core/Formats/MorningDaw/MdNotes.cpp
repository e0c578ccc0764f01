/*
 * Turns pattern cells into notes at song positions, for two kinds of pattern. Tracker patterns are
 * played one after another as "order" lists them and fill one clip of length 0 per track; studio
 * patterns are repeated inside the arrangement clips that place them, one note clip each. Both
 * paths read cells through PatternCells, which keeps a pattern's notes in one list. Both also
 * start from the notes already in clipsByTrack, so the song's note limit covers their sum. What is
 * left out is counted, and limits are checked before notes are placed.
 */
#include "Core/Formats/MorningDaw/MdNotes.h"

#include "Core/Formats/MorningDaw/MdFields.h"
#include "Core/Formats/MorningDaw/MdLimits.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <set>
#include <string>
#include <utility>

namespace tonvik
{
namespace
{
using namespace morningdaw;

// A passed-over entry is silent, while a rejected one adds to the cell's invalidNotes.
enum class Timing
{
    note,
    passedOver,
    rejected
};

/** One "tm" entry [column, offset, length, velocity, flag?] of a cell. */
Timing readTiming (const JsonValue& cell, const JsonValue& entry, std::int64_t row, MdNote& note)
{
    if (entry.kind != JsonValue::Kind::array || entry.items.size() < 4)
        return Timing::rejected;
    const auto& items = entry.items;
    const auto column = jsonInteger (&items[0]);
    if (! column || *column < 0 || *column > 15)
        return Timing::rejected;
    // Column 0 reads "note", column 1 reads "note2" and column 15 reads "note16".
    const auto* pitchMember = cell.member (*column == 0 ? std::string ("note") : "note" + std::to_string (*column + 1));
    if (pitchMember == nullptr)
        return Timing::passedOver;

    const auto code = jsonInteger (pitchMember);
    const auto offset = jsonNumber (&items[1]);
    const auto length = jsonNumber (&items[2]);
    const auto velocity = jsonInteger (&items[3]);
    // Codes 2 to 129 stand for pitches 0 to 127. An offset below 65536 keeps the note's start
    // inside its own line.
    if (! code || ! offset || ! length || ! velocity || *code < 2 || *code > 129 || *offset < 0 || *offset >= noteOffsetSteps
        || ! (*length > 0) || *velocity < 0 || *velocity > 127)
        return Timing::rejected;
    // The optional flag is looked at only after the other values, so an entry with flag 1 and a
    // bad velocity is rejected, not passed over.
    if (items.size() > 4)
    {
        const auto flag = jsonInteger (&items[4]);
        if (flag && *flag == 1)
            return Timing::passedOver;
        if (! flag || *flag != 0)
            return Timing::rejected;
    }

    // In row 3, offset 32768, length 128 and code 62 give start 3.5, length 0.5 and pitch 60.
    note.start = static_cast<double> (row) + *offset / noteOffsetSteps;
    note.length = *length / 256.0;
    note.pitch = static_cast<std::int32_t> (*code - 2);
    note.velocity = static_cast<std::int32_t> (*velocity);
    return Timing::note;
}

// The starting value for the song's note limit: whichever of the two adding functions runs second
// sees the notes of the first.
std::uint64_t notesIn (const MdClipsByTrack& clipsByTrack)
{
    std::uint64_t notes = 0;
    for (const auto& [track, clips] : clipsByTrack)
        for (const auto& clip : clips)
            notes += clip.notes.size();
    return notes;
}

/** A cell of a pattern whose notes lie in the pattern's one note list: a list per cell cost an
    allocation for each of a song's many one-note cells. */
struct PlacedCell
{
    std::int64_t track = 0;
    std::int64_t row = 0;
    // An index, not a pointer, because the note list may move in memory while later cells are
    // read.
    std::size_t first = 0;
    std::size_t count = 0;
};

struct CellHead
{
    std::int64_t track = 0;
    std::int64_t row = 0;
    std::uint64_t invalidNotes = 0;
};

/** readMdCell's reading, with the notes appended to `notes`. */
std::optional<CellHead> readCellInto (const JsonValue& cellObject, std::vector<MdNote>& notes)
{
    const auto track = mdInteger (&cellObject, "t");
    const auto row = mdInteger (&cellObject, "r");
    // This exit comes before a note is appended, so a refused object leaves the list alone.
    if (! track || ! row || *track < 0 || *row < 0)
        return std::nullopt;

    CellHead cell { *track, *row, 0 };
    const auto* timings = mdList (&cellObject, "tm");
    if (timings == nullptr)
    {
        // A "tm" that is no array counts as one invalid note, and the cell itself stays valid.
        cell.invalidNotes = mdField (&cellObject, "tm") != nullptr ? 1 : 0;
        return cell;
    }
    for (const auto& entry : *timings)
    {
        MdNote note;
        const auto timing = readTiming (cellObject, entry, cell.row, note);
        if (timing == Timing::note)
            notes.push_back (note);
        else if (timing == Timing::rejected)
            ++cell.invalidNotes;
    }
    return cell;
}

/** The cells of a pattern that have notes, in file order, and their notes. */
struct PatternCells
{
    std::vector<PlacedCell> cells;
    std::vector<MdNote> notes;

    /** Reads one cell object; false, keeping nothing of it, when it is no cell or lies at or
        past `rows`. */
    bool add (const JsonValue& cellObject, std::int64_t rows, std::uint64_t& invalidNotes)
    {
        // The row is compared with the pattern's length only after the notes were appended, so the
        // old size is kept to cut them off again.
        const auto first = notes.size();
        const auto cell = readCellInto (cellObject, notes);
        if (! cell || cell->row >= rows)
        {
            notes.resize (first);
            return false;
        }
        // Added only for an accepted cell: a dropped one is counted once by the caller, without
        // its invalid notes on top.
        invalidNotes += cell->invalidNotes;
        if (notes.size() > first)
            cells.push_back ({ cell->track, cell->row, first, notes.size() - first });
        return true;
    }

    // The pointer holds until the next add, which may move the list.
    const MdNote* notesOf (const PlacedCell& cell) const noexcept { return notes.data() + cell.first; }
};

/** A tracker pattern's cells as one play of it finds them; every play counts the same. */
struct TrackerPlay
{
    PatternCells cells;
    std::uint64_t unreadable = 0;
    std::uint64_t invalidNotes = 0;
};

// Keeps its counts in the result instead of adding them to the song, so that the caller can add
// them again for each play without reading the pattern again.
TrackerPlay readTrackerPattern (const JsonValue& pattern, std::int64_t rows)
{
    TrackerPlay play;
    const auto* cells = mdList (&pattern, "cells");
    if (cells == nullptr)
    {
        if (mdField (&pattern, "cells") != nullptr)
            ++play.unreadable;
        return play;
    }
    for (const auto& cellObject : *cells)
        if (! play.cells.add (cellObject, rows, play.invalidNotes))
            ++play.unreadable;
    return play;
}

/** The lines each track's muted arrangement clips without a pattern hide from the tracker, as
    sorted disjoint ranges: a song may hold many such clips and many cells. */
class MutedLines
{
public:
    explicit MutedLines (const std::vector<MdClip>& clips)
    {
        for (const auto& clip : clips)
            if (clip.mute && ! clip.patternId)
                ranges[clip.track].push_back ({ clip.start, clip.start + clip.length });
        for (auto& [track, lines] : ranges)
        {
            // Pairs sort by start, so a range can only touch or overlap the last merged one. The
            // ranges 0 to 8, 8 to 12 and 20 to 24 become 0 to 12 and 20 to 24; std::max keeps the
            // longer end when one range lies inside another.
            std::sort (lines.begin(), lines.end());
            std::vector<std::pair<double, double>> merged;
            for (const auto& range : lines)
                if (! merged.empty() && range.first <= merged.back().second)
                    merged.back().second = std::max (merged.back().second, range.second);
                else
                    merged.push_back (range);
            lines = std::move (merged);
        }
    }

    bool hides (std::int64_t track, double line) const
    {
        const auto found = ranges.find (track);
        if (found == ranges.end())
            return false;
        const auto& lines = found->second;
        // The last range that starts at or before the line.
        const auto after = std::upper_bound (lines.begin(), lines.end(), line, [] (double at, const auto& range) { return at < range.first; });
        return after != lines.begin() && line < std::prev (after)->second;
    }

private:
    std::map<std::int64_t, std::vector<std::pair<double, double>>> ranges;
};

// Length 0 marks the tracker clip, which works because addStudioNotes adds only clips longer than
// 0. A new one goes to the front, where the next call looks for it.
MdNoteClip& trackerClipOf (std::vector<MdNoteClip>& clips)
{
    if (clips.empty() || clips.front().length != 0)
        clips.insert (clips.begin(), MdNoteClip {});
    return clips.front();
}

struct StudioPattern
{
    std::int64_t rows = 0;
    std::int64_t track = 0;
    std::uint64_t noteCount = 0;
    std::string name;
    std::optional<std::string> color;

    /** The cells that have notes, by row, equal rows in file order: cells without notes place
        nothing, and a placing that ends inside a repeat keeps a leading run of them. The notes
        are sorted by start later, so this order does not show. */
    PatternCells cells;

    /** notesBefore[i]: the notes of cells[0] .. cells[i - 1]; one entry more than cells. */
    std::vector<std::uint64_t> notesBefore;
};

/** The valid studio patterns by id; a repeated id leaves none. */
std::map<std::int64_t, StudioPattern> readStudioPatterns (const JsonValue& song, MdCounts& counts)
{
    std::map<std::int64_t, StudioPattern> stored;
    const auto* patterns = mdList (&song, "studio_patterns");
    if (patterns == nullptr)
    {
        if (mdField (&song, "studio_patterns") != nullptr)
            ++counts.unreadable;
        return stored;
    }

    std::vector<std::int64_t> songTrackIds;
    // An id that is no integer still takes its place as -1, otherwise the positions of the tracks
    // after it would shift. It matches no pattern, whose first track id is 0 or more.
    if (const auto* ids = mdList (&song, "track_ids"))
        for (const auto& id : *ids)
            songTrackIds.push_back (jsonInteger (&id).value_or (-1));

    // Ids stay in here after their pattern is erased, so a third pattern with the same id is
    // refused as well.
    std::set<std::int64_t> seen;
    for (const auto& object : *patterns)
    {
        const auto id = mdInteger (&object, "id");
        const auto rows = mdInteger (&object, "rows");
        const auto* trackIds = mdList (&object, "track_ids");
        // Only the first track id counts; a pattern without one of 0 or more finds no track.
        const auto firstTrackId = trackIds != nullptr && ! trackIds->empty() ? jsonInteger (&trackIds->front()).value_or (-1) : -1;
        const auto* cells = mdList (&object, "cells");
        if (! id || ! rows || *rows <= 0 || firstTrackId < 0 || cells == nullptr)
        {
            ++counts.unreadable;
            continue;
        }

        StudioPattern pattern;
        pattern.rows = *rows;
        pattern.name = readText (&object, "name", maxNameBytes, false, counts);
        pattern.color = readMdColor (&object, "color", counts);
        std::size_t position = 0;
        // The track is the position of the id, not the id: with "track_ids" 7, 9, 4, a pattern for
        // id 4 goes to track 2. If an id is listed twice, the first position wins.
        while (position < songTrackIds.size() && songTrackIds[position] != firstTrackId)
            ++position;
        if (position == songTrackIds.size())
        {
            ++counts.unreadable;
            continue;
        }
        pattern.track = static_cast<std::int64_t> (position);

        for (const auto& cellObject : *cells)
            if (! pattern.cells.add (cellObject, pattern.rows, counts.invalidNotes))
                ++counts.unreadable;
        pattern.noteCount = pattern.cells.notes.size();

        auto& placed = pattern.cells.cells;
        // Only the cell records move. The notes stay where they are, and each record's first still
        // points at its own.
        std::stable_sort (placed.begin(), placed.end(), [] (const PlacedCell& a, const PlacedCell& b) { return a.row < b.row; });
        pattern.notesBefore.reserve (placed.size() + 1);
        pattern.notesBefore.push_back (0);
        // Cells with 2, 1 and 3 notes give 0, 2, 3, 6, so the note count of a leading run of cells
        // is one lookup.
        for (const auto& cell : placed)
            pattern.notesBefore.push_back (pattern.notesBefore.back() + cell.count);

        // An id is noted only once its pattern passed the checks above, so a rejected pattern does
        // not spoil a valid one with the same id.
        if (! seen.insert (*id).second)
        {
            stored.erase (*id);
            ++counts.unreadable;
            continue;
        }
        stored.emplace (*id, std::move (pattern));
    }
    return stored;
}

/** The line of a cell in repeat k of a placed pattern. k x rows stays below the clip's length,
    so neither the product nor the sum can overflow. */
double repeatLine (std::int64_t k, std::int64_t rows, std::int64_t row)
{
    return static_cast<double> (k * rows + row);
}

/** How many cells of repeat k lie inside a clip of `length` lines. */
std::size_t cellsInside (const StudioPattern& pattern, std::int64_t k, double length)
{
    const auto& cells = pattern.cells.cells;
    // If the last row fits, the whole repeat does, which spares the search for uncut repeats.
    if (cells.empty() || repeatLine (k, pattern.rows, cells.back().row) < length)
        return cells.size();
    // The search relies on the cells being sorted by row. A cell exactly at the clip's end is
    // outside.
    const auto end = std::partition_point (cells.begin(), cells.end(), [&] (const PlacedCell& cell)
                                           { return repeatLine (k, pattern.rows, cell.row) < length; });
    return static_cast<std::size_t> (end - cells.begin());
}

/** How many notes placing the pattern in a clip of `length` lines with `repeats` repeats gives.
    Lines grow with k, so the whole repeats come first, found by halving, and the cut ones after. */
std::uint64_t placedNotes (const StudioPattern& pattern, double length, std::int64_t repeats)
{
    const auto& cells = pattern.cells.cells;
    if (cells.empty())
        return 0;
    std::int64_t whole = 0;
    std::int64_t cut = repeats;
    while (whole < cut)
    {
        const auto middle = whole + (cut - whole) / 2;
        if (repeatLine (middle, pattern.rows, cells.back().row) < length)
            whole = middle + 1;
        else
            cut = middle;
    }
    auto notes = static_cast<std::uint64_t> (whole) * pattern.notesBefore.back();
    for (auto k = whole; k < repeats; ++k)
    {
        const auto inside = cellsInside (pattern, k, length);
        // Later repeats begin further on, so once none of the cells fits, none will.
        if (inside == 0)
            break;
        notes += pattern.notesBefore[inside];
    }
    return notes;
}
} // namespace

std::optional<MdCell> readMdCell (const JsonValue& cellObject)
{
    MdCell cell;
    const auto head = readCellInto (cellObject, cell.notes);
    if (! head)
        return std::nullopt;
    cell.track = head->track;
    cell.row = head->row;
    cell.invalidNotes = head->invalidNotes;
    return cell;
}

void addTrackerNotes (const JsonValue& song, const std::vector<MdClip>& clips, MdClipsByTrack& clipsByTrack, MdCounts& counts)
{
    const auto* patterns = mdList (&song, "patterns");
    const auto* order = mdList (&song, "order");
    if (patterns == nullptr || order == nullptr)
    {
        // A song with neither list simply has no tracker part; one list without the other, or one
        // of the wrong kind, is counted once.
        if (mdField (&song, "patterns") != nullptr || mdField (&song, "order") != nullptr)
            ++counts.unreadable;
        return;
    }

    const MutedLines muted (clips);
    // Patterns already read, by index: "order" may name the same one many times.
    std::map<std::size_t, TrackerPlay> played;
    auto songNotes = notesIn (clipsByTrack);
    std::uint64_t visits = 0;
    std::int64_t position = 0;
    std::vector<const PlacedCell*> heard;
    for (const auto& entry : *order)
    {
        const auto index = jsonInteger (&entry);
        // Reading stops here instead of skipping the entry, because without its row count the
        // start of the entries after it is unknown. Notes of earlier entries stay.
        if (! index || *index < 0 || static_cast<std::uint64_t> (*index) >= patterns->size())
        {
            ++counts.unreadable;
            return;
        }
        const auto& pattern = (*patterns)[static_cast<std::size_t> (*index)];
        const auto rows = mdInteger (&pattern, "rows");
        if (! rows || *rows < 1 || *rows > maxTrackerRows)
        {
            ++counts.unreadable;
            return;
        }

        auto found = played.find (static_cast<std::size_t> (*index));
        if (found == played.end())
            found = played.emplace (static_cast<std::size_t> (*index), readTrackerPattern (pattern, *rows)).first;
        const auto& play = found->second;
        // Added for each play, so a pattern with one bad cell that is played three times counts 3.
        counts.unreadable += play.unreadable;
        counts.invalidNotes += play.invalidNotes;

        const auto& cells = play.cells.cells;
        // Tested before the loop below looks at a cell, so the limit bounds the work and not just
        // the result.
        if (visits + cells.size() > maxTrackerCellVisits)
        {
            ++counts.unreadable;
            return;
        }
        visits += cells.size();

        heard.clear();
        std::uint64_t notes = 0;
        for (const auto& cell : cells)
            if (! muted.hides (cell.track, static_cast<double> (position + cell.row)))
            {
                heard.push_back (&cell);
                notes += cell.count;
            }
        // The heard cells are collected first so that their notes can be counted before the first
        // is placed: an order entry goes in completely or not at all.
        if (songNotes + notes > maxSongNotes)
        {
            ++counts.unreadable;
            return;
        }
        songNotes += notes;

        for (const auto* cell : heard)
        {
            // Taken only for cells that are heard, so a track with nothing but hidden cells gets
            // no tracker clip.
            auto& clip = trackerClipOf (clipsByTrack[cell->track]);
            const auto* cellNotes = play.cells.notesOf (*cell);
            for (std::size_t n = 0; n < cell->count; ++n)
            {
                // A copy, because the stored note must keep its start within the pattern for the
                // next play.
                auto note = cellNotes[n];
                note.start += static_cast<double> (position);
                clip.notes.push_back (note);
            }
        }
        // Moves on by the full row count even when the entry had no notes, since empty patterns
        // take up time too.
        position += *rows;
    }
}

void addStudioNotes (const JsonValue& song, const std::vector<MdClip>& clips, MdClipsByTrack& clipsByTrack, MdCounts& counts)
{
    const auto patterns = readStudioPatterns (song, counts);
    auto songNotes = notesIn (clipsByTrack);
    for (const auto& placing : clips)
    {
        // Clips without a pattern, muted ones and ones of no length place nothing by design and
        // are not counted.
        if (! placing.patternId || placing.mute || ! (placing.length > 0))
            continue;
        const auto found = patterns.find (*placing.patternId);
        // A clip that starts partway into its pattern is counted and left out instead of being
        // placed at the wrong lines.
        if (found == patterns.end() || placing.patternOffset != 0)
        {
            ++counts.unreadable;
            continue;
        }
        const auto& pattern = found->second;
        const auto r = placing.length / static_cast<double> (pattern.rows);
        // Both bounds come before the conversion to an integer and before placedNotes, so neither
        // has to deal with a huge ratio.
        if (r > maxPatternRepeats || r * static_cast<double> (pattern.noteCount) > maxClipNotes)
        {
            ++counts.unreadable;
            continue;
        }
        // Rounded up to take in the last, cut repeat: 10 lines over 4 rows are 2.5, so 3 repeats.
        const auto repeats = static_cast<std::int64_t> (std::ceil (r));
        const auto notes = placedNotes (pattern, placing.length, repeats);
        if (songNotes + notes > maxSongNotes)
        {
            ++counts.unreadable;
            // Goes on with the next clip, unlike the tracker: clips have positions of their own,
            // and a smaller one may still fit under the limit.
            continue;
        }
        // A clip in which no note falls is dropped without being counted.
        if (notes == 0)
            continue;
        songNotes += notes;

        MdNoteClip clip;
        clip.start = placing.start;
        clip.length = placing.length;
        clip.name = placing.name.empty() ? pattern.name : placing.name;
        clip.color = pattern.color;
        // The loop below picks its cells with cellsInside just as placedNotes does, so the number
        // reserved is the number added.
        clip.notes.reserve (notes);
        for (std::int64_t k = 0; k < repeats; ++k)
        {
            const auto repeatStart = static_cast<double> (k * pattern.rows);
            const auto inside = cellsInside (pattern, k, placing.length);
            if (inside == 0)
                break;
            const auto& cells = pattern.cells.cells;
            for (std::size_t c = 0; c < inside; ++c)
            {
                const auto* cellNotes = pattern.cells.notesOf (cells[c]);
                for (std::size_t n = 0; n < cells[c].count; ++n)
                {
                    auto note = cellNotes[n];
                    note.start = note.start + placing.start + repeatStart;
                    clip.notes.push_back (note);
                }
            }
        }
        clipsByTrack[pattern.track].push_back (std::move (clip));
    }
}
} // namespace tonvik
