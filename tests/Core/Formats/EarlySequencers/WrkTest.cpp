/*
 * Checks the Cakewalk ".wrk" import from single event lists up to the finished project tree. Files
 * are put together block by block, so a test decides which blocks occur, in which order and with
 * which faults. The reader tests look at the parsed document, while the conversion tests read a
 * file first and then compare tree positions and findings. Times are written in ticks and expected
 * in beats, which at 120 ticks per quarter note makes 480 ticks 4 beats.
 */
#include "Core/Formats/EarlySequencers/WrkConversion.h"
#include "Core/Formats/EarlySequencers/WrkReader.h"
#include "Core/Formats/FindingPrinter.h"
#include "TreeLook.h"
#include "WrkBytes.h"

#include <gtest/gtest.h>

namespace
{
using namespace tonvik::test;
using namespace tonvik::test::wrk;
using tonvik::ImportFinding;

tonvik::WrkRead read (const Bytes& bytes)
{
    return tonvik::readWrk (bytes.data(), bytes.size());
}

// For files that must be readable. A failure is reported with the reader's reason, but the test
// goes on with the document as it is.
tonvik::WrkDocument document (const Bytes& bytes)
{
    auto result = read (bytes);
    EXPECT_TRUE (result.ok) << result.error;
    return result.document;
}

/** Findings as "code=detail/count" lines, so that a failed comparison shows them. */
std::string text (const std::vector<ImportFinding>& findings)
{
    std::string out;
    for (const auto& f : findings)
        out += f.code + "=" + f.detail + "/" + (f.count ? std::to_string (*f.count) : "-") + "\n";
    return out;
}

// Gives 0 when no finding has the code and -1 when one has it without a count, so the two cases
// stay apart. Only the first match is looked at.
std::int64_t countOf (const std::vector<ImportFinding>& findings, const std::string& code)
{
    for (const auto& finding : findings)
        if (finding.code == code)
            return finding.count.value_or (-1);
    return 0;
}

TEST (WrkReader, BrokenHeadsAndBlockStreamsAreRefused)
{
    auto noEnd = head();
    block (noEnd, 0x0A, resolution (120));
    auto cutHead = head();
    // A block head is five bytes, the id and a 32-bit size; here the file stops after two bytes of
    // the size.
    cutHead.insert (cutHead.end(), { 0x0A, 2, 0 });
    auto pastEnd = head();
    // The block claims 9 bytes while only three follow, and the last of those is 0xFF, which must
    // not be taken for the end marker.
    pastEnd.insert (pastEnd.end(), { 0x0A, 9, 0, 0, 0, 1, 2, 0xFF });
    auto wrongByte = head();
    // Index 8 is the byte right after the eight letters, where 0x1A belongs.
    wrongByte[8] = 0x1B;

    const struct
    {
        const char* name;
        Bytes bytes;
        const char* error;
    } cases[] {
        { "ten bytes", [] { auto h = head(); h.pop_back(); return h; }(), "kein Cakewalk-Kopf" },
        { "0x1B after the letters", ended (wrongByte), "kein Cakewalk-Kopf" },
        { "version 1", ended (head (1)), "Dateiversion unbekannt" },
        { "version 4", ended (head (4)), "Dateiversion unbekannt" },
        { "the head alone", head(), "Blockstrom kaputt" },
        { "no end marker", noEnd, "Blockstrom kaputt" },
        { "a block head cut short", cutHead, "Blockstrom kaputt" },
        { "a block past the end", pastEnd, "Blockstrom kaputt" },
        { "only SysEx", [] { auto f = head(); block (f, 0x06, { 1, 2, 3 }); block (f, 0x14, {}); return ended (f); }(), "keine Spuren, nur SysEx" },
        { "a resolution of 0", [] { auto f = head(); block (f, 0x24, track3 ({ 1, "A" })); block (f, 0x0A, resolution (0)); return ended (f); }(), "Auflösung fehlt" },
    };
    for (const auto& c : cases)
    {
        const auto result = read (c.bytes);
        EXPECT_FALSE (result.ok) << c.name;
        EXPECT_EQ (result.error, c.error) << c.name;
    }

    // The one block in this file is complete, but without the end marker the whole stream counts
    // as broken, so it is not handed out either.
    const auto blocks = tonvik::readWrkBlocks (noEnd.data(), noEnd.size());
    EXPECT_TRUE (blocks.blocks.empty());
}

TEST (WrkReader, TheEndMarkerStopsTheStreamAndTheResolutionIsAssumedWithoutItsBlock)
{
    auto file = head();
    block (file, 0x24, track3 ({ 1, "A" }));
    file.push_back (0xFF);
    // Read as a block, these bytes would claim a size of 0xFFFFFFFF and break the stream, so the
    // test passes only if reading stops at the marker.
    file.insert (file.end(), { 0x0A, 0xFF, 0xFF, 0xFF, 0xFF });
    const auto doc = document (file);
    // A missing resolution block is filled in with 120 and flagged, unlike a block that holds 0,
    // which makes the file unreadable.
    EXPECT_EQ (doc.ticksPerQuarter, 120);
    EXPECT_TRUE (doc.ticksPerQuarterAssumed);
    ASSERT_EQ (doc.tracks.size(), 1u);
    EXPECT_EQ (doc.tracks[0].name, "A");
}

TEST (WrkReader, EventListsAreCompleteOnlyWhenTheyUseEveryByte)
{
    // Joins the events but passes the count separately, so that count and bytes can be made to
    // disagree; `extra` adds bytes that belong to no event.
    const auto list = [] (const std::vector<Bytes>& events, std::uint32_t count, Bytes extra = {})
    {
        auto bytes = joined (events);
        append (bytes, extra);
        return tonvik::readWrkEvents (bytes.data(), bytes.size(), count, false);
    };

    const auto exact = list ({ note (0, 60, 100, 10), event (5, 0xB0, { 7, 100 }), note (10, 62, 90, 5) }, 3);
    EXPECT_TRUE (exact.complete);
    EXPECT_EQ (exact.notes.size(), 2u);

    // All three events can be read, but one byte is left over. That is taken as a sign that the
    // list was misread, so its notes are dropped as well.
    const auto trailing = list ({ note (0, 60, 100, 10), note (1, 60, 100, 10), note (2, 60, 100, 10) }, 3, { 0 });
    EXPECT_FALSE (trailing.complete);
    EXPECT_TRUE (trailing.notes.empty());

    // Poly pressure is passed over like a controller, so the notes around it stay.
    const auto pressure = list ({ note (0, 60, 100, 10), event (3, 0xA0, { 60, 40 }), note (6, 64, 100, 10) }, 3);
    EXPECT_TRUE (pressure.complete);
    EXPECT_EQ (pressure.notes.size(), 2u);

    // The size of an event of unknown kind is not known, so nothing behind it can be located. The
    // notes go, but the time of the first event is kept.
    const auto unknownKind = list ({ note (0, 60, 100, 10), event (3, 4, { 0, 0, 0, 0 }) }, 2);
    EXPECT_FALSE (unknownKind.complete);
    EXPECT_TRUE (unknownKind.notes.empty());
    EXPECT_EQ (unknownKind.firstTime, 0u);

    // A lyric carries a 32-bit text length and then the text. The note behind it is found only if
    // both are passed over.
    auto lyric = event (7, 3);
    le32 (lyric, 2);
    lyric.insert (lyric.end(), { 'l', 'a' });
    const auto withLyric = list ({ lyric, note (8, 60, 1, 1) }, 2);
    EXPECT_TRUE (withLyric.complete);
    EXPECT_EQ (withLyric.lyricEvents, 1u);
    // The first time comes from the lyric at tick 7, not from the note at tick 8, since events of
    // any kind count for it.
    EXPECT_EQ (withLyric.firstTime, 7u);

    // No events in no bytes is a complete list, and the null pointer goes with a size of 0.
    const auto none = tonvik::readWrkEvents (nullptr, 0, 0, false);
    EXPECT_TRUE (none.complete);
}

TEST (WrkReader, BlocksAreTakenByFileVersionAndTheNewerTempoAndMeterListsWin)
{
    auto v3 = head (3);
    // Version 3 takes its tracks from block 0x24, so this older track block must leave no trace in
    // the document.
    block (v3, 0x01, track2 (1, "Old", "", 0xFF, 0));
    // A name made only of 0xFF bytes counts as empty, while a single 0xFF behind a letter is a
    // real character and comes out as two bytes of UTF-8.
    block (v3, 0x24, track3 ({ 2, "\xFF\xFF\xFF", 3, -2, 5, true }));
    block (v3, 0x24, track3 ({ 3, "A\xFF" }));
    // The old tempo list stands both before and after the newer one, which shows that the block's
    // kind decides and not its place in the file.
    block (v3, 0x04, tempos ({ { 0, 90 } }));
    block (v3, 0x0F, tempos ({ { 0, 12000 }, { 480, 13000 } }));
    block (v3, 0x04, tempos ({ { 0, 100 } }));
    block (v3, 0x17, meters ({ { 0, 6, 3 } }));
    block (v3, 0x15, {});
    block (v3, 0x4A, { 3, '9', '.', '0' });
    const auto doc = document (ended (v3));
    ASSERT_EQ (doc.tracks.size(), 2u);
    EXPECT_EQ (doc.tracks[0].number, 2);
    EXPECT_EQ (doc.tracks[0].name, "");
    EXPECT_TRUE (doc.tracks[0].hasChannel);
    EXPECT_EQ (doc.tracks[0].channel, 3);
    EXPECT_EQ (static_cast<std::int8_t> (doc.tracks[0].transpose), -2);
    EXPECT_TRUE (doc.tracks[0].muted);
    EXPECT_EQ (doc.tracks[1].name, "A\xC3\xBF");
    EXPECT_FALSE (doc.tracks[1].hasChannel);
    ASSERT_EQ (doc.tempos.size(), 2u);
    EXPECT_EQ (doc.tempos[1].hundredthsBpm, 13000u);
    ASSERT_EQ (doc.meters.size(), 1u);
    EXPECT_TRUE (doc.meters[0].hasKey);
    EXPECT_EQ (doc.markerBlocks, 1u);
    EXPECT_EQ (doc.softwareVersion, "9.0");

    // A newer tempo list of the wrong size still hides the older one.
    auto wrongSize = head (3);
    block (wrongSize, 0x24, track3 ({ 1, "A" }));
    block (wrongSize, 0x04, tempos ({ { 0, 90 } }));
    auto bad = tempos ({ { 0, 12000 } });
    // One surplus byte makes the size disagree with the entry count. The expected result is no
    // tempo at all, not the 90 of the older block.
    bad.push_back (0);
    block (wrongSize, 0x0F, bad);
    EXPECT_TRUE (document (ended (wrongSize)).tempos.empty());

    // The same rule the other way round: version 2 reads block 0x01 and passes over 0x24.
    auto v2 = head (2);
    block (v2, 0x24, track3 ({ 9, "New" }));
    // The channel 0x12 is expected as 2, its low four bits. Flag 0x02 mutes the track and 0x04
    // loops it; the two names are joined with " | " unless one of them is empty.
    block (v2, 0x01, track2 (1, "Piano", "Left", 0x12, 0x02));
    block (v2, 0x01, track2 (2, "", "Loop", 0xFF, 0x04));
    // Block 0x02 has a 16-bit event count and events of eight bytes each. The note has that size
    // by itself, and the controller is filled up with two zero bytes.
    Bytes fixed;
    le16 (fixed, 1);
    le16 (fixed, 2);
    append (fixed, note (0, 60, 100, 10));
    append (fixed, event (4, 0xB0, { 7, 1, 0, 0 }));
    block (v2, 0x02, fixed);
    block (v2, 0x04, tempos ({ { 0, 90 } }));
    const auto old = document (ended (v2));
    ASSERT_EQ (old.tracks.size(), 2u);
    EXPECT_EQ (old.tracks[0].name, "Piano | Left");
    EXPECT_EQ (old.tracks[0].channel, 2);
    EXPECT_TRUE (old.tracks[0].muted);
    EXPECT_FALSE (old.tracks[0].looped);
    EXPECT_EQ (old.tracks[1].name, "Loop");
    EXPECT_FALSE (old.tracks[1].muted);
    EXPECT_TRUE (old.tracks[1].looped);
    ASSERT_EQ (old.streams.size(), 1u);
    EXPECT_TRUE (old.streams[0].complete);
    EXPECT_EQ (old.streams[0].notes.size(), 1u);
    ASSERT_EQ (old.tempos.size(), 1u);
    // Block 0x04 holds whole beats per minute, which the document keeps in hundredths: 90 becomes
    // 9000.
    EXPECT_EQ (old.tempos[0].hundredthsBpm, 9000u);
}

TEST (WrkReader, SegmentsCopiesAndUnreadableBlocks)
{
    auto file = head();
    block (file, 0x24, track3 ({ 1, "A" }));
    block (file, 0x31, segment (1, 480, 7, "Verse", { note (540, 60, 100, 60) }));
    block (file, 0x31, copy (1, 1920, 7));
    block (file, 0x31, copy (1, 1920, 7, 1));
    // Twenty bytes are neither the 14 of a linked copy nor enough for a segment's fixed fields.
    block (file, 0x31, Bytes (20, 0));
    block (file, 0x12, { 1, 0, 3 });
    auto cut = stream (1, { note (0, 60, 100, 10), note (1, 60, 100, 10) });
    // The low byte of the event count follows the 16-bit track number. Raising it from 2 to 3
    // announces an event that the bytes do not hold.
    cut[2] = 3;
    block (file, 0x12, cut);
    const auto doc = document (ended (file));
    ASSERT_EQ (doc.segments.size(), 1u);
    EXPECT_EQ (doc.segments[0].name, "Verse");
    EXPECT_EQ (doc.segments[0].start, 480u);
    ASSERT_EQ (doc.copies.size(), 1u);
    EXPECT_EQ (doc.copies[0].start, 1920u);
    // The copy with a non-zero last word, the short segment, the short stream and the stream
    // whose last note was cut.
    EXPECT_EQ (doc.unreadableParts, 4u);
}

/** A version-3 head with the resolution of 120 ticks per quarter note. */
Bytes headAt120()
{
    auto file = head();
    block (file, 0x0A, resolution (120));
    return file;
}

// Reads and converts in one go; a file that cannot be read already fails inside `document`.
tonvik::WrkConversion convert (const Bytes& bytes)
{
    return tonvik::convertWrk (document (bytes));
}

// The file names its tracks out of order and also contains a stream without a track record and a
// copy without a segment, so that order, positions and findings are checked on one song.
TEST (WrkConversion, ClipsLandOnTracksInTrackNumberOrderAtTheirBeats)
{
    auto file = headAt120();
    block (file, 0x24, track3 ({ 7, "Seven" }));
    block (file, 0x24, track3 ({ 3, "Three", 0xFF, 0, 0, true }));
    block (file, 0x31, segment (7, 480, 1, "", { note (540, 60, 100, 60) }));
    block (file, 0x12, stream (3, { event (0, 0xB0, { 7, 100 }), note (96, 62, 127, 30, 4) }));
    // No record describes track 9. Its stream still gets a track of its own, without a name, and a
    // finding.
    block (file, 0x12, stream (9, { note (240, 64, 64, 30, 5) }));
    block (file, 0x31, copy (7, 1920, 1));
    // No segment has the id 2, so this copy gives no clip and is only reported.
    block (file, 0x31, copy (7, 1920, 2));
    block (file, 0x0F, tempos ({ { 0, 12000 } }));
    block (file, 0x17, meters ({ { 0, 6, 3 }, { 4, 4, 2 } }));
    const auto conversion = convert (ended (file));
    const auto& project = *conversion.project;

    EXPECT_EQ (attr (path (project, { "Application" }), "name"), "Cakewalk");
    EXPECT_EQ (attr (path (project, { "Transport", "Tempo" }), "value"), "120");
    EXPECT_EQ (attr (path (project, { "Transport", "TimeSignature" }), "numerator"), "6");
    // The meter stores its denominator as a power of two: 3 stands for 2^3 = 8.
    EXPECT_EQ (attr (path (project, { "Transport", "TimeSignature" }), "denominator"), "8");
    EXPECT_NE (path (project, { "Arrangement", "TimeSignatureAutomation" }), nullptr);
    // A single tempo entry is no change, so only the Tempo element of the transport appears.
    EXPECT_EQ (path (project, { "Arrangement", "TempoAutomation" }), nullptr);

    const auto* structure = path (project, { "Structure" });
    ASSERT_EQ (structure->children.size(), 3u);
    // Ids follow the track number, so track 3 comes before track 7 although its record stands
    // later in the file.
    EXPECT_EQ (attr (&structure->children[0], "id"), "wrk_track_0");
    EXPECT_EQ (attr (&structure->children[0], "name"), "Three");
    EXPECT_EQ (attr (path (structure->children[0], { "Channel", "Mute" }), "value"), "true");
    EXPECT_EQ (attr (&structure->children[1], "name"), "Seven");
    EXPECT_EQ (path (structure->children[1], { "Channel" }), nullptr);
    EXPECT_EQ (attr (&structure->children[2], "name"), "(none)");

    const auto* lanes = path (project, { "Arrangement", "Lanes" });
    const auto* three = nth (lanes, "Clips", 0);
    EXPECT_EQ (attr (three, "track"), "wrk_track_0");
    // The controller at tick 0 starts the stream's clip.
    EXPECT_EQ (attr (nth (three, "Clip", 0), "time"), "0");
    const auto threeNote = noteOf (nth (three, "Clip", 0));
    // The clip starts at 0, so tick 96 lies at 96 / 120 = 0.8 beats. Had the clip started at the
    // first note, this would be 0.
    EXPECT_EQ (attr (threeNote, "time"), "0.8");
    EXPECT_EQ (attr (threeNote, "vel"), "1");
    // The track record has the channel 0xFF, which means none, so the note keeps its own.
    EXPECT_EQ (attr (threeNote, "channel"), "4");

    const auto* seven = nth (lanes, "Clips", 1);
    const auto* segmentClip = nth (seven, "Clip", 0);
    // The segment starts at tick 480, which is beat 4. Its note runs from tick 540 to 600, so the
    // clip lasts (600 - 480) / 120 = 1 beat and the note starts 0.5 into it.
    EXPECT_EQ (attr (segmentClip, "time"), "4");
    EXPECT_EQ (attr (segmentClip, "duration"), "1");
    EXPECT_EQ (attr (noteOf (segmentClip), "time"), "0.5");
    EXPECT_EQ (attr (noteOf (segmentClip), "duration"), "0.5");
    const auto* copyClip = nth (seven, "Clip", 1);
    EXPECT_EQ (attr (copyClip, "time"), "16");
    // The copy moves the clip to 1920 / 120 = 16, while the note keeps its distance from the
    // clip's start.
    EXPECT_EQ (attr (noteOf (copyClip), "time"), "0.5");

    // The meter change is only marked in the tree, so its finding says it was left out.
    const std::vector<ImportFinding> expected {
        { "taktart_wechsel_nicht_uebernommen", "1", 1 },
        { "wrk_kopie_ohne_abschnitt", "1", 1 },
        { "wrk_strom_ohne_spur", "1", 1 },
    };
    EXPECT_EQ (text (conversion.findings), text (expected));
}

// g++ 12 takes the strings of this case table for possibly unset where the table goes out of
// scope, a known false alarm of its.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
TEST (WrkConversion, KeysVelocitiesAndOffsetsOfTrackRecords)
{
    // A null `finding` means that there must be no findings at all, a null `key` that the note is
    // dropped, and a null `vel` that the velocity is not checked.
    const struct
    {
        const char* name;
        Track track;
        Bytes note;
        const char* finding;
        const char* key;
        const char* vel;
    } cases[] {
        { "key 200 transposed", { 1, "T", 0xFF, 5 }, note (0, 200, 100, 10), "wrk_ton_ausserhalb", nullptr, nullptr },
        { "key 200 as it is", { 1, "T" }, note (0, 200, 100, 10), "wrk_werte_gekuerzt", "127", nullptr },
        { "velocity offset to 0", { 1, "T", 0xFF, 0, -10 }, note (0, 60, 10, 10), "wrk_anschlag_null", nullptr, nullptr },
        { "velocity 0", { 1, "T" }, note (0, 60, 0, 10), "wrk_anschlag_null", nullptr, nullptr },
        { "velocity offset past 127", { 1, "T", 0xFF, 0, 20 }, note (0, 60, 127, 10), nullptr, "60", "1" },
        { "transposed down", { 1, "T", 2, -12 }, note (0, 60, 127, 0, 9), "wrk_dauer_null", "48", "1" },
    };
    for (const auto& c : cases)
    {
        auto file = headAt120();
        block (file, 0x24, track3 (c.track));
        // Tempo and meter are given so that no finding about missing ones gets in the way of the
        // cases that expect none.
        block (file, 0x0F, tempos ({ { 0, 12000 } }));
        block (file, 0x17, meters ({ { 0, 4, 2 } }));
        // The note on key 64 comes first and survives in every case, so there is a clip to look at
        // even when the note under test is dropped.
        block (file, 0x12, stream (1, { note (0, 64, 100, 10), c.note }));
        const auto conversion = convert (ended (file));
        const auto* notesElement = path (*conversion.project, { "Arrangement", "Lanes", "Clips", "Clip", "Notes" });
        ASSERT_NE (notesElement, nullptr) << c.name;
        const auto notes = notesIn (notesElement);
        if (c.key == nullptr)
        {
            // Only the companion note is left.
            EXPECT_EQ (notes.size(), 1u) << c.name;
        }
        else
        {
            // The case's note stays: key 200 is cut to 127 when the track has no transposition, 60
            // moves to 48 with -12, and a velocity of 127 + 20 ends at 127 without a finding.
            ASSERT_EQ (notes.size(), 2u) << c.name;
            EXPECT_EQ (attr (&notes[1], "key"), c.key) << c.name;
            if (c.vel != nullptr)
            {
                EXPECT_EQ (attr (&notes[1], "vel"), c.vel) << c.name;
            }
        }
        if (c.finding != nullptr)
            EXPECT_EQ (countOf (conversion.findings, c.finding), 1) << c.name;
        else
            EXPECT_EQ (text (conversion.findings), "") << c.name;
    }

    // A transposed track gives its channel to every note.
    auto file = headAt120();
    block (file, 0x24, track3 ({ 1, "T", 2, -12 }));
    // The note's own channel is 9, so the expected 2 can only come from the track record.
    block (file, 0x12, stream (1, { note (0, 60, 100, 10, 9) }));
    const auto conversion = convert (ended (file));
    EXPECT_EQ (attr (noteOf (path (*conversion.project, { "Arrangement", "Lanes", "Clips", "Clip" })), "channel"), "2");
}

#pragma GCC diagnostic pop

TEST (WrkConversion, TempoAndMeterChangesAreSaidToBeLeftOut)
{
    // The tree only marks that they change: the findings count the tempo changes that play and
    // the meters besides the first.
    auto file = headAt120();
    block (file, 0x24, track3 ({ 1, "T" }));
    // The entry at 960 repeats 90 and changes nothing. What counts is the step to 90 at 480 and
    // the step back to 120 at 1440, so 2 changes are expected.
    block (file, 0x0F, tempos ({ { 0, 12000 }, { 480, 9000 }, { 960, 9000 }, { 1440, 12000 } }));
    // The third entry returns to the first meter, 4/4. The expected count is 1, for the 3/4 alone,
    // whereas a return to the first tempo does count as a change.
    block (file, 0x17, meters ({ { 0, 4, 2 }, { 2, 3, 2 }, { 4, 4, 2 } }));
    block (file, 0x12, stream (1, { note (0, 64, 100, 10) }));
    const auto conversion = convert (ended (file));
    EXPECT_NE (path (*conversion.project, { "Arrangement", "TempoAutomation" }), nullptr);
    EXPECT_NE (path (*conversion.project, { "Arrangement", "TimeSignatureAutomation" }), nullptr);
    EXPECT_EQ (text (conversion.findings), "taktart_wechsel_nicht_uebernommen=1/1\ntempowechsel_nicht_uebernommen=2/2\n");
}

TEST (WrkConversion, TimeOffsetsMoveClipsAndDisagreeingOnesAreDropped)
{
    auto file = headAt120();
    block (file, 0x24, track3 ({ 1, "A" }));
    block (file, 0x24, track3 ({ 2, "B" }));
    // With the offset of -480 the notes at 100 and 300 would start before the song and are
    // dropped, while the one at 720 moves to 240, which is beat 2.
    block (file, 0x31, segment (1, 240, 1, "", { note (100, 60, 100, 10), note (300, 61, 100, 10), note (720, 62, 100, 120) }));
    block (file, 0x31, segment (2, 480, 2, "", { note (480, 60, 100, 10) }));
    Bytes offsets;
    le16 (offsets, 1);
    // The offset is a signed 16-bit number, so -480 is written as 0xFE20.
    le16 (offsets, static_cast<std::uint16_t> (-480));
    le16 (offsets, 2);
    // Track 2 gets two different offsets, 120 and later 240. Neither is applied, and its clip
    // stays at 480 / 120 = beat 4.
    le16 (offsets, 120);
    le16 (offsets, 2);
    le16 (offsets, 240);
    block (file, 0x09, offsets);
    const auto conversion = convert (ended (file));
    const auto* lanes = path (*conversion.project, { "Arrangement", "Lanes" });
    const auto* first = nth (nth (lanes, "Clips", 0), "Clip", 0);
    // The clip's start of 240 - 480 is negative and is cut to 0. Its end follows the last note,
    // (720 + 120 - 480) / 120 = 3.
    EXPECT_EQ (attr (first, "time"), "0");
    EXPECT_EQ (attr (first, "duration"), "3");
    ASSERT_EQ (notesIn (path (*first, { "Notes" })).size(), 1u);
    EXPECT_EQ (attr (noteOf (first), "time"), "2");
    EXPECT_EQ (attr (nth (nth (lanes, "Clips", 1), "Clip", 0), "time"), "4");

    const std::vector<ImportFinding> expected {
        { "wrk_bloecke_unlesbar", "2", 2 },
        { "wrk_taktart_unbekannt", "1", 1 },
        { "wrk_tempo_unbekannt", "1", 1 },
        { "wrk_zeitversatz_vor_anfang", "1", 1 },
    };
    EXPECT_EQ (text (conversion.findings), text (expected));
}

// A version-2 file with one track and no notes, so everything it holds can show up only as a
// finding. It has no resolution block either, which is reported as an assumed resolution.
TEST (WrkConversion, DocumentCountsAndMissingTempoOrMeter)
{
    auto file = head (2);
    block (file, 0x01, track2 (1, "Loop", "", 0xFF, 0x04));
    // The entry at time 0 has the tempo 0, which is not usable. The 100 at tick 480 does not take
    // its place, so the tempo counts as unknown.
    block (file, 0x04, tempos ({ { 0, 0 }, { 480, 100 } }));
    block (file, 0x05, [] { Bytes d; le16 (d, 1); d.insert (d.end(), { 0, 0, 0, 0, 0, 0, 4, 7, 0, 0, 0, 0 }); return d; }());
    Bytes repeats;
    le16 (repeats, 1);
    le16 (repeats, 4);
    block (file, 0x0C, repeats);
    block (file, 0x2C, { 0 });
    block (file, 0x15, {});
    const auto conversion = convert (ended (file));
    const auto& project = *conversion.project;
    // Unlike a Pro-24 song, a file without notes still gives a project, but with an empty
    // transport, no tracks and no arrangement.
    EXPECT_EQ (path (project, { "Transport" })->children.size(), 0u);
    EXPECT_EQ (path (project, { "Arrangement" }), nullptr);
    EXPECT_TRUE (path (project, { "Structure" })->children.empty());

    const std::vector<ImportFinding> expected {
        { "wrk_aufloesung_angenommen", "1", 1 },
        { "wrk_marker_nicht_uebernommen", "1", 1 },
        { "wrk_schleife_nicht_angewendet", "1", 1 },
        { "wrk_sysex_nicht_uebernommen", "1", 1 },
        { "wrk_taktart_unbekannt", "1", 1 },
        { "wrk_tempo_unbekannt", "1", 1 },
        { "wrk_wiederholung_nicht_angewendet", "1", 1 },
    };
    EXPECT_EQ (text (conversion.findings), text (expected));
}
} // namespace
