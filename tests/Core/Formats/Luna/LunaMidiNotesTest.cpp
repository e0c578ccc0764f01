/*
 * Checks how the MIDI events of a LUNA clip are paired into notes. notesOf puts the events into a
 * session, reads one clip and returns the notes as XML together with the tally of findings, so a
 * test can compare what was kept with what was only counted. Events belong to a clip through its
 * uid, and they pair by channel and key.
 */
#include "Core/Formats/Luna/LunaMidiNotes.h"
#include "Core/Formats/TreeXml.h"
#include "Core/Music/MidiValues.h"
#include "LunaSessions.h"

#include <gtest/gtest.h>

namespace
{
using namespace tonvik::test;
using namespace tonvik::test::luna;

// Times are in beats. The velocity is passed as text because it is expected in normalized form,
// where 127 becomes 1.
std::string note (const std::string& time, const std::string& duration, int key, const std::string& velocity)
{
    return "<Note time=\"" + time + "\" duration=\"" + duration + "\" key=\"" + std::to_string (key) + "\" vel=\"" + velocity + "\"/>";
}

struct Notes
{
    std::string xml;
    tonvik::FindingTally tally;
};

Notes notesOf (const std::vector<tonvik::LunaMidiEvent>& events, std::int64_t stop = 4 * beat, std::int64_t start = 0)
{
    tonvik::LunaSession session;
    session.midiEvents = events;
    // An unfinished note of another clip. If it were read too, it would appear in the tally as an
    // overlap or as a note-on without its off.
    session.midiEvents.push_back (midi ("other clip", 0, 0x90, 60, 100, 99));
    auto clip = midiClip ("m", "p", start, stop);
    Notes out;
    out.xml = xml (tonvik::luna::midiNotes (session, clip, out.tally));
    return out;
}

TEST (LunaMidiNotes, NotesPairInTheOrderTheyEnd)
{
    // The notes end at beats 0.5, 3 and 4, so the keys come out as 60, 64, 62. The last end lies
    // exactly on the clip's stop and still counts.
    const auto read = notesOf ({ midi ("m", 0, 0x90, 60, 127, 1), midi ("m", beat / 2, 0x80, 60, 0, 2),
                                 midi ("m", beat, 0x90, 62, 64, 3), midi ("m", 4 * beat, 0x90, 62, 0, 4),
                                 midi ("m", 2 * beat, 0x91, 64, 1, 5), midi ("m", 3 * beat, 0x81, 64, 0, 6) });
    EXPECT_EQ (read.xml, "<Notes>" + note ("0", "0.5", 60, "1") + note ("2", "1", 64, *tonvik::midi7ToNormalized (1))
                             + note ("1", "3", 62, *tonvik::midi7ToNormalized (64)) + "</Notes>")
        << "a long note started first and ended last comes last; velocity 0 ends a note";
    EXPECT_TRUE (read.tally.empty());
}

TEST (LunaMidiNotes, AtOneTickNoteOffsComeFirst)
{
    // By row the note-on at beat 1 stands before the note-off of the same tick, and the earliest
    // event comes third. Taken by tick with offs first, they give one note from 0 to 1 with
    // velocity 90 and one from 1 to 2 with 100.
    const auto read = notesOf ({ midi ("m", beat, 0x90, 60, 100, 1), midi ("m", beat, 0x80, 60, 0, 2), midi ("m", 0, 0x90, 60, 90, 3),
                                 midi ("m", 2 * beat, 0x80, 60, 0, 4) });
    EXPECT_EQ (read.xml, "<Notes>" + note ("0", "1", 60, *tonvik::midi7ToNormalized (90)) + note ("1", "1", 60, *tonvik::midi7ToNormalized (100))
                             + "</Notes>");
    EXPECT_TRUE (read.tally.empty()) << "no overlap is counted";
}

TEST (LunaMidiNotes, WhatDoesNotPairIsCounted)
{
    const auto read = notesOf ({
        midi ("m", 0, 0x90, 50, 100, 1), midi ("m", 0, 0x91, 50, 100, 2), // two channels: no overlap
        midi ("m", 0, 0x90, 52, 100, 3), midi ("m", beat, 0x90, 52, 100, 4), midi ("m", 2 * beat, 0x80, 52, 0, 5), // overlap, first closes
        midi ("m", 0, 0x90, 53, 100, 6), midi ("m", 0, 0x90, 53, 100, 7), midi ("m", 0, 0x90, 53, 100, 8),       // three without offs
        midi ("m", beat, 0x80, 55, 0, 9),                                                                          // off without on
        midi ("m", 0, 0xB0, 7, 100, 10), midi ("m", 0, 0xE0, 0, 64, 11), { "m", 0, 16777216, 12 }, midi ("m", 0, 0x90, 200, 1, 13),
        { "m", 0, -1, 14 },
        midi ("m", 0, 0x90, 57, 100, 15), midi ("m", 4 * beat + 1, 0x80, 57, 0, 16),                               // past the clip
        midi ("m", 0, 0x90, 58, 100, 17), midi ("m", 4 * beat, 0x80, 58, 0, 18),                                   // on the clip's end
        midi ("m", -beat, 0x90, 59, 100, 19), midi ("m", beat, 0x80, 59, 0, 20),                                   // before the start
    });
    // The six open notes are two on key 50, one on key 52 and three on key 53. The overlaps are
    // one on key 52 and two on key 53, where the second and third note-on each meet an open note.
    // Counted as other are the controller, the pitch bend, a value beyond three bytes, a key above
    // 127 and a negative value.
    EXPECT_EQ (read.tally, (tonvik::FindingTally { { "luna_midi_invalid_note", 2 },
                                                   { "luna_midi_off_without_on", 1 },
                                                   { "luna_midi_on_without_off", 6 },
                                                   { "luna_midi_other", 5 },
                                                   { "luna_midi_overlap", 3 } }));
    EXPECT_EQ (read.xml, "<Notes>" + note ("0", "2", 52, *tonvik::midi7ToNormalized (100)) + note ("0", "4", 58, *tonvik::midi7ToNormalized (100))
                             + "</Notes>");
}

TEST (LunaMidiNotes, AShiftedClipGivesNoNotes)
{
    // Either shift alone is enough: a clip starting at beat 4, or one whose source starts at 10,
    // gives a single finding and no notes, although its two events would pair.
    for (const auto& [start, sourceStart] : { std::pair<std::int64_t, std::int64_t> { 4 * beat, 0 }, { 0, 10 } })
    {
        tonvik::LunaSession session;
        session.midiEvents = { midi ("m", 0, 0x90, 60, 100, 1), midi ("m", beat, 0x80, 60, 0, 2) };
        auto clip = midiClip ("m", "p", start, 8 * beat);
        clip.midiSourceStart = sourceStart;
        tonvik::FindingTally tally;
        EXPECT_EQ (xml (tonvik::luna::midiNotes (session, clip, tally)), "<Notes/>");
        EXPECT_EQ (tally, (tonvik::FindingTally { { "luna_midi_offset", 1 } }));
    }
}
} // namespace
