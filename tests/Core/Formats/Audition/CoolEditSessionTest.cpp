/*
 * Checks the binary session reader against files built in memory, both what it refuses and what it
 * still returns when parts are absent or damaged. A test lists chunks, the fixture file() joins
 * them behind the magic and length field, and readFile() or readSession() hands the bytes to
 * readCoolEditSession. readSession() also expects an empty error, so refused input goes through
 * readFile() or straight to the reader. Clips are compared whole through placed() and unplaced(),
 * while problems that do not stop a read are compared as a tally of findings. The tests share no
 * state.
 */
#include "Core/Formats/Audition/CoolEditSession.h"
#include "Core/Formats/Audition/SessionFixtures.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace
{
using namespace tonvik::test;
using namespace tonvik::test::ses;
using tonvik::AuditionClip;

tonvik::AuditionRead readFile (const Bytes& bytes) { return tonvik::readCoolEditSession (bytes.data(), bytes.size()); }

// A failed read is recorded by the expectation and then replaced by an empty session, so the
// calling test goes on with a value instead of reading an empty optional.
tonvik::AuditionSession readSession (const std::vector<Chunk>& chunks)
{
    const auto read = readFile (file (chunks));
    EXPECT_EQ (read.error, "");
    return read.session.value_or (tonvik::AuditionSession {});
}

// Both pairs are positions, not lengths: a clip at 1000 that lasts 500 and starts 20 into its
// source is 1000, 1500, 20, 520. The file is the wave's id as decimal text, such as "5"; its path
// is found in the session's file list.
AuditionClip placed (std::int64_t start, std::int64_t end, std::int64_t in, std::int64_t out, const std::string& file, bool looped = false)
{
    return { start, end, in, out, file, "", looped, false, false };
}

// The four positions are absent rather than 0, because 0 is a real start and would compare equal
// to a clip placed there.
AuditionClip unplaced (const std::string& file, bool looped = false)
{
    return { std::nullopt, std::nullopt, std::nullopt, std::nullopt, file, "", looped, false, false };
}

// Two errors are told apart. A wrong magic, a file too short for it or a length field that
// disagrees with the size means this is no session; once those pass, a bad chunk or an unusable
// sample rate means a session that cannot be read.
TEST (CoolEditSession, RefusesWrongHeadersAndChunksThatDoNotFit)
{
    const auto good = file ({ header (44100) });
    auto cutSub = file ({ { "LIST", {}, { header (44100) } } });
    cutSub[20] = 7; // the group's size, one byte short of its sub-chunk's head
    auto longChunk = good;
    // The first chunk starts at 12, so its size is at 16. It holds 12 bytes; 13 makes it reach one
    // byte past the end while the file's own length field stays right.
    longChunk[16] = 13;
    // The case with a trailing byte also raises the length field at offset 8 from 20 to 21. Left
    // at 20, the file would fail as a wrong length, with the other error, and the stray byte would
    // go untested.
    const struct
    {
        const char* what;
        Bytes bytes;
        const char* error;
    } cases[] = {
        { "length field one less", file ({ header (44100) }, -1), tonvik::notAuditionSession },
        { "length field one more", file ({ header (44100) }, 1), tonvik::notAuditionSession },
        { "other magic", bytesOf (std::string ("COOLNES!\0\0\0\0", 12)), tonvik::notAuditionSession },
        { "too short", bytesOf ("COOLNESS"), tonvik::notAuditionSession },
        { "only a header", file ({}), tonvik::auditionNotReadable },
        { "sample rate 0", file ({ header (0) }), tonvik::auditionNotReadable },
        { "short sample rate", file ({ { "hdr ", { 1, 2 } } }), tonvik::auditionNotReadable },
        { "chunk past the end", longChunk, tonvik::auditionNotReadable },
        { "sub-chunk past its group", cutSub, tonvik::auditionNotReadable },
        { "bytes after the last chunk", [&] { auto b = good; b.push_back (1); b[8] += 1; return b; }(), tonvik::auditionNotReadable },
    };
    for (const auto& c : cases)
    {
        const auto read = readFile (c.bytes);
        EXPECT_FALSE (read.session) << c.what;
        EXPECT_EQ (read.error, c.error) << c.what;
    }
    EXPECT_EQ (tonvik::readCoolEditSession (nullptr, 0).error, tonvik::notAuditionSession);
}

// The cases fix where the text splits: "2.1" and "1.5" start a version, but "2000" stays in the
// name. Text after the version number belongs to the version, and trailing blanks and tabs are
// dropped. Without a version chunk the name falls back to "Cool Edit".
TEST (CoolEditSession, ProgramNameVersionAndTempo)
{
    const struct
    {
        std::vector<Chunk> chunks;
        const char* application;
        const char* version;
    } cases[] = {
        { { version ("Cool Edit Pro 2.1  \t") }, "Cool Edit Pro", "2.1" },
        { { version ("Audition 1.5 build 1234") }, "Audition", "1.5 build 1234" },
        { { version ("2.0") }, "", "2.0" },
        { { version ("Cool Edit 2000") }, "Cool Edit 2000", "" },
        { {}, "Cool Edit", "" },
    };
    for (const auto& c : cases)
    {
        auto chunks = c.chunks;
        // The header goes in last here, so these cases also show that the sample rate need not
        // come first in the file.
        chunks.push_back (header (44100));
        const auto s = readSession (chunks);
        EXPECT_EQ (s.application, c.application);
        EXPECT_EQ (s.version, c.version);
    }

    using Pairs = std::vector<std::pair<std::string, std::string>>;
    EXPECT_EQ (readSession ({ header (44100), tempo (120) }).timeFormat, (Pairs { { "beatsPerMinute", "120.000000" } }));
    EXPECT_EQ (readSession ({ header (44100), tempo (93.25) }).timeFormat, (Pairs { { "beatsPerMinute", "93.250000" } }));
    // A tempo that is not a positive finite number is left out, yet the session still reads:
    // readSession() would report any error.
    for (const double bad : { 0.0, -120.0, std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity() })
        EXPECT_TRUE (readSession ({ header (44100), tempo (bad) }).timeFormat.empty()) << bad;
}

TEST (CoolEditSession, WithoutTrackListEveryWaveIsAnUnplacedClipOnOneTrack)
{
    // Three ways to have no usable track list: none at all, one beside a TRKS chunk, and one with
    // 80-byte records, where other tests read 72 and 96.
    for (const auto& layout : { std::vector<Chunk> { header (44100) },
                                std::vector<Chunk> { header (44100), tracks ({ "A", "B" }), Chunk { "TRKS", {} } },
                                std::vector<Chunk> { header (44100), tracks ({ "A" }, 80) } })
    {
        auto chunks = layout;
        // The same wave twice gives two clips, so the clips follow the wave chunks and not the
        // distinct ids.
        chunks.push_back (wave (3, "C:\\Takes\\one.wav"));
        chunks.push_back (wave (3, "C:\\Takes\\one.wav"));
        // This row is complete and names wave 3 on track 1, but without a readable track list it
        // must not place anything. If it did, a clip from 0 to 100 would appear.
        chunks.push_back (clipRows ({ { 1, 3, 0, 100, 1, 0 } }));
        const auto s = readSession (chunks);
        ASSERT_EQ (s.tracks.size(), 1u);
        EXPECT_FALSE (s.tracks[0].name);
        EXPECT_EQ (s.tracks[0].clips, (std::vector<AuditionClip> { unplaced ("3"), unplaced ("3") }));
        EXPECT_EQ (s.findings, (tonvik::FindingTally { { "audition_ses_spuren_nicht_lesbar", 1 } }));
        EXPECT_EQ (s.files.at (0), (tonvik::AuditionFile { "3", "C:\\Takes\\one.wav", "" }));
    }

    // Tracks that read without clip rows to place on them keep their names.
    const auto s = readSession ({ header (44100), tracks ({ "Lead", "" }), wave (1, "a.wav") });
    ASSERT_EQ (s.tracks.size(), 2u);
    EXPECT_EQ (s.tracks[0].name, "Lead");
    EXPECT_FALSE (s.tracks[1].name);
    EXPECT_EQ (s.tracks[0].clips, (std::vector<AuditionClip> { unplaced ("1") }));
    EXPECT_EQ (s.findings, (tonvik::FindingTally { { "audition_ses_spuren_nicht_lesbar", 1 } }));
}

TEST (CoolEditSession, ClipRowsPlaceClipsOnTheirTracks)
{
    // The track list sits inside a group and must be found there. Clip rows count tracks from 1,
    // so track 2 is index 1. Extended rows are matched to clip rows by id: 9 and 8 match none and
    // add no clip, so five clip rows give five clips.
    const auto s = readSession ({ version ("Cool Edit Pro 2.1"), header (44100), wave (5, "a.wav"), { "midi", le32 ({ 9, 0 }) },
                                  { "LIST", {}, { tracks ({ "One", "Two" }, 96) } },
                                  clipRows ({ { 1, 5, 1000, 500, 1, 20 }, { 2, 5, 3000, 400, 2, 0 }, { 3, 5, 0, 10, 0, 0 },
                                              { 4, 5, 0, 10, 3, 0 }, { 5, 5, 700, 300, 2, 0 } }),
                                  extendedRows ({ { 1, 5, 1000, 500 }, { 2, 5, 3500, 800 }, { 5, 5, 1, 1 }, { 5, 5, 2, 2 }, { 9, 9, 0, 1 },
                                                  { 8, 9, 0, 1 } }),
                                  extendedRows ({}, "bk25") });
    ASSERT_EQ (s.tracks.size(), 2u);
    EXPECT_EQ (s.tracks[0].name, "One");
    // The first clip has the same length, 500, in both kinds of row and is not looped. The other
    // two are rows 3 and 4, which have no extended row and come out looped here.
    EXPECT_EQ (s.tracks[0].clips, (std::vector<AuditionClip> { placed (1000, 1500, 20, 520, "5"), unplaced ("5", true), unplaced ("5", true) }))
        << "clips on track 0 or past the last track keep their file but not their place";
    // Row 2 starts at 3500 and lasts 800, both from its extended row, while its source range 0 to
    // 400 comes from the clip row. Row 5 has two extended rows, so neither is used and it keeps
    // 700 to 1000.
    EXPECT_EQ (s.tracks[1].clips, (std::vector<AuditionClip> { placed (3500, 4300, 0, 400, "5", true), placed (700, 1000, 0, 300, "5", true) }))
        << "the extended row places the clip and its other length loops it; a repeated id counts as none";
    // The two unknown tracks are rows 3 and 4, on tracks 0 and 3 of a session with two.
    EXPECT_EQ (s.findings, (tonvik::FindingTally { { "audition_ses_midi_nicht_gelesen", 2 }, { "audition_ses_spur_unbekannt", 2 } }));
}

TEST (CoolEditSession, LoopBlocksAndUnreadableRows)
{
    // One loop record of 168 bytes whose first field is the id of a clip row. It names id 2, so
    // the first clip stays as it is and the second loops.
    Bytes loops = le32 ({ 1 });
    Bytes record (168, 0);
    record[0] = 2;
    appendBytes (loops, record);
    const auto rows = clipRows ({ { 1, 5, 0, 10, 1, 0 }, { 2, 5, 0, 10, 1, 0 } });
    auto s = readSession ({ header (44100), tracks ({ "A" }), rows, { "loop", loops } });
    EXPECT_EQ (s.tracks[0].clips, (std::vector<AuditionClip> { placed (0, 10, 0, 10, "5"), placed (0, 10, 0, 10, "5", true) }));

    s = readSession ({ header (44100), tracks ({ "A" }), rows, { "loop", { 1, 0, 0, 0, 0 } } });
    EXPECT_EQ (s.tracks[0].clips, (std::vector<AuditionClip> { placed (0, 10, 0, 10, "5", true), placed (0, 10, 0, 10, "5", true) }))
        << "a 5-byte loop block loops every clip";

    // Two rows take 4 + 2 * 88 = 180 bytes; this block has 179. In the other cases the clip rows
    // are whole and the extended block alone is bad: a record size of 71, refused even with no
    // records, or two records announced and none there.
    auto cut = rows;
    cut.data.pop_back();
    const struct
    {
        const char* what;
        std::vector<Chunk> chunks;
    } unreadable[] = {
        { "clip rows cut short", { cut } },
        { "extended records of another size", { rows, { "bk20", le32 ({ 0, 71 }) } } },
        { "extended records past the block", { rows, { "bk20", le32 ({ 2, 72 }) } } },
    };
    // Placement is all or nothing. One bad block drops the good rows as well, leaving a single
    // clip from the wave chunk instead of two from the rows.
    for (const auto& c : unreadable)
    {
        std::vector<Chunk> chunks { header (44100), tracks ({ "A" }), wave (5, "a.wav") };
        chunks.insert (chunks.end(), c.chunks.begin(), c.chunks.end());
        const auto read = readSession (chunks);
        EXPECT_EQ (read.tracks.at (0).clips, (std::vector<AuditionClip> { unplaced ("5") })) << c.what;
        EXPECT_EQ (read.findings, (tonvik::FindingTally { { "audition_ses_spuren_nicht_lesbar", 1 } })) << c.what;
    }
    s = readSession ({ header (44100), tracks ({ "A" }), rows, { "bk20", le32 ({ 0, 72 }) } });
    EXPECT_TRUE (s.findings.empty()) << "an empty extended block reads";
    EXPECT_EQ (s.tracks[0].clips.size(), 2u);
}

TEST (CoolEditSession, PointCuesBecomeMarkersAndDamagedListsAreSaid)
{
    // At 44100 samples a second, position 88200 is 2.0 seconds. Markers keep the order of the
    // file, so "Verse" stays ahead of "Intro" though it is later.
    const auto cues = cueEntries ({ { 88200, 0, "Verse" }, { 100, 50, "Range" }, { 0, 0, "Intro" } });
    auto s = readSession ({ header (44100), { "cues", cues } });
    EXPECT_TRUE (s.cuesRead);
    EXPECT_EQ (s.markers, (std::vector<tonvik::AuditionMarker> { { 2.0, "Verse" }, { 0.0, "Intro" } }));
    EXPECT_EQ (s.rangeCues, 1) << "a cue with a length is no marker";

    auto extra = cues;
    extra.push_back (0);
    // After the count: position, length, the name's length at 12, the name from 16.
    auto unterminated = cueEntries ({ { 1, 0, "A" } });
    // The name "A" is at 16 and its terminator at 17, which is overwritten here.
    unterminated[17] = 'x';
    // An empty name still has a stored length of 1, for its terminator, so 0 is not a valid
    // length.
    auto noName = cueEntries ({ { 1, 0, "" } });
    noName[12] = 0;
    for (const auto& broken : { extra, unterminated, noName, Bytes { 1, 0 } })
    {
        s = readSession ({ header (44100), { "cues", broken } });
        EXPECT_FALSE (s.cuesRead);
        EXPECT_TRUE (s.markers.empty());
        // The first broken list holds an intact range cue before the stray byte, and even that is
        // not counted: a damaged list gives no partial result.
        EXPECT_EQ (s.rangeCues, 0);
    }
    // The same damaged list does no harm here, because it is never looked at; the flag turns false
    // for a list that was tried and failed.
    EXPECT_TRUE (readSession ({ header (44100), tracks ({ "A" }), { "TRKS", {} }, { "cues", extra } }).cuesRead)
        << "a file with TRKS reads no cues";
}

TEST (CoolEditSession, TrackEffectsAreNamedByTheLastElementOfTheirPath)
{
    // The last path ends in a separator, so no name is left after it and it gives no effect: three
    // paths, two effects. The identifier keeps the full path, so effects that share a last element
    // stay distinct.
    auto s = readSession ({ header (44100), trackEffects ({ "Effects\\Delay Effects\\Echo", "Reverb", "Filters/" }) });
    ASSERT_EQ (s.effects.size(), 2u);
    EXPECT_EQ (s.effects[0], (tonvik::AuditionEffect { std::nullopt, std::nullopt, std::nullopt, "Echo", "builtin",
                                                       "builtin:cooledit:Effects\\Delay Effects\\Echo", "" }));
    EXPECT_EQ (s.effects[1].name, "Reverb");

    EXPECT_TRUE (readSession ({ header (44100), { "LIST", {}, { trackEffects ({ "Echo" }) } } }).effects.empty())
        << "only a top-level chunk counts";
    EXPECT_TRUE (readSession ({ header (44100), { "TRKS", {} }, trackEffects ({ "Echo" }) }).effects.empty());

    // The body is 105 bytes and now claims 104, which cuts the final byte of the second effect's
    // preset string. Its path is intact, but the effect is still dropped.
    auto cut = trackEffects ({ "Echo", "Reverb" });
    cut.data[12] -= 1; // the entry's body one byte shorter than its strings
    s = readSession ({ header (44100), cut });
    ASSERT_EQ (s.effects.size(), 1u) << "damaged data ends the list, the effects before it stay";
    EXPECT_EQ (s.effects[0].name, "Echo");
}
} // namespace
