/*
 * Checks loadProjectView, which reads one project by its database id, and loadProjectExport, which
 * finds it by uid, through the ProjectViewRows record they fill. The usual path is to build a
 * Project in memory, write it with the fixture's store and compare what comes back through the
 * reader() connection. Values that could not be worked out travel as a known flag plus a reason
 * text, so many checks compare the reason instead of a number. On failure the loaders return an
 * error text and the record has to be back at its defaults. Tests that disturb reader() by a stop
 * condition or a denied table must undo that before they load again.
 */
#include "Library/QueryFixture.h"

#include "Library/Writing/ProjectUserData.h"
#include "Library/Queries/Project/ProjectViewQuery.h"

#include <gtest/gtest.h>

namespace tonvik::test
{
namespace
{
using TonvikQueries::ProjectViewRows;

// Handed to every direct loadProjectView call here; loadProjectExport takes no such argument.
constexpr long long pageNoteLimit = 24000;

// Adds one project with something in nearly every list, so that a test can count rows per list or
// take the project as a base and change it.
class ProjectView : public QueryFixture
{
protected:
    /** Two tracks (the second inside the first), a scene, markers, a notes clip, an audio
        clip, a scene clip and a device. */
    static Project fullProject()
    {
        auto p = project ("/music/full.dawproject");
        p.tempo = "120";
        p.tracks = { track ("t1", "Keys"), track ("t2", "Drums") };
        p.tracks[0].muted = "true";
        // The parent is named by the text id of the other track. The loaded row has the parent's
        // database id instead, which the first test compares.
        p.tracks[1].parentDawId = "t1";
        p.scenes = { { "s1", "Verse", std::nullopt, std::nullopt } };
        p.markers = { { "0", "Start", std::nullopt, std::nullopt }, { "16", "Chorus", "red", "loud" } };

        auto audio = audioClip ("t2", "a1", "/samples/loop.wav");
        audio.contents[0].audioDuration = "4";
        // The order matters, because clip analyses are matched to clips by index: 0 is the notes
        // clip, 1 the audio clip, 2 the scene clip. The first two come back as arrangement clips,
        // the third as a session cell.
        p.clips = { notesClip ("t1", "n1", { note ("0", "1", "60"), note ("1", "1", "64") }), audio,
                    sceneClip ("t1", "s1", "slot1", { note ("0", "1", "67") }) };
        // One entry per clip, in clip order. The note counts fit the clips, two notes for index 0
        // and one for index 2, and the two fingerprints differ, so these patterns do not fall
        // together in the clip library.
        p.clipAnalyses = { analysisOf (2, "fp-a"), knownAnalysis(), analysisOf (1, "fp-b") };

        ProjectDevice device;
        device.trackDawId = "t1";
        device.format = "vst3";
        device.name = "Synth";
        p.devices = { device };
        p.calcs = currentCalcs();
        return p;
    }
};

TEST_F (ProjectView, OneLoadFillsEveryListInOneReadTransaction)
{
    const auto id = store (fullProject());

    // The watch has to exist before the load, since it counts the runs of BEGIN. Exactly one run
    // means that all lists come from the same state of the database; with a second transaction, a
    // write in between could leave clips that do not fit the tracks.
    StatementWatch begins (reader(), "BEGIN");
    const auto rows = load (id);
    EXPECT_EQ (begins.runs, 1);

    EXPECT_EQ (rows.meta.path, "/music/full.dawproject");
    EXPECT_EQ (rows.meta.tempo, "120");
    EXPECT_FALSE (rows.calcs.empty());
    ASSERT_EQ (rows.tracks.size(), 2u);
    // The text id "t1" has been resolved to the database id of the parent's row.
    EXPECT_EQ (rows.tracks[1].parentTrackId, rows.tracks[0].id);
    ASSERT_EQ (rows.markers.size(), 2u);
    EXPECT_EQ (rows.markers[1].time, "16");
    EXPECT_EQ (rows.markers[1].comment, "loud");
    EXPECT_EQ (rows.arrClips.size(), 2u);
    EXPECT_EQ (rows.samples.size(), 1u);
    EXPECT_EQ (rows.clipLibrary.size(), 2u);
    EXPECT_EQ (rows.scenes.size(), 1u);
    ASSERT_EQ (rows.sessionCells.size(), 1u);
    EXPECT_EQ (rows.sessionCells[0].name, std::nullopt);
    ASSERT_EQ (rows.devices.size(), 1u);
    EXPECT_EQ (rows.devices[0].trackName, "Keys");

    // The counters must agree with the lists above: three clips were stored, of which two count as
    // arrangement clips and one as a scene clip.
    EXPECT_EQ (rows.arrangementClipCount, 2);
    EXPECT_EQ (rows.sceneCount, 1);
    EXPECT_EQ (rows.sampleCount, 1);
    EXPECT_EQ (rows.sceneClipCount, 1);
    EXPECT_EQ (rows.missingSampleCount, 0);
    EXPECT_EQ (rows.stillMissingCount, 0);
}

TEST_F (ProjectView, AnUnknownProjectLeavesTheRecordEmpty)
{
    store (fullProject());
    ProjectViewRows rows;
    // The record is filled with leftovers first. Without them the checks below would also pass if
    // the loader returned early and never reset what the caller handed in.
    rows.markers.resize (3);
    rows.sceneCount = 9;
    EXPECT_EQ (TonvikQueries::loadProjectView (reader(), 4711, rows, pageNoteLimit), "Projekt nicht gefunden: 4711");
    EXPECT_TRUE (rows.markers.empty());
    EXPECT_EQ (rows.sceneCount, 0);
    EXPECT_EQ (rows.meta.importFindings, "[]");
}

TEST_F (ProjectView, AFailingStepGivesItsOwnTextAndLeavesTheRecordAtItsDefault)
{
    const auto id = store (fullProject());
    // One row per way a statement can fail. An interruption hits while the statement is being
    // stepped, a denied table already while it is being prepared, and both must reach the caller
    // with their own text.
    struct Case
    {
        const char* what;
        // Which run of the watched statement is interrupted: 1 is the first, 0 interrupts none, as
        // the second case needs.
        int interruptedRun;
        const char* deniedTable;
        const char* text;
    };
    // The session's scenes are read after the samples, so a failure there throws away what
    // was read before it.
    const Case cases[] = {
        { "a step error", 1, "", "interrupted" },
        { "a statement that cannot be prepared", 0, "scenes", "prohibited" },
    };
    for (const auto& c : cases)
    {
        denyReading (reader(), c.deniedTable);
        ProjectViewRows rows;
        juce::String error;
        {
            // The watch finds its statement by this text, so it has to change together with the
            // scenes query of the loader. The inner block ends the watch before the good load at
            // the end of the loop.
            StatementWatch scenes (reader(), "FROM scenes WHERE project_id = ?1 ORDER BY position, id", c.interruptedRun);
            error = TonvikQueries::loadProjectView (reader(), id, rows, pageNoteLimit);
        }
        // Lifted before the load at the end of the loop, which reads the scenes table too and
        // would otherwise fail in the second case.
        denyReading (reader(), {});
        EXPECT_TRUE (error.contains (c.text)) << c.what << ": " << error;
        EXPECT_TRUE (rows.samples.empty()) << c.what;
        EXPECT_TRUE (rows.tracks.empty()) << c.what;
        EXPECT_EQ (rows.meta.path, "") << c.what;

        EXPECT_EQ (load (id).tracks.size(), 2u) << "the next load works again";
    }
}

// A job's load may be told to stop at any moment: within a statement, between the patterns of
// two clips or after the last step. Whenever it comes, the load answers the stop and hands out
// nothing, not the rows read so far, nor patterns that look as if they had no notes.
TEST_F (ProjectView, ALoadToldToStopHandsOutNothingWhereverTheStopComes)
{
    auto p = fullProject();
    using UsedNotes = decltype (p.clipAnalyses[0].usedNotes);
    // Every notes pattern in this project is stored without sounding notes, only with the reason
    // for it. The stop must not be mistaken for such a pattern.
    const auto noLength = UsedNotes::none ("nicht_unterstuetzt: Clip ohne duration und ohne playStop");
    for (int i = 0; i < 3; ++i)
    {
        // Three more clips with one note each take the indexes 3 to 5. Each has its own
        // fingerprint, so they stay separate patterns and give the load more places to be stopped.
        p.clips.push_back (notesClip ("t1", "pattern" + std::to_string (i), { note ("0", "1", "60") }));
        p.clipAnalyses.push_back (analysisOf (1, "fp-p" + std::to_string (i)));
    }
    // Index 1 is left out because it is the audio clip; the others are the notes clip, the scene
    // clip and the three patterns just added.
    for (const std::size_t i : { 0, 2, 3, 4, 5 })
    {
        p.clipAnalyses[i].usedNotes = noLength;
        p.clipAnalyses[i].usedExpressions = decltype (p.clipAnalyses[i].usedExpressions)::none ("keine");
    }
    const auto id = store (p);

    std::int64_t checks = 0;
    // Counts the checks without ever stopping: the counter starts at 0 and is raised before the
    // comparison, so it is never below zero. The total is the upper bound for the loop below.
    reader().stopWhen ([&checks] { return ++checks < 0; });
    const auto whole = load (id);
    const auto asked = checks;
    ASSERT_FALSE (whole.clipLibrary.empty());
    ASSERT_FALSE (whole.sessionCells.empty());
    ASSERT_GT (asked, 5) << "a check between the patterns of every clip and cell";

    // Stops the load once at each check the full run made. If it made 12, there are 12 loads, the
    // first stopped at check 1 and the last at check 12.
    for (std::int64_t stopAt = 1; stopAt <= asked; ++stopAt)
    {
        std::int64_t seen = 0;
        // Once reached, the stop stays on, since the comparison is "at least" and not "equal". The
        // callback refers to a local of this round, so it must be replaced or cleared before the
        // reader is used after the round.
        reader().stopWhen ([&seen, stopAt] { return ++seen >= stopAt; });
        ProjectViewRows rows;
        rows.sceneCount = 9;
        EXPECT_EQ (TonvikQueries::loadProjectView (reader(), id, rows, pageNoteLimit), TonvikDatabase::stoppedText)
            << "stopped at check " << stopAt << " of " << asked;
        EXPECT_TRUE (rows.clipLibrary.empty());
        EXPECT_TRUE (rows.sessionCells.empty());
        EXPECT_EQ (rows.meta.path, "");
        EXPECT_EQ (rows.sceneCount, 0);
    }

    // Needed before the next load: the last callback still refers to a counter that no longer
    // exists.
    reader().stopWhen ({});
    EXPECT_EQ (load (id).clipLibrary.size(), whole.clipLibrary.size()) << "the next load works again";
}

TEST_F (ProjectView, ATransactionThatCannotBeginGivesTheConnectionsText)
{
    ProjectViewRows rows;
    // With the connection closed, the load fails before it reads anything, so the id 1 does not
    // have to exist.
    reader().close();
    EXPECT_EQ (TonvikQueries::loadProjectView (reader(), 1, rows, pageNoteLimit), "Keine Verbindung");
}

TEST_F (ProjectView, TheHeadCarriesTheSongKeyOrWhyThereIsNone)
{
    auto p = project ("/music/a.dawproject");
    p.title = "Song";
    p.timeSigNum = "3";
    p.timeSigDen = "4";
    p.timeSigAutomated = true;
    p.importFindings = R"([{"code":"x"}])";
    p.applicationName = "Studio";
    p.songKey = Value<std::string>::of ("D minor", Origin::computed);
    p.barOffset = Value<std::int32_t>::of (-1, Origin::file);
    const auto withKey = store (p);

    // The same Project is stored three times under different paths, so everything not changed here
    // carries over, including the bar offset of -1.
    p.path = "/music/b.dawproject";
    p.songKey = Value<std::string>::none ("keine_noten");
    const auto withReason = store (p);

    p.path = "/music/c.dawproject";
    const auto withoutRow = store (p);
    // As a library of an older version holds it.
    exec ("DELETE FROM project_analysis WHERE project_id = " + std::to_string (withoutRow));

    const auto head = load (withKey).meta;
    EXPECT_EQ (head.title, "Song");
    EXPECT_EQ (head.timeSigNum, "3");
    EXPECT_TRUE (head.timeSigAutomated);
    EXPECT_FALSE (head.tempoAutomated);
    EXPECT_EQ (head.tempo, std::nullopt);
    EXPECT_EQ (head.sourceFormat, "dawproject");
    // Searched for and not compared whole, so the test does not depend on the text around the
    // entry.
    EXPECT_EQ (head.importFindings.find (R"({"code":"x"})") != std::string::npos, true) << head.importFindings;
    EXPECT_EQ (head.applicationName, "Studio");
    EXPECT_EQ (head.applicationVersion, "");
    EXPECT_EQ (head.songKey, Value<std::string>::of ("D minor", Origin::computed));
    EXPECT_EQ (head.barOffset, -1);

    EXPECT_EQ (load (withReason).meta.songKey, Value<std::string>::none ("keine_noten"));
    const auto old = load (withoutRow).meta;
    EXPECT_EQ (old.songKey, Value<std::string>::none ("nicht gerechnet"));
    EXPECT_EQ (old.barOffset, std::nullopt);
}

TEST_F (ProjectView, TracksMarkersAndCalculationsMayAllBeEmpty)
{
    auto p = project();
    p.tracks.clear();
    const auto rows = load (store (p));
    EXPECT_TRUE (rows.tracks.empty());
    EXPECT_TRUE (rows.markers.empty());
    EXPECT_TRUE (rows.calcs.empty());
    EXPECT_TRUE (rows.arrClips.empty());
}

TEST_F (ProjectView, ATrackWithoutAMutedStateDiffersFromAnUnmutedOne)
{
    // Three states have to survive storing: muted, explicitly not muted, and no statement at all.
    // The third must not turn into false.
    auto p = project();
    p.tracks = { track ("a"), track ("b"), track ("c") };
    p.tracks[0].muted = "true";
    p.tracks[1].muted = "false";
    p.tracks[2].color = "#ff0000";
    const auto tracks = load (store (p)).tracks;
    ASSERT_EQ (tracks.size(), 3u);
    EXPECT_EQ (tracks[0].muted, true);
    EXPECT_EQ (tracks[1].muted, false);
    EXPECT_EQ (tracks[2].muted, std::nullopt);
    EXPECT_EQ (tracks[2].color, "#ff0000");
    EXPECT_EQ (tracks[2].name, std::nullopt);
    EXPECT_EQ (tracks[2].dawId, "c");
    // Positions count from 0, so the third track has 2.
    EXPECT_EQ (tracks[2].position, 2);
}

TEST_F (ProjectView, AnArrangementClipCarriesItsStoredAnalysis)
{
    auto p = project();
    // The first clip has one note, but its analysis below says two. The expected count of 2
    // therefore proves that the load hands out the stored analysis and does not count the notes
    // again.
    p.clips = { notesClip ("t1", "n1", { note ("0", "1", "60") }, "8"), notesClip ("t1", "n2", {}) };
    p.clips[0].name = "Lead";
    p.clips[0].timeUnit = "beats";
    auto first = analysisOf (2);
    first.key = Value<std::string>::of ("G major", Origin::computed);
    auto second = analysisOf (0);
    second.pitchLow = Value<std::int32_t>::none ("keine_noten");
    second.key = Value<std::string>::none ("mehrdeutig");
    second.usedTicks = Value<std::int64_t>::none ("ungeeignet");
    p.clipAnalyses = { first, second };
    const auto clips = load (store (p)).arrClips;
    ASSERT_EQ (clips.size(), 2u);

    const auto& lead = clips[0];
    EXPECT_EQ (lead.name, "Lead");
    EXPECT_EQ (lead.time, "8");
    EXPECT_EQ (lead.timeUnit, "beats");
    EXPECT_EQ (lead.arrangementIndex, 0);
    EXPECT_EQ (lead.noteCount, Value<std::int64_t>::of (2, Origin::computed));
    EXPECT_EQ (lead.usedTicks, Value<std::int64_t>::of (3840, Origin::computed));
    EXPECT_EQ (lead.pitchLow.value, 60);
    EXPECT_EQ (lead.pitchHigh.value, 64);
    EXPECT_EQ (lead.key.value, "G major");
    ASSERT_TRUE (lead.usedNotes.known);
    EXPECT_EQ (lead.usedNotes.value, first.usedNotes.value);
    EXPECT_EQ (lead.usedNotes.origin, Origin::computed);
    ASSERT_TRUE (lead.usedExpressions.known);
    EXPECT_EQ (lead.usedExpressions.value.notes.size(), 2u);
    // The expressions rely on the sounding notes for the key, so the two stored values have to be
    // read together.
    EXPECT_EQ (lead.usedExpressions.value.notes[1].key, 61) << "completed from the sounding notes";

    const auto& quiet = clips[1];
    EXPECT_EQ (quiet.arrangementIndex, 1);
    EXPECT_EQ (quiet.pitchLow, Value<std::int32_t>::none ("keine_noten"));
    // The test sets this reason for the low pitch only; the high pitch comes back with the same
    // one.
    EXPECT_EQ (quiet.pitchHigh, Value<std::int32_t>::none ("keine_noten"));
    EXPECT_EQ (quiet.key, Value<std::string>::none ("mehrdeutig"));
    EXPECT_EQ (quiet.usedTicks, Value<std::int64_t>::none ("ungeeignet"));
}

TEST_F (ProjectView, AnArrangementClipWithoutAnalysisRowSaysSo)
{
    auto p = project();
    p.clips = { notesClip ("t1", "n1", { note ("0", "1", "60") }) };
    // Has to be a copy: the loaded record is a temporary that ends with this statement, and the
    // loop below keeps pointers into the clip.
    const auto clip = load (store (p)).arrClips.at (0);
    for (const auto* reason : { &clip.usedTicks.reason, &clip.noteCount.reason, &clip.pitchLow.reason,
                                &clip.pitchHigh.reason, &clip.key.reason, &clip.usedNotes.reason,
                                &clip.usedExpressions.reason })
        EXPECT_EQ (*reason, "keine Analysezeile");
    EXPECT_FALSE (clip.usedNotes.known);
}

TEST_F (ProjectView, ADamagedSoundingNotesPacketIsAReasonNotAFailure)
{
    auto p = project();
    p.clips = { notesClip ("t1", "n1", { note ("0", "1", "60") }), notesClip ("t1", "n2", {}) };
    p.clipAnalyses = { analysisOf (1), analysisOf (1) };
    const auto id = store (p);
    // The smallest clip id belongs to the clip stored first, so only "n1" is damaged and "n2"
    // stays as the control.
    damage ("clip_analysis", "clip_id = (SELECT min (id) FROM clips)", "used_notes", "X'54564E50010001000000'");

    const auto rows = load (id);
    ASSERT_EQ (rows.arrClips.size(), 2u);
    const auto& damaged = rows.arrClips[0];
    EXPECT_FALSE (damaged.usedNotes.known);
    // A search from the end that may only match at position 0 is a test for the beginning of the
    // text. What follows the colon is the detail of the read error and is left open.
    EXPECT_EQ (damaged.usedNotes.reason.rfind ("klingende Noten nicht lesbar: ", 0), 0u) << damaged.usedNotes.reason;
    // The expressions cannot be completed without the sounding notes, so they become unknown as
    // well, with a shorter reason.
    EXPECT_EQ (damaged.usedExpressions.reason, "klingende Noten nicht lesbar");
    EXPECT_TRUE (rows.arrClips[1].usedNotes.known) << "the load goes on";
}

TEST_F (ProjectView, AClipHasOneSampleOnlyWhenItsWholeTreePlaysOne)
{
    const auto innerAudio = [] (const std::string& path)
    {
        auto inner = audioClip ("t1", std::nullopt, path);
        inner.placement = Placement::inner;
        return inner;
    };
    auto same = audioClip ("t1", "a1", "/s/one.wav");
    same.innerClips = { innerAudio ("/s/one.wav") };
    auto two = audioClip ("t1", "a2", "/s/one.wav");
    auto middle = innerAudio ("/s/two.wav");
    // The second path sits between two uses of the first, over three levels. A check of only the
    // outer clip, or of the outermost and innermost, would wrongly find one sample.
    middle.innerClips = { innerAudio ("/s/one.wav") };
    two.innerClips = { middle };
    // The outer clip has no audio of its own, so its sample can only come from the inner clip.
    auto deep = notesClip ("t1", "n1", {});
    deep.innerClips = { innerAudio ("/s/two.wav") };
    auto p = project();
    p.clips = { same, two, deep, notesClip ("t1", "n2", {}) };
    const auto rows = load (store (p));
    ASSERT_EQ (rows.arrClips.size(), 4u);
    ASSERT_EQ (rows.samples.size(), 2u);
    // "one.wav" comes first both by name and by first use, so index 0 is that sample.
    const auto one = rows.samples[0].id;
    const auto twoId = rows.samples[1].id;

    struct Expect
    {
        std::int64_t sampleId;
        const char* reason;
    };
    // In clip order. The id is 0 whenever there is no single sample, and then the reason tells
    // several samples from none; with an id the reason is empty.
    const Expect expected[] = {
        { one, "" },
        { 0, "mehrere Audio-Samples in inneren Clips" },
        { twoId, "" },
        { 0, "kein Audio-Inhalt" },
    };
    for (size_t i = 0; i < 4; ++i)
    {
        EXPECT_EQ (rows.arrClips[i].sampleId, expected[i].sampleId) << i;
        EXPECT_EQ (rows.arrClips[i].audioReason, expected[i].reason) << i;
    }
}

TEST_F (ProjectView, OnlyTheExactTextsZeroAndFalseDisableAClip)
{
    // The second value is the expected disabled state. Other case, spaces around the word and a
    // missing value all leave the clip enabled, so the text must be neither trimmed nor folded
    // before the comparison.
    const std::pair<std::optional<std::string>, bool> cases[] = {
        { "0", true }, { "false", true }, { std::nullopt, false }, { "FALSE", false },
        { " 0", false }, { "false ", false }, { "1", false }, { "", false },
    };
    auto p = project();
    for (const auto& c : cases)
    {
        // The size is read before the clip is added, giving the ids "n0" to "n7". Clips come back
        // in this order, so they can be compared with the cases by index.
        p.clips.push_back (notesClip ("t1", "n" + std::to_string (p.clips.size()), {}));
        p.clips.back().enable = c.first;
    }
    const auto clips = load (store (p)).arrClips;
    ASSERT_EQ (clips.size(), std::size (cases));
    for (size_t i = 0; i < clips.size(); ++i)
        EXPECT_EQ (clips[i].disabled, cases[i].second) << cases[i].first.value_or ("(none)");
}

TEST_F (ProjectView, AClipThatUsesAMissingSampleIsMarked)
{
    auto p = project();
    // The first clip is the control: a missing sample in the project must not mark clips that use
    // another one.
    p.clips = { audioClip ("t1", "a1", "/s/here.wav"), audioClip ("t1", "a2", "/s/gone.wav") };
    p.missingSamples = { { "gone.wav", "/s/gone.wav", { 1 }, std::nullopt, "", "", "", std::nullopt } };
    const auto clips = load (store (p)).arrClips;
    ASSERT_EQ (clips.size(), 2u);
    EXPECT_FALSE (clips[0].missingSample);
    EXPECT_TRUE (clips[1].missingSample);
}

TEST_F (ProjectView, AnExportLoadFindsTheProjectByUidUnlessItWasRemoved)
{
    store (fullProject());
    const auto uid = juce::String (result.uid);

    ProjectViewRows rows;
    ASSERT_EQ (TonvikQueries::loadProjectExport (reader(), uid, rows), "");
    EXPECT_EQ (rows.meta.path, "/music/full.dawproject");
    EXPECT_FALSE (rows.calcs.empty());
    EXPECT_EQ (rows.samples.size(), 1u);
    EXPECT_EQ (rows.clipLibrary.size(), 2u);
    // The export load fills only the head, calculations, samples and clip library. Lists and
    // counters that belong to the view stay at their defaults, although the stored project has
    // tracks, clips and a device.
    EXPECT_TRUE (rows.tracks.empty());
    EXPECT_TRUE (rows.arrClips.empty());
    EXPECT_TRUE (rows.sessionCells.empty());
    EXPECT_TRUE (rows.devices.empty());
    EXPECT_EQ (rows.arrangementClipCount, 0);

    EXPECT_EQ (TonvikQueries::loadProjectExport (reader(), "no-such-uid", rows), "Project no longer in library: no-such-uid");
    ASSERT_EQ (ProjectUserData::remove (db, result.uid, 1), "");
    // The uid was found a moment ago, so it is the removal that makes it unknown. The caller gets
    // the same text as for a uid that never existed.
    EXPECT_EQ (TonvikQueries::loadProjectExport (reader(), uid, rows), "Project no longer in library: " + uid);
    // The record was filled by the first call and reused since, so a failed load must not leave
    // the old samples in it.
    EXPECT_TRUE (rows.samples.empty());
}
} // namespace
} // namespace tonvik::test
