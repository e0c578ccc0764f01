/*
 * Checks the reader that turns one MIDI source block into notes, curves and counters, before any
 * project timing is applied. The helpers wrap event lines in a minimal project, tokenize it and
 * hand the block to the reader. Times come out in quarter notes from the start of the source.
 * Events that are understood but not carried over raise a counter and the read still succeeds,
 * whereas a broken header, time or byte fails the block with a line number.
 */
#include "Core/Formats/Reaper/ReaperMidi.h"
#include "Core/Music/MidiValues.h"
#include "ReaperFixtures.h"

#include <gtest/gtest.h>

namespace
{
using namespace tonvik::reaper;

struct MidiRead
{
    bool ok = false;
    MidiData data;
    std::string error;
};

/** Reads a source block made of `lines` (the block starts on line 2 of its text). */
MidiRead midi (const std::string& lines)
{
    const auto tokens = tokenize ("<REAPER_PROJECT\n<SOURCE MIDI\n" + lines + ">\n>\n");
    EXPECT_TRUE (tokens.token) << tokens.error;
    MidiRead read;
    if (tokens.token)
        read.ok = readMidi (tokens.token->children.front(), read.data, read.error);
    return read;
}

MidiRead midi960 (const std::string& events)
{
    return midi ("HASDATA 1 960 QN\n" + events);
}

TEST (ReaperMidi, NotesEndAtTheirNoteOffOrSilentNoteOn)
{
    // The fields of a note are start, length, channel, key, velocity and release velocity. A real
    // note-off with velocity 0 gives a release of 0, a silent note-on gives none.
    const auto off = midi960 ("E 480 90 3c 60\nE 480 80 3c 00\n");
    ASSERT_TRUE (off.ok) << off.error;
    EXPECT_EQ (off.data.ppq, 960);
    EXPECT_EQ (off.data.notes, (std::vector<MidiNote> { { 0.5, 0.5, 0, 60, 96, 0 } }));
    EXPECT_EQ (off.data.length, 1.0);

    const auto silent = midi960 ("E 480 90 3c 60\nE 480 90 3c 00\n");
    EXPECT_EQ (silent.data.notes, (std::vector<MidiNote> { { 0.5, 0.5, 0, 60, 96, std::nullopt } }));

    // The note-ons are at 0 and 960 ticks and the first note-off at 1920, so the notes last 2 and
    // 1 quarter notes. The surplus note-off makes no further note.
    const auto twice = midi960 ("E 0 91 3c 60\nE 960 91 3c 50\nE 960 81 3c 40\nE 0 81 3c 40\n");
    EXPECT_EQ (twice.data.notes, (std::vector<MidiNote> { { 0, 2, 1, 60, 96, 64 }, { 1, 1, 1, 60, 80, 64 } }))
        << "both open notes end at the first note-off; the second finds none";

    // A note that is never ended does not enter the list; it only raises openNotes.
    const auto open = midi960 ("E 0 90 3c 60\nE 960 90 3e 60\nE 0 80 3e 00\n");
    EXPECT_EQ (open.data.notes.size(), 1u);
    EXPECT_EQ (open.data.openNotes, 1);
}

TEST (ReaperMidi, CountersTellWhatIsLeftOut)
{
    // The marker's second letter m mutes an event, whereas a lower-case e alone does not. The
    // note-off of a muted note is not counted as skipped. In the last case the note-off falls on
    // tick 480 - 80 = 400, before its note-on at 480, so the note is dropped and counted once.
    const struct
    {
        const char* label;
        std::string events;
        std::int32_t mutedNotes, mutedEvents, skipped, notes, curves;
    } cases[] = {
        { "muted note", "Em 0 90 3c 60\nE 480 80 3c 00\n", 1, 0, 0, 0, 0 },
        { "muted controller", "em 0 b0 07 64\n", 0, 1, 0, 0, 0 },
        { "selected events are not muted", "e 0 90 3c 60\ne 480 80 3c 00\n", 0, 0, 0, 1, 0 },
        { "program change", "E 0 c0 05\n", 0, 0, 1, 0, 0 },
        { "note byte above 127", "E 0 90 80 40\n", 0, 0, 1, 0, 0 },
        { "controller value above 127", "E 0 b0 07 ff\n", 0, 0, 1, 0, 0 },
        { "system status", "E 0 f8 00 00\n", 0, 0, 1, 0, 0 },
        { "extended event line and block", "X 0 0\n<x 10 0\n  abc\n>\n", 0, 0, 2, 0, 0 },
        { "all notes off on channel 0", "E 0 b0 7b 00\nEm 0 b0 7b 00\n", 0, 0, 0, 0, 0 },
        { "all notes off on channel 1", "E 0 b1 7b 00\n", 0, 0, 0, 0, 1 },
        { "a note ended before it began", "E 480 90 3c 60\nE -80 80 3c 00\n", 0, 0, 1, 0, 0 },
    };
    for (const auto& c : cases)
    {
        const auto read = midi960 (c.events);
        ASSERT_TRUE (read.ok) << c.label << ": " << read.error;
        EXPECT_EQ (read.data.mutedNotes, c.mutedNotes) << c.label;
        EXPECT_EQ (read.data.mutedEvents, c.mutedEvents) << c.label;
        EXPECT_EQ (read.data.skippedEvents, c.skipped) << c.label;
        EXPECT_EQ (read.data.notes.size(), static_cast<std::size_t> (c.notes)) << c.label;
        EXPECT_EQ (read.data.curves.size(), static_cast<std::size_t> (c.curves)) << c.label;
    }
}

TEST (ReaperMidi, ExpressionsBecomeCurvesWithTheirShapes)
{
    // An ENV line sets the shape of the point made by the event line directly before it. Without
    // one a point holds, and the NAME line in between breaks the link. Shape 1 is linear; shape 2
    // removes the whole curve of controller 10 and raises bentCurves.
    const auto read = midi960 ("E 0 b1 7b 00\nE 0 e0 00 40\nE 0 d0 40\nE 0 a2 3c 7f\nE 960 b0 07 64\nENV 1\n"
                               "E 0 b0 07 00\nE 0 b0 0a 10\nENV 2\nE 0 b0 0b 10\nNAME x\nENV 1\n");
    ASSERT_TRUE (read.ok) << read.error;
    const auto& curves = read.data.curves;
    ASSERT_EQ (curves.size(), 6u) << "controller 10 is left out for its shape";
    EXPECT_EQ (read.data.bentCurves, 1);

    EXPECT_EQ (curves[0].kind, "channelController");
    EXPECT_EQ (curves[0].channel, 1);
    EXPECT_EQ (curves[0].controller, 123);
    EXPECT_EQ (curves[0].points, (std::vector<MidiCurvePoint> { { 0, "0", "hold" } }));
    // The bend bytes are low before high, so 00 40 is 0x40 * 128 = 8192, the middle of the range.
    EXPECT_EQ (curves[1].kind, "pitchBend");
    EXPECT_EQ (curves[1].controller, -1);
    EXPECT_EQ (curves[1].points.front().value, "0.5");
    EXPECT_EQ (curves[2].kind, "channelPressure");
    EXPECT_EQ (curves[2].points.front().value, *tonvik::midi7ToNormalized (64));
    EXPECT_EQ (curves[3].kind, "polyPressure");
    EXPECT_EQ (curves[3].controller, 60);
    EXPECT_EQ (curves[3].channel, 2);
    // Both points of controller 7 are at time 1 and both are kept, in the order of their lines,
    // which preserves a jump.
    EXPECT_EQ (curves[4].controller, 7);
    EXPECT_EQ (curves[4].points, (std::vector<MidiCurvePoint> { { 1, *tonvik::midi7ToNormalized (100), "linear" }, { 1, "0", "hold" } }))
        << "a shape applies to the point just made only";
    EXPECT_EQ (curves[5].controller, 11);
    EXPECT_EQ (curves[5].points.back().interpolation, "hold") << "another line came between the point and its shape";
}

TEST (ReaperMidi, HeaderAndBytesMustBeReadable)
{
    const struct
    {
        std::string lines;
        std::string error;
    } cases[] = {
        { "HASDATA 1 960\n", "line 2: HASDATA QN is missing" },
        { "HASDATA 0 960 QN\n", "line 2: HASDATA QN is missing" },
        { "E 0 90 3c 60\n", "line 2: HASDATA QN is missing" },
        { "HASDATA 1 0 QN\n", "line 3: PPQ is invalid" },
        { "HASDATA 1 abc QN\n", "Zeile 3: keine Zahl: abc" },
        { "HASDATA 1 960 QN\nE -10 90 3c 60\n", "line 4: MIDI time is invalid" },
        { "HASDATA 1 960 QN\nE x 90 3c 60\n", "Zeile 4: keine Zahl: x" },
        { "HASDATA 1 960 QN\nE 0 90 3c\n", "line 4: MIDI byte is missing" },
        { "HASDATA 1 960 QN\nE 0\n", "line 4: MIDI byte is missing" },
        { "HASDATA 1 960 QN\nE 0 90 100 40\n", "line 4: MIDI byte is invalid" },
        { "HASDATA 1 960 QN\nE 0 90 -1 40\n", "line 4: MIDI byte is invalid" },
        { "HASDATA 1 960 QN\nE 0 90 3g 40\n", "line 4: MIDI byte is invalid" },
        { "HASDATA 1 960 QN\nE 0 90 zz\n", "line 4: MIDI byte is missing" },
        { "HASDATA 1 960 QN\nE 0 d0 \"\"\n", "line 4: MIDI byte is invalid" },
    };
    for (const auto& c : cases)
    {
        const auto read = midi (c.lines);
        EXPECT_FALSE (read.ok) << c.lines;
        EXPECT_EQ (read.error, c.error) << c.lines;
    }

    // The note-on and note-off write the key in different case and must still pair up; a single
    // digit is accepted as a byte.
    const auto spelled = midi960 ("E 0 0x90 7F 7f\nE 10 80 7f 0\n");
    ASSERT_TRUE (spelled.ok) << spelled.error;
    EXPECT_EQ (spelled.data.notes.size(), 1u) << "7F, 7f and 0x90 are all hexadecimal";
}

TEST (ReaperMidi, PoolAndEventsOfTheBlock)
{
    // The pool name keeps its braces, and a block without any event still reads.
    const auto pooled = midi960 ("POOLEDEVTS {ABC}\n");
    ASSERT_TRUE (pooled.ok);
    EXPECT_EQ (pooled.data.pool, "{ABC}");

    // HASDATA alone does not count as events. In the second block it is the Xm line that does.
    const auto tokens = tokenize ("<REAPER_PROJECT\n<SOURCE MIDI\nHASDATA 1 960 QN\n>\n<SOURCE MIDI\nGUID x\nXm 0 0\n>\n>\n");
    ASSERT_TRUE (tokens.token);
    EXPECT_FALSE (hasEvents (tokens.token->children[0]));
    EXPECT_TRUE (hasEvents (tokens.token->children[1]));
}
} // namespace
