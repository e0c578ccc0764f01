/*
 * Builds small songs as XML text and checks two stages of the Renoise import: which lines a track
 * shows in a pattern, and at which beat each line falls. The text from the fixtures is parsed into
 * a song, and each check then goes either to the slot lookup, which resolves aliases, or to the
 * time map, which turns lines per beat into positions. Both stages share the same rules for line
 * counts and indexes, so unreadable texts are tried against each. Expected beats are exact binary
 * fractions, which is why the doubles are compared without a tolerance.
 */
#include "Core/Formats/Renoise/RenoiseLookup.h"
#include "Core/Formats/Renoise/RenoiseTimeMap.h"
#include "Core/Formats/Renoise/SongFixtures.h"

#include <gtest/gtest.h>

namespace
{
using namespace tonvik::test;
using tonvik::renoise::entryTrackLines;

// Reduces a slot to its index texts, in the order the lookup kept them. The attribute is
// dereferenced unchecked, so this relies on the lookup having dropped every line without an index.
// The texts are copied, so the result stays valid after a temporary song is gone.
std::vector<std::string> indicesOf (const tonvik::renoise::EntryTrackLines& slot)
{
    std::vector<std::string> indices;
    for (const auto* kept : slot.lines)
        indices.push_back (*kept->findAttribute ("index"));
    return indices;
}

std::string marked (const std::string& index, const std::string& mark) { return line (index, noteColumn (mark)); }

// Six patterns, numbered 0 to 5 by position, cover the alias cases: a good one, a missing pattern,
// a missing track and an alias to an alias. The alias text is the pattern number, and the track
// number stays the same across the jump.
TEST (RenoiseSlots, ASlotFollowsOneAliasAndKeepsTheLinesOfItsOwnLength)
{
    SongSpec spec;
    spec.patterns = pattern ("4", patternTrack (marked ("0", "C-4")) + patternTrack ("", "2"))
                  + pattern ("8", patternTrack ("", "0") + patternTrack ("", "9"))
                  + pattern ("8", patternTrack (marked ("1", "D-4")) + patternTrack (marked ("3", "E-4") + marked ("6", "F-4")))
                  + pattern ("8", patternTrack (""))
                  + pattern ("8", patternTrack ("") + patternTrack ("", "3"))
                  + pattern ("8", patternTrack ("", "1"));
    spec.docVersion = 36;
    const auto song = songOf (spec);

    const auto followed = entryTrackLines (song, 0, 1);
    ASSERT_NE (followed.track, nullptr);
    EXPECT_EQ (indicesOf (followed), (std::vector<std::string> { "3" })) << "line 6 lies past the aliasing pattern's 4 lines";
    EXPECT_EQ (followed.numberOfLines, 4);
    EXPECT_FALSE (followed.aliasChain);

    EXPECT_EQ (indicesOf (entryTrackLines (song, 0, 0)), (std::vector<std::string> { "0" })) << "-1 keeps the own track";
    EXPECT_EQ (indicesOf (entryTrackLines (song, 1, 0)), (std::vector<std::string> { "0" }));
    EXPECT_EQ (entryTrackLines (song, 1, 1).track, nullptr) << "pattern 9 does not exist";
    EXPECT_EQ (entryTrackLines (song, 4, 1).track, nullptr) << "pattern 3 has no second track";
    // Pattern 5 points at pattern 1, which points on to pattern 0. Only the first jump is made:
    // the track found is pattern 1's, which has no lines of its own, and the flag tells the caller
    // that the chain was not followed to its end.
    const auto chain = entryTrackLines (song, 5, 0);
    EXPECT_TRUE (chain.aliasChain) << "pattern 1's track is an alias itself";
    EXPECT_NE (chain.track, nullptr);
    EXPECT_TRUE (chain.lines.empty());

    // The same song read as version 35 returns the aliasing track itself, so the track is present
    // but has no lines. Together with 36 above, this pins both sides of the version boundary.
    spec.docVersion = 35;
    const auto older = songOf (spec);
    EXPECT_TRUE (indicesOf (entryTrackLines (older, 0, 1)).empty()) << "before version 36 an alias is not followed";
    EXPECT_NE (entryTrackLines (older, 0, 1).track, nullptr);

    // One pair lies past the last pattern (6 of 0 to 5), the other past the last track (2 of 0 to
    // 1). Both must give a null track and a count of zero.
    for (const auto& [pattern, track] : { std::pair<std::size_t, std::size_t> { 6, 0 }, { 0, 2 } })
    {
        const auto none = entryTrackLines (song, pattern, track);
        EXPECT_EQ (none.track, nullptr);
        EXPECT_EQ (none.numberOfLines, 0);
    }
    EXPECT_EQ (entryTrackLines (songOf (SongSpec {}), 0, 0).track, nullptr) << "no pattern pool";
}

// Every case uses the same lines and varies only the pattern's line count. Kept lines stay in
// document order, so 5 comes before 1 and nothing is sorted. With a count of 6, index 7 drops out
// while 5 stays, as the count itself is excluded.
TEST (RenoiseSlots, OnlyLinesWithAWholeIndexBelowTheLineCountCount)
{
    const struct
    {
        const char* numberOfLines;
        std::vector<std::string> kept;
    } cases[] = {
        { "8", { "5", "1", "7" } },
        { "6", { "5", "1" } },
        { "0", {} },
        { "2.5", {} },
        { "1000001", {} },
    };
    for (const auto& c : cases)
    {
        SongSpec spec;
        std::string lines;
        for (const auto* index : { "5", "1", "7", "8", "2.5", "-1", "1000001", "x" })
            lines += marked (index, "C-4");
        // A line without an index attribute must be skipped as well. If the lookup kept it, the
        // helper would dereference a null attribute.
        lines += "<Line><NoteColumns/></Line>";
        spec.patterns = pattern (c.numberOfLines, patternTrack (lines));
        EXPECT_EQ (indicesOf (entryTrackLines (songOf (spec), 0, 0)), c.kept) << c.numberOfLines << " lines";
    }
}

/** One track's lines with an LPB command ("ZL") of value `value` on `index`. */
std::string lpbAt (const std::string& index, const std::string& value) { return line (index, "", effectColumn ("ZL", value)); }

// Beats grow by one divided by the lines per beat in force on each line. The tables hold one value
// more than the pattern has lines, so the last value marks the pattern's end: 64 lines at 4 give
// 65 values, ending at 16.
TEST (RenoiseTimeMap, LinesPerBeatCommandsPlaceEveryLine)
{
    SongSpec plain;
    plain.patterns = pattern ("64", patternTrack (""));
    plain.sequence = sequence (entry ("0"));
    const auto flat = tonvik::makeRenoiseTimeMap (songOf (plain));
    ASSERT_EQ (flat.patternLineBeats.size(), 1u);
    ASSERT_EQ (flat.patternLineBeats[0].size(), 65u);
    EXPECT_EQ (flat.patternLineBeats[0][9], 2.25);
    EXPECT_EQ (flat.patternLineBeats[0][64], 16.0);
    EXPECT_EQ (flat.patternLineLpbs[0], std::vector<double> (65, 4.0));
    EXPECT_FALSE (flat.lpbChanges);

    auto changing = plain;
    changing.patterns = pattern ("64", patternTrack (lpbAt ("32", "10")));
    const auto changed = tonvik::makeRenoiseTimeMap (songOf (changing));
    EXPECT_EQ (changed.lineBeat (0, 32), 8.0);
    EXPECT_EQ (changed.lineBeat (0, 33), 8.0625);
    EXPECT_EQ (changed.lineBeat (0, 64), 10.0);
    EXPECT_EQ (changed.lpb (0, 31), 4.0);
    EXPECT_EQ (changed.lpb (0, 32), 16.0);
    EXPECT_EQ (changed.lpb (0, 64), 16.0);
    EXPECT_TRUE (changed.lpbChanges);
    // The first played line sets no value, so the start rests on the song's global setting alone
    // and is flagged.
    EXPECT_TRUE (changed.lpbStartUnverified);

    // None of these may count as a change: a value of zero, one above two hex digits, a negative
    // one, and the F1 command from version 38 on.
    for (const auto& [number, value, version] : { std::tuple { "ZL", "00", 63 }, { "ZL", "100", 63 }, { "F1", "08", 38 }, { "ZL", "-8", 63 } })
    {
        auto ignored = plain;
        ignored.docVersion = version;
        ignored.patterns = pattern ("64", patternTrack (line ("8", "", effectColumn (number, value))));
        EXPECT_FALSE (tonvik::makeRenoiseTimeMap (songOf (ignored)).lpbChanges) << number << " " << value;
    }
    auto older = plain;
    // Version 37 is the last in which F1 still sets the lines per beat.
    older.docVersion = 37;
    older.patterns = pattern ("64", patternTrack (line ("8", "", effectColumn ("F1", "08"))));
    EXPECT_TRUE (tonvik::makeRenoiseTimeMap (songOf (older)).lpbChanges);

    auto pastTheEnd = plain;
    // Index 16 is the end of a 16-line pattern, not a line in it, so the command there is never
    // reached.
    pastTheEnd.patterns = pattern ("16", patternTrack (lpbAt ("16", "08")));
    EXPECT_FALSE (tonvik::makeRenoiseTimeMap (songOf (pastTheEnd)).lpbChanges);

    auto twoTracks = plain;
    twoTracks.patterns = pattern ("8", patternTrack (lpbAt ("4", "02")) + patternTrack (lpbAt ("4", "08")));
    EXPECT_EQ (tonvik::makeRenoiseTimeMap (songOf (twoTracks)).lpb (0, 4), 2.0) << "the lower track wins";
}

// A play starts with the value the previous one ended on, so one pattern can have different beats
// at each place in the sequence. The per-entry tables hold those, while the per-pattern tables
// describe the first play.
TEST (RenoiseTimeMap, TheSequenceCarriesLinesPerBeatFromPlayToPlay)
{
    SongSpec spec;
    spec.patterns = pattern ("64", patternTrack (lpbAt ("32", "08")));
    spec.sequence = sequence (entry ("0") + entry ("0"));
    const auto map = tonvik::makeRenoiseTimeMap (songOf (spec));
    ASSERT_EQ (map.entryLineBeats.size(), 2u);
    EXPECT_EQ (map.entryLineBeats[1][1], 0.125) << "the second play starts at 8 lines per beat";
    EXPECT_EQ (map.entryLineBeats[1][64], 8.0);
    EXPECT_EQ (map.patternEntryLpbs[0], (std::vector<double> { 4, 8 }));
    EXPECT_EQ (map.patternStartLpb[0], 4.0);
    EXPECT_EQ (map.patternLineBeats[0], map.entryLineBeats[0]);
    EXPECT_TRUE (map.lpbStartUnverified);

    spec.patterns = pattern ("64", patternTrack (lpbAt ("0", "06") + lpbAt ("32", "08")));
    const auto started = tonvik::makeRenoiseTimeMap (songOf (spec));
    EXPECT_EQ (started.songLpb, 6.0);
    EXPECT_FALSE (started.lpbStartUnverified);
    EXPECT_EQ (started.patternEntryLpbs[0], (std::vector<double> { 6, 6 }));

    // Two patterns exist, so 7, -1 and 2.5 name none of them. Such entries keep an empty slot, so
    // positions in the result still match the sequence, and they pass no value on to the next
    // entry.
    SongSpec unplayable;
    unplayable.patterns = pattern ("4", patternTrack (lpbAt ("0", "02"))) + pattern ("4", patternTrack (""));
    unplayable.sequence = sequence (entry ("7") + entry ("-1") + entry ("2.5") + entry ("1"));
    const auto skipped = tonvik::makeRenoiseTimeMap (songOf (unplayable));
    ASSERT_EQ (skipped.entryLineBeats.size(), 4u);
    EXPECT_TRUE (skipped.entryLineBeats[0].empty());
    EXPECT_TRUE (skipped.entryLineBeats[2].empty());
    EXPECT_EQ (skipped.entryLineBeats[3].size(), 5u) << "the first playable entry is pattern 1";
    EXPECT_EQ (skipped.patternStartLpb[0], 4.0) << "never played: the song's lines per beat";
    EXPECT_TRUE (skipped.lpbStartUnverified) << "pattern 0 changes the lines per beat, the first played entry does not start with it";
}

// A line count that is zero, fractional or too large leaves a single boundary at beat 0, so the
// tables are never empty.
TEST (RenoiseTimeMap, PatternsWithoutLinesOrSongsWithoutLinesPerBeatLieAtZero)
{
    for (const auto* count : { "0", "1.5", "1000001" })
    {
        SongSpec spec;
        spec.patterns = pattern (count, patternTrack (""));
        const auto map = tonvik::makeRenoiseTimeMap (songOf (spec));
        EXPECT_EQ (map.patternLineBeats[0], std::vector<double> { 0 }) << count;
        EXPECT_EQ (map.patternLineLpbs[0], std::vector<double> { 4 }) << count;
    }

    SongSpec bare;
    // An empty text leaves the LinesPerBeat element out. The value is then 0, and every line stays
    // at beat 0 instead of being divided by it. Positions before, after or outside the patterns
    // also answer 0.
    bare.globals = globalSongData ("");
    bare.patterns = pattern ("8", patternTrack (""));
    bare.sequence = sequence (entry ("0"));
    const auto map = tonvik::makeRenoiseTimeMap (songOf (bare));
    EXPECT_EQ (map.songLpb, 0.0);
    EXPECT_EQ (map.lineBeat (0, 8), 0.0);
    EXPECT_EQ (map.lineBeat (0, -1), 0.0);
    EXPECT_EQ (map.lineBeat (1, 0), 0.0);
    EXPECT_EQ (map.lineBeat (0, 9), 0.0);
    EXPECT_EQ (map.lpb (3, 0), 0.0);
}
} // namespace
