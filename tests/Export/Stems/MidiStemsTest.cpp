/*
 * Exports plans of note tracks with tonvik::writeMidiStems, which writes a folder of files and on
 * request one more with all tracks, and with tonvik::writeMidiStemFile, which writes one track
 * chosen by index. Note positions and lengths are given in beats and end up as ticks at 960 per
 * beat. The files are read back through eventsOf for their content, and through storedEvents or
 * mido where the order within a tick matters. Other tests cover the counts of what was left out,
 * stops, error texts and name clashes.
 */
#include "Export/ExportFiles.h"

#include "Export/Stems/MidiStems.h"

#include <juce_audio_basics/juce_audio_basics.h>

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace
{
using namespace tonvik::test;

/** Every track of a MIDI file as the framework reads it, one text per event with its tick. */
std::vector<std::vector<std::string>> eventsOf (const juce::File& file)
{
    // If the file cannot be opened or parsed the result is an empty list, so a caller that takes
    // element 0 relies on the file being there. The argument false to readFrom keeps JUCE from
    // adding note ends that the file lacks.
    juce::FileInputStream stream (file);
    juce::MidiFile midi;
    int format = 0;
    std::vector<std::vector<std::string>> tracks;
    if (! stream.openedOk() || ! midi.readFrom (stream, false, &format))
        return tracks;
    for (int t = 0; t < midi.getNumTracks(); ++t)
    {
        auto& events = tracks.emplace_back();
        for (const auto* holder : *midi.getTrack (t))
        {
            const auto& m = holder->message;
            const auto at = " @" + std::to_string ((long long) m.getTimeStamp());
            if (m.isNoteOn())
                events.push_back ("on " + std::to_string (m.getNoteNumber()) + " v" + std::to_string (m.getVelocity()) + " c"
                                  + std::to_string (m.getChannel()) + at);
            else if (m.isNoteOff())
                events.push_back ("off " + std::to_string (m.getNoteNumber()) + at);
            else if (m.isTempoMetaEvent())
                events.push_back ("tempo " + std::to_string (juce::roundToInt (m.getTempoSecondsPerQuarterNote() * 1e6)) + at);
            else if (m.isTimeSignatureMetaEvent())
            {
                // The second data byte of a time signature is the power of two of the denominator,
                // so 3/8 reads as 3/2^3. Showing the raw exponent keeps even extreme denominators
                // readable.
                const auto* raw = m.getMetaEventData();
                events.push_back ("signature " + std::to_string (raw[0]) + "/2^" + std::to_string (raw[1]) + at);
            }
            else if (m.isController())
                events.push_back ("cc " + std::to_string (m.getControllerNumber()) + "=" + std::to_string (m.getControllerValue()) + at);
            else if (m.isPitchWheel())
                events.push_back ("bend " + std::to_string (m.getPitchWheelValue()) + at);
            else if (m.isChannelPressure())
                events.push_back ("pressure " + std::to_string (m.getChannelPressureValue()) + at);
            else if (m.isAftertouch())
                events.push_back ("key pressure " + std::to_string (m.getNoteNumber()) + "=" + std::to_string (m.getAfterTouchValue()) + at);
            else if (m.isEndOfTrackMetaEvent())
                events.push_back ("end" + at);
            else
                events.push_back ("other" + at);
        }
    }
    return tracks;
}

tonvikExport::CurveEvent curve (std::int64_t tick, std::uint8_t status, std::uint8_t data1, std::uint8_t data2)
{
    return { tick, status, data1, data2 };
}
} // namespace

TEST (MidiStems, OneFilePerTrackAndAllTracksBehindAConductorTrack)
{
    // Five of the six tracks have notes, which makes five files and one with all tracks. Repeated
    // names get a number, with an underscore when the name already ends in a digit, and a track
    // without a name is called Track. A tempo of 125 is 480000 microseconds per quarter.
    auto plan = planOf ({ noteTrack ("Bass", { stemNote (0, 1, 40) }), noteTrack ("Empty", {}),
                          noteTrack ("Bass", { stemNote (1, 0.5, 43, 90, 2), stemNote (2, 1, 45) }),
                          noteTrack ("", { stemNote (0, 1, 60) }), noteTrack ("Take1", { stemNote (0, 1, 61) }),
                          noteTrack ("Take1", { stemNote (0, 1, 62) }) },
                        125);
    plan.numerator = 3;
    plan.denominator = 8;
    const auto folder = freshDirectory ("stems");
    const auto result = tonvik::writeMidiStems (plan, folder, true, {});
    ASSERT_EQ (result.error, "");
    EXPECT_EQ (result.files, 6);
    // The five tracks hold 1 + 2 + 1 + 1 + 1 notes; the file with all tracks does not count them a
    // second time.
    EXPECT_EQ (result.notes, 6);
    EXPECT_TRUE (result.problems.isEmpty());

    const auto midi = folder.getChildFile ("MIDI tracks");
    for (const char* name : { "Bass.mid", "Bass2.mid", "Track.mid", "Take1.mid", "Take1_2.mid", "All MIDI tracks.mid" })
        EXPECT_TRUE (midi.getChildFile (name).existsAsFile()) << name;
    EXPECT_EQ (midi.getNumberOfChildFiles (juce::File::findFiles), 6) << "no file for the empty track, no temporary file";

    // The first note starts at beat 1 and lasts half a beat: ticks 960 to 1440. Its channel is 2
    // in the plan, where counting starts at 0, and 3 in JUCE, where it starts at 1.
    EXPECT_EQ (eventsOf (midi.getChildFile ("Bass2.mid")),
               (std::vector<std::vector<std::string>> { { "tempo 480000 @0", "signature 3/2^3 @0", "on 43 v90 c3 @960",
                                                          "off 43 @1440", "on 45 v100 c1 @1920", "off 45 @2880", "end @2880" } }))
        << "one track alone carries the tempo and signature at tick 0";
    const auto all = eventsOf (midi.getChildFile ("All MIDI tracks.mid"));
    // The conductor track comes first and then the five tracks with notes; the empty one takes no
    // place.
    ASSERT_EQ (all.size(), 6u);
    EXPECT_EQ (all[0], (std::vector<std::string> { "tempo 480000 @0", "signature 3/2^3 @0", "end @0" }));
    EXPECT_EQ (all[1], (std::vector<std::string> { "on 40 v100 c1 @0", "off 40 @960", "end @960" }))
        << "the tracks in plan order carry no tempo of their own";
}

TEST (MidiStems, AStandardReaderSeesTheSameFiles)
{
    if (! hasMido())
        GTEST_SKIP() << "python3-mido is not installed (scripts/setup installs it)";
    // The notes of the first track are given in reverse to show that the writer sorts them. At 97
    // bpm a quarter lasts 618556.7 microseconds, rounded to 618557.
    const auto plan = planOf ({ noteTrack ("Bass", { stemNote (1, 1, 40), stemNote (0, 1, 40) }),
                                noteTrack ("Bass", { stemNote (0, 2, 50, 64, 9) }) },
                              97);
    const auto folder = freshDirectory ("stems");
    ASSERT_EQ (tonvik::writeMidiStems (plan, folder, true, {}).error, "");
    const auto midi = folder.getChildFile ("MIDI tracks");

    EXPECT_EQ (midoListing (midi.getChildFile ("Bass.mid")),
               "type 1 ticks 960\ntrack 0\nnote_on 40 v100 c0 @0\nset_tempo 618557 @0\ntime_signature 4/4 @0\n"
               "note_off 40 v0 c0 @960\nnote_on 40 v100 c0 @960\nnote_off 40 v0 c0 @1920\nend_of_track @1920\n")
        << "the end and the start at one tick: the end first, whatever the note order";
    EXPECT_EQ (midoListing (midi.getChildFile ("All MIDI tracks.mid")),
               "type 1 ticks 960\ntrack 0\nset_tempo 618557 @0\ntime_signature 4/4 @0\nend_of_track @0\n"
               "track 1\nnote_on 40 v100 c0 @0\nnote_off 40 v0 c0 @960\nnote_on 40 v100 c0 @960\nnote_off 40 v0 c0 @1920\n"
               "end_of_track @1920\ntrack 2\nnote_on 50 v64 c9 @0\nnote_off 50 v0 c9 @1920\nend_of_track @1920\n");
}

TEST (MidiStems, AnEndAndAStartAtOneTickAreStoredEndFirst)
{
    const auto result = tonvik::writeMidiStemFile (planOf ({ noteTrack ("x", { stemNote (1, 1, 40), stemNote (0.5, 0.5, 41),
                                                                               stemNote (0, 1, 40) }) }),
                                                   0, freshDirectory ("one"));
    ASSERT_EQ (result.error, "");
    // Meta events 81 and 88 are tempo and time signature, and a note start at tick 0 is stored
    // ahead of them. The JUCE reader moves ends before starts by itself, so only the stored bytes
    // can prove the order at tick 960.
    EXPECT_EQ (storedEvents (result.file).at (0),
               (std::vector<std::string> { "on 40 v100 @0", "meta 81 @0", "meta 88 @0", "on 41 v100 @480", "off 41 @960",
                                           "off 40 @960", "on 40 v100 @960", "off 40 @1920", "end @1920" }));
}

TEST (MidiStems, NotesThatCannotBeWrittenAreLeftOut)
{
    auto muted = stemNote (0, 1, 60);
    muted.muted = true;
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    // Each note breaks one rule. A length of 1/1921 beat is just under half a tick and rounds to
    // 0. A velocity of 0 would mean a note end in MIDI. A start at 1e16 beats is 9.6e18 ticks,
    // more than a signed 64 bit number can hold.
    const tonvikExport::Note dropped[] = { muted,
                                           stemNote (-0.001, 1, 60),
                                           stemNote (0, 0, 60),
                                           stemNote (0, 1.0 / 1921, 60),
                                           stemNote (nan, 1, 60),
                                           stemNote (0, inf, 60),
                                           stemNote (0, 1, 128),
                                           stemNote (0, 1, -1),
                                           stemNote (0, 1, 60, 0),
                                           stemNote (0, 1, 60, 128),
                                           stemNote (0, 1, 60, 100, 16),
                                           stemNote (1e16, 1, 60) };
    for (const auto& note : dropped)
    {
        const auto result = tonvik::writeMidiStemFile (planOf ({ noteTrack ("x", { note }) }), 0, freshDirectory ("one"));
        // Having nothing to write is not an error: the file is simply not set.
        EXPECT_EQ (result.file, juce::File()) << note.start << " " << note.length << " p" << note.pitch << " v" << note.velocity;
        EXPECT_EQ (result.error, "");
    }

    // The stems count what they leave out, also of a track that gets no file.
    std::vector<tonvikExport::Note> kept (std::begin (dropped), std::end (dropped));
    // One playable note is enough for the track to get its file, so the counts below come from a
    // real export.
    kept.push_back (stemNote (2, 1, 62));
    const auto stems = tonvik::writeMidiStems (planOf ({ noteTrack ("kept", kept), noteTrack ("silent", { muted }) }),
                                               freshDirectory ("stems"), true, {});
    ASSERT_EQ (stems.error, "");
    EXPECT_EQ (stems.files, 2) << "one track and the file of all";
    EXPECT_EQ (stems.notes, 1);
    EXPECT_EQ (stems.mutedNotesLeftOut, 2) << "the muted notes of both tracks";
    // Eleven of the twelve notes are counted here, since the muted one has a count of its own.
    EXPECT_EQ (stems.notesLeftOut, (std::int32_t) std::size (dropped) - 1) << "the notes no file can hold";

    // A plan that plays nothing makes no folder.
    const auto silent = freshDirectory ("silent");
    const auto none = tonvik::writeMidiStems (planOf ({ noteTrack ("silent", { muted }) }), silent, true, {});
    EXPECT_EQ (none.error, "");
    EXPECT_EQ (none.files, 0);
    EXPECT_FALSE (silent.getChildFile ("MIDI tracks").exists());

    const auto shortest = tonvik::writeMidiStemFile (planOf ({ noteTrack ("x", { stemNote (0, 1.0 / 1920, 60) }) }), 0,
                                                     freshDirectory ("one"));
    ASSERT_EQ (shortest.notes, 1) << "half a tick rounds up to one";
    // Start, tempo and signature share tick 0, so the end is the fourth event in whichever order
    // those three come.
    EXPECT_EQ (eventsOf (shortest.file)[0][3], "off 60 @1");
}

TEST (MidiStems, CurveEventsFollowTheirStatusAndATrackOfCurvesAloneGetsAFile)
{
    auto track = noteTrack ("Curves", { stemNote (0, 1, 60) });
    // With its only note muted, the track gets its file through the curve events alone.
    track.notes[0].muted = true;
    // The upper four bits of the status give the kind of event and the lower four the channel, so
    // 0xB1 is a controller on the second channel. The bend bytes 0 and 64 combine to 64 * 128 =
    // 8192, the middle position. The events are given out of order and must come out by tick, and
    // the last one at 960 sets the end of the track.
    track.curveEvents = { curve (960, 0xB1, 7, 100), curve (0, 0xE0, 0, 64), curve (480, 0xD3, 90, 0),
                          curve (480, 0xA0, 60, 30), curve (480, 0xC0, 5, 0), curve (720, 0x90, 60, 100) };
    const auto folder = freshDirectory ("stems");
    const auto result = tonvik::writeMidiStems (planOf ({ track }), folder, false, {});
    ASSERT_EQ (result.error, "");
    EXPECT_EQ (result.files, 1);
    EXPECT_EQ (result.notes, 0);
    EXPECT_EQ (eventsOf (folder.getChildFile ("MIDI tracks/Curves.mid"))[0],
               (std::vector<std::string> { "bend 8192 @0", "tempo 500000 @0", "signature 4/2^2 @0", "pressure 90 @480",
                                           "key pressure 60=30 @480", "cc 7=100 @960", "end @960" }))
        << "program changes and note events among the curves are left out";

    auto atOneTick = noteTrack ("x", { stemNote (0, 1, 60) });
    // In a clip export the order at a shared tick is the opposite, with curves before note ends,
    // so the two writers cannot simply share one ordering.
    atOneTick.curveEvents = { curve (960, 0xB0, 1, 1) };
    EXPECT_EQ (eventsOf (tonvik::writeMidiStemFile (planOf ({ atOneTick }), 0, freshDirectory ("one")).file)[0][3], "off 60 @960")
        << "a note end comes before a curve event of its tick";
}

TEST (MidiStems, TempoAndSignatureEvents)
{
    struct Case
    {
        double bpm;
        std::int32_t denominator;
        std::vector<std::string> head;
    };
    // A denominator that is not a power of two moves to a nearby one: 3 becomes 2^2. A tempo that
    // is zero, negative or infinite leaves out its event but not the signature. At 1 bpm a quarter
    // would last 60000000 microseconds, which is cut to 16777215, the most the three bytes of the
    // event can hold.
    const Case cases[] = {
        { 120, 4, { "tempo 500000 @0", "signature 4/2^2 @0", "end @0" } },
        { 0, 4, { "signature 4/2^2 @0", "end @0" } },
        { -90, 3, { "signature 4/2^2 @0", "end @0" } },
        { std::numeric_limits<double>::infinity(), 1, { "signature 4/2^0 @0", "end @0" } },
        { 1.0, 2147483647, { "tempo 16777215 @0", "signature 4/2^31 @0", "end @0" } },
    };
    for (const auto& c : cases)
    {
        auto plan = planOf ({ noteTrack ("x", { stemNote (0, 1, 60) }) }, c.bpm);
        plan.denominator = c.denominator;
        const auto folder = freshDirectory ("stems");
        ASSERT_EQ (tonvik::writeMidiStems (plan, folder, true, {}).error, "") << c.bpm;
        EXPECT_EQ (eventsOf (folder.getChildFile ("MIDI tracks/All MIDI tracks.mid"))[0], c.head) << c.bpm << " " << c.denominator;
    }
}

TEST (MidiStems, TempoChangesStopsAndErrors)
{
    auto plan = planOf ({ noteTrack ("A", { stemNote (0, 1, 60) }), noteTrack ("B", { stemNote (0, 1, 61) }) });
    plan.tempoAutomated = true;
    const juce::String tempoText ("Tempo changes are not written to MIDI files; the starting tempo is used.");

    auto result = tonvik::writeMidiStems (plan, freshDirectory ("stems"), true, {});
    // The notice appears once, however many tracks and files the export has.
    EXPECT_EQ (result.problems, juce::StringArray (tempoText));
    EXPECT_EQ (tonvik::writeMidiStemFile (plan, 1, freshDirectory ("one")).problems, juce::StringArray (tempoText));

    int asked = 0;
    const auto folder = freshDirectory ("stems");
    // The first question is answered with no and the second with yes, so the file of track A is
    // finished and stays, while track B and the file with all tracks are not written.
    result = tonvik::writeMidiStems (plan, folder, true, [&asked] { return ++asked > 1; });
    EXPECT_EQ (result.error, "");
    EXPECT_EQ (result.files, 1);
    EXPECT_TRUE (result.problems.isEmpty()) << "a stop leaves out the tempo text";
    EXPECT_EQ (folder.getChildFile ("MIDI tracks").getNumberOfChildFiles (juce::File::findFiles), 1);

    auto incomplete = plan;
    incomplete.complete = false;
    auto unsigned_ = plan;
    // A denominator of zero has no power of two and is refused with the same text as an incomplete
    // plan.
    unsigned_.denominator = 0;
    for (const auto* bad : { &incomplete, &unsigned_ })
    {
        EXPECT_EQ (tonvik::writeMidiStems (*bad, freshDirectory ("stems"), false, {}).error, "The time signature is missing or invalid");
        EXPECT_EQ (tonvik::writeMidiStemFile (*bad, 0, freshDirectory ("one")).error, "The time signature is missing or invalid");
    }
    // The plan has two tracks, so index 2 is the first one past the end.
    EXPECT_EQ (tonvik::writeMidiStemFile (plan, 2, freshDirectory ("one")).error, "The track could not be matched");

    const auto blocked = freshDirectory ("blocked");
    blocked.getChildFile ("MIDI tracks").replaceWithText ("a file where the folder goes");
    const auto why = "The folder MIDI tracks could not be created in " + blocked.getFullPathName() + ": a file stands where the folder belongs";
    EXPECT_EQ (tonvik::writeMidiStems (plan, blocked, false, {}).error, why);
    // This function writes straight into the folder it is given, without adding MIDI tracks
    // itself, so the path of the blocking file has to be passed to get the same error.
    EXPECT_EQ (tonvik::writeMidiStemFile (plan, 0, blocked.getChildFile ("MIDI tracks")).error, why);

    const auto taken = freshDirectory ("taken");
    // The name is taken by a folder with content, so the export has to move on to the next number
    // and not clear the place.
    taken.getChildFile ("MIDI tracks/A.mid").createDirectory();
    taken.getChildFile ("MIDI tracks/A.mid/inside").replaceWithText ("x");
    result = tonvik::writeMidiStems (plan, taken, false, {});
    EXPECT_EQ (result.error, "");
    EXPECT_TRUE (taken.getChildFile ("MIDI tracks/A2.mid").existsAsFile()) << "a taken name is never written over";
}

TEST (MidiStems, OneTrackReplacesAnEarlierFileOfItsName)
{
    const auto folder = freshDirectory ("one");
    // Both tracks have the same name, in which the colon and the slash become underscores. The
    // single-track export adds no number for a repeated name, so the second call lands on the file
    // of the first.
    const auto plan = planOf ({ noteTrack ("Lead: 1/2", { stemNote (0, 1, 60) }), noteTrack ("Lead: 1/2", { stemNote (0, 1, 72) }) });
    const auto first = tonvik::writeMidiStemFile (plan, 0, folder);
    ASSERT_EQ (first.error, "");
    EXPECT_EQ (first.file.getFileName(), "Lead_ 1_2.mid");
    const auto second = tonvik::writeMidiStemFile (plan, 1, folder);
    EXPECT_EQ (second.file, first.file);
    EXPECT_EQ (eventsOf (second.file)[0][0], "on 72 v100 c1 @0");
    // A count of one also shows that no temporary file is left after the replacement.
    EXPECT_EQ (folder.getNumberOfChildFiles (juce::File::findFiles), 1);
}
