/*
 * Checks the Pro-24 import in two stages: bytes to document, then document to project tree and
 * findings. Most tests describe a song, let the byte builder write it and, where a fault is
 * wanted, patch single fields afterwards at offsets that follow from the 752-byte default head.
 * Event lists are also read on their own, without a file around them. The conversion tests go
 * through the reader too, so a reader fault can show up in them as well.
 */
#include "Core/Formats/EarlySequencers/Pro24Conversion.h"
#include "Core/Formats/EarlySequencers/Pro24Reader.h"
#include "Core/Bytes/BigEndian.h"
#include "Core/Bytes/NumberText.h"
#include "Pro24Bytes.h"
#include "TreeLook.h"

#include <gtest/gtest.h>

namespace
{
using namespace tonvik::test;
using namespace tonvik::test::pro24;

tonvik::Pro24Read read (const Bytes& bytes)
{
    return tonvik::readPro24 (bytes.data(), bytes.size());
}

tonvik::Pro24Events events (const Bytes& list)
{
    return tonvik::readPro24Events (list.data(), list.size(), 0);
}

// One "code=detail" line per finding, in the order given, so a comparison covers the order and any
// surplus finding too.
std::string text (const std::vector<tonvik::ImportFinding>& findings)
{
    std::string out;
    for (const auto& f : findings)
        out += f.code + "=" + f.detail + "\n";
    return out;
}

// Each case damages one property of a file that is otherwise well formed, so the expected reason
// can be tied to that one change.
TEST (Pro24Reader, BrokenSongsGiveTheirReason)
{
    Song song;
    auto small = write (song);
    // One byte below the smallest size the builder ever returns.
    small.resize (1519);

    auto wrongHead = write (song);
    // The head size is not stored but follows from the file size minus this field, so storing size
    // - 753 claims a head of 753 bytes.
    put32 (wrongHead, 4, static_cast<std::uint32_t> (wrongHead.size() - 753));

    auto masterOutside = write (song);
    // Four bytes below the base address, so the master track would start inside the head.
    put32 (masterOutside, 12, base - 4);

    auto noMarker = write (song);
    // The offset adds up head, 24 track entries, one tempo entry and the end entry's last byte.
    // Clearing it turns the mark 0x12345678 into 0x12345600.
    noMarker[752 + 24 * 32 + 8 + 7] = 0;

    // The master track's end entry is overwritten with tempo entries up to the file's end.
    auto noEnd = write (song);
    for (std::size_t at = 752 + 24 * 32; at + 8 <= noEnd.size(); at += 8)
        put32 (noEnd, at, 0);

    auto tableInMaster = write (song);
    // This address is that of the 24th track's entry, which leaves room for only 23 entries before
    // the master track. The bytes from there still run on into the real end entry and mark, so the
    // master track itself has an end.
    put32 (tableInMaster, 12, base + 23 * 32);

    const struct
    {
        const char* name;
        Bytes bytes;
        const char* error;
    } cases[] {
        { "1519 bytes", small, "Datei zu kurz für einen Pro-24-Kopf" },
        { "a head of 753 bytes", wrongHead, "kein Pro-24-Kopf" },
        { "the master before the data", masterOutside, "Masterspur außerhalb der Datei" },
        { "no end of the master track", noEnd, "Masterspur ohne Ende" },
        { "no mark behind the master track", noMarker, "Marke hinter der Masterspur fehlt" },
        { "a table that runs into the master", tableInMaster, "Spurtabelle läuft in die Masterspur" },
    };
    for (const auto& c : cases)
    {
        const auto result = read (c.bytes);
        EXPECT_FALSE (result.ok) << c.name;
        EXPECT_EQ (result.error, c.error) << c.name;
    }
}

TEST (Pro24Reader, EventListsPairNotesPerChannelAndKey)
{
    // The step 0x8C moves the time on by 0x8C - 0x80 = 12 ticks, and the second 0x3C needs no new
    // status because the last one still holds.
    const auto one = events ({ 0xFF, 0x90, 0x3C, 0x64, 0x8C, 0x3C, 0x00, 0xFF, 0x00 });
    EXPECT_TRUE (one.ended);
    ASSERT_EQ (one.notes.size(), 1u);
    EXPECT_EQ (one.notes[0].key, 60);
    EXPECT_EQ (one.notes[0].velocity, 100);
    EXPECT_EQ (one.notes[0].channel, 0);
    EXPECT_EQ (one.notes[0].time, 0u);
    EXPECT_EQ (one.notes[0].length, 12u);

    // Two starts of one key end in the order they started; a note end through 0x8n works the
    // same as a start of velocity 0; a note left open lasts to the end of the list.
    const auto overlapping = events ({ 0xFF, 0x93, 0x3C, 0x64, 0x84, 0x3C, 0x50, 0x84, 0xFF, 0x83, 0x3C, 0x00, 0x84, 0xFF, 0x93,
                                       0x3C, 0x00, 0x40, 0x60, 0x90, 0xFF, 0x00 });
    // Key 0x3C starts at ticks 0 and 4. The end at tick 8 closes the first note and the one at
    // tick 12 the second, so both last 8 ticks. Key 0x40 starts at 12 and stays open until the
    // list ends at 28, which gives 16.
    ASSERT_EQ (overlapping.notes.size(), 3u);
    EXPECT_EQ (overlapping.notes[0].length, 8u);
    EXPECT_EQ (overlapping.notes[0].channel, 3);
    EXPECT_EQ (overlapping.notes[1].time, 4u);
    EXPECT_EQ (overlapping.notes[1].length, 8u);
    EXPECT_EQ (overlapping.notes[2].key, 0x40);
    EXPECT_EQ (overlapping.notes[2].time, 12u);
    EXPECT_EQ (overlapping.notes[2].length, 16u);

    // A program change takes one data byte, a controller two.
    const auto controllers = events ({ 0xFF, 0xC5, 0x10, 0xFF, 0xB0, 0x07, 0x64, 0xFF, 0x90, 0x3C, 0x64, 0x81, 0xFF, 0x00 });
    EXPECT_TRUE (controllers.ended);
    ASSERT_EQ (controllers.notes.size(), 1u);
    EXPECT_EQ (controllers.notes[0].length, 1u);

    // In turn: no end mark, an unknown status, data before any status, a key without its velocity,
    // and a lone 0xFF. The first two have already started a note, yet a list that does not end
    // properly gives no notes at all.
    for (const Bytes& broken : { Bytes { 0xFF, 0x90, 0x3C, 0x64, 0x8C }, Bytes { 0xFF, 0x90, 0x3C, 0x64, 0xFF, 0xF0, 0xFF, 0x00 },
                                 Bytes { 0x3C, 0x64, 0xFF, 0x00 }, Bytes { 0xFF, 0x90, 0x3C }, Bytes { 0xFF } })
    {
        const auto list = events (broken);
        EXPECT_FALSE (list.ended);
        EXPECT_TRUE (list.notes.empty());
    }
    EXPECT_FALSE (tonvik::readPro24Events (nullptr, 0, 0).ended);
}

TEST (Pro24Reader, PatternsBelongToTheNextTrackEntry)
{
    Song song;
    song.head = 2946;
    // The name fills its eight bytes with a non-ASCII byte and three spaces. The reader is
    // expected to replace the first by "?" and to cut the spaces off.
    song.tracks[1].name = "Bass\xE4   ";
    song.tracks[1].channel = 2;
    song.tracks[1].patterns.push_back ({ 384, 1536, "Intro   ", notes ({ { 60, 100, 12 } }) });
    // As the last list in the file it has nothing behind it, so reading stops at the end of the
    // file in the middle of a note. The pattern stays in the document and is only flagged.
    song.tracks[1].patterns.push_back ({ 0, 0, "", { 0xFF, 0x90, 0x3C } });
    const auto result = read (write (song));
    ASSERT_TRUE (result.ok) << result.error;
    const auto& doc = result.document;
    EXPECT_EQ (doc.headSize, 2946u);
    EXPECT_EQ (doc.tempoBpm, 120);
    ASSERT_EQ (doc.tempos.size(), 1u);
    ASSERT_EQ (doc.tracks.size(), 24u);
    EXPECT_TRUE (doc.tracks[0].patterns.empty());
    EXPECT_EQ (doc.tracks[1].name, "Bass?");
    EXPECT_EQ (doc.tracks[1].channel, 2);
    ASSERT_EQ (doc.tracks[1].patterns.size(), 2u);
    EXPECT_EQ (doc.tracks[1].patterns[0].name, "Intro");
    EXPECT_TRUE (doc.tracks[1].patterns[0].eventsEnded);
    EXPECT_EQ (doc.tracks[1].patterns[0].notes.size(), 1u);
    EXPECT_FALSE (doc.tracks[1].patterns[1].eventsEnded);
}

// The limit applies to the bytes walked for the whole file, not for one list, since several
// patterns may share a list.
TEST (Pro24Reader, EventListsPastTheWalkLimitCountAsUnreadable)
{
    // Every pattern points into one long list of zero time steps.
    constexpr std::size_t listLength = std::size_t { 1 } << 20;
    Bytes list (listLength - 2, 0x80);
    list.insert (list.end(), { 0xFF, 0x00 });
    // Each pattern walks 2^20 bytes, so the quotient is the number of whole lists that fit the
    // limit, and one more pattern has to cross it.
    const auto patterns = static_cast<std::size_t> (tonvik::pro24MaxEventBytes / listLength) + 1;

    Song song;
    song.tracks[0].patterns.push_back ({ 0, 96, "", list });
    // These carry no bytes of their own, which keeps the file at about the size of one list.
    for (std::size_t i = 1; i < patterns; ++i)
        song.tracks[0].patterns.push_back ({ 0, 96, "", {} });
    auto bytes = write (song);
    // The later patterns share the first one's list.
    const auto firstList = tonvik::readBe32 (bytes.data() + 752 + 4);
    // Track 0 comes first in the table, so its pattern i sits at entry i, with the list address 4
    // bytes into the entry.
    for (std::size_t i = 1; i < patterns; ++i)
        put32 (bytes, 752 + 32 * i + 4, firstList);

    const auto result = read (bytes);
    ASSERT_TRUE (result.ok) << result.error;
    const auto& read = result.document.tracks[0].patterns;
    ASSERT_EQ (read.size(), patterns);
    for (std::size_t i = 0; i + 1 < patterns; ++i)
        ASSERT_TRUE (read[i].eventsEnded) << i;
    EXPECT_FALSE (read.back().eventsEnded);
}

// A failed read is reported but does not stop the test, so the conversion still runs on whatever
// document came back.
tonvik::Pro24Conversion convert (const Song& song)
{
    const auto result = read (write (song));
    EXPECT_TRUE (result.ok) << result.error;
    return tonvik::convertPro24 (result.document);
}

TEST (Pro24Conversion, PatternsBecomeClipsOnTheTracksThatHaveThem)
{
    Song song;
    song.tracks[1].name = "Bass";
    song.tracks[1].channel = 2;
    // Key 0x3C sounds on channel 2 from tick 0 to 24, key 0x3E on channel 1 from 48 to 72, and key
    // 0x3F on channel 1 for the single tick after that.
    Bytes two { 0xFF, 0x92, 0x3C, 0x40, 0x98, 0x3C, 0x00, 0x98, 0xFF, 0x91, 0x3E, 0x7F, 0x98, 0x3E, 0x00, 0x3F, 0x7F, 0x81, 0x3F, 0x00, 0xFF, 0x00 };
    song.tracks[1].patterns.push_back ({ 384, 1536, "", two });
    // Track 3 collects the odd patterns: one without a length, one with an unreadable list and one
    // that is readable but empty. The last two also carry the settings flag, yet the settings
    // finding is expected to say 1.
    song.tracks[3].patterns.push_back ({ 0, 0, "", notes ({ { 60, 100, 12 } }) });
    song.tracks[3].patterns.push_back ({ 0, 96, "", { 0xFF, 0xF0 }, true });
    song.tracks[3].patterns.push_back ({ 96, 96, "", { 0xFF, 0x00 }, true });
    const auto conversion = convert (song);
    ASSERT_TRUE (conversion.project);
    const auto& project = *conversion.project;

    EXPECT_EQ (attr (path (project, { "Application" }), "name"), "Steinberg Pro-24");
    // A head of 752 bytes gives an empty version; one of 2946 bytes is expected to give "III" in
    // the tempo test below.
    EXPECT_EQ (attr (path (project, { "Application" }), "version"), "");
    EXPECT_EQ (attr (path (project, { "Transport", "Tempo" }), "value"), "120");
    const auto* structure = path (project, { "Structure" });
    // Tracks without patterns are left out and the ids count only those kept, so tracks 1 and 3
    // become 0 and 1.
    ASSERT_EQ (structure->children.size(), 2u);
    EXPECT_EQ (attr (&structure->children[0], "id"), "pro24_track_0");
    EXPECT_EQ (attr (&structure->children[0], "name"), "Bass");
    EXPECT_EQ (attr (&structure->children[1], "id"), "pro24_track_1");
    EXPECT_EQ (attr (&structure->children[1], "name"), "(none)");

    const auto* lanes = path (project, { "Arrangement", "Lanes" });
    const auto* clip = nth (nth (lanes, "Clips", 0), "Clip", 0);
    // There are 96 ticks to a beat: the start 384 gives 4, the length 1536 gives 16, and 24 ticks
    // of the first note give 0.25.
    EXPECT_EQ (attr (clip, "time"), "4");
    EXPECT_EQ (attr (clip, "duration"), "16");
    const auto notesOfClip = notesIn (path (*clip, { "Notes" }));
    ASSERT_EQ (notesOfClip.size(), 3u);
    EXPECT_EQ (attr (&notesOfClip[0], "time"), "0");
    EXPECT_EQ (attr (&notesOfClip[0], "duration"), "0.25");
    EXPECT_EQ (attr (&notesOfClip[0], "vel"), tonvik::numberAttributeText (64 / 127.0));
    EXPECT_EQ (attr (&notesOfClip[0], "channel"), "2");
    EXPECT_EQ (attr (&notesOfClip[1], "time"), "0.5");
    EXPECT_EQ (attr (&notesOfClip[1], "vel"), "1");
    // The list's channel 1 differs from the track's channel 2, so the note gets no channel
    // attribute.
    EXPECT_EQ (attr (&notesOfClip[1], "channel"), "(none)");
    EXPECT_EQ (attr (&notesOfClip[2], "channel"), "(none)");
    // A pattern length of 0 counts as unknown, so the clip is written without a duration.
    EXPECT_EQ (attr (nth (nth (lanes, "Clips", 1), "Clip", 0), "duration"), "(none)");

    EXPECT_EQ (text (conversion.findings), "pro24_einstellungen_nicht_angewendet=1\npro24_kanal_unbekannt=1\npro24_muster_unlesbar=1\n"
                                           "pro24_musterlaenge_unbekannt=1\npro24_taktart_unbekannt=1\n");
}

// The song tempo is used only if it is not 0 and the master track has a single entry at time 0. In
// the other cases the Tempo element must be missing and the finding present, which the last two
// checks tie together.
TEST (Pro24Conversion, TheSongTempoOnlyWithoutTempoChanges)
{
    const struct
    {
        const char* name;
        std::uint16_t tempo;
        std::vector<std::pair<std::uint32_t, std::uint16_t>> tempos;
        bool taken;
    } cases[] {
        { "one entry at 0", 120, { { 0, 120 } }, true },
        { "two entries", 120, { { 0, 120 }, { 384, 140 } }, false },
        { "one later entry", 120, { { 96, 120 } }, false },
        { "a song tempo of 0", 0, { { 0, 120 } }, false },
    };
    for (const auto& c : cases)
    {
        Song song;
        song.tempo = c.tempo;
        song.tempos = c.tempos;
        song.head = 2946;
        song.tracks[0].patterns.push_back ({ 0, 96, "", notes ({ { 60, 100, 12 } }) });
        const auto conversion = convert (song);
        ASSERT_TRUE (conversion.project) << c.name;
        EXPECT_EQ (attr (path (*conversion.project, { "Application" }), "version"), "III") << c.name;
        EXPECT_EQ (path (*conversion.project, { "Transport", "Tempo" }) != nullptr, c.taken) << c.name;
        EXPECT_EQ (text (conversion.findings).find ("pro24_tempo_unbekannt=1") != std::string::npos, ! c.taken) << c.name;
    }
}

// One track has an unreadable list and the other an empty one. Without a single note there is no
// project, and the unreadable list is not reported either.
TEST (Pro24Conversion, NoNoteGivesNoProject)
{
    Song song;
    song.tracks[5].patterns.push_back ({ 0, 96, "", { 0xFF, 0x90, 0x3C } });
    song.tracks[6].patterns.push_back ({ 0, 96, "", { 0xFF, 0x00 } });
    const auto conversion = convert (song);
    EXPECT_FALSE (conversion.project);
    EXPECT_TRUE (conversion.findings.empty());
}
} // namespace
