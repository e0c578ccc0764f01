/*
 * Stores small projects in a real database and checks how one track, found by its key, becomes a
 * MIDI file in a folder per project. Data runs from song() through store() to a project id, which
 * loadTrackPlan turns into a plan and writeTrackMidiFile into a file. Errors come back as text for
 * the user, while details go to the log that the fixture captures. The last test needs no
 * database: it checks how the error text is chosen from a plan and the number of matching tracks.
 */
#include "Export/ExportFiles.h"

#include "Export/Stems/TrackDragFiles.h"
#include "Library/Writing/ProjectWriter.h"
#include "Support/LogCapture.h"

#include <juce_audio_basics/juce_audio_basics.h>

#include <gtest/gtest.h>

namespace
{
using namespace tonvik::test;

/** "Bass" (key t1) plays C2 and D2 over one 4-beat clip at beat 4; "Drums" (key t2) has only an
    audio clip. 120 BPM in 4/4 unless changed. */
tonvik::Project song (const juce::File& folder, const std::string& bassName = "Bass")
{
    tonvik::Project p;
    const auto file = folder.getChildFile ("Song.dawproject");
    file.replaceWithText ("stored in the library");
    p.path = file.getFullPathName().toStdString();
    p.sourceFormat = "dawproject";
    // Built from the path, so songs in different folders get different checksums although their
    // files hold the same text. The source size of 21 is the length of that text.
    p.sourceChecksum = juce::String::toHexString (file.getFullPathName().hashCode64()).toStdString() + std::string (48, '0');
    p.sourceModified = 1700000000000;
    p.sourceSize = 21;
    p.tempo = "120";
    p.timeSigNum = "4";
    p.timeSigDen = "4";
    auto& bass = p.tracks.emplace_back();
    bass.dawId = "t1";
    bass.name = bassName;
    auto& drums = p.tracks.emplace_back();
    drums.dawId = "t2";
    drums.name = "Drums";
    drums.contentType = "audio";

    tonvik::Clip clip;
    clip.trackDawId = "t1";
    clip.time = "4";
    clip.duration = "4";
    clip.timeUnit = "beats";
    tonvik::Content content;
    content.kind = tonvik::ContentKind::notes;
    clip.contents.push_back (content);
    tonvik::ClipAnalysis analysis;
    // Note positions count from the start of the clip, at 960 ticks a beat: C2 fills the first
    // beat, D2 the second, and 3840 ticks are the clip's 4 beats. The content above has only a
    // kind; the notes stand here.
    std::vector<tonvik::UsedNote> notes { usedNote (0, 960, 36, "0.8"), usedNote (960, 960, 38, "0.8") };
    analysis.noteCount = tonvik::Value<std::int64_t>::of (2, tonvik::Origin::computed);
    analysis.usedTicks = tonvik::Value<std::int64_t>::of (3840, tonvik::Origin::computed);
    analysis.usedNotes = tonvik::Value<std::vector<tonvik::UsedNote>>::of (std::move (notes), tonvik::Origin::computed);
    p.clips.push_back (clip);

    // 4800 frames at 48000 Hz are the 0.1 s given as audioDuration below.
    const auto kick = wavFile (folder.getChildFile ("kick.wav"), 48000, 1, 4800, [] (int) { return 0.25; });
    tonvik::Clip audio;
    audio.trackDawId = "t2";
    audio.time = "0";
    audio.duration = "1";
    audio.timeUnit = "beats";
    audio.contentTimeUnit = "seconds";
    tonvik::Content sample;
    sample.kind = tonvik::ContentKind::audio;
    sample.audioPath = kick.getFullPathName().toStdString();
    sample.audioExternal = "true";
    sample.audioDuration = "0.1";
    audio.contents.push_back (sample);
    p.clips.push_back (audio);
    tonvik::ClipAnalysis none;
    none.usedNotes = tonvik::Value<std::vector<tonvik::UsedNote>>::of ({}, tonvik::Origin::computed);
    // Same order as the clips, since nothing else set here ties an analysis to its clip. The audio
    // clip has a known but empty note list, not an unknown one.
    p.clipAnalyses = { analysis, none };
    return p;
}

class TrackDragFiles : public ::testing::Test
{
protected:
    void SetUp() override
    {
        root = freshDirectory ("track-drag");
        ASSERT_TRUE (writer.open (root.getChildFile ("data/tonvik.db"), TonvikDatabase::Role::Writer)) << writer.lastError;
    }

    /** A fresh song folder of its own, so that every stored project has its own path. */
    juce::File songFolder()
    {
        // The free name is picked from what exists on disk, so the folder must be created at once;
        // otherwise the next call would return the same one.
        auto folder = root.getChildFile ("music").getNonexistentChildFile ("song", "", false);
        folder.createDirectory();
        return folder;
    }

    // Opens and closes the transaction around the write, so callers must not have one open. An
    // error text rolls everything back and fails the test, but the method still returns.
    std::int64_t store (const tonvik::Project& project)
    {
        EXPECT_TRUE (writer.execute ("BEGIN IMMEDIATE"));
        ProjectWriter::Result stored;
        const auto error = ProjectWriter::write (writer, project, stored);
        EXPECT_TRUE (writer.execute (error.isEmpty() ? "COMMIT" : "ROLLBACK"));
        EXPECT_EQ (error, "");
        return stored.projectId;
    }

    // Only names the folder. SetUp does not create it, and one test relies on it being absent
    // until a file is written.
    juce::File tracks() const { return root.getChildFile ("data/tracks"); }

    juce::File root;
    TonvikDatabase writer;
    LogCapture log;
};
} // namespace

TEST_F (TrackDragFiles, TheTrackIsWrittenIntoItsProjectFolderAndReplacesAnEarlierDrag)
{
    const auto id = store (song (songFolder()));
    juce::String error;
    const auto file = tonvik::writeTrackMidiFile (writer, id, "uid-1", "t1", tracks(), error);
    EXPECT_EQ (error, "");
    ASSERT_EQ (file, tracks().getChildFile ("uid-1/Bass.mid"));
    const auto events = storedEvents (file);
    ASSERT_EQ (events.size(), 1u);
    // The clip starts at beat 4, so 4 * 960 = 3840 is added to each note's tick. Velocity 0.8 *
    // 127 = 101.6 is rounded to 102. Meta 81 is the tempo and meta 88 the time signature.
    EXPECT_EQ (events[0], (std::vector<std::string> { "meta 81 @0", "meta 88 @0", "on 36 v102 @3840", "off 36 @4800",
                                                      "on 38 v102 @4800", "off 38 @5760", "end @5760" }))
        << "the notes at their place in the song, from beat 0";

    // Other text at the same path shows that the second call writes the file anew, and the count
    // of 1 that it adds no numbered copy.
    file.replaceWithText ("an earlier drag");
    EXPECT_EQ (tonvik::writeTrackMidiFile (writer, id, "uid-1", "t1", tracks(), error), file);
    EXPECT_EQ (tracks().getChildFile ("uid-1").findChildFiles (juce::File::findFiles, false).size(), 1);
    EXPECT_EQ (storedEvents (file), events);
}

TEST_F (TrackDragFiles, FolderAndFileNamesAreMadeSafe)
{
    struct Case
    {
        juce::String uid;
        std::string trackName;
        const char* expected;
    };
    // Empty names fall back to "Project" and "Track", and characters not allowed in file names
    // become underscores. CON is a reserved device name on Windows, so it gets a suffix; the dot
    // and space at the end of "Bass. " are cut off.
    const Case cases[] = {
        { "", "", "Project/Track.mid" },
        { "a:b", "Lead/Solo", "a_b/Lead_Solo.mid" },
        { "CON", "Bass. ", "CON_/Bass.mid" },
    };
    for (const auto& c : cases)
    {
        const auto id = store (song (songFolder(), c.trackName));
        juce::String error;
        const auto file = tonvik::writeTrackMidiFile (writer, id, c.uid, "t1", tracks(), error);
        EXPECT_EQ (error, "") << c.expected;
        EXPECT_EQ (file.getRelativePathFrom (tracks()), c.expected);
    }
}

TEST_F (TrackDragFiles, AnAutomatedTempoWhoseChangesAreUnknownGivesTheStartTempoAndANotice)
{
    auto project = song (songFolder());
    project.tempo = "90";
    project.tempoAutomated = true;
    const auto id = store (project);

    tonvikExport::Plan plan;
    // Not a valid index for two tracks, so the 0 expected below must have been set by the call.
    std::size_t index = 99;
    juce::String error;
    ASSERT_TRUE (tonvik::loadTrackPlan (writer, id, "t1", plan, index, error, {}, false)) << error;
    EXPECT_EQ (index, 0u);
    EXPECT_TRUE (plan.complete);
    EXPECT_EQ (plan.baseTempo, 90.0);
    // The flag is cleared along with the empty list, so the plan reads as one with a fixed tempo
    // of 90; only the notice and the log tell that changes were left out.
    EXPECT_FALSE (plan.tempoAutomated);
    EXPECT_TRUE (plan.tempoChanges.empty());
    ASSERT_FALSE (plan.notices.empty());
    EXPECT_EQ (plan.notices.back(), " tempo and time signature changes were unknown; the start values were used for this track");
    EXPECT_TRUE (log.contains ("Track | tempo changes unknown | using start tempo and time signature | project " + juce::String (id)));

    const auto file = tonvik::writeTrackMidiFile (writer, id, "uid", "t1", tracks(), error);
    juce::FileInputStream stream (file);
    juce::MidiFile midi;
    ASSERT_TRUE (midi.readFrom (stream));
    juce::MidiMessageSequence tempos;
    midi.findAllTempoEvents (tempos);
    ASSERT_EQ (tempos.getNumEvents(), 1);
    // MIDI stores the tempo in whole microseconds per quarter note. 60 / 90 s becomes 666667,
    // hence the tolerance of one microsecond.
    EXPECT_NEAR (tempos.getEventPointer (0)->message.getTempoSecondsPerQuarterNote(), 60.0 / 90.0, 1e-6);
}

TEST_F (TrackDragFiles, AnUnusableTimeSignatureBecomesFourFour)
{
    struct Case
    {
        std::optional<std::string> numerator, denominator;
        int expectedNumerator, expectedDenominator;
    };
    // Both parts must be whole numbers from 1 up to the largest 32-bit int. One bad part replaces
    // the pair: "3" over 2147483648 gives 4/4, not 3/4, while one less in the denominator is kept
    // as it is.
    const Case cases[] = {
        { "6", "8", 6, 8 },
        { "0", "4", 4, 4 },
        { "7.5", "8", 4, 4 },
        { std::nullopt, "4", 4, 4 },
        { "3", "2147483648", 4, 4 },
        { "3", "2147483647", 3, 2147483647 },
    };
    for (const auto& c : cases)
    {
        auto project = song (songFolder());
        project.timeSigNum = c.numerator;
        project.timeSigDen = c.denominator;
        const auto id = store (project);
        // The log collects lines across the cases, so the project id is needed to tell them apart.
        const auto line = "Track | time signature unknown | using 4/4 | project " + juce::String (id);

        tonvikExport::Plan plan;
        std::size_t index = 0;
        juce::String error;
        const auto named = c.numerator.value_or ("none") + "/" + c.denominator.value_or ("none");
        EXPECT_TRUE (tonvik::loadTrackPlan (writer, id, "t1", plan, index, error, {}, false)) << named << ": " << error;
        EXPECT_EQ (plan.numerator, c.expectedNumerator) << named;
        EXPECT_EQ (plan.denominator, c.expectedDenominator) << named;
        // Works because no case stores a usable 4/4; such a case would expect 4/4 without the log
        // line and break this check.
        EXPECT_EQ (log.contains (line), c.expectedNumerator == 4 && c.expectedDenominator == 4) << named;
    }
}

TEST_F (TrackDragFiles, WhatKeepsATrackFromBeingWritten)
{
    const auto id = store (song (songFolder()));
    // Changes the loaded model, not the stored project, so the same id still has a single t1 in
    // the other cases.
    const auto twice = [] (tonvik::Project& model) { model.tracks.push_back (model.tracks.front()); };

    struct Case
    {
        const char* name;
        std::int64_t projectId;
        std::string key;
        tonvik::ProjectAdjustment adjust;
        const char* error;
        juce::String logged;
    };
    const Case cases[] = {
        { "no such project", id + 100, "t1", {}, "The arrangement data could not be read",
          "Track | MIDI file | arrangement data not readable | " },
        { "no such track", id, "t9", {}, "The track could not be matched", "Track | MIDI file | 0 tracks match t9" },
        { "two tracks of one key", id, "t1", twice, "The track could not be matched", "Track | MIDI file | 2 tracks match t1" },
    };
    for (const auto& c : cases)
    {
        tonvikExport::Plan plan;
        std::size_t index = 0;
        juce::String error;
        EXPECT_FALSE (tonvik::loadTrackPlan (writer, c.projectId, c.key, plan, index, error, c.adjust, false)) << c.name;
        EXPECT_EQ (error, c.error) << c.name;
        EXPECT_TRUE (log.contains (c.logged)) << c.name;
    }

    juce::String error;
    EXPECT_EQ (tonvik::writeTrackMidiFile (writer, id, "uid", "t2", tracks(), error), juce::File());
    EXPECT_EQ (error, "This track has no notes to export");
    // Holds only while nothing earlier in this test writes a file; the loadTrackPlan calls above
    // leave the disk alone.
    EXPECT_FALSE (tracks().exists()) << "nothing is made for a track without notes";

    EXPECT_EQ (tonvik::writeTrackMidiFile (writer, id, "uid", "t9", tracks(), error), juce::File());
    EXPECT_EQ (error, "The track could not be matched");
}

TEST (TrackPlanError, NamesTheStoppedPlansReasonOrTheMismatch)
{
    auto complete = planOf ({});
    // A plan starts out as not complete, which is what stands for stopped here; the two copies
    // differ only in the reason they carry.
    tonvikExport::Plan stopped;
    auto withReason = stopped;
    withReason.omitted.push_back ({ "Project", "Tempo changes are not known for this project", {} });
    auto emptyReason = stopped;
    emptyReason.omitted.push_back ({ "Project", "", {} });

    struct Case
    {
        const tonvikExport::Plan& plan;
        int matches;
        const char* expected;
    };
    // An incomplete plan is reported before the match count is looked at, so emptyReason with 0
    // matches still gives the export error. A missing or empty reason reads "unknown". For a
    // complete plan exactly one match means no error; 0 and 2 give the same text.
    const Case cases[] = {
        { withReason, 1, "The track could not be exported: Tempo changes are not known for this project" },
        { stopped, 1, "The track could not be exported: unknown" },
        { emptyReason, 0, "The track could not be exported: unknown" },
        { complete, 1, "" },
        { complete, 0, "The track could not be matched" },
        { complete, 2, "The track could not be matched" },
    };
    for (const auto& c : cases)
        EXPECT_EQ (tonvik::trackPlanError (c.plan, c.matches), c.expected);
}
