/*
 * Checks how tracks become playlist rows and how a playlist item is laid out in bytes.
 * layoutFlPlaylist turns a plan and one used flag per track into rows, names and group marks, and
 * reports what it could not keep in the caller's list; addFlPlaylistTrackNames writes names and
 * marks into an event list. The functions are called directly, so no project has to be written.
 * The grouping test clears the omitted list between layouts so that entries of an earlier one
 * cannot mix in.
 */
#include "Core/Encoders/FlStudio/FlStudioPlaylist.h"
#include "Core/Encoders/FlStudioFixtures.h"

#include <gtest/gtest.h>

namespace
{
namespace ex = tonvikExport;
using namespace tonvik::test;

// The parent is matched against a track's id, which flTrack sets to the name when none is given,
// so "G" points at flTrack ("G").
ex::Track child (std::string name, std::string parent)
{
    auto track = flTrack (std::move (name));
    track.parent = std::move (parent);
    return track;
}

// One flag per track in plan order. The indices must be below tracks, as operator[] does not check
// them.
std::vector<bool> usedOnly (std::size_t tracks, std::vector<std::size_t> used)
{
    std::vector<bool> flags (tracks, false);
    for (const auto t : used)
        flags[t] = true;
    return flags;
}

TEST (FlStudioPlaylist, PatternUseRecord)
{
    // Numbers are little-endian: 0x80 0x01 is position 384, 0x02 0x50 is 0x5000 + 2, 0x60 is
    // length 96, and 0xF3 0x01 is 499, because rows are stored counted down from 499.
    const Bytes expected { 0x80, 0x01, 0, 0, 0x00, 0x50, 0x02, 0x50, 0x60, 0, 0, 0, 0xF3, 0x01, 0, 0,
                           0x78, 0, 0x40, 0, 0x40, 0x64, 0x80, 0x80, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF };
    EXPECT_EQ (ex::makeFlPlaylistRecord (384, 96, 2, 0, false), expected);

    // Row 499 is stored as 499 - 499 = 0, and muting changes byte 19 from 0 to 0x20.
    const auto muted = ex::makeFlPlaylistRecord (0, 96, 1, 499, true);
    EXPECT_EQ (muted[19], 0x20);
    EXPECT_EQ (muted[12], 0);
    EXPECT_EQ (muted[13], 0);
}

TEST (FlStudioPlaylist, OnlyTracksWithContentAndTheirTopGroupsGetRows)
{
    auto plan = flPlan();
    for (int t = 0; t < 8; ++t)
        plan.tracks.push_back (flTrack (numbered ("T", t)));
    std::vector<ex::Omitted> omitted;
    auto layout = ex::layoutFlPlaylist (plan, usedOnly (8, { 3, 7 }), omitted);
    EXPECT_EQ (layout.rowOfTrack, (std::vector<std::int32_t> { -1, -1, -1, 0, -1, -1, -1, 1 }));
    EXPECT_EQ (layout.rowNames, (std::vector<std::string> { "T3", "T7" }));
    EXPECT_EQ (layout.rowGrouped, (std::vector<bool> { false, false }));
    EXPECT_TRUE (omitted.empty());

    // Group G holds the nested group N, which holds C; E is an empty group of its own.
    plan.tracks = { flTrack ("G"), child ("N", "G"), child ("C", "N"), child ("D", "G"), flTrack ("E"), child ("F", "E") };
    // C brings in its top group G as row 0 although G has no content. D, E and F have none and
    // nothing used below them, so they get neither a row nor an entry.
    layout = ex::layoutFlPlaylist (plan, usedOnly (6, { 2 }), omitted);
    EXPECT_EQ (layout.rowOfTrack, (std::vector<std::int32_t> { 0, -1, 1, -1, -1, -1 }));
    EXPECT_EQ (layout.rowGrouped, (std::vector<bool> { false, true }));
    EXPECT_EQ (omitted, (std::vector<ex::Omitted> { { "N", "Nested group was flattened into its top group", "" } }));

    // The nested group gets a row when it carries content itself.
    omitted.clear();
    layout = ex::layoutFlPlaylist (plan, usedOnly (6, { 1, 2 }), omitted);
    EXPECT_EQ (layout.rowNames, (std::vector<std::string> { "G", "N", "C" }));
    EXPECT_EQ (layout.rowGrouped, (std::vector<bool> { false, true, true }));

    // Orphans and groups whose children are apart are listed and laid out ungrouped.
    plan.tracks = { flTrack ("G"), child ("A", "G"), flTrack ("X"), child ("B", "G"), child ("O", "missing") };
    omitted.clear();
    // X stands between A and B, so G cannot be one block: it gets no row, and A is laid out
    // ungrouped.
    layout = ex::layoutFlPlaylist (plan, usedOnly (5, { 1, 4 }), omitted);
    EXPECT_EQ (omitted, (std::vector<ex::Omitted> {
                            { "O", "Track was not grouped because its parent is missing or invalid", "" },
                            { "G", "Group track was written without grouping because its children are not contiguous", "" } }));
    EXPECT_EQ (layout.rowNames, (std::vector<std::string> { "A", "O" }));
    EXPECT_EQ (layout.rowGrouped, (std::vector<bool> { false, false }));

    EXPECT_TRUE (ex::layoutFlPlaylist (flPlan(), {}, omitted).rowOfTrack.empty());
}

TEST (FlStudioPlaylist, FiveHundredRowsAtMost)
{
    auto plan = flPlan();
    for (int t = 0; t < 501; ++t)
        plan.tracks.push_back (flTrack (numbered ("T", t)));
    std::vector<ex::Omitted> omitted;
    // Track 500 gets -1 and no entry; reporting what is lost with it is left to the project
    // writer.
    const auto layout = ex::layoutFlPlaylist (plan, std::vector<bool> (501, true), omitted);
    EXPECT_EQ (layout.rowOfTrack[499], 499);
    EXPECT_EQ (layout.rowOfTrack[500], -1);
    EXPECT_EQ (layout.rowNames.size(), 500u);
    EXPECT_TRUE (omitted.empty());
}

TEST (FlStudioPlaylist, RowNamesAndGroupMarks)
{
    std::vector<ex::FlEvent> events { ex::makeFlShortEvent (9, 0) };
    events.push_back (ex::makeFlBlobEvent (238, Bytes (66, 0)));
    events.push_back (ex::makeFlBlobEvent (233, {}));
    for (int row = 0; row < 4; ++row)
        // The third row's info is one byte too short to carry the group mark.
        events.push_back (ex::makeFlBlobEvent (238, Bytes (row == 2 ? 46 : 66, 0)));
    events.push_back (ex::makeFlShortEvent (100, 0));
    // The lists need not match the four rows: the fourth row has a mark but no name, and the fifth
    // mark has no row to go to.
    ex::addFlPlaylistTrackNames (events, { "A", "", "C" }, { true, true, true, true, true });

    // An empty name adds no event 239, so the second row's 238 is followed directly by the
    // third's.
    EXPECT_EQ (ids (events), (std::vector<std::uint8_t> { 9, 238, 233, 238, 239, 238, 238, 239, 238, 100 }));
    EXPECT_EQ (events[4].payload, utf16 ("A"));
    EXPECT_EQ (events[7].payload, utf16 ("C"));
    // The row before the playlist is no playlist row.
    EXPECT_EQ (events[1].payload[46], 0);
    EXPECT_EQ (events[3].payload[46], 1);
    EXPECT_EQ (events[5].payload[46], 1);
    EXPECT_EQ (events[6].payload, Bytes (46, 0));
    EXPECT_EQ (events[8].payload[46], 1);

    std::vector<ex::FlEvent> noPlaylist { ex::makeFlBlobEvent (238, Bytes (66, 0)) };
    const auto before = noPlaylist;
    ex::addFlPlaylistTrackNames (noPlaylist, { "A" }, { true });
    EXPECT_EQ (noPlaylist, before);
}
} // namespace
