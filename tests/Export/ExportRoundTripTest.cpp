/*
 * Writes one small song plan with each of three project writers and checks that every project
 * reads back with the same content. roundTripPlan makes the plan and its sample files, a writer
 * turns it into a project in the same folder, and inspect runs the program at TONVIK_INSPECT on
 * that project and parses the JSON it prints. The assertions compare counts, tempo, signature and
 * track names with the numbers built into the plan, so a change to roundTripPlan has to be
 * followed in both tests.
 */
#include "ExportWriterFixtures.h"

#include "Export/Ableton/AbletonSetWriter.h"
#include "Export/Ableton/AbletonTemplates.h"
#include "Export/DawProject/DawProjectWriter.h"
#include "Export/Reaper/ReaperProjectWriter.h"

#include <gtest/gtest.h>

using namespace writerTest;

namespace
{
/** A group with a MIDI and an audio child, two markers, one tempo change, ten notes and two
    audio clips; the samples sit in "Samples" beside the projects. */
tonvikExport::Plan roundTripPlan (const juce::File& folder)
{
    // The files have to exist before a project is written or inspected, as the tests expect no
    // omitted item and no missing sample.
    const auto loop = wavFile (folder.getChildFile ("Samples/loop.wav"), 2.0);
    const auto hit = wavFile (folder.getChildFile ("Samples/hit.wav"), 1.0, 1);
    auto p = plan();
    p.tempoAutomated = true;
    // The first point repeats the base tempo of 120 from plan(); the second brings the list to the
    // two entries the tests ask for at least.
    p.tempoChanges = { tempoPoint ("0", "120"), tempoPoint ("16", "140") };
    p.markers = { { 0, "Intro" }, { 16, "Drop" } };
    auto group = track ("Band", "g", "tracks");
    auto keys = track ("Keys", "k");
    // A child names its group by id, not by name: "g" is the id given to Band.
    keys.parent = "g";

    // Each note starts one step after the last and lasts half a step, so none overlap; the pitches
    // run from 60 to 69.
    for (int i = 0; i < 10; ++i)
        keys.notes.push_back (note (i, 0.5, 60 + i));

    auto loops = track ("Loops", "l", "audio");
    loops.parent = "g";
    // The source ranges, 0 to 2 and 0 to 1, span the full lengths the two files were written with.
    loops.audioSections = { section (loop, 0, 4, 0, 2), section (hit, 8, 10, 0, 1) };
    p.tracks = { group, keys, loops };
    return p;
}

juce::var inspect (const juce::File& file)
{
    const auto read = run ({ TONVIK_INSPECT, file.getFullPathName() });
    // An ASSERT cannot be used in a function that returns a value, so a failed run is recorded
    // here and the test goes on with whatever the output parses to, a void var if it is no JSON.
    EXPECT_EQ (read.exitCode, 0) << read.output;
    return juce::JSON::parse (read.output);
}

juce::StringArray trackNames (const juce::var& inspected)
{
    juce::StringArray names;

    // getArray gives null when the property is missing or is no array; the list then stays empty
    // and fails the comparison with the expected names.
    if (const auto* list = inspected["trackNames"].getArray())
        for (const auto& name : *list)
            names.add (name.toString());

    return names;
}
} // namespace

TEST (ExportRoundTrip, TheDawProjectAndTheLiveSetOfOnePlanReadBackAlike)
{
    const auto folder = freshFolder ("round-trip");
    const auto p = roundTripPlan (folder);

    const auto dawProject = folder.getChildFile ("Song.dawproject");
    ASSERT_EQ (writeDawProject (p, dawProject, DawProjectSampleMode::Embed).error, "");
    const auto liveSet = folder.getChildFile ("Song.als");
    const auto live = writeAbletonSet (p, liveSet, abletonSetTemplateText());
    ASSERT_EQ (live.error, "");
    // The streamed message is evaluated only when the expectation fails, so front() is not reached
    // with an empty list.
    EXPECT_TRUE (live.omitted.empty()) << texts (live.omitted).front();

    const auto fromDawProject = inspect (dawProject);
    const auto fromLive = inspect (liveSet);

    for (const auto* read : { &fromDawProject, &fromLive })
    {
        const auto format = (*read)["format"].toString();
        // A property the JSON lacks reads as a void var, so this holds when no error is reported.
        EXPECT_EQ ((*read)["error"], juce::var()) << format;
        EXPECT_EQ ((*read)["tempo"].toString(), "120") << format;
        EXPECT_EQ ((*read)["timeSignature"].toString(), "4/4") << format;
        EXPECT_EQ ((int) (*read)["notes"], 10) << format;
        EXPECT_EQ ((int) (*read)["audioClips"], 2) << format;
        EXPECT_EQ ((int) (*read)["markers"], 2) << format;
        EXPECT_EQ ((int) (*read)["missingSamples"], 0) << format << ": every sample is found where the project says";
        EXPECT_GE ((*read)["tempoChanges"].size(), 2) << format;
    }

    EXPECT_EQ (fromDawProject["format"].toString(), "dawproject");
    EXPECT_EQ (fromLive["format"].toString(), "ableton");
    EXPECT_EQ (trackNames (fromDawProject), juce::StringArray ({ "Band", "Keys", "Loops" }));
    // The Live set lists three tracks more than the plan has: two returns and the master, after
    // the plan's own.
    EXPECT_EQ (trackNames (fromLive), juce::StringArray ({ "Band", "Keys", "Loops", "A-Return", "B-Return", "Master" }));
}

TEST (ExportRoundTrip, TheReaperProjectReadsBackThroughTheReaperReader)
{
    const auto folder = freshFolder ("round-trip-reaper");
    const auto p = roundTripPlan (folder);
    const auto file = folder.getChildFile ("Song.rpp");
    const auto written = writeReaperProject (p, file);
    ASSERT_EQ (written.error, "");
    EXPECT_TRUE (written.omitted.empty()) << texts (written.omitted).front();
    // The writer's own counts are checked apart from the reader's below, which tells a note lost
    // in writing from one lost in reading.
    EXPECT_EQ (written.notesWritten, 10);
    EXPECT_EQ (written.audioClipsWritten, 2);

    const auto read = inspect (file);
    EXPECT_EQ (read["format"].toString(), "reaper");
    EXPECT_EQ (read["error"], juce::var());
    EXPECT_EQ (read["tempo"].toString(), "120");
    EXPECT_EQ (read["timeSignature"].toString(), "4/4");
    EXPECT_EQ ((int) read["notes"], 10);
    EXPECT_EQ ((int) read["audioClips"], 2);
    EXPECT_EQ ((int) read["markers"], 2);
    EXPECT_EQ ((int) read["missingSamples"], 0) << "the relative sample paths resolve from the project's folder";
    EXPECT_GE (read["tempoChanges"].size(), 2);
    EXPECT_EQ (trackNames (read), juce::StringArray ({ "Band", "Keys", "Loops" }));
}
