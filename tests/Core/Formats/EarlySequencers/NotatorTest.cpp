/*
 * Tests the Notator import from single events up to whole projects. The reader tests feed it event
 * lists, track records, songs and pattern files built in memory; the conversion tests go on to the
 * project tree and its findings. A song goes through convert, which writes, reads and converts it
 * in turn, while a pattern file has a reader and a converter of its own. Positions in the bytes
 * count from 7680, the start of a pattern, and the reader gives them back relative to it.
 */
#include "Core/Formats/EarlySequencers/NotatorConversion.h"
#include "Core/Formats/EarlySequencers/NotatorReader.h"
#include "Core/Bytes/BigEndian.h"
#include "Core/Bytes/NumberText.h"
#include "NotatorBytes.h"
#include "TreeLook.h"

#include <gtest/gtest.h>

namespace
{
using namespace tonvik::test;
using namespace tonvik::test::notator;

// One line per finding in list order, so comparing the string also rules out findings that were
// not expected.
std::string text (const std::vector<tonvik::ImportFinding>& findings)
{
    std::string out;
    for (const auto& f : findings)
        out += f.code + "=" + f.detail + "\n";
    return out;
}

// Reads a bare event list from offset 0, with no track header. With ended false the end marker is
// left off, so the data simply stops.
tonvik::NotatorEvents events (const std::vector<Bytes>& list, bool ended = true)
{
    Bytes bytes;
    for (const auto& e : list)
        bytes.insert (bytes.end(), e.begin(), e.end());
    if (ended)
    {
        const auto end = endMarker();
        bytes.insert (bytes.end(), end.begin(), end.end());
    }
    return tonvik::readNotatorEvents (bytes.data(), bytes.size(), 0);
}

// Keeps the lists in the order given and does not sort events by position.
std::vector<Bytes> joined (std::initializer_list<std::vector<Bytes>> lists)
{
    std::vector<Bytes> out;
    for (const auto& list : lists)
        out.insert (out.end(), list.begin(), list.end());
    return out;
}

TEST (NotatorReader, SongsAreRecognisedByLengthAndMagic)
{
    // One byte below the smallest accepted size of 7532. The zeros also lack the magic, so the
    // error text shows that the length is checked first.
    Bytes small (7531, 0);
    auto read = tonvik::readNotatorSong (small.data(), small.size());
    EXPECT_FALSE (read.song);
    EXPECT_EQ (read.error, "too short for a Notator song");

    auto wrong = write ({});
    // Only the second magic byte is wrong; the length is sufficient.
    wrong[1] = 0x9F;
    read = tonvik::readNotatorSong (wrong.data(), wrong.size());
    EXPECT_FALSE (read.song);
    EXPECT_EQ (read.error, "not a Notator song");
}

TEST (NotatorReader, NotesPairInOrderAndEdgesAreCounted)
{
    // Two note-ons of one pitch end in the order they began; a note-on with byte 4 of 1 ends
    // a note like a note-off.
    const auto paired = events ({ event (60, 0x9, start, 200, 2), event (60, 0x9, start + 96, 100, 2), event (60, 0x8, start + 192, 0, 2),
                                  event (60, 0x9, start + 288, 1, 2), tempo (768, 60), event (0x90, 0x9, start, 100, 0) });
    // The note-off at 192 ends the note from 0, and the note-on with byte 4 of 1 at 288 ends the
    // one from 96, so both last 192. Byte 4 holds twice the velocity: 200 reads as 100. The last
    // event has a first byte above 127 and gives no note.
    EXPECT_TRUE (paired.ended);
    ASSERT_EQ (paired.notes.size(), 2u);
    EXPECT_EQ (paired.notes[0].start, 0u);
    EXPECT_EQ (paired.notes[0].length, 192u);
    EXPECT_EQ (paired.notes[0].velocity, 100);
    EXPECT_EQ (paired.notes[0].channel, 2);
    EXPECT_EQ (paired.notes[1].start, 96u);
    EXPECT_EQ (paired.notes[1].length, 192u);
    ASSERT_EQ (paired.tempos.size(), 1u);
    EXPECT_EQ (paired.tempos[0].position, 768);
    EXPECT_EQ (paired.tempos[0].value, 60u);

    // Pitch 60 starts one tick before the pattern and is counted apart from the others. Pitch 61
    // has no note-off, and the note-off of pitch 62 at 40 lies before its note-on at 50, which
    // makes two notes without an end.
    const auto edges = events ({ event (60, 0x9, start - 1, 100, 0), event (60, 0x8, start + 10, 0, 0), event (61, 0x9, start, 100, 0),
                                 event (62, 0x9, start + 50, 100, 0), event (62, 0x8, start + 40, 0, 0), tempo (-680, 40) });
    EXPECT_TRUE (edges.notes.empty());
    EXPECT_EQ (edges.notesBeforeStart, 1u);
    EXPECT_EQ (edges.notesWithoutEnd, 2u);
    // A tempo before the pattern start is kept, with its negative position.
    EXPECT_EQ (edges.tempos[0].position, -680);

    // The note itself is complete, but without the end marker the reader returns no notes at all.
    const auto unended = events (note (0, 10, 60), false);
    EXPECT_FALSE (unended.ended);
    EXPECT_TRUE (unended.notes.empty());
}

TEST (NotatorReader, TrackNamesKeepPrintableLetters)
{
    // The literal is split because C is a hex digit and would otherwise become part of the escape.
    // The control byte is dropped and the trailing spaces are cut.
    const auto bytes = record ({ "AB\x01" "C  ", 3, true, note (0, 96, 60) });
    const auto track = tonvik::readNotatorTrack (bytes.data(), bytes.size(), 0, 44);
    EXPECT_TRUE (track.valid);
    EXPECT_EQ (track.name, "ABC");
    EXPECT_EQ (track.channel, 3);
    EXPECT_TRUE (track.hasSettings);

    // Bytes above 127 become question marks, while 0x7F vanishes like a control byte.
    const auto accented = record ({ "\xE9t\x7F\xE9" });
    EXPECT_EQ (tonvik::readNotatorTrack (accented.data(), accented.size(), 0, 44).name, "?t?");

    // Byte 2 of the header has to be 0x2C for the track to count as valid.
    auto badHeader = bytes;
    badHeader[2] = 0x2B;
    EXPECT_FALSE (tonvik::readNotatorTrack (badHeader.data(), badHeader.size(), 0, 44).valid);
    // 43 bytes cannot hold the header of 44.
    EXPECT_FALSE (tonvik::readNotatorTrack (bytes.data(), 43, 0, 44).valid);
}

TEST (NotatorReader, SongSlotsAndArrangement)
{
    Song song;
    song.tracks.push_back ({ 5, 1, Track { "Bass", 0, false, note (0, 96, 40) } });
    song.tracks.push_back ({ 5, 2, Track { "Cut", 0, false, note (0, 96, 40), false } });
    // An entry is a pattern, a position and flags. Position -680 is stored as 7680 - 680 = 7000
    // and must come back signed.
    song.arrangement = { { 5, 0 }, { 0, 3072 }, { 3, -680, 1 } };
    const auto bytes = write (song);
    const auto read = tonvik::readNotatorSong (bytes.data(), bytes.size());
    ASSERT_TRUE (read.song) << read.error;
    const auto& s = *read.song;
    EXPECT_EQ (s.numerator, 4);
    EXPECT_EQ (s.barTicks, 768);
    EXPECT_EQ (s.tempo, 1200000u);
    // 1600 table entries at 16 slots per pattern make 100 patterns, whether or not they are
    // filled.
    ASSERT_EQ (s.patterns.size(), 100u);
    // Slot 0 was not filled, so its table entry still holds the offset 7488 and reads as no track.
    EXPECT_FALSE (s.patterns[5].slots[0]);
    ASSERT_TRUE (s.patterns[5].slots[1]);
    EXPECT_TRUE (s.patterns[5].slots[1]->valid);
    // The unended track runs on into the next record and the arrangement without an end marker.
    ASSERT_TRUE (s.patterns[5].slots[2]);
    EXPECT_TRUE (s.arrangementEnded);
    ASSERT_EQ (s.arrangement.size(), 3u);
    EXPECT_EQ (s.arrangement[1].position, 3072);
    EXPECT_EQ (s.arrangement[2].position, -680);
    EXPECT_EQ (s.arrangement[2].flags, 1);
}

TEST (NotatorReader, TracksPastTheWalkLimitAreUnreadable)
{
    // Every slot of the song names one track of 7,000 events.
    Song song;
    // The first byte 0x90 keeps these events from becoming notes, so the walks cost reading but
    // leave nothing to store.
    song.tracks.push_back ({ 0, 0, Track { "Long", 0, false, std::vector<Bytes> (7000, event (0x90, 0x9, start, 100, 0)) } });
    auto bytes = write (song);
    const auto track = tonvik::readBe32 (bytes.data() + 1088);
    // Points the remaining entries at the track of entry 0, so a file of modest size asks for 1600
    // walks.
    for (int entry = 1; entry < 1600; ++entry)
        put32 (bytes, 1088 + 4 * entry, track);

    const auto read = tonvik::readNotatorSong (bytes.data(), bytes.size());
    ASSERT_TRUE (read.song);
    std::size_t valid = 0;
    for (const auto& pattern : read.song->patterns)
        for (const auto& slot : pattern.slots)
            valid += slot && slot->valid ? 1 : 0;
    // Each walk takes the 7,000 events and the end marker.
    EXPECT_EQ (valid, tonvik::notatorMaxEventBytes / (7001 * 6));
    // Shows that the limit really takes effect. All 1600 walks would need 1600 * 42,006 =
    // 67,209,600 bytes; with a limit that high, every slot would be valid.
    EXPECT_LT (valid, 1600u);
}

TEST (NotatorReader, PatternFilesChainTheirTracks)
{
    // The middle track has no events, yet it must be read so that the third one is found behind
    // it.
    const auto three = patternFile ({ { "One", 0, false, note (0, 96, 60) }, { "Two" }, { "Three", 0, false, note (96, 96, 62) } });
    const auto read = tonvik::readNotatorPatternFile (three.data(), three.size());
    ASSERT_TRUE (read.tracks) << read.error;
    ASSERT_EQ (read.tracks->size(), 3u);
    EXPECT_EQ ((*read.tracks)[2].name, "Three");
    EXPECT_EQ ((*read.tracks)[2].events.notes.size(), 1u);

    // One track without an end marker makes the reader refuse the whole file, including the intact
    // first track.
    const auto broken = patternFile ({ { "One", 0, false, note (0, 96, 60) }, { "Two", 0, false, note (0, 96, 60), false } });
    const auto refused = tonvik::readNotatorPatternFile (broken.data(), broken.size());
    EXPECT_FALSE (refused.tracks);
    EXPECT_EQ (refused.error, "not a Notator pattern");
    EXPECT_FALSE (tonvik::readNotatorPatternFile (nullptr, 0).tracks);
}

// The song must be readable, since the result is used right after the check.
tonvik::NotatorConversion convert (const Song& song)
{
    const auto bytes = write (song);
    const auto read = tonvik::readNotatorSong (bytes.data(), bytes.size());
    EXPECT_TRUE (read.song) << read.error;
    return tonvik::convertNotatorSong (*read.song);
}

TEST (NotatorConversion, TheArrangedPatternIsCutAtItsStopAndTheOthersBecomeScenes)
{
    Song song;
    song.numerator = 6;
    song.barTicks = 576;
    song.tempo = 1205000;
    // The stop at 3072 lies 16 beats of 192 ticks in. The second note starts at beat 15 and keeps
    // its full length of 4 although it sounds past the stop. The third starts exactly at the stop,
    // so it is dropped and counted.
    song.tracks.push_back ({ 5, 4, Track { "Bass", 3, false, joined ({ note (0, 192, 40, 64, 2), note (15 * 192, 4 * 192, 41, 127, 0), note (16 * 192, 96, 42) }) } });
    song.tracks.push_back ({ 7, 4, Track { "Bass", 0, true, note (0, 96, 43, 100, 9) } });
    song.tracks.push_back ({ 7, 0, Track { "", 0, false, note (0, 96, 44) } });
    song.arrangement = { { 5, 0 }, { 0, 3072 } };
    const auto conversion = convert (song);
    ASSERT_TRUE (conversion.project);
    const auto& project = *conversion.project;

    EXPECT_EQ (attr (path (project, { "Application" }), "name"), "C-Lab Notator");
    EXPECT_EQ (attr (path (project, { "Transport", "Tempo" }), "value"), "120.5");
    EXPECT_EQ (attr (path (project, { "Transport", "TimeSignature" }), "numerator"), "6");
    // A bar of 576 ticks over 6 gives 96 per beat, half of a quarter's 192, and so an eighth.
    EXPECT_EQ (attr (path (project, { "Transport", "TimeSignature" }), "denominator"), "8");

    const auto* structure = path (project, { "Structure" });
    // Structure tracks stand for slots, not for single records: slot 4 is used in patterns 5 and 7
    // and appears once, with the name both share. Ids carry the slot number.
    ASSERT_EQ (structure->children.size(), 2u);
    EXPECT_EQ (attr (&structure->children[0], "id"), "notator_track_0");
    EXPECT_EQ (attr (&structure->children[0], "name"), "(none)");
    EXPECT_EQ (attr (&structure->children[1], "id"), "notator_track_4");
    EXPECT_EQ (attr (&structure->children[1], "name"), "Bass");

    const auto* clips = path (project, { "Arrangement", "Lanes", "Clips" });
    EXPECT_EQ (attr (clips, "track"), "notator_track_4");
    const auto* clip = path (*clips, { "Clip" });
    // The clip ends at the stop, 3072 / 192 = 16, not at the end of its last note.
    EXPECT_EQ (attr (clip, "duration"), "16");
    EXPECT_EQ (attr (clip, "name"), "Bass");
    const auto notes = notesIn (path (*clip, { "Notes" }));
    ASSERT_EQ (notes.size(), 2u);
    EXPECT_EQ (attr (&notes[0], "channel"), "2");
    EXPECT_EQ (attr (&notes[0], "vel"), tonvik::numberAttributeText (64 / 127.0));
    EXPECT_EQ (attr (&notes[1], "duration"), "4");
    EXPECT_EQ (attr (&notes[1], "vel"), "1");
    // Channel 0 in the event leaves the attribute out; the track's own channel 3 is not put in its
    // place.
    EXPECT_EQ (attr (&notes[1], "channel"), "(none)");

    const auto* scene = path (project, { "Scenes", "Scene" });
    // Pattern 7 is not in the arrangement, so it becomes a scene named after its number. Its slot
    // ids join pattern and slot.
    EXPECT_EQ (attr (scene, "id"), "notator_pattern_7");
    EXPECT_EQ (attr (scene, "name"), "7");
    const auto* slots = path (*scene, { "Lanes" });
    ASSERT_EQ (slots->children.size(), 2u);
    EXPECT_EQ (attr (&slots->children[1], "id"), "notator_pattern_7_4");
    EXPECT_EQ (attr (&slots->children[1], "track"), "notator_track_4");
    EXPECT_EQ (attr (noteOf (path (slots->children[1], { "Clip" })), "channel"), "9");

    // The scene is pattern 7, the note after the stop is pitch 42, and the track settings come
    // from the second Bass record, the only one that has them.
    EXPECT_EQ (text (conversion.findings), "notator_kanal_unbekannt=1\nnotator_muster_als_szenen=1\nnotator_noten_nach_stopp=1\n"
                                           "notator_spureinstellungen_nicht_angewendet=1\n");
}

TEST (NotatorConversion, ArrangementsOfAnotherFormPlayNoPattern)
{
    // Each arrangement misses one condition: a single pattern, at position 0, without flags, with
    // notes, and with a stop later than 0 if there is one.
    const struct
    {
        const char* name;
        std::vector<Entry> arrangement;
    } cases[] {
        { "two patterns", { { 5, 0 }, { 6, 0 }, { 0, 3072 } } },
        { "not at 0", { { 5, 768 }, { 0, 3072 } } },
        { "a flag", { { 5, 0, 1 }, { 0, 3072 } } },
        { "a stop at 0", { { 5, 0 }, { 0, 0 } } },
        { "a pattern without notes", { { 9, 0 } } },
        { "none", {} },
    };
    for (const auto& c : cases)
    {
        Song song;
        song.tracks.push_back ({ 5, 0, Track { "A", 0, false, note (0, 96, 40) } });
        song.tracks.push_back ({ 6, 0, Track { "A", 0, false, note (0, 96, 40) } });
        song.arrangement = c.arrangement;
        const auto conversion = convert (song);
        ASSERT_TRUE (conversion.project) << c.name;
        EXPECT_EQ (path (*conversion.project, { "Arrangement" }), nullptr) << c.name;
        // Both patterns survive as scenes, as neither is played by an arrangement.
        EXPECT_EQ (path (*conversion.project, { "Scenes" })->children.size(), 2u) << c.name;
        // The finding about patterns turned into scenes does not appear next to this one.
        EXPECT_EQ (text (conversion.findings), "notator_arrangement_unbekannt=1\n") << c.name;
    }

    // "Bass" and "Bass 2" in one slot give a track without a name.
    Song song;
    song.tracks.push_back ({ 5, 0, Track { "Bass", 0, false, note (0, 96, 40) } });
    song.tracks.push_back ({ 6, 0, Track { "Bass 2", 0, false, note (0, 96, 40) } });
    const auto conversion = convert (song);
    EXPECT_EQ (attr (path (*conversion.project, { "Structure", "Track" }), "name"), "(none)");
}

TEST (NotatorConversion, TempoAndMeterOnlyWhenTheyCanBeTrusted)
{
    // A null tempo or signature expects that element to be absent. 768 / 4 = 192 ticks is a
    // quarter. 700 / 5 = 140 fits no note value, which costs only the meter. 1536 / 4 = 384 leaves
    // the resolution open, and with it both meter and tempo. A tempo event at position 0 withdraws
    // the song's tempo, while one at 768 is only counted as a change.
    const struct
    {
        const char* name;
        std::uint8_t numerator;
        std::uint16_t barTicks;
        std::vector<Bytes> extra;
        const char* findings;
        const char* tempo;
        const char* signature;
    } cases[] {
        { "4/4", 4, 768, {}, "", "120", "4/4" },
        { "an inexact bar", 5, 700, {}, "notator_taktart_unbekannt=1\n", "120", nullptr },
        { "an ambiguous bar", 4, 1536, {}, "notator_aufloesung_unbekannt=1\nnotator_taktart_unbekannt=1\nnotator_tempo_unbekannt=1\n", nullptr, nullptr },
        { "a tempo at the start", 4, 768, { tempo (0, 90) }, "notator_tempo_unbekannt=1\n", nullptr, "4/4" },
        { "a later tempo", 4, 768, { tempo (768, 90) }, "notator_tempowechsel=1\n", "120", "4/4" },
    };
    for (const auto& c : cases)
    {
        Song song;
        song.numerator = c.numerator;
        song.barTicks = c.barTicks;
        auto list = note (0, 96, 40);
        list.insert (list.end(), c.extra.begin(), c.extra.end());
        song.tracks.push_back ({ 5, 0, Track { "A", 0, false, list } });
        // One pattern at 0 without a stop is accepted, so the arrangement adds no finding of its
        // own.
        song.arrangement = { { 5, 0 } };
        const auto conversion = convert (song);
        ASSERT_TRUE (conversion.project) << c.name;
        EXPECT_EQ (text (conversion.findings), c.findings) << c.name;
        const auto* tempoElement = path (*conversion.project, { "Transport", "Tempo" });
        EXPECT_EQ (tempoElement != nullptr ? attr (tempoElement, "value") : "", c.tempo != nullptr ? c.tempo : "") << c.name;
        const auto* signature = path (*conversion.project, { "Transport", "TimeSignature" });
        EXPECT_EQ (signature != nullptr ? attr (signature, "numerator") + "/" + attr (signature, "denominator") : "", c.signature != nullptr ? c.signature : "") << c.name;
    }

    // An unreadable track anywhere makes the tempo untrusted, and is counted.
    Song song;
    song.tracks.push_back ({ 5, 0, Track { "A", 0, false, note (0, 96, 40) } });
    // Without events of its own, B is read on into the arrangement record. The end marker there
    // lies 44 + 24 = 68 bytes on, which is no multiple of 6, so steps of six bytes miss it and the
    // track stays unended.
    song.tracks.push_back ({ 50, 0, Track { "B", 0, false, {}, false } });
    song.arrangement = { { 5, 0 } };
    EXPECT_EQ (text (convert (song).findings), "notator_spuren_unlesbar=1\nnotator_tempo_unbekannt=1\n");
}

TEST (NotatorConversion, SongsAndPatternFilesWithoutNotesGiveNoProject)
{
    Song song;
    // A lone note-on has no end and gives no note. With nothing to convert the findings stay empty
    // as well, even about the missing arrangement.
    song.tracks.push_back ({ 5, 0, Track { "A", 0, false, { event (60, 0x9, start, 100, 0) } } });
    const auto empty = convert (song);
    EXPECT_FALSE (empty.project);
    EXPECT_TRUE (empty.findings.empty());
    EXPECT_FALSE (tonvik::convertNotatorPattern ({}).project);

    const auto bytes = patternFile ({ { "One", 0, false, note (0, 96, 60) }, { "Two" }, { "Three", 0, false, note (96, 96, 62) } });
    const auto conversion = tonvik::convertNotatorPattern (*tonvik::readNotatorPatternFile (bytes.data(), bytes.size()).tracks);
    ASSERT_TRUE (conversion.project);
    const auto* structure = path (*conversion.project, { "Structure" });
    ASSERT_EQ (structure->children.size(), 2u);
    // The empty second track is left out, but the third keeps its own index of 2.
    EXPECT_EQ (attr (&structure->children[1], "id"), "notator_track_2");
    EXPECT_EQ (path (*conversion.project, { "Arrangement", "Lanes" })->children.size(), 2u);
    // A pattern file holds track records only, with no tempo or bar length. The Transport element
    // is still written, and both gaps are reported.
    EXPECT_TRUE (path (*conversion.project, { "Transport" })->children.empty());
    EXPECT_EQ (text (conversion.findings), "notator_taktart_unbekannt=1\nnotator_tempo_unbekannt=1\n");
}
} // namespace
