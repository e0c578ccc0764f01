/*
 * Checks how note clips come out of tracker patterns, which play in the song's order, and studio
 * patterns, which repeat inside arrangement clips. Most tests write a song as JSON, send it
 * through placed and compare the clips per track position and the two counts, unreadable parts
 * first and invalid notes second. Starts and lengths are in pattern rows throughout. Several tests
 * sit exactly on a limit and one step past it, so their sizes belong together with the limits in
 * the code under test.
 */
#include "Core/Formats/MorningDaw/MdNotes.h"
#include "MdJson.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace
{
using namespace tonvik;
using namespace tonvik::test::md;

struct Placed
{
    MdClipsByTrack clips;
    MdCounts counts;
};

/** The note clips of a song object, as the song reading places them. */
Placed placed (const std::string& songObject)
{
    const auto song = json (songObject);
    Placed result;
    // The arrangement clips are needed by both passes: muted ones hide tracker cells, and those
    // with a pattern place studio notes. The tracker pass goes first, so a track's tracker clip is
    // at the front of its list and tracker notes use up the song's note limit before studio clips
    // do.
    const auto clips = readMdClips (song, result.counts);
    addTrackerNotes (song, clips, result.clips, result.counts);
    addStudioNotes (song, clips, result.clips, result.counts);
    return result;
}

std::vector<double> startsOf (const MdNoteClip& clip)
{
    std::vector<double> starts;
    for (const auto& note : clip.notes)
        starts.push_back (note.start);
    return starts;
}

/** `count` cells of one note each on track position 0, one per row from 0. */
std::string cells (int count, int rowsApart = 1)
{
    std::string text;
    for (int i = 0; i < count; ++i)
        text += std::string (i > 0 ? "," : "") + R"({"t":0,"r":)" + std::to_string (i * rowsApart) + R"(,"note":62,"tm":[[0,0,256,100]]})";
    return text;
}

TEST (MdNotes, CellTimingEntries)
{
    struct Case
    {
        std::string cell;
        std::vector<MdNote> notes;
        std::uint64_t invalid;
    };
    // An entry is column, start offset in 1/65536 row, length in 1/256 row, velocity and an
    // optional flag. On row 3, [0,32768,512,100] starts at 3 + 0.5 = 3.5, lasts 512/256 = 2 rows,
    // and note 60 becomes key 58. Notes run from 2 to 129, so keys run from 0 to 127. Column 0
    // reads "note" and column 15 reads "note16".
    const Case cases[] {
        { R"("note":60,"tm":[[0,32768,512,100]])", { { 3.5, 2, 58, 100 } }, 0 },
        { R"("note":60,"note16":129,"tm":[[15,0,256,0],[0,65535,1,127,0]])", { { 3, 1, 127, 0 }, { 3 + 65535.0 / 65536, 1.0 / 256, 58, 127 } }, 0 },
        { R"("note":60,"tm":[[1,0,256,90]])", {}, 0 },      // no "note2": that column is empty
        { R"("note":60,"tm":[[0,0,256,90,1]])", {}, 0 },    // flag 1 drops the note
        { R"("note":60,"tm":[[0,0,256,90,2]])", {}, 1 },
        { R"("note":60,"tm":[[0,0,256,90,0.0]])", {}, 1 },
        { R"("note":1,"tm":[[0,0,256,90]])", {}, 1 },
        { R"("note":130,"tm":[[0,0,256,90]])", {}, 1 },
        { R"("note":60,"tm":[[0,65536,256,90],[0,-1,256,90],[0,0,0,90],[0,0,256,128],[0,0,256,-1],[0,0,256,9.0]])", {}, 6 },
        { R"("note":60.0,"tm":[[0,0,256,90]])", {}, 1 },
        { R"("note":60,"tm":[[0,0,256],[16,0,256,90],[-1,0,256,90],"x",[0.0,0,256,90]])", {}, 5 },
        { R"("note":60,"tm":{})", {}, 1 },
        { R"("note":60)", {}, 0 },
    };
    for (const auto& c : cases)
    {
        const auto cell = readMdCell (json (R"({"t":2,"r":3,)" + c.cell + "}"));
        ASSERT_TRUE (cell) << c.cell;
        EXPECT_EQ (cell->track, 2);
        EXPECT_EQ (cell->row, 3);
        EXPECT_EQ (cell->notes, c.notes) << c.cell;
        EXPECT_EQ (cell->invalidNotes, c.invalid) << c.cell;
    }
    // Without a usable track and row there is no cell at all, unlike the cases above, where the
    // cell stays and only its notes are dropped and counted.
    for (const auto* bad : { R"({"r":3})", R"({"t":0,"r":-1})", R"({"t":-1,"r":0})", R"({"t":0,"r":1.0})", "[]" })
        EXPECT_FALSE (readMdCell (json (bad))) << bad;
}

TEST (MdNotes, TrackerPatternsFollowTheOrder)
{
    // The plays begin at rows 0, 16 and 24, since each one moves on by the rows of its pattern.
    // Row 2 of pattern 0 is therefore heard at 2 and 24 + 2 = 26, and pattern 1 at 16. All plays
    // of a track go into one clip.
    const auto played = placed (R"({"patterns":[{"rows":16,"cells":[{"t":0,"r":2,"note":62,"tm":[[0,0,256,100]]}]},
                                                {"rows":8,"cells":[{"t":1,"r":0,"note":62,"tm":[[0,0,256,100]]}]}],
                                    "order":[0,1,0]})");
    EXPECT_EQ (played.counts, MdCounts {});
    ASSERT_EQ (played.clips.size(), 2u);
    const auto& first = played.clips.at (0).front();
    EXPECT_EQ (first.start, 0);
    EXPECT_EQ (first.length, 0) << "the tracker clip";
    EXPECT_EQ (startsOf (first), (std::vector<double> { 2, 26 }));
    EXPECT_EQ (startsOf (played.clips.at (1).front()), (std::vector<double> { 16 }));
}

TEST (MdNotes, WhatStopsOrSkipsTheTrackerReading)
{
    struct Case
    {
        std::string song;
        std::vector<double> starts; // of track position 0
        MdCounts counts;
    };
    // Three patterns of 4 rows: the first two have a note on row 0, the third has no cells member.
    const std::string three = R"("patterns":[{"rows":4,"cells":[)" + cells (1) + R"(]},{"rows":4,"cells":[)" + cells (1) + R"(]},{"rows":4}])";
    // An order entry that names no usable pattern ends the reading and counts once: [0,7,1] keeps
    // the note at 0 and never reaches pattern 1. In [0,2,1] the pattern without cells is valid and
    // fills rows 4 to 7, so pattern 1 starts at 8. Cells that are present but not a list count on
    // every play without ending the reading. A pattern may have 1 to 1,000,000,000 rows, and a
    // song with neither patterns nor order is simply not a tracker song.
    const Case cases[] {
        { three + R"(,"order":[0,7,1])", { 0 }, { 1, 0 } },
        { three + R"(,"order":[0,-1,1])", { 0 }, { 1, 0 } },
        { three + R"(,"order":[0,2,1])", { 0, 8 }, { 0, 0 } }, // a pattern without cells still takes its rows
        { three + R"(,"order":[0,1.0,1])", { 0 }, { 1, 0 } },
        { three, {}, { 1, 0 } },
        { R"("order":[0])", {}, { 1, 0 } },
        { R"("patterns":{},"order":[0])", {}, { 1, 0 } },
        { R"("patterns":[{"rows":0,"cells":[]}],"order":[0])", {}, { 1, 0 } },
        { R"("patterns":[{"rows":1000000001,"cells":[]}],"order":[0])", {}, { 1, 0 } },
        { R"("patterns":[{"rows":1000000000,"cells":[)" + cells (1) + R"(]}],"order":[0,0])", { 0, 1e9 }, { 0, 0 } },
        { R"("patterns":[{"rows":4,"cells":5}],"order":[0,0])", {}, { 2, 0 } },
        // Row 16 of a 16-row pattern, a cell without a track and a bad note count on every play.
        { R"("patterns":[{"rows":16,"cells":[{"t":0,"r":16,"note":62,"tm":[[0,0,256,100]]},{"r":1},
                          {"t":0,"r":1,"note":62,"tm":[[0,0,256,100],[0,0,0,1]]}]}],"order":[0,0])",
          { 1, 17 }, { 4, 2 } },
        { "", {}, { 0, 0 } },
    };
    for (const auto& c : cases)
    {
        const auto played = placed ("{" + c.song + "}");
        EXPECT_EQ (played.counts, c.counts) << c.song;
        // A track on which nothing is heard has no entry in the map, so at() would throw here.
        const auto found = played.clips.find (0);
        EXPECT_EQ (found == played.clips.end() ? std::vector<double> {} : startsOf (found->second.front()), c.starts) << c.song;
    }
}

TEST (MdNotes, MutedArrangementClipsHideTrackerCellsOfTheirTrack)
{
    std::string patternCells;
    for (int track : { 1, 2, 3 })
        for (int row : { 0, 8, 15 })
            patternCells += std::string (patternCells.empty() ? "" : ",") + R"({"t":)" + std::to_string (track) + R"(,"r":)" + std::to_string (row)
                          + R"(,"note":62,"tm":[[0,0,256,100]]})";
    // Three plays of 16 rows put the cells of each track at 0, 8, 15, 16, 24, 31, 32, 40 and 47.
    // Only muted clips without a pattern hide cells, so track 1 keeps all nine.
    const auto played = placed (R"({"patterns":[{"rows":16,"cells":[)" + patternCells + R"(]}],"order":[0,0,0],
                                    "arr_clips":[{"t":2,"start":16,"len":16,"mute":true},{"t":1,"start":16,"len":16},
                                                 {"t":1,"start":0,"len":48,"mute":true,"pattern_id":3},
                                                 {"t":3,"start":8,"len":10,"mute":true},{"t":3,"start":6,"len":4,"mute":true},
                                                 {"t":3,"start":32,"len":9,"mute":true},{"t":3,"start":31,"len":1,"mute":true},
                                                 {"t":3,"start":20,"len":10,"mute":true},{"t":3,"start":22,"len":2,"mute":true}]})");
    // The muted range 16 to 32 leaves out its end: 16, 24 and 31 are hidden, while 32 is heard.
    EXPECT_EQ (startsOf (played.clips.at (2).front()), (std::vector<double> { 0, 8, 15, 32, 40, 47 }));
    // The clips join into 6 to 18, 20 to 30 and 31 to 41. Row 24 is the telling one: it lies at
    // the end of the nested clip 22 to 24 but still inside 20 to 30, so a nested clip must not
    // shorten the range around it.
    EXPECT_EQ (startsOf (played.clips.at (3).front()), (std::vector<double> { 0, 47 })) << "overlapping, touching and nested muted clips";
    EXPECT_EQ (startsOf (played.clips.at (1).front()), (std::vector<double> { 0, 8, 15, 16, 24, 31, 32, 40, 47 }));
    EXPECT_EQ (played.counts, MdCounts {}) << "a muted clip with a pattern is passed over";
}

TEST (MdNotes, TrackerCellsUnderMutedClipsCountAgainstTheCellsLookedAt)
{
    // Pattern 0: 1,000 cells hidden under a muted clip; pattern 1: one cell of another track.
    const auto song = [] (int hiddenPlays)
    {
        std::string hidden;
        for (int i = 0; i < 1000; ++i)
            hidden += std::string (i > 0 ? "," : "") + R"({"t":0,"r":0,"note":62,"tm":[[0,0,256,100]]})";
        // The audible pattern is played first and last, so the number of its notes tells whether
        // the reading got to the end of the order.
        std::string order = "1";
        for (int i = 0; i < hiddenPlays; ++i)
            order += ",0";
        return R"({"patterns":[{"rows":1,"cells":[)" + hidden + R"(]},{"rows":1,"cells":[{"t":1,"r":0,"note":62,"tm":[[0,0,256,100]]}]}],
                   "order":[)" + order + R"(,1],"arr_clips":[{"t":0,"start":0,"len":1000000000,"mute":true}]})";
    };
    struct Case
    {
        int hiddenPlays;
        std::size_t heardNotes;
        std::uint64_t counted;
    };
    // Hidden cells cost as much as heard ones. With 16,000 hidden plays the total is 1 + 16,000 *
    // 1,000 = 16,000,001, so the closing play of pattern 1 is never reached and one note remains.
    const Case cases[] {
        { 15999, 2, 0 }, // 15,999,002 cells looked at
        { 16000, 1, 1 }, // the play that passes 16,000,000 ends the tracker reading
    };
    for (const auto& c : cases)
    {
        const auto played = placed (song (c.hiddenPlays));
        // Hidden cells leave no empty clip behind for their track.
        EXPECT_EQ (played.clips.count (0), 0u) << c.hiddenPlays;
        EXPECT_EQ (played.clips.at (1).front().notes.size(), c.heardNotes) << c.hiddenPlays;
        EXPECT_EQ (played.counts.unreadable, c.counted) << c.hiddenPlays;
    }
}

TEST (MdNotes, StudioPatternsRepeatToFillTheirClip)
{
    // The pattern's track ids decide where the notes go: 9 is at position 1 of the song's
    // track_ids, although both clips say position 0. Repeats start at 100, 104 and 108, and the
    // clip ends at 110. The clips keep the order of arr_clips, not that of their starts, and a
    // clip without a name or colour takes the pattern's.
    const auto played = placed (R"({"track_ids":[7,9],
        "studio_patterns":[{"id":1,"rows":4,"track_ids":[9,7],"name":"Beat","color":4278255360,"cells":[)" + cells (4) + R"(]}],
        "arr_clips":[{"t":0,"start":100,"len":10,"pattern_id":1},{"t":0,"start":0,"len":2,"pattern_id":1,"name":"Short"}]})");
    EXPECT_EQ (played.counts, MdCounts {});
    ASSERT_EQ (played.clips.count (1), 1u) << "the pattern's first track id is the second position";
    const auto& clips = played.clips.at (1);
    ASSERT_EQ (clips.size(), 2u);
    EXPECT_EQ (startsOf (clips[0]), (std::vector<double> { 100, 101, 102, 103, 104, 105, 106, 107, 108, 109 }))
        << "the third repeat keeps rows 0 and 1 only";
    EXPECT_EQ (clips[0].length, 10);
    EXPECT_EQ (clips[0].name, "Beat");
    EXPECT_EQ (clips[0].color, "#00ff00");
    EXPECT_EQ (startsOf (clips[1]), (std::vector<double> { 0, 1 }));
    EXPECT_EQ (clips[1].name, "Short");

    // Cells out of row order, two in one row: a cut repeat keeps the rows before the clip's end.
    std::string unordered;
    // Row 3 comes first on purpose: in the cut second repeat it falls past the end, yet rows 0, 0
    // and 1 after it must still be placed at 4, 4 and 5.
    for (int row : { 3, 0, 2, 0, 1 })
        unordered += std::string (unordered.empty() ? "" : ",") + R"({"t":0,"r":)" + std::to_string (row) + R"(,"note":62,"tm":[[0,0,256,100]]})";
    const auto cut = placed (R"({"track_ids":[7],"studio_patterns":[{"id":2,"rows":4,"track_ids":[7],"cells":[)" + unordered
                             + R"(]}],"arr_clips":[{"t":0,"start":0,"len":6,"pattern_id":2}]})");
    ASSERT_EQ (cut.clips.count (0), 1u);
    auto starts = startsOf (cut.clips.at (0).front());
    // Only the set of starts matters here, not the order in which the notes are stored.
    std::sort (starts.begin(), starts.end());
    EXPECT_EQ (starts, (std::vector<double> { 0, 0, 1, 2, 3, 4, 4, 5 }));
}

TEST (MdNotes, StudioClipsOverTheRepeatOrNoteLimitsAreLeftOutWhole)
{
    struct Case
    {
        int rows;
        int notes;
        std::string length;
        std::size_t placedNotes;
        bool counted;
    };
    // A clip may take 100,000 repeats and 2,000,000 notes. A begun repeat counts in full: 20000.5
    // rows of a one-row pattern need 20,001 repeats, and at 100 notes each that is 2,000,100. The
    // rows without notes test the repeat limit alone. A clip over a limit is not shortened but
    // dropped and counted once.
    const Case cases[] {
        { 4, 20, "400000", 2000000, false }, // 100,000 repeats of 20 notes
        { 4, 20, "400001", 0, true },
        { 1, 100, "20000", 2000000, false },
        { 1, 100, "20000.5", 0, true },
        { 1, 0, "100000", 0, false },        // within the limits, but a clip without notes is dropped
        { 1, 0, "100001", 0, true },
    };
    for (const auto& c : cases)
    {
        std::string patternCells;
        for (int i = 0; i < c.notes; ++i)
            patternCells += std::string (i > 0 ? "," : "") + R"({"t":0,"r":)" + std::to_string (i % c.rows) + R"(,"note":62,"tm":[[0,0,256,100]]})";
        const auto played = placed (R"({"track_ids":[1],"studio_patterns":[{"id":1,"rows":)" + std::to_string (c.rows)
                                    + R"(,"track_ids":[1],"cells":[)" + patternCells + R"(]}],"arr_clips":[{"t":0,"start":0,"len":)" + c.length
                                    + R"(,"pattern_id":1}]})");
        EXPECT_EQ (played.counts.unreadable, c.counted ? 1u : 0u) << c.length;
        const auto found = played.clips.find (0);
        EXPECT_EQ (found == played.clips.end() ? 0 : found->second.front().notes.size(), c.placedNotes) << c.length;
    }
}

TEST (MdNotes, StudioPatternsAndClipsThatPlaceNothing)
{
    struct Case
    {
        std::string patterns;
        std::string clips;
        MdCounts counts;
    };
    const std::string good = R"({"id":5,"rows":4,"track_ids":[1],"cells":[)" + cells (1) + "]}";
    // A pattern offset, even a valid number, makes a clip unreadable, whereas a muted clip or one
    // without a pattern is passed over without a count. When an id is given several times no
    // pattern is picked for it, so the clips naming it place nothing. Studio patterns are read
    // once whether or not a clip plays them, so their bad cells count once and not per play. A bad
    // name or colour is counted by itself.
    const Case cases[] {
        { "[" + good + "]", R"([{"t":0,"start":0,"len":4,"pattern_id":5,"pattern_offset":0.5}])", { 1, 0 } },
        { "[" + good + "]", R"([{"t":0,"start":0,"len":4,"pattern_id":5,"mute":true},{"t":0,"start":0,"len":4}])", { 0, 0 } },
        { "[" + good + "," + good + "," + good + "]", R"([{"t":0,"start":0,"len":4,"pattern_id":5},{"t":0,"start":8,"len":4,"pattern_id":5}])", { 4, 0 } },
        { "[" + good + "]", R"([{"t":0,"start":0,"len":4,"pattern_id":6}])", { 1, 0 } },
        // A pattern whose track is not in the song is counted once; its bad notes are not read.
        { R"([{"id":5,"rows":4,"track_ids":[3],"cells":[{"t":0,"r":0,"note":1,"tm":[[0,0,256,100]]}]}])", "[]", { 1, 0 } },
        { R"([{"id":5,"rows":4,"track_ids":[1],"cells":[{"t":0,"r":0,"note":1,"tm":[[0,0,256,100]]},{"t":0,"r":4}]}])", "[]", { 1, 1 } },
        { R"([{"id":5,"rows":0,"track_ids":[1],"cells":[]},{"id":6,"rows":4,"track_ids":[],"cells":[]},
             {"id":7,"rows":4,"track_ids":[-1],"cells":[]},{"rows":4,"track_ids":[1],"cells":[]},{"id":8,"rows":4,"track_ids":[1]}])", "[]", { 5, 0 } },
        { R"([{"id":5,"rows":4,"track_ids":[1],"name":"a\u0001","color":16711680,"cells":[]}])", "[]", { 2, 0 } },
        { "{}", R"([{"t":0,"start":0,"len":4,"pattern_id":5}])", { 2, 0 } },
    };
    for (const auto& c : cases)
    {
        const auto played = placed (R"({"track_ids":[1],"studio_patterns":)" + c.patterns + R"(,"arr_clips":)" + c.clips + "}");
        EXPECT_EQ (played.counts, c.counts) << c.patterns << " " << c.clips;
        EXPECT_TRUE (played.clips.empty()) << c.patterns << " " << c.clips;
    }
}

TEST (MdNotes, ASongKeepsAtMostFourMillionNotes)
{
    // One-row tracker pattern of 20 notes played N times, then a studio clip of 20 more notes.
    const auto song = [] (int plays)
    {
        std::string order;
        for (int i = 0; i < plays; ++i)
            order += i > 0 ? ",0" : "0";
        std::string twenty;
        for (int i = 0; i < 20; ++i)
            twenty += std::string (i > 0 ? "," : "") + R"({"t":0,"r":0,"note":62,"tm":[[0,0,256,100]]})";
        return R"({"track_ids":[1],"patterns":[{"rows":1,"cells":[)" + twenty + R"(]}],"order":[)" + order + R"(],
                   "studio_patterns":[{"id":1,"rows":1,"track_ids":[1],"cells":[)" + twenty + R"(]}],
                   "arr_clips":[{"t":0,"start":0,"len":1,"pattern_id":1}]})";
    };
    struct Case
    {
        int plays;
        std::size_t trackerNotes;
        bool studioClip;
        std::uint64_t counted;
    };
    // 199,999 plays give 3,999,980 notes, and the 20 of the studio clip fill the limit of
    // 4,000,000 exactly. One play more leaves no room for the studio clip. With 200,001 plays the
    // last play and the studio clip are both refused, hence 2. All cases stay far below the
    // 16,000,000 cells of the other limit.
    const Case cases[] {
        { 199999, 3999980, true, 0 },
        { 200000, 4000000, false, 1 },
        { 200001, 4000000, false, 2 }, // the last play ends the tracker reading
    };
    for (const auto& c : cases)
    {
        const auto played = placed (song (c.plays));
        const auto& clips = played.clips.at (0);
        EXPECT_EQ (clips.front().notes.size(), c.trackerNotes) << c.plays;
        EXPECT_EQ (clips.size(), c.studioClip ? 2u : 1u) << c.plays;
        EXPECT_EQ (played.counts.unreadable, c.counted) << c.plays;
    }
}
} // namespace
