/*
 * Stores small projects through the fixture, reads them back with the TonvikStudioQueries loaders
 * and checks the rows, their order and the error texts. Rows are written with store, exec and
 * damage, while the loaders get the connection from reader(). An empty string from a loader means
 * success, so the tests assert it before they look at rows. Some result lists are filled
 * beforehand or used twice, which shows that a loader replaces their content and does not append
 * to it. loadSimilarities works on the rows that loadClips gives, so loadClips has to run first.
 */
#include "StudioFixture.h"

#include "Library/Database/CurrentCalcVersion.h"
#include "Library/Writing/ProjectUserData.h"
#include "Library/Queries/FilterStudio/QueriesStudio.h"
#include "Library/Writing/UsedNotePackets.h"

#include <sqlite3.h>

using namespace tonvik;
using namespace tonvik::test;
using namespace TonvikStudioQueries;

namespace
{

class StudioSnapshot : public StudioFixture
{
protected:
    // Appends each pair to two parallel vectors, so the analysis at an index belongs to the clip
    // at the same index. The project comes in by value, so the caller's copy stays without these
    // clips.
    std::int64_t storeWith (Project p, std::vector<std::pair<Clip, ClipAnalysis>> clips)
    {
        for (auto& [clip, analysis] : clips)
        {
            p.clips.push_back (std::move (clip));
            p.clipAnalyses.push_back (std::move (analysis));
        }
        return store (p);
    }

    // The index starts at 0 and counts the outer clips of one project in id order. Inner clips are
    // skipped, so a clip that holds others does not shift the index of the clips stored after it.
    std::int64_t clipIdOf (std::int64_t projectId, int index)
    {
        return number ("SELECT id FROM clips WHERE placement <> 'inner' AND project_id = " + std::to_string (projectId)
                       + " ORDER BY id LIMIT 1 OFFSET " + std::to_string (index));
    }
};
} // namespace

TEST_F (StudioSnapshot, ClipsWithTheirKindsLabelsSamplesAndCalculations)
{
    auto p = project ("/m/one.als");
    p.applicationName = "Live";
    p.timeSigNum = "3";
    p.timeSigDen = "4";
    p.tempo = "98";
    p.calcs = currentCalcs();

    auto labelled = knownAnalysis();
    labelled.labels = Value<std::vector<LabelFound>>::of ({ { "bass", "track_name" }, { "loop", "clip_name" } });
    // One content with a sample and one without. A single content without a sample makes the whole
    // clip "notes", yet the sample of the other content must still be listed.
    auto mixed = externalAudio ("/s/a.wav");
    mixed.contents.push_back (notesClip ("t1", std::nullopt, { note ("0", "1", "60") }).contents[0]);
    auto twoSamples = externalAudio ("/s/a.wav");
    twoSamples.contents.push_back (externalAudio ("/s/b.wav").contents[0]);
    // The contents are cleared because a clip with no content at all must get an empty kind, which
    // is not the same as "notes".
    auto empty = notesClip ("t1", std::nullopt, {});
    empty.contents.clear();
    auto off = notesClip ("t1", std::nullopt, { note ("0", "1", "60") });
    off.enable = "false";
    // Three spellings of the switch: "false" and "0" turn a clip off, "FALSE" does not, so the
    // comparison is case-sensitive.
    auto zero = off;
    zero.enable = "0";
    auto upper = off;
    upper.enable = "FALSE";
    auto inner = externalAudio ("/s/c.wav");
    inner.placement = Placement::inner;
    // The holder has no contents of its own, only an inner clip with audio. If inner contents were
    // counted for the outer clip, its kind would be "audio" and it would have a sample id.
    auto holder = notesClip ("t1", std::nullopt, {});
    holder.contents.clear();
    holder.innerClips = { inner };
    holder.name = "Holder";

    // The order here is the index used in the checks below, from clips[0] for mixed to clips[6]
    // for holder. A clip put in between shifts all the checks after it.
    const auto id = storeWith (p, { { mixed, labelled },
                                    { twoSamples, knownAnalysis() },
                                    { empty, knownAnalysis() },
                                    { off, analysisOf (3, "fp-1") },
                                    { zero, knownAnalysis() },
                                    { upper, knownAnalysis() },
                                    { holder, knownAnalysis() } });
    auto other = project ("/m/two.als", std::string (64, 'b'));
    // This clip is an ordinary outer one. Only the removal of its project keeps it out, so the
    // count is 7 and not 8.
    const auto removed = storeWith (other, { { off, knownAnalysis() } });
    removeProject (removed);

    std::vector<ClipRow> clips;
    // Starts with one default entry. A loader that appended would leave two entries, and the size
    // check of 1 further down would fail.
    std::vector<ProjectCalcs> calcs { {} };
    ASSERT_EQ (loadClips (reader(), clips, calcs), "");

    ASSERT_EQ (clips.size(), 7u) << "outer clips of projects that are not removed";
    // Strictly rising ids also rule out a clip that comes twice, for instance once for each of its
    // contents or labels.
    for (std::size_t i = 1; i < clips.size(); ++i)
        EXPECT_LT (clips[i - 1].clipId, clips[i].clipId);

    EXPECT_EQ (clips[0].kind, "notes") << "one content without a sample";
    EXPECT_EQ (clips[0].sampleIds.size(), 1u);
    EXPECT_EQ (clips[0].labels, (std::vector<Label> { { "bass", "track_name" }, { "loop", "clip_name" } }));
    EXPECT_EQ (clips[0].application, "Live");
    EXPECT_EQ (clips[0].trackName, "Bass");
    EXPECT_EQ (clips[0].timeSigNum, "3");
    EXPECT_EQ (clips[0].tempo, "98");
    EXPECT_EQ (clips[0].key, "C major");
    EXPECT_EQ (clips[0].keyFits, 1);
    EXPECT_EQ (clips[1].kind, "audio");
    EXPECT_EQ (clips[1].sampleIds.size(), 2u);
    EXPECT_EQ (clips[2].kind, "") << "no contents";
    EXPECT_TRUE (clips[3].disabled);
    EXPECT_EQ (clips[3].noteCount, 3);
    EXPECT_EQ (clips[3].fingerprint, "fp-1");
    EXPECT_TRUE (clips[4].disabled);
    EXPECT_FALSE (clips[5].disabled) << "only the exact words switch a clip off";
    EXPECT_FALSE (clips[0].disabled);
    EXPECT_EQ (clips[6].name, "Holder");
    EXPECT_EQ (clips[6].kind, "") << "the inner clip's audio is not the holder's own";
    EXPECT_TRUE (clips[6].sampleIds.empty());

    ASSERT_EQ (calcs.size(), 1u);
    EXPECT_EQ (calcs[0].projectId, id);
    // Compared with the table and not with a fixed number, so a new calculation in currentCalcs()
    // does not break the test. The check for more than one entry makes sure that several rows of
    // one project end up in a single ProjectCalcs.
    EXPECT_EQ ((long long) calcs[0].calcs.size(), number ("SELECT count (*) FROM project_calcs WHERE project_id = " + std::to_string (id)));
    EXPECT_GT (calcs[0].calcs.size(), 1u);
}

TEST_F (StudioSnapshot, AudioWithoutAResolvedSampleIsNoNotesClip)
{
    auto p = project ("/m/unresolved.als");
    const auto id = storeWith (p, { { externalAudio ("/s/a.wav"), knownAnalysis() } });
    // Check constraints are off only while the sample_id is set to NULL, so that the row can be
    // written even where a constraint forbids it. They are switched on again before anything is
    // loaded.
    exec ("PRAGMA ignore_check_constraints = ON");
    damage ("contents", "clip_id = " + std::to_string (clipIdOf (id, 0)), "sample_id", "NULL");
    exec ("PRAGMA ignore_check_constraints = OFF");

    std::vector<ClipRow> clips;
    std::vector<ProjectCalcs> calcs;
    ASSERT_EQ (loadClips (reader(), clips, calcs), "");
    ASSERT_EQ (clips.size(), 1u);
    EXPECT_TRUE (clips[0].sampleIds.empty());
    // The missing sample_id alone must not decide the kind: a content stored as audio stays audio,
    // even though there is no sample id to list.
    EXPECT_EQ (clips[0].kind, "audio");
}

TEST_F (StudioSnapshot, ClipsFarApartInIdKeepTheirContentsAndLabels)
{
    const auto first = storeWith (project ("/m/first.als"), { { externalAudio ("/s/a.wav"), knownAnalysis() } });
    // Read before the insert below, which copies this clip's project and track and makes the clip
    // the parent of the new row.
    const auto firstClip = clipIdOf (first, 0);
    // An inner clip far up the id range: the clips stored after it are numbered beyond it.
    exec ("INSERT INTO clips (id, project_id, parent_clip_id, track_id, placement) SELECT 10000000, project_id, id, track_id, 'inner' "
          "FROM clips WHERE id = " + std::to_string (firstClip));

    auto labelled = knownAnalysis();
    labelled.labels = Value<std::vector<LabelFound>>::of ({ { "bass", "track_name" } });
    const auto later = storeWith (project ("/m/later.als", std::string (64, 'c')),
                                  { { notesClip ("t1", std::nullopt, { note ("0", "1", "60") }), labelled },
                                    { externalAudio ("/s/b.wav"), knownAnalysis() } });
    // Makes sure the gap is really there. SQLite numbers a new row above the highest id in the
    // table, so the later clips lie about ten million ids after the first one.
    ASSERT_GT (clipIdOf (later, 0), 10000000);

    std::vector<ClipRow> clips;
    std::vector<ProjectCalcs> calcs;
    ASSERT_EQ (loadClips (reader(), clips, calcs), "");
    // One clip of the first project and two of the later one. The inserted row with id 10000000 is
    // an inner clip and gives no row.
    ASSERT_EQ (clips.size(), 3u);
    EXPECT_EQ (clips[0].clipId, firstClip);
    EXPECT_EQ (clips[0].kind, "audio");
    EXPECT_EQ (clips[0].sampleIds.size(), 1u);
    EXPECT_EQ (clips[1].kind, "notes");
    EXPECT_EQ (clips[1].labels, (std::vector<Label> { { "bass", "track_name" } }));
    EXPECT_TRUE (clips[1].sampleIds.empty());
    EXPECT_EQ (clips[2].kind, "audio");
    EXPECT_EQ (clips[2].sampleIds.size(), 1u);
    // Only the clip before this one has a label. An empty list here shows that contents and labels
    // are matched by clip id and do not slip to a neighbour.
    EXPECT_TRUE (clips[2].labels.empty());
}

TEST_F (StudioSnapshot, ProjectNames)
{
    auto plain = project ("/Music/Beats/Night Drive.als");
    plain.artist = "Artist";
    plain.applicationVersion = "12.0";
    const auto plainId = store (plain);
    // This project has both a title and a file stem. The title wins as the name, and the stem
    // "titled" stays readable in fileStem.
    auto titled = project ("/Music/Beats/titled.flp", std::string (64, 'c'));
    titled.title = "The Title";
    const auto titledId = store (titled);
    const auto renamedId = store (project ("/Music/Other/renamed.rpp", std::string (64, 'd')));
    // result.uid belongs to the project stored last, so the rename has to come before the next
    // store. The user's name then goes before the file stem "renamed".
    ASSERT_EQ (ProjectUserData::rename (db, juce::String (result.uid), "My Name", 1700000000), "");
    const auto removedId = store (project ("/Music/Other/gone.rpp", std::string (64, 'e')));
    removeProject (removedId);

    std::vector<ProjectName> names;
    ASSERT_EQ (loadProjectNames (reader(), names, false), "");
    ASSERT_EQ (names.size(), 3u);
    EXPECT_EQ (names[0].projectId, plainId);
    // With neither a user's name nor a title, the file name without its extension is used: "Night
    // Drive.als" gives "Night Drive".
    EXPECT_EQ (names[0].name, "Night Drive");
    EXPECT_EQ (names[0].folderName, "Beats");
    EXPECT_EQ (names[0].artist, "Artist");
    EXPECT_EQ (names[0].applicationVersion, "12.0");
    EXPECT_EQ (names[0].sourceModified, 1700000000000);
    EXPECT_FALSE (names[0].userYear.has_value());
    EXPECT_EQ (names[1].name, "The Title");
    EXPECT_EQ (names[1].fileStem, "titled");
    EXPECT_EQ (names[2].projectId, renamedId);
    EXPECT_EQ (names[2].name, "My Name");
    EXPECT_EQ (names[2].fileStem, "renamed");

    // With true the removed project is listed too. The vector still holds three names from the
    // first call, so 4 and not 7 shows that it is emptied first.
    ASSERT_EQ (loadProjectNames (reader(), names, true), "");
    EXPECT_EQ (names.size(), 4u);

    // The ids are asked for out of order, with the titled project before the plain one. The rows
    // come back in id order, so a caller must match them by projectId and not by position in its
    // request.
    ASSERT_EQ (loadProjectNamesOf (reader(), { removedId, titledId, 999, plainId }, names), "");
    ASSERT_EQ (names.size(), 2u) << "removed and unknown ids give no row";
    EXPECT_EQ (names[0].projectId, plainId);
    EXPECT_EQ (names[1].projectId, titledId);

    // An empty list of ids means no projects, not all of them, and the two names from the call
    // before must be gone.
    ASSERT_EQ (loadProjectNamesOf (reader(), {}, names), "");
    EXPECT_TRUE (names.empty());
}

TEST_F (StudioSnapshot, PicturesAndPlayback)
{
    auto p = project ("/m/play.als");
    p.tempo = "120";
    p.timeSigNum = "6";
    p.timeSigDen = "8";
    p.calcs = currentCalcs();
    auto named = notesClip ("t1", std::nullopt, { note ("0", "1", "60") });
    named.name = "Lead";
    // Has notes but no expressions, with the reason "keine". Playback then builds its expressions
    // from the plain notes.
    auto noExpressions = analysisOf (2);
    noExpressions.usedExpressions = Value<UsedExpressions>::none ("keine");
    // Has neither notes nor expressions, so there is nothing to play and the reason for the
    // missing notes has to reach the caller.
    auto nothing = knownAnalysis();
    nothing.usedNotes = Value<std::vector<UsedNote>>::none ("keine_noten");
    nothing.usedExpressions = Value<UsedExpressions>::none ("keine");
    auto withCurves = analysisOf (2);
    // A mark in the stored expressions. Finding "0.5" again in the playback row proves that they
    // were used and not rebuilt from the notes.
    withCurves.usedExpressions.value.notes[0].rel = "0.5";
    // The first and the last clip have the same content. The last one is there to be damaged at
    // the end, so that the checks on the first work with whole packets.
    const auto id = storeWith (p, { { named, withCurves }, { named, noExpressions }, { named, nothing }, { named, withCurves } });

    auto automated = project ("/m/automated.als", std::string (64, 'f'));
    automated.timeSigNum = "4";
    automated.timeSigDen = "4";
    automated.timeSigAutomated = true;
    const auto otherId = storeWith (automated, { { named, analysisOf (1) } });

    std::vector<PictureRow> pictures { {} };
    ASSERT_EQ (loadPictures (reader(), {}, pictures), "");
    EXPECT_TRUE (pictures.empty());

    ASSERT_EQ (loadPictures (reader(), { clipIdOf (otherId, 0), 424242, clipIdOf (id, 2), clipIdOf (id, 0) }, pictures), "");
    ASSERT_EQ (pictures.size(), 3u) << "unknown ids give no row";
    // Rows are told apart by clip id because the test does not rely on their order.
    for (const auto& row : pictures)
    {
        if (row.clipId == clipIdOf (otherId, 0))
        {
            EXPECT_FALSE (row.barTicks.has_value()) << "an automated time signature has no one bar length";
            // This project was stored without calcs, so its notes do not count as current. They
            // are delivered all the same, and the flag leaves the decision to the caller.
            EXPECT_FALSE (row.notesCurrent);
            EXPECT_FALSE (row.usesCurrent);
            EXPECT_FALSE (row.usedNotes.empty());
        }
        else
        {
            // A 6/8 bar is as long as three quarter notes, so 2880 ticks make 960 to the quarter.
            // By the same measure the 3840 used ticks below are four quarters.
            EXPECT_EQ (row.barTicks, 2880);
            EXPECT_TRUE (row.notesCurrent);
            EXPECT_TRUE (row.usesCurrent);
        }
        if (row.clipId == clipIdOf (id, 2))
        {
            EXPECT_TRUE (row.usedNotes.empty());
            EXPECT_EQ (row.usedNotesReason, "keine_noten");
        }
    }

    PlaybackRow row;
    ASSERT_EQ (loadPlayback (reader(), clipIdOf (id, 0), row), "");
    ASSERT_TRUE (row.expressions.has_value());
    ASSERT_EQ (row.expressions->notes.size(), 2u);
    EXPECT_EQ (row.expressions->notes[0].rel, "0.5");
    EXPECT_EQ (row.expressions->notes[1].key, 61) << "the sounding notes' fields are copied in";
    EXPECT_EQ (row.tempo, "120");
    EXPECT_EQ (row.clipName, "Lead");
    EXPECT_EQ (row.trackName, "Bass");
    EXPECT_EQ (row.usedTicks, 3840);
    EXPECT_TRUE (row.notesCurrent && row.usesCurrent);

    ASSERT_EQ (loadPlayback (reader(), clipIdOf (id, 1), row), "");
    ASSERT_TRUE (row.expressions.has_value()) << "\"keine\" plays the notes as they are";
    EXPECT_EQ (row.expressions->notes.size(), 2u);
    EXPECT_TRUE (row.expressions->curves.empty());

    // The same row still holds the expressions of the clip before, so each load has to reset the
    // fields it does not fill.
    ASSERT_EQ (loadPlayback (reader(), clipIdOf (id, 2), row), "");
    EXPECT_FALSE (row.expressions.has_value());
    EXPECT_EQ (row.usedNotesReason, "keine_noten");

    // One unknown clip is an error here, whereas loadPictures simply leaves unknown ids out.
    EXPECT_EQ (loadPlayback (reader(), 424242, row), "Clip not found");

    damage ("clip_analysis", "clip_id = " + std::to_string (clipIdOf (id, 3)), "used_expressions", "x'0102'");
    EXPECT_TRUE (loadPlayback (reader(), clipIdOf (id, 3), row).startsWith ("Used expressions packet is unreadable: "));
    // Now both packets are unreadable and the message names the notes, so the notes are checked
    // before the expressions.
    damage ("clip_analysis", "clip_id = " + std::to_string (clipIdOf (id, 3)), "used_notes", "x'0102'");
    EXPECT_TRUE (loadPlayback (reader(), clipIdOf (id, 3), row).startsWith ("Used notes packet is unreadable: "));
}

TEST_F (StudioSnapshot, SimilaritiesCountOnlyAtTheCurrentVersion)
{
    auto current = project ("/m/current.als");
    current.calcs = { { "aehnlichkeit-c", currentCalcVersion ("aehnlichkeit-c") } };
    auto features = knownAnalysis();
    // Known features at the current version, which must come back unchanged. The next analysis has
    // none, but still gives a row that carries the reason.
    features.similarity = Value<SimilarityFeatures>::of ({ { 2, -1 }, { 0.5f, 1.0f }, { 3 } });
    auto none = knownAnalysis();
    none.similarity = Value<SimilarityFeatures>::none ("schlagzeug_oder_geraeusch");
    const auto clip = notesClip ("t1", std::nullopt, { note ("0", "1", "60") });
    storeWith (current, { { clip, features }, { clip, none } });

    auto older = project ("/m/older.als", std::string (64, 'a'));
    // One version behind. The features are stored as in the current project, so only the version
    // can keep them out, just as the missing entry does in the project after this one.
    older.calcs = { { "aehnlichkeit-c", currentCalcVersion ("aehnlichkeit-c") - 1 } };
    storeWith (older, { { clip, features } });
    auto missing = project ("/m/missing.als", std::string (64, '9'));
    storeWith (missing, { { clip, features } });

    std::vector<ClipRow> clips;
    std::vector<ProjectCalcs> calcs;
    ASSERT_EQ (loadClips (reader(), clips, calcs), "");
    std::vector<SimilarityRow> rows;
    ASSERT_EQ (loadSimilarities (reader(), clips, rows), "");
    // Four clips go in and two rows come out, both from the project whose calculation is current.
    ASSERT_EQ (rows.size(), 2u);
    ASSERT_TRUE (rows[0].features.known);
    EXPECT_EQ (rows[0].features.value, features.similarity.value);
    EXPECT_FALSE (rows[1].features.known);
    EXPECT_EQ (rows[1].features.reason, "schlagzeug_oder_geraeusch");
}

TEST_F (StudioSnapshot, SampleKeysOfTheItems)
{
    store (project ("/m/a.als"));
    auto p = project ("/m/keys.als", std::string (64, '7'));
    storeWith (p, { { externalAudio ("/s/kick.wav"), knownAnalysis() }, { externalAudio ("/s/snare.wav"), knownAnalysis() } });
    const auto kick = number ("SELECT id FROM samples WHERE path = '/s/kick.wav'");
    const auto snare = number ("SELECT id FROM samples WHERE path = '/s/snare.wav'");

    // A leftover entry that must vanish even when no samples are asked for.
    KeysByItem keys { { 1, { "stale" } } };
    ASSERT_EQ (loadSampleKeys (reader(), {}, keys), "");
    EXPECT_TRUE (keys.empty());

    // The request goes from sample to items and the answer from item to keys. Item 20 stands under
    // both samples and gets two keys, while item 30 hangs on an unknown sample and gets no entry
    // at all.
    ASSERT_EQ (loadSampleKeys (reader(), { { kick, { 10, 20 } }, { snare, { 20 } }, { 9999, { 30 } } }, keys), "");
    EXPECT_EQ (keys.size(), 2u);
    EXPECT_EQ (keys[10], (std::vector<std::string> { "ext:/s/kick.wav" }));
    ASSERT_EQ (keys[20].size(), 2u);
    EXPECT_FALSE (keys.contains (30));
}

TEST_F (StudioSnapshot, FailuresAreReported)
{
    store (project());
    std::vector<ClipRow> clips;
    std::vector<ProjectCalcs> calcs;
    std::vector<ProjectName> names;
    std::vector<SimilarityRow> similarities;
    PlaybackRow playback;
    // loadClips reads all of these tables, and a refusal on any one of them must come back as its
    // error and not as clips with missing details.
    for (const auto* table : { "clip_labels", "project_calcs", "contents" })
    {
        denyReading (reader(), table);
        EXPECT_TRUE (loadClips (reader(), clips, calcs).contains ("prohibited")) << table;
    }
    denyReading (reader(), "project_analysis");
    EXPECT_TRUE (loadProjectNames (reader(), names, true).contains ("prohibited"));
    denyReading (reader(), "clip_similarity_features");
    EXPECT_TRUE (loadSimilarities (reader(), clips, similarities).contains ("prohibited"));
    denyReading (reader(), "clip_analysis");
    EXPECT_TRUE (loadPlayback (reader(), 1, playback).contains ("prohibited"));
    // Lifts the refusal, so that the last check fails from the interruption and not from a table
    // that may not be read.
    denyReading (reader(), {});

    // Here the query is allowed to start and is stopped while it runs. The loader must report that
    // and not pass off the rows read so far as the full list.
    StatementWatch watch (reader(), "FROM projects p", 1);
    EXPECT_EQ (loadProjectNames (reader(), names, true), "interrupted");
}
