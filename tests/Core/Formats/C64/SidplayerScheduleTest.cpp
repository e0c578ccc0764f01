/*
 * Checks how voices are placed in time: the commands of three voices go in, and notes, tempos and
 * markers come out with positions in jiffies and in beats. Jiffies follow from the tempo that
 * holds when a note is played, while beats are worked out from the song's list of tempo changes,
 * so the two can disagree for a voice. Tables of small cases cover lengths, ties and keys. The
 * last tests cover commands that stop a voice or are passed over, and where the lenient pass cuts
 * a song.
 */
#include "Core/Formats/C64/SidplayerSong.h"
#include "Core/Formats/C64/SidplayerSongs.h"

#include <gtest/gtest.h>

#include <optional>

namespace
{
using namespace tonvik;
using namespace tonvik::test::sidplayer;



/** The length in jiffies of one note played after `before`, or nothing when the voice fails. */
std::optional<std::uint64_t> lengthAfter (const Voice& before, Cmd played)
{
    // The tested command and the halt are added to a copy, so `before` must hold neither a halt
    // nor a note of its own: the length is taken from the first note of the voice.
    auto voice = before;
    voice.push_back (played);
    voice.push_back (halt);
    const auto read = voicesOf ({ voice, { halt }, { halt } })[0];
    if (! read.readable)
        return std::nullopt;
    return read.notes.at (0).endJiffy - read.notes.at (0).startJiffy;
}

TEST (SidplayerSchedule, NoteLengthsFollowTheTempo)
{
    const Voice start;
    // A length is the whole note of 144 jiffies divided down, and it must come out even. A dot
    // adds half: 36 + 18 = 54, and a second dot 9 more, 63. A sixteenth is 9, which cannot be
    // halved, so both the thirty-second and the dotted sixteenth stop the voice. Triplets divide
    // their own whole note, 144 * 2 / 3 = 96. Tempo 0 counts as 256: the whole note itself fails,
    // but a half of 128 works. Tempo 150 shows that the triplet whole is looked up, since two
    // thirds of it would be 100, not 96.
    const struct
    {
        const char* what;
        Voice before;
        Cmd note;
        std::optional<std::uint64_t> length;
    } cases[] = {
        { "whole", start, c4 (whole), 144 },
        { "quarter", start, c4 (quarter), 36 },
        { "sixteenth", start, c4 (sixteenth), 9 },
        { "thirty-second: 9 is odd", start, c4 (thirtySecond), std::nullopt },
        { "dotted sixteenth", start, c4 (sixteenth, dotted), std::nullopt },
        { "dotted quarter", start, c4 (quarter, dotted), 54 },
        { "double-dotted quarter", start, c4 (quarter, doubleDotted), 63 },
        { "sixty-fourth: 144 & 0x3C is 16", start, c4 (sixtyFourth), std::nullopt },
        { "triplet whole", start, c4 (whole, triplet), 96 },
        { "triplet thirty-second", start, c4 (thirtySecond, triplet), 3 },
        { "triplet sixty-fourth: 96 & 0x3F is 32", start, c4 (sixtyFourth, triplet), std::nullopt },
        { "shared utility length", start, c4 (utility), 12 },
        { "shared utility length set", { { 0x16, 20 } }, c4 (utility), 20 },
        { "voice utility length unset", start, c4 (utility, dotted), std::nullopt },
        { "voice utility length", { { 0xF6, 7 } }, c4 (utility, dotted), 7 },
        { "tempo 0: whole of 256", { tempo (0) }, c4 (whole), std::nullopt },
        { "tempo 0: dotted whole", { tempo (0) }, c4 (whole, dotted), std::nullopt },
        { "tempo 0: half", { tempo (0) }, c4 (half), 128 },
        { "tempo 0: sixty-fourth", { tempo (0) }, c4 (sixtyFourth), 4 },
        { "tempo 192: sixty-fourth", { tempo (192) }, c4 (sixtyFourth), 3 },
        { "tempo 150: triplet whole from its table", { tempo (150) }, c4 (whole, triplet), 96 },
        { "tempo 128: no triplets", { tempo (128) }, c4 (quarter, triplet), std::nullopt },
    };
    for (const auto& c : cases)
        EXPECT_EQ (lengthAfter (c.before, c.note), c.length) << c.what;
}

TEST (SidplayerSchedule, QuartersAreBeatsAtTheStartingTempo)
{
    const auto voice = voicesOf ({ { c4(), c4 (half), halt }, { halt }, { halt } })[0];
    ASSERT_EQ (voice.notes.size(), 2u);
    // The beats are compared exactly, without a tolerance: 36 / 36 and 72 / 36 leave no rounding
    // error.
    EXPECT_EQ (voice.notes[0].beat, 0.0);
    EXPECT_EQ (voice.notes[0].length, 1.0);
    EXPECT_EQ (voice.notes[1].beat, 1.0);
    EXPECT_EQ (voice.notes[1].length, 2.0);
}

TEST (SidplayerSchedule, Ties)
{
    const auto d4 = note (quarter, 2, 3);
    // The expected text lists each note as start-end:key in jiffies, with a space after each one.
    // A tie joins two notes only when their keys are equal; otherwise both are played as usual.
    const struct
    {
        const char* what;
        Voice voice;
        const char* notes;
    } cases[] = {
        { "same key", { c4 (quarter, tie), c4(), halt }, "0-72:60 " },
        { "another key", { c4 (quarter, tie), d4, halt }, "0-36:60 36-72:62 " },
        // The joined note grows by the new note's length only, so it ends before the new note would.
        { "a tied rest", { c4(), rest (quarter, tie), c4(), halt }, "0-72:60 " },
    };
    for (const auto& c : cases)
        EXPECT_EQ (notesOf (voicesOf ({ c.voice, { halt }, { halt } })[0]), c.notes) << c.what;
}

TEST (SidplayerSchedule, ATempoCommandChangesEveryVoiceFromThenOn)
{
    // Voices 1 and 3 both set a tempo at jiffy 0: voice 2's note still takes voice 1's, and
    // only voice 3's stays in the tempo list.
    const auto voices = voicesOf ({ { tempo (72), c4(), halt }, { c4(), halt }, { tempo (96), c4(), c4(), halt } });
    // Voice 1's command makes a quarter 72 / 4 = 18 jiffies for voice 2 as well. Voice 3 is
    // handled after them and plays its own quarters at 96 / 4 = 24.
    EXPECT_EQ (notesOf (voices[0]), "0-18:60 ");
    EXPECT_EQ (notesOf (voices[1]), "0-18:60 ");
    EXPECT_EQ (notesOf (voices[2]), "0-24:60 24-48:60 ");
    // Two commands at the same jiffy leave one entry, the later voice's, so that a moment does not
    // have two tempos.
    EXPECT_TRUE (voices[0].tempos.empty());
    ASSERT_EQ (voices[2].tempos.size(), 1u);
    EXPECT_EQ (voices[2].tempos[0].value, 96);
    EXPECT_EQ (voices[2].tempos[0].bpm, 150.0);
    EXPECT_EQ (voices[2].tempos[0].tripletWhole, 64);
    // The note lasts 18 jiffies but is measured against a quarter of 24: 18 / 24 = 0.75.
    EXPECT_EQ (voices[1].notes[0].length, 0.75) << "beats follow voice 3's tempo";

    const auto later = voicesOf ({ { c4(), tempo (72), c4(), halt }, { halt }, { halt } })[0];
    EXPECT_EQ (notesOf (later), "0-36:60 36-54:60 ");
    // The change falls at jiffy 36, which is beat 1 at the old tempo. From there 18 jiffies make a
    // beat, so the second note is still one beat long.
    EXPECT_EQ (later.notes[1].beat, 1.0);
    EXPECT_EQ (later.notes[1].length, 1.0);
    EXPECT_EQ (later.tempos.at (0).beat, 1.0);
}

TEST (SidplayerSchedule, KeysAndTransposition)
{
    // Without transposition the key is 12 * (8 - octave field) plus the semitone in the octave, so
    // field 3 puts C at 60. In the relative command, 11 in the upper bits and 3 in the lower three
    // mean no shift: 18 goes up 18 - 11 = 7 semitones, and 4 in the lower bits goes down an
    // octave. The value 0x5B is (11 << 3) | 3, so the last case drops the relative shift and keeps
    // the absolute one, 60 + 2 = 62.
    const struct
    {
        const char* what;
        Voice before;
        Cmd note;
        int key;
    } cases[] = {
        { "C on octave field 0", {}, note (quarter, 1, 0), 96 },
        { "C on octave field 7", {}, note (quarter, 1, 7), 12 },
        { "sharp", {}, note (quarter, 1, 3, 0, 1), 61 },
        { "flat", {}, note (quarter, 2, 3, 0, 3), 61 },
        { "relative: up a fifth", { { 0x2E, (18 << 3) | 3 } }, c4(), 67 },
        { "relative: down an octave", { { 0x2E, (11 << 3) | 4 } }, c4(), 48 },
        { "absolute, bit 0 clear", { { 0xA6, 0x2E } }, c4(), 62 },
        { "absolute, bit 0 set", { { 0xA6, 0xF1 } }, c4(), 64 },
        { "restore", { { 0xA6, 0x2E }, { 0x2E, (18 << 3) | 3 }, { 0x2E, 0x5B } }, c4(), 62 },
    };
    for (const auto& c : cases)
    {
        auto voice = c.before;
        voice.insert (voice.end(), { c.note, halt });
        const auto read = voicesOf ({ voice, { halt }, { halt } })[0];
        ASSERT_EQ (read.notes.size(), 1u) << c.what;
        EXPECT_EQ (read.notes[0].key, c.key) << c.what;
    }
    // The B on octave field 0 is key 107 and still fits. The relative command then adds 20
    // semitones and an octave, and the same note would be 139.
    const auto outside = voicesOf ({ { note (quarter, 7, 0), { 0x2E, (31 << 3) | 2 }, note (quarter, 7, 0), halt }, { halt }, { halt } })[0];
    EXPECT_FALSE (outside.readable) << "a key above 127 stops the voice";
}

TEST (SidplayerSchedule, CommandsThatAreNotCarriedOver)
{
    const auto jifVoice = voicesOf ({ { jif, c4(), halt }, { halt }, { halt } })[0];
    EXPECT_TRUE (jifVoice.readable);
    // JIF does not stop the voice: its notes are still read, and just the tempo is marked as
    // unknown.
    EXPECT_TRUE (jifVoice.usesJif);
    EXPECT_TRUE (jifVoice.tempoUnreadable);

    const auto sound = voicesOf ({ { volume, { 0x0E, 1 }, { 0xB3, 0 }, c4(), halt }, { halt }, { halt } })[0];
    EXPECT_TRUE (sound.readable);
    EXPECT_TRUE (sound.soundCommandsIgnored);

    for (const Cmd& unsupported : { Cmd { 0x8E, 0 }, Cmd { 0xEE, 5 }, Cmd { 0x01, 0x2E } })
    {
        const auto voice = voicesOf ({ { c4(), unsupported, c4(), halt }, { c4(), halt }, { halt } });
        EXPECT_FALSE (voice[0].readable) << int (unsupported.first);
        // The voice stops at the unsupported command, so what follows it adds no further problem.
        EXPECT_EQ (voice[0].problems, 1u);
        EXPECT_TRUE (voice[1].readable) << "the other voices are still read";
    }

    const auto marked = voicesOf ({ { measure (1), c4(), measure (300), halt }, { halt }, { halt } })[0];
    ASSERT_EQ (marked.markers.size(), 2u);
    // A measure number can be larger than one byte holds.
    EXPECT_EQ (marked.markers[1].number, 300);
    EXPECT_EQ (marked.markers[1].beat, 1.0);
}

TEST (SidplayerSchedule, TheLenientPassCutsTheSongWhereTimingWentWrong)
{
    // No voice ends on a halt, so the strict pass gives nothing and the retry is lenient.
    Voice first;
    for (int i = 0; i < 20; ++i)
        first.push_back (c4 (whole));
    const Voice second = { c4 (whole), c4 (whole), rest (whole) }; // ends at jiffy 432 without halt
    const auto cut = voicesOf ({ first, second, { measure (2), c4 (whole, tie), c4 (whole, tie), c4 (whole), measure (9) } }, true);
    EXPECT_TRUE (cut[1].endedEarly);
    EXPECT_EQ (cut[1].endJiffy, 432u) << "the voice that ended first cuts the song";
    // The song is cut at 432 = 3 * 144, so three of the twenty whole notes remain.
    EXPECT_EQ (cut[0].notes.size(), 3u) << "notes ending after the cut are dropped";
    EXPECT_EQ (notesOf (cut[2]), "0-432:60 ") << "a note ending exactly at the cut stays";
    // The second measure number falls on jiffy 432, the cut itself, and is dropped, although a
    // note may end there.
    EXPECT_EQ (cut[2].markers.size(), 1u);

    // An unsupported command with no timing command after it ends only its own voice.
    const auto alone = voicesOf ({ { c4(), { 0x8E, 0 }, c4() }, { c4(), c4(), c4() }, { c4(), c4() } }, true);
    // Voice 1 stops at jiffy 36, but the song goes on to 72, where voice 3 runs out. Voice 2's
    // third note would end at 108 and is dropped.
    EXPECT_TRUE (alone[0].endedEarly);
    EXPECT_EQ (alone[0].endJiffy, 36u);
    EXPECT_EQ (notesOf (alone[1]), "0-36:60 36-72:60 ");
    EXPECT_EQ (alone[1].endJiffy, 108u) << "its own end; voice 3 ended the song at 72, without its halt";
}
} // namespace
