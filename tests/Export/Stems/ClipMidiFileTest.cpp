/*
 * Exports single clips with tonvik::exportClipMidi and compares the written events with the notes,
 * tempo and expressions passed in. Times are ticks at 960 per quarter, and velocities come in as
 * text between 0 and 1. Most checks read the file through readBack, which uses JUCE; the ones that
 * depend on the order of events within a tick use the stored events or mido instead. Error texts
 * and the counts of skipped or altered content are checked beside the files.
 */
#include "Export/ExportFiles.h"

#include "Export/Stems/ClipMidiFile.h"

#include <juce_audio_basics/juce_audio_basics.h>

#include <gtest/gtest.h>

namespace
{
// The default velocity of 0.5 is written as 64, since 0.5 * 127 = 63.5 rounds up. Passing
// std::nullopt makes a note without a velocity.
tonvik::UsedNote note (std::int64_t time, std::int64_t duration, int key, std::optional<std::string> velocity = "0.5")
{
    return tonvik::test::usedNote (time, duration, key, std::move (velocity));
}

// Only names the folder and does not create it, which leaves that step to the export.
juce::File folder()
{
    return juce::File (tonvik::test::freshFolder ("clips").string()).getChildFile ("clips");
}

struct ReadBack
{
    // Stays -1 when the file cannot be opened or parsed, so a failed read cannot pass for a real
    // format.
    int format = -1;
    int ticksPerQuarter = 0;
    int tracks = 0;
    /** "on 60 @0", "off 60 @960", "tempo 500000 @0", "cc 7=100 @0", "end @1920" */
    std::vector<std::string> events;
};

// Describes the first track only, and events of kinds not listed in the chain below are dropped
// without a trace.
ReadBack readBack (const juce::File& file)
{
    ReadBack result;
    juce::FileInputStream stream (file);
    juce::MidiFile midi;
    int format = -1;
    // The argument false stops JUCE from adding note ends of its own, so a note end in the list
    // was really in the file. JUCE still sorts ends before starts at the same tick, which makes
    // this reader unfit for checking their stored order.
    if (! stream.openedOk() || ! midi.readFrom (stream, false, &format))
        return result;
    result.format = format;
    result.ticksPerQuarter = midi.getTimeFormat();
    result.tracks = midi.getNumTracks();
    for (const auto* holder : *midi.getTrack (0))
    {
        const auto& m = holder->message;
        const auto at = " @" + std::to_string ((long long) m.getTimeStamp());
        if (m.isNoteOn())
            result.events.push_back ("on " + std::to_string (m.getNoteNumber()) + " v" + std::to_string (m.getVelocity()) + at);
        else if (m.isNoteOff())
            result.events.push_back ("off " + std::to_string (m.getNoteNumber()) + " v" + std::to_string (m.getVelocity()) + at);
        else if (m.isTempoMetaEvent())
            result.events.push_back ("tempo " + std::to_string (juce::roundToInt (m.getTempoSecondsPerQuarterNote() * 1e6)) + at);
        else if (m.isController())
            result.events.push_back ("cc " + std::to_string (m.getControllerNumber()) + "=" + std::to_string (m.getControllerValue()) + at);
        else if (m.isEndOfTrackMetaEvent())
            result.events.push_back ("end" + at);
    }
    return result;
}
} // namespace

TEST (ClipMidiFile, NamesKeepOnlyPlainCharacters)
{
    // Characters that are not allowed are dropped, not replaced, and a title with nothing left
    // becomes clip. CON is a reserved device name on Windows and gets an underscore, and dots and
    // spaces at the end are cut.
    const std::pair<const char*, const char*> cases[] = {
        { "Bass: verse/2", "Bass verse2.mid" },
        { ":/*?", "clip.mid" },
        { "", "clip.mid" },
        { "Lead_1-b.v2", "Lead_1-b.v2.mid" },
        { "CON", "CON_.mid" },
        { "Pad ...", "Pad.mid" },
    };
    for (const auto& [title, name] : cases)
        EXPECT_EQ (tonvik::clipMidiFileName (juce::String::fromUTF8 (title)), name) << title;
    // Letters outside ASCII are dropped as well: without ü and ß only G, r and e remain.
    EXPECT_EQ (tonvik::clipMidiFileName (juce::String::fromUTF8 ("Grüße")), "Gre.mid");
}

TEST (ClipMidiFile, WritesOneTrackAt960WithTempoNotesAndEnd)
{
    const auto result = tonvik::exportClipMidi (folder(), "Riff", { note (0, 960, 60), note (960, 480, 62, std::nullopt) }, 1920,
                                                120.0, {}, std::nullopt);
    ASSERT_EQ (result.error, "");
    EXPECT_EQ (result.file.getFileName(), "Riff.mid");
    // A note without a velocity is counted but still written, with the same 64 as the default.
    EXPECT_EQ (result.notesWithoutVelocity, 1);
    // The count is 1 for the whole clip, although it has two notes.
    EXPECT_EQ (result.unknownChannelCurves, 1) << "no expressions given";
    const auto back = readBack (result.file);
    EXPECT_EQ (back.format, 1);
    EXPECT_EQ (back.ticksPerQuarter, 960);
    EXPECT_EQ (back.tracks, 1);
    // The last note ends at 1440, but the end of the track stays at the clip length of 1920, so
    // the silence at the end of the clip is kept. 120 bpm is 500000 microseconds per quarter.
    EXPECT_EQ (back.events, (std::vector<std::string> { "tempo 500000 @0", "on 60 v64 @0", "off 60 v0 @960",
                                                         "on 62 v64 @960", "off 62 v0 @1440", "end @1920" }));
}

TEST (ClipMidiFile, NotesOutsideTheClipAreSkippedAndLongOnesCut)
{
    auto badChannel = note (0, 10, 60);
    // Channels count from 0, so 16 is the first one out of range.
    badChannel.channel = 16;
    const auto result = tonvik::exportClipMidi (folder(), "x",
                                                { note (0, 960, 60), note (0, 10, 128), note (480, 10, 61),
                                                  note (-1, 10, 62), note (10, 0, 63), badChannel },
                                                480, std::nullopt, {}, std::nullopt);
    ASSERT_EQ (result.error, "");
    EXPECT_EQ (result.notesSkipped, 5) << "pitch 128, time = length, negative time, no duration, channel 16";
    EXPECT_EQ (readBack (result.file).events, (std::vector<std::string> { "on 60 v64 @0", "off 60 v0 @480", "end @480" }))
        << "no tempo event without a tempo; the long note ends with the clip";

    // A tempo of zero or below is treated like a missing one, so the first event is the note
    // itself.
    for (const std::optional<double> tempo : { std::optional<double> (0.0), std::optional<double> (-5.0) })
    {
        const auto again = tonvik::exportClipMidi (folder(), "x", { note (0, 10, 60) }, 480, tempo, {}, std::nullopt);
        EXPECT_EQ (readBack (again.file).events.front(), "on 60 v64 @0");
    }
}

TEST (ClipMidiFile, AtOneTickEveryEndComesBeforeAnyStart)
{
    tonvik::UsedExpressions expressions;
    // There must be one entry per note; with another count the curves would not be used at all.
    expressions.notes.resize (3);
    tonvik::UsedClipCurve wheel;
    wheel.expression = "channelController";
    wheel.controller = "1";
    wheel.points = { { 960, "0.5", std::nullopt } };
    expressions.curves = { wheel };

    // Whatever order the notes come in, the end at 960 must not cut the note that starts there.
    const std::vector<std::vector<tonvik::UsedNote>> orders {
        { note (0, 960, 60), note (960, 960, 60), note (960, 960, 62) },
        { note (960, 960, 60), note (960, 960, 62), note (0, 960, 60) },
    };
    for (const auto& notes : orders)
    {
        const auto result = tonvik::exportClipMidi (folder(), "x", notes, 1920, 120.0, {}, expressions);
        ASSERT_EQ (result.error, "");
        // Reads the events as they are stored, because the JUCE reader would put the ends first by
        // itself and hide a wrong order.
        const auto events = tonvik::test::storedEvents (result.file).at (0);
        // One tempo, three starts, three ends, one controller event and the end of the track make
        // nine. The order of the two starts at 960 is left open, and two note ends share tick 1920
        // with the end of the track.
        ASSERT_EQ (events.size(), 9u);
        EXPECT_EQ (events[2], "cc 1=64 @960") << "curves first at their tick";
        EXPECT_EQ (events[3], "off 60 @960");
        EXPECT_TRUE (events[4].starts_with ("on ") && events[5].starts_with ("on ")) << events[4] << ", " << events[5];
        EXPECT_EQ (events.back(), "end @1920") << "the end of the track last";
    }
}

TEST (ClipMidiFile, AStandardReaderSeesBothNotesWithTheirLengths)
{
    if (! tonvik::test::hasMido())
        GTEST_SKIP() << "python3-mido is not installed (scripts/setup installs it)";
    // The later note is given first, and mido counts channels from 0, hence c0.
    const auto result = tonvik::exportClipMidi (folder(), "x", { note (960, 480, 60), note (0, 960, 60) }, 1920, std::nullopt,
                                                {}, std::nullopt);
    ASSERT_EQ (result.error, "");
    EXPECT_EQ (tonvik::test::midoListing (result.file),
               "type 1 ticks 960\ntrack 0\nnote_on 60 v64 c0 @0\nnote_off 60 v0 c0 @960\nnote_on 60 v64 c0 @960\n"
               "note_off 60 v0 c0 @1440\nend_of_track @1920\n");
}

TEST (ClipMidiFile, ExpressionsGiveCurvesAndReleaseVelocitiesOnlyWithOneEntryPerNote)
{
    tonvik::UsedExpressions expressions;
    expressions.notes.resize (2);
    // A release velocity of 1 becomes 127. The second entry has no release velocity, so that note
    // falls back to its own 0.5, written as 64. Its single expression cannot go into the file and
    // is counted as left out.
    expressions.notes[0].rel = "1";
    expressions.notes[1].expressions.push_back ({});
    auto released = note (960, 480, 64);
    released.rel = "0.5";

    auto result = tonvik::exportClipMidi (folder(), "x", { note (0, 480, 60), released }, 1920, std::nullopt, {}, expressions);
    ASSERT_EQ (result.error, "");
    EXPECT_EQ (result.unknownChannelCurves, 0);
    EXPECT_EQ (result.expressionNotesLeftOut, 1);
    auto events = readBack (result.file).events;
    EXPECT_EQ (events[1], "off 60 v127 @480") << "the expression entry's release velocity";
    EXPECT_EQ (events[3], "off 64 v64 @1440") << "else the note's own";

    // Entries belong to notes by their position. With one entry for two notes the match is
    // unknown, so the whole set is ignored and the count of notes with left-out expressions
    // returns to 0.
    expressions.notes.pop_back();
    result = tonvik::exportClipMidi (folder(), "x", { note (0, 480, 60), released }, 1920, std::nullopt, {}, expressions);
    EXPECT_EQ (result.unknownChannelCurves, 1) << "one entry fewer than notes";
    EXPECT_EQ (result.expressionNotesLeftOut, 0);
}

TEST (ClipMidiFile, ErrorsComeInTheirOrderAndASecondExportReplacesTheFirst)
{
    EXPECT_EQ (tonvik::exportClipMidi (folder(), "x", { note (0, 10, 60) }, 0, 120.0, {}, std::nullopt).error,
               "Clip has no positive duration");

    const auto blocker = juce::File (tonvik::test::freshFolder ("blocked").string()).getChildFile ("clips");
    blocker.replaceWithText ("a file where the folder should be");
    EXPECT_EQ (tonvik::exportClipMidi (blocker, "x", { note (0, 10, 60) }, 480, 120.0, {}, std::nullopt).error,
               "The clips folder could not be created");

    // Both exports need this one folder value, as the second can only replace the first in the
    // same place.
    const auto clips = folder();
    const auto first = tonvik::exportClipMidi (clips, "Riff", { note (0, 10, 60), note (20, 10, 61) }, 480, {}, {}, {});
    const auto second = tonvik::exportClipMidi (clips, "Riff", { note (0, 10, 72) }, 480, {}, {}, {});
    ASSERT_EQ (second.error, "");
    EXPECT_EQ (second.file, first.file);
    // The first export had two notes, so finding one shows that the file was replaced and not
    // added to.
    EXPECT_EQ (readBack (second.file).events, (std::vector<std::string> { "on 72 v64 @0", "off 72 v0 @10", "end @480" }));

    // The target is used exactly as given, including its unusual ending.
    const auto target = clips.getChildFile ("Riff.mid.tmp");
    const auto toTarget = tonvik::exportClipMidi (clips, "Riff", { note (0, 10, 60) }, 480, {}, target, {});
    EXPECT_EQ (toTarget.file, target);
    EXPECT_TRUE (first.file.existsAsFile()) << "a given target leaves the named file alone";
}
