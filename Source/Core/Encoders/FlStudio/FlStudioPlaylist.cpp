/*
 * Decides which tracks get a playlist row and encodes the playlist's items and row names. The row
 * numbers from layoutFlPlaylist go into item records, while its rowNames and rowGrouped are passed
 * later to addFlPlaylistTrackNames, which writes them into the event list. Names and group marks
 * are matched to rows by position alone, so both lists must stay in row order.
 */
#include "Core/Encoders/FlStudio/FlStudioPlaylist.h"

#include "Core/Encoders/FlStudio/FlStudioLimits.h"
#include "Core/Encoders/FlStudio/FlStudioWriteResult.h"
#include "Core/Encoders/Plan/TrackGroups.h"
#include "Core/Formats/FlStudio/FlEventKinds.h"
#include "Core/Bytes/LittleEndian.h"

#include <bit>

namespace tonvikExport
{
namespace
{
using enum tonvik::flstudio::FlEventKind;

constexpr std::size_t groupedByte = 46;
constexpr std::uint8_t itemFlags[8] { 0x78, 0x00, 0x40, 0x00, 0x40, 0x64, 0x80, 0x80 };
} // namespace

FlPlaylistLayout layoutFlPlaylist (const Plan& plan, const std::vector<bool>& usedTracks, std::vector<Omitted>& omitted)
{
    const auto& tracks = plan.tracks;
    const auto groups = groupTracks (tracks);
    for (const auto j : groups.orphans)
        omit (omitted, tracks[j].name, "Track was not grouped because its parent is missing or invalid");
    for (const auto j : groups.brokenGroups)
        omit (omitted, tracks[j].name, "Group track was written without grouping because its children are not contiguous");
    for (std::size_t j = 0; j < tracks.size(); ++j)
        if (groups.isGroup[j] && groups.parentIndex[j] >= 0)
            omit (omitted, tracks[j].name, "Nested group was flattened into its top group");

    FlPlaylistLayout layout;
    if (tracks.empty())
        return layout;

    // The flags may be fewer than the tracks; a track past their end counts as unused.
    const auto used = [&] (std::size_t j) { return j < usedTracks.size() && usedTracks[j]; };
    // A group's parent always comes before it, so the walk up ends.
    std::vector<bool> keptTop (tracks.size(), false);
    for (std::size_t j = 0; j < tracks.size(); ++j)
    {
        if (! used (j))
            continue;
        // Climbs to the outermost group. For a used track in group B inside group A, A is kept and
        // B gets no row unless it is used itself. A used track outside groups marks itself, which
        // changes nothing below.
        auto top = j;
        while (groups.parentIndex[top] >= 0)
            top = static_cast<std::size_t> (groups.parentIndex[top]);
        keptTop[top] = true;
    }

    layout.rowOfTrack.assign (tracks.size(), -1);
    for (std::size_t j = 0; j < tracks.size(); ++j)
    {
        const bool topGroup = groups.isGroup[j] && groups.parentIndex[j] < 0 && keptTop[j];
        if ((! used (j) && ! topGroup) || layout.rowNames.size() >= static_cast<std::size_t> (flPlaylistRows))
            continue;
        // The count of names so far is the next row number. With tracks 0 and 2 used and track 1
        // not, and no groups, rowOfTrack becomes 0, -1, 1.
        layout.rowOfTrack[j] = static_cast<std::int32_t> (layout.rowNames.size());
        layout.rowNames.push_back (tracks[j].name);
        layout.rowGrouped.push_back (groups.parentIndex[j] >= 0);
    }
    return layout;
}

std::vector<std::uint8_t> encodeFlPlaylistItem (const FlPlaylistItem& item)
{
    std::vector<std::uint8_t> record;
    record.reserve (flPlaylistRecordSize);
    tonvik::put32 (record, item.start);
    put16 (record, tonvik::flstudio::patternBase);
    put16 (record, item.item);
    tonvik::put32 (record, item.length);
    // Rows are stored from the far end, so row 0 becomes 499 and row 499 becomes 0. A row above
    // 499 would wrap in the unsigned cast.
    put16 (record, static_cast<std::uint32_t> (flPlaylistRows - 1 - item.row));
    put16 (record, 0);
    record.insert (record.end(), std::begin (itemFlags), std::end (itemFlags));
    // The flags start at byte 16, so this is the fourth of them, and they must be in the record
    // before the bit is set.
    if (item.muted)
        record[19] |= 0x20;
    tonvik::put32 (record, item.word24);
    tonvik::put32 (record, item.word28);
    return record;
}

std::vector<std::uint8_t> makeFlPlaylistRecord (std::uint32_t start, std::uint32_t length, std::uint16_t pattern,
                                                std::uint16_t row, bool muted)
{
    FlPlaylistItem item;
    item.start = start;
    item.item = tonvik::flstudio::patternBase + pattern;
    item.length = length;
    item.row = row;
    item.muted = muted;
    return encodeFlPlaylistItem (item);
}

void addFlPlaylistTrackNames (std::vector<FlEvent>& events, const std::vector<std::string>& rowNames,
                              const std::vector<bool>& rowGrouped)
{
    // Row events ahead of the first playlist event are not counted, and a list without a playlist
    // event is left untouched.
    std::size_t playlist = 0;
    while (playlist < events.size() && events[playlist].id != playlistEvent)
        ++playlist;
    if (playlist == events.size())
        return;

    // Each name goes right behind its row's event 238. Building a new list keeps this linear
    // where inserting one by one would not be.
    std::vector<FlEvent> out;
    out.reserve (events.size() + rowNames.size());
    std::size_t row = 0;
    for (std::size_t i = 0; i < events.size(); ++i)
    {
        out.push_back (std::move (events[i]));
        if (i <= playlist || out.back().id != playlistRow)
            continue;
        // This refers to the last element of out, so it has to be used before the name event is
        // pushed behind it. A payload too short for the mark is left alone.
        auto& info = out.back().payload;
        if (row < rowGrouped.size() && rowGrouped[row] && info.size() > groupedByte)
            info[groupedByte] = 1;
        if (row < rowNames.size() && ! rowNames[row].empty())
        {
            std::vector<std::uint8_t> name;
            appendFlUtf16 (name, rowNames[row]);
            out.push_back (makeFlBlobEvent (playlistRowName, std::move (name)));
        }
        // Counts unnamed rows too, so that later names stay on their own rows.
        ++row;
    }
    events = std::move (out);
}
} // namespace tonvikExport
