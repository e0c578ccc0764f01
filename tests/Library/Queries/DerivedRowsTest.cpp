/*
 * Writes projects through ProjectWriter and checks with SQL the rows derived from them: search
 * documents, labels, analysis values and calculation records. Several tests write more than one
 * project in a single transaction with a shared DeferredRows: write then keeps rows back, and
 * writeGroup inserts them at the end. The outcome must equal separate writes in rows and ids, so
 * these tests fill two databases and compare their dumps from everyRow. A row the database refuses
 * shows up at write for a project alone, but at writeGroup for a group.
 */
#include "Library/ProjectBuilder.h"
#include "Library/Writing/DeferredRows.h"

#include <gtest/gtest.h>

#include <sqlite3.h>

#include <regex>

namespace tonvik::test
{
namespace
{
// Stands for NULL in expected rows and for a missing optional in the project structs.
constexpr auto none = std::nullopt;

using DerivedRows = LibraryFixture;

// Known values next to an unknown key that carries a reason, so one analysis covers both ways of
// storing. Tests that need another gap change single fields of the returned copy.
SampleAnalysis sampleAnalysis()
{
    SampleAnalysis analysis;
    analysis.tempoFromName = Value<double>::of (120.0, Origin::filename);
    analysis.keyFromName = Value<std::string>::none ("nicht_im_namen");
    analysis.headerDuration = Value<double>::of (1.5);
    analysis.headerChannels = Value<std::int32_t>::of (2);
    analysis.headerSampleRate = Value<std::int32_t>::of (44100);
    analysis.labels = { { "loop", "file_name" }, { "drums", "folder_path" } };
    return analysis;
}

// Things without a name get no document: track t2 has an empty name, clip a2 has none set, and the
// path "Audio/" ends without a file name. The inner clip does have a name and is still left out,
// because it is not an outer clip.
TEST_F (DerivedRows, SearchDocumentsNameProjectTracksOuterClipsAndSamples)
{
    auto p = project();
    p.title = "Night Drive";
    p.tracks = { track ("t1", "Bass"), track ("t2", ""), track ("t3") };
    auto outer = audioClip ("t1", "a1", "Audio/Kick Loop.wav");
    outer.name = "Groove";
    auto inner = notesClip ("t1", "n1", {});
    inner.placement = Placement::inner;
    inner.name = "Hidden Inner";
    outer.innerClips.push_back (inner);
    p.clips = { outer, audioClip ("t2", "a2", "Audio/") };
    ASSERT_EQ (write (p), "");

    EXPECT_EQ (rows ("SELECT kind, name FROM search_documents ORDER BY id"),
               (std::vector<Row> { { "project", "Night Drive" }, { "track", "Bass" }, { "clip", "Groove" },
                                   { "sample", "Kick Loop.wav" } }));
    // The lower-case search words also show that the text index ignores case, as the stored name
    // is "Groove".
    EXPECT_EQ (number ("SELECT count(*) FROM search_fts WHERE search_fts MATCH 'groove'"), 1);
    EXPECT_EQ (number ("SELECT count(*) FROM search_fts WHERE search_fts MATCH 'hidden'"), 0);

    // Writing the same project again replaces its documents, so the one for the removed title must
    // be gone.
    p.title.reset();
    ASSERT_EQ (write (p), "");
    EXPECT_EQ (number ("SELECT count(*) FROM search_documents WHERE kind = 'project'"), 0);
}

TEST_F (DerivedRows, SearchDocumentsListClipsBeforeSamplesEachInTheOrderTheyWereWritten)
{
    // The samples are written with the clips that play them, the documents of all clips first.
    auto p = project();
    p.tracks = { track ("t2", "Second"), track ("t1", "First") };
    auto late = audioClip ("t1", "a1", "Audio/Late.wav");
    late.name = "Late";
    auto early = audioClip ("t2", "a2", "Audio/Early.wav");
    early.name = "Early";
    auto unnamed = audioClip ("t2", "a3", "Audio/Third.wav");
    // The unnamed clip in the middle gives no clip document, but its sample still takes its place
    // between the other two.
    p.clips = { late, unnamed, early };
    ASSERT_EQ (write (p), "");

    EXPECT_EQ (rows ("SELECT kind, name FROM search_documents ORDER BY id"),
               (std::vector<Row> { { "track", "Second" }, { "track", "First" }, { "clip", "Late" }, { "clip", "Early" },
                                   { "sample", "Late.wav" }, { "sample", "Third.wav" }, { "sample", "Early.wav" } }));
    // Looks up the row behind each document by its name and counts those with a different ref_id.
    // This relies on names being unique within tracks, clips and samples here, and on the project
    // having no title, since ELSE takes the rest for samples.
    EXPECT_EQ (number ("SELECT count(*) FROM search_documents d WHERE d.ref_id <> (CASE d.kind WHEN 'track' THEN (SELECT id FROM tracks "
                       "WHERE name = d.name) WHEN 'clip' THEN (SELECT id FROM clips WHERE name = d.name) ELSE (SELECT id FROM samples "
                       "WHERE file_name = d.name) END)"),
               0)
        << "each names its own row";
}

// The separate writes give the expected list. The same two projects are then replaced within one
// group, and the documents must come out in the same order, with those of the first project before
// those of the second.
TEST_F (DerivedRows, SearchDocumentsLeftToTheCallerAreWrittenForSeveralProjectsAsEachWouldHaveBeen)
{
    auto first = project ("/music/a.dawproject", "a");
    first.title = "Night Drive";
    first.tracks = { track ("t1", "Bass"), track ("t2", "Keys") };
    auto clip = audioClip ("t2", "a1", "Audio/Kick Loop.wav");
    clip.name = "Groove";
    first.clips = { clip };
    auto second = project ("/music/b.dawproject", "b");
    second.title = "Morning";
    second.tracks = { track ("t1", "Drums") };

    const std::string documents = "SELECT p.path, d.kind, d.name FROM search_documents d JOIN projects p ON p.id = d.project_id "
                                  "ORDER BY d.id";
    ASSERT_EQ (write (first), "");
    ASSERT_EQ (write (second), "");
    const auto eachWithItsProject = rows (documents);
    // Five for the first project (title, two tracks, clip, sample) and two for the second (title,
    // track).
    ASSERT_EQ (eachWithItsProject.size(), 7u);

    // Written again in one transaction, the documents come last for both.
    exec ("BEGIN IMMEDIATE");
    DeferredRows group;
    for (const auto* p : { &first, &second })
        ASSERT_EQ (ProjectWriter::write (db, *p, result, &group), "");
    // Replacing a project removes its old documents at once, while the new ones wait in the group,
    // so there are none in between.
    EXPECT_EQ (number ("SELECT count(*) FROM search_documents"), 0);
    ASSERT_EQ (ProjectWriter::writeGroup (db, group), "");
    exec ("COMMIT");

    EXPECT_EQ (rows (documents), eachWithItsProject);
    EXPECT_EQ (number ("SELECT count(*) FROM search_fts WHERE search_fts MATCH 'groove'"), 1);
    EXPECT_EQ (number ("SELECT count(*) FROM search_fts WHERE search_fts MATCH 'drums'"), 1);
    // Ending a group whose rows have been written is allowed and reports no error.
    EXPECT_EQ (ProjectWriter::writeGroup (db, group), "");
}

/** A project with rows in every table whose rows a group keeps for its end. */
Project projectWithEveryKindOfRow (std::string path, std::string checksum, const std::string& name)
{
    // Nearly every text is built from the given name, so a row that ended up with the wrong
    // project would show in a dump. Projects written to one database need different paths, as an
    // equal path replaces the earlier project.
    auto p = project (std::move (path), std::move (checksum));
    p.title = name;
    p.tracks.push_back (track ("t2", name + " Keys"));
    Channel channel;
    channel.dawId = "c1";
    channel.name = name + " Bus";
    channel.volume = "0.5";
    // Two rows of the same kind in one project let a wrong order within the project show up too.
    p.channels = { channel, channel };
    p.channels[1].dawId = "c2";

    auto audio = audioClip ("t1", "a1", "Audio/" + name + ".wav");
    audio.name = name + " Loop";
    audio.points.push_back ({ "0", "1", "linear", none });
    audio.curves.push_back ({ "channelController", "0", "7", none, none, { { "0", "0.5", none } } });
    audio.contents[0].warps = { { "0", "0" }, { "4", "2" } };
    auto notes = notesClip ("t2", "n1", { note ("0", "1", "60"), note ("1", "1", "64") });
    p.clips = { audio, notes };
    // Clip analyses belong to clips by position: the first, with "drums", goes to the audio clip
    // and the second, with "loop", to the notes clip. Their number must match the clips above.
    for (const auto* label : { "drums", "loop" })
    {
        auto analysis = knownAnalysis();
        analysis.labels.value = { { label, "clip_name" }, { name, "track_name" } };
        p.clipAnalyses.push_back (analysis);
    }
    // The second clip stores a reason in place of the features, so both forms pass through the
    // group.
    p.clipAnalyses[1].similarity = Value<SimilarityFeatures>::none ("zu_wenige_noten");

    // The path must be that of a sample the project uses, here the one of the audio clip; an
    // analysis for an unknown sample makes the write fail.
    p.sampleAnalyses = { { "Audio/" + name + ".wav", sampleAnalysis() } };
    InstrumentSample zone;
    zone.path = "Samples/" + name + ".wav";
    zone.trackDawId = "t1";
    zone.device = "ableton_simpler";
    zone.keyLow = 36;
    zone.keyHigh = 48;
    p.instrumentSamples = { zone };
    ProjectDevice device;
    device.trackDawId = "t2";
    device.format = "vst3";
    device.name = name + " Synth";
    p.devices = { device };
    p.markers.push_back ({ "4", name, none, none });
    p.tempoChanges = { tempoChange ("0"), tempoChange ("8") };
    p.notCaptured.push_back ({ "Video", "v1", none, "t1", "a video track" });
    SampleRef found;
    found.state = "gefunden_bestaetigt";
    found.resolvedPath = "Audio/" + name + ".wav";
    p.sampleRefs = { found };
    MissingSample missing;
    missing.fileName = name + ".wav";
    missing.expectedPath = "/old/" + name + ".wav";
    // Positions in the project's clips, so both clips above must be there.
    missing.clipIndexes = { 0, 1 };
    p.missingSamples = { missing };
    p.calcs = { { "notenzahl", 1 }, { "tonart-song", 2 }, { "klang-merkmale", 1 } };
    p.songKey = Value<std::string>::of ("A minor");
    return p;
}

/** Every row of every plain table in row id order, times and uids left out. */
std::vector<std::string> everyRow (TonvikDatabase& db)
{
    // Project uids differ between two databases even for the same project, so they are replaced by
    // a fixed text before the comparison.
    static const std::regex uid ("[0-9a-f]{8}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{12}");
    std::vector<std::string> tables;
    {
        // Leaves out virtual tables, the tables behind the search index and SQLite's own. The
        // second column tells whether a table was created WITHOUT ROWID; such a table has no rowid
        // to sort by and is read without an ORDER BY.
        TonvikDatabase::Statement names (db, "SELECT name, sql LIKE '%WITHOUT ROWID%' FROM sqlite_master WHERE type = 'table' "
                                             "AND sql NOT LIKE 'CREATE VIRTUAL%' AND name NOT LIKE 'search_fts%' "
                                             "AND name NOT LIKE 'sqlite_%' ORDER BY name");
        while (sqlite3_step (names.stmt) == SQLITE_ROW)
            tables.push_back (std::string (reinterpret_cast<const char*> (sqlite3_column_text (names.stmt, 0)))
                              + (sqlite3_column_int (names.stmt, 1) != 0 ? "" : " ORDER BY rowid"));
    }

    std::vector<std::string> lines;
    for (const auto& table : tables)
    {
        // The sort order is already part of the table text, which also stands at the start of each
        // line, as in "markers ORDER BY rowid:".
        TonvikDatabase::Statement select (db, juce::String ("SELECT * FROM ") + table);
        while (sqlite3_step (select.stmt) == SQLITE_ROW)
        {
            std::string line = table + ":";
            for (int column = 0; column < sqlite3_column_count (select.stmt); ++column)
            {
                const std::string name = sqlite3_column_name (select.stmt, column);
                // These columns hold the time of the write and would differ between two otherwise
                // equal databases.
                if (name == "imported_at" || name == "attempted_at" || name == "computed_at" || name == "orphaned_at")
                    continue;
                // SQLite gives a null pointer for NULL and for a value of zero length, and a
                // std::string must not be built from one.
                const auto* bytes = static_cast<const char*> (sqlite3_column_blob (select.stmt, column));
                line += " " + name + "=" + std::to_string (sqlite3_column_type (select.stmt, column)) + ":"
                        + (bytes != nullptr ? std::string (bytes, (std::size_t) sqlite3_column_bytes (select.stmt, column)) : "");
            }
            lines.push_back (std::regex_replace (line, uid, "<uid>"));
        }
    }
    return lines;
}

// Row ids are part of the dump, directly or through the columns that refer to them, so it is not
// enough that the group writes the same content: the ids it gives out beforehand must be those
// SQLite would have picked.
TEST_F (DerivedRows, AGroupsProjectsComeOutRowForRowAsIfEachHadBeenWrittenAlone)
{
    const auto first = projectWithEveryKindOfRow ("/music/a.dawproject", std::string (64, 'a'), "First");
    const auto second = projectWithEveryKindOfRow ("/music/b.dawproject", std::string (64, 'b'), "Second");
    ASSERT_EQ (write (first), "");
    ASSERT_EQ (write (second), "");
    const auto alone = everyRow (db);

    // Two equal dumps say nothing about a table that is empty in both, so the tables whose rows a
    // group keeps are checked for content first.
    for (const auto* table : { "channels", "clip_points", "clip_curves", "content_warps", "clip_analysis", "clip_similarity_features",
                               "instrument_samples", "project_devices", "markers", "project_tempo_changes", "not_captured",
                               "sample_refs", "missing_sample_uses", "sample_analysis", "project_analysis", "clip_labels",
                               "sample_labels", "project_calcs", "import_log", "search_documents" })
        EXPECT_GE (number (std::string ("SELECT count(*) FROM ") + table), 2) << table << " holds each project's rows";

    TonvikDatabase together;
    // A separate new file, so that ids start from the same point as in the first database.
    ASSERT_TRUE (together.open (file.getSiblingFile ("together.db"), TonvikDatabase::Role::Writer)) << together.lastError;
    ASSERT_TRUE (together.execute ("BEGIN IMMEDIATE"));
    DeferredRows group;
    for (const auto* p : { &first, &second })
        ASSERT_EQ (ProjectWriter::write (together, *p, result, &group), "");
    ASSERT_EQ (ProjectWriter::writeGroup (together, group), "");
    ASSERT_TRUE (together.execute ("COMMIT"));

    EXPECT_EQ (everyRow (together), alone);
}

// Both databases start with the same two projects and one rating, then take the same three writes,
// once alone and once as a group. The order matters: the changed project frees the ids of the old
// one, the fresh project can take freed ids, and the copy has to find the replaced project with
// the same checksum already there.
TEST_F (DerivedRows, ReplacingAndCopyingInsideAGroupGiveTheRowsAndIdsOfWritesAlone)
{
    const std::string oldSum (64, 'a'), otherSum (64, 'b'), freshSum (64, 'c');
    const auto other = projectWithEveryKindOfRow ("/music/b.dawproject", otherSum, "Other");
    // Written last, so its rows hold the largest ids: replacing it frees them again.
    const auto old = projectWithEveryKindOfRow ("/music/old.dawproject", oldSum, "Old");
    const auto changed = projectWithEveryKindOfRow ("/music/old.dawproject", oldSum, "Changed");
    const auto fresh = projectWithEveryKindOfRow ("/music/c.dawproject", freshSum, "Fresh");
    // A copy of the changed file, which takes the user data the replaced project kept.
    const auto copy = projectWithEveryKindOfRow ("/music/copy.dawproject", oldSum, "Copy");

    const auto writeAlone = [this] (TonvikDatabase& into, const Project& p)
    {
        EXPECT_TRUE (into.execute ("BEGIN IMMEDIATE")) << into.lastError;
        EXPECT_EQ (ProjectWriter::write (into, p, result), "");
        EXPECT_TRUE (into.execute ("COMMIT")) << into.lastError;
    };
    // Gives both databases the same starting state. The rating is inserted after the old project
    // because the SELECT takes its uid from there; without that project it would insert nothing
    // and report no error. 'notes:n1' is the key of the notes clip that each of these projects
    // has.
    const auto libraryOf = [&] (TonvikDatabase& into)
    {
        writeAlone (into, other);
        writeAlone (into, old);
        EXPECT_TRUE (into.execute ("INSERT INTO user_clip_data (project_uid, use_key_raw, use_ordinal, rating, content_hash, updated_at) "
                                   "SELECT uid, 'notes:n1', 1, 4, 'h', 5 FROM projects WHERE path = '/music/old.dawproject'"))
            << into.lastError;
    };

    libraryOf (db);
    for (const auto* p : { &changed, &fresh, &copy })
        writeAlone (db, *p);
    const auto alone = everyRow (db);
    // The row inserted above and its copy for the copied project. If the copy had taken nothing,
    // the comparison below would not cover user data.
    ASSERT_EQ (number ("SELECT count(*) FROM user_clip_data"), 2) << "the copy took the user data";

    TonvikDatabase together;
    ASSERT_TRUE (together.open (file.getSiblingFile ("together.db"), TonvikDatabase::Role::Writer)) << together.lastError;
    libraryOf (together);
    ASSERT_TRUE (together.execute ("BEGIN IMMEDIATE"));
    DeferredRows group;
    for (const auto* p : { &changed, &fresh, &copy })
        ASSERT_EQ (ProjectWriter::write (together, *p, result, &group), "");
    // The result is that of the last write, the copy. It is already known which project it was
    // copied from, although the group's rows have not been written.
    EXPECT_FALSE (result.copiedFrom.empty());
    ASSERT_EQ (ProjectWriter::writeGroup (together, group), "");
    ASSERT_TRUE (together.execute ("COMMIT"));

    EXPECT_EQ (everyRow (together), alone);
}

// The expected dump comes from a database that never saw the failed project, so any row or id left
// over from it makes the comparison fail.
TEST_F (DerivedRows, AGroupClearedForTheNextTransactionKeepsNoRowsOrIdsOfTheFailedOne)
{
    // A failed group leaves its rows unwritten and its ids taken; a scan fills the same object
    // again after other writes, which must come out as if it were new.
    const auto failed = projectWithEveryKindOfRow ("/music/a.dawproject", std::string (64, 'a'), "Failed");
    const auto between = projectWithEveryKindOfRow ("/music/b.dawproject", std::string (64, 'b'), "Between");
    const auto next = projectWithEveryKindOfRow ("/music/c.dawproject", std::string (64, 'c'), "Next");
    ASSERT_EQ (write (between), "");
    ASSERT_EQ (write (next), "");
    const auto alone = everyRow (db);

    TonvikDatabase again;
    ASSERT_TRUE (again.open (file.getSiblingFile ("again.db"), TonvikDatabase::Role::Writer)) << again.lastError;
    DeferredRows group;
    ASSERT_TRUE (again.execute ("BEGIN IMMEDIATE"));
    ASSERT_EQ (ProjectWriter::write (again, failed, result, &group), "");
    // Takes the rows back out of the database but does not touch the group object, which still
    // holds the failed project's rows and ids.
    ASSERT_TRUE (again.execute ("ROLLBACK"));
    ASSERT_TRUE (again.execute ("BEGIN IMMEDIATE"));
    // Written without the group, so the ids move on without the group noticing, and the new
    // project can take the ones the failed project had been given.
    ASSERT_EQ (ProjectWriter::write (again, between, result), "");
    ASSERT_TRUE (again.execute ("COMMIT"));

    // Must come before the next write into the group. Otherwise the failed project's rows would
    // still be waiting for the group's end, and ids counted on from before the rollback could
    // clash with those of the project written in between.
    group.clear();
    ASSERT_TRUE (again.execute ("BEGIN IMMEDIATE"));
    ASSERT_EQ (ProjectWriter::write (again, next, result, &group), "");
    ASSERT_EQ (ProjectWriter::writeGroup (again, group), "");
    ASSERT_TRUE (again.execute ("COMMIT"));

    EXPECT_EQ (everyRow (again), alone);
}

// The inserted id is the largest a signed 64-bit integer can hold, so there is no next number to
// give out. The group reports this already at write, before its end. The caller can roll back and
// write the project without a group, which succeeds because SQLite then finds a free id itself.
TEST_F (DerivedRows, AGroupAfterTheLargestRowIdFailsSoThatItsProjectsAreWrittenAlone)
{
    // SQLite picks a free id at random there, which a kept row cannot know beforehand.
    exec ("INSERT INTO projects (id, uid, path, available, source_format, source_checksum, source_modified, source_size, "
          "tempo_automated, time_sig_automated, imported_at, import_findings) "
          "VALUES (9223372036854775807, 'u-last', '/music/last.dawproject', 1, 'dawproject', 'x', 0, 0, 0, 0, 0, '')");
    const auto p = project();
    exec ("BEGIN IMMEDIATE");
    DeferredRows group;
    EXPECT_EQ (ProjectWriter::write (db, p, result, &group), "Zeilennummern erschoepft");
    // The project with the largest id was inserted before the transaction began and stays, so the
    // count at the end is that project plus the one written alone.
    exec ("ROLLBACK");
    EXPECT_EQ (write (p), "");
    EXPECT_EQ (number ("SELECT count(*) FROM projects"), 2);
}

// Each case spoils a valid project in a way that breaks a UNIQUE constraint. The same message must
// appear in both ways of writing, only at different calls, so a caller that falls back to single
// writes learns which project was at fault.
TEST_F (DerivedRows, AGroupRowThatIsRefusedFailsTheGroupsEnd)
{
    struct Case
    {
        const char* what;
        // A plain function pointer is enough, since the lambdas below capture nothing.
        void (*spoil) (Project&);
        const char* refusal;
    };
    const Case cases[] = {
        { "calculation named twice", [] (Project& p) { p.calcs = { { "notenzahl", 1 }, { "notenzahl", 1 } }; },
          "Zeile nicht geschrieben: UNIQUE constraint failed: project_calcs.project_id, project_calcs.calc_name" },
        { "track id given twice", [] (Project& p) { p.tracks = { track ("t1", "One"), track ("t1", "Two") }; },
          "Zeile nicht geschrieben: UNIQUE constraint failed: tracks.project_id, tracks.daw_id" },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        auto p = project();
        c.spoil (p);
        exec ("BEGIN IMMEDIATE");
        DeferredRows group;
        EXPECT_EQ (ProjectWriter::write (db, p, result, &group), "") << "the refused row is only kept";
        EXPECT_EQ (ProjectWriter::writeGroup (db, group), c.refusal);
        // Ends the failed group's transaction before the project is written alone. The count of 0
        // below then shows that neither attempt left a project behind.
        exec ("ROLLBACK");
        EXPECT_EQ (write (p), c.refusal) << "alone, the project's own write fails";
        EXPECT_EQ (number ("SELECT count(*) FROM projects"), 0);
    }
}

// The three header values share one reason column and are stored together or not at all. For
// partial.wav the duration 1.5 and the 2 channels are known, yet both become NULL because the
// sample rate is missing, and its reason is stored.
TEST_F (DerivedRows, SampleAnalysisAndLabels)
{
    auto p = project();
    p.clips = { audioClip ("t1", "a1", "Audio/loop.wav"), audioClip ("t1", "a2", "Audio/partial.wav") };
    auto partial = sampleAnalysis();
    partial.labels.clear();
    partial.headerSampleRate = Value<std::int32_t>::none ("kopf_ohne_rate");
    p.sampleAnalyses = { { "Audio/loop.wav", sampleAnalysis() }, { "Audio/partial.wav", partial } };
    ASSERT_EQ (write (p), "");

    EXPECT_EQ (rows ("SELECT s.path, tempo_from_name, tempo_from_name_reason, key_from_name, key_from_name_reason, "
                     "header_duration_seconds, header_channels, header_sample_rate, header_reason "
                     "FROM sample_analysis a JOIN samples s ON s.id = a.sample_id ORDER BY s.id"),
               (std::vector<Row> { { "Audio/loop.wav", "120.0", none, none, "nicht_im_namen", "1.5", "2", "44100", none },
                                   // Known duration and channels: the reason is the sample rate's.
                                   { "Audio/partial.wav", "120.0", none, none, "nicht_im_namen", none, none, none,
                                     "kopf_ohne_rate" } }));
    // Both labels come from loop.wav; the labels of partial.wav were cleared, so it adds no rows.
    EXPECT_EQ (rows ("SELECT label, source FROM sample_labels ORDER BY label"),
               (std::vector<Row> { { "drums", "folder_path" }, { "loop", "file_name" } }));

    // No clip plays this file, so there is no sample row the analysis could belong to. The write
    // must fail and name the path instead of dropping the value.
    p.sampleAnalyses.push_back ({ "Audio/unused.wav", sampleAnalysis() });
    EXPECT_EQ (write (p), "Analysewert fuer ein unbekanntes Sample: Audio/unused.wav");
}

// The analyses are matched to the clips by position. Labels that were not calculated carry a
// reason, which gives no label rows, so both stored rows belong to the first clip.
TEST_F (DerivedRows, ClipLabelsBelongToOuterClips)
{
    auto p = project();
    p.clips = { notesClip ("t1", "n1", {}), notesClip ("t1", "n2", {}) };
    p.clipAnalyses = { knownAnalysis(), knownAnalysis() };
    p.clipAnalyses[0].labels.value = { { "bass", "track_name" }, { "melody", "notes" } };
    p.clipAnalyses[1].labels = Value<std::vector<LabelFound>>::none ("nicht gerechnet");
    ASSERT_EQ (write (p), "");
    EXPECT_EQ (rows ("SELECT c.use_key_raw, label, source FROM clip_labels l JOIN clips c ON c.id = l.clip_id ORDER BY label"),
               (std::vector<Row> { { "notes:n1", "bass", "track_name" }, { "notes:n1", "melody", "notes" } }));

    // "file_name" is a valid source for the label of a sample but not for that of a clip, and the
    // table's CHECK constraint refuses it.
    p.clipAnalyses[0].labels.value = { { "bass", "file_name" } };
    EXPECT_EQ (write (p).startsWith ("Zeile nicht geschrieben: CHECK constraint failed"), true);
}

// Values that are not set are stored as NULL with a reason beside them, and known values have a
// NULL reason. Writing the project a second time must replace its row, so the last query again
// finds a single one.
TEST_F (DerivedRows, ProjectAnalysisHasOneRow)
{
    auto p = project();
    p.songKey = Value<std::string>::of ("D minor", Origin::computed);
    p.dateInFile = Value<FileDate>::of ({ 1700000000, 1 });
    ASSERT_EQ (write (p), "");
    EXPECT_EQ (rows ("SELECT song_key, song_key_reason, declared_key, declared_key_reason, date_in_file, "
                     "date_in_file_kind, date_in_file_reason, bar_offset, bar_offset_reason FROM project_analysis"),
               (std::vector<Row> { { "D minor", none, none, "Format liefert keine Projekttonart", "1700000000", "gespeichert",
                                     none, none, "Format liefert keinen Taktversatz" } }));

    // The kind is stored as a word: 1 became "gespeichert" above and 0 becomes "angelegt". A
    // negative bar offset is a valid value and is stored as it is.
    p.dateInFile.value.kind = 0;
    p.barOffset = Value<std::int32_t>::of (-1);
    ASSERT_EQ (write (p), "");
    EXPECT_EQ (rows ("SELECT date_in_file_kind, bar_offset FROM project_analysis"), (std::vector<Row> { { "angelegt", "-1" } }));
}

// The writer adds the record of the tempo course itself; the project's own list does not contain
// it. Whether it does so depends on the format and on tempoCourseRead: "reaper" gets
// "tempo-verlauf" when the course was read and "tempo-verlauf-unbekannt" when not, while "logic"
// gets neither even though it was read. Version 3 is the one readArrangementTempoMap accepts as
// current.
TEST_F (DerivedRows, CalculationsRecordTheTempoCourse)
{
    // Four calculations go in, but just "notenzahl" and "fingerabdruck" are expected back; the
    // other two are not recorded for this project.
    const std::vector<CalcRun> someCalcs { { "notenzahl", 1 }, { "klang-merkmale", 1 }, { "tonart-klang-passt", 1 },
                                           { "fingerabdruck", 1 } };
    struct Case
    {
        const char* format;
        bool courseRead;
        std::vector<CalcRun> calcs;
        std::vector<Row> stored;
    };
    const Case cases[] = {
        { "reaper", true, someCalcs, { { "fingerabdruck", "1" }, { "notenzahl", "1" }, { "tempo-verlauf", "3" } } },
        { "reaper", false, someCalcs, { { "fingerabdruck", "1" }, { "notenzahl", "1" }, { "tempo-verlauf-unbekannt", "3" } } },
        { "logic", true, someCalcs, { { "fingerabdruck", "1" }, { "notenzahl", "1" } } },
        { "bitwig", true, {}, { { "tempo-verlauf", "3" } } },
        { "ableton", false, {}, {} },
    };
    for (const auto& c : cases)
    {
        // Each pass writes the same project again and so replaces the records of the pass before.
        // The query does not filter by project, so a record left over from an earlier case would
        // show.
        auto p = project();
        p.sourceFormat = c.format;
        p.tempoCourseRead = c.courseRead;
        p.calcs = c.calcs;
        ASSERT_EQ (write (p), "") << c.format;
        EXPECT_EQ (rows ("SELECT calc_name, calc_version FROM project_calcs ORDER BY calc_name"), c.stored)
            << c.format << (c.courseRead ? " read" : " not read");
        // The records must carry the same time as the import they belong to, not a time of their
        // own.
        EXPECT_EQ (number ("SELECT count(*) FROM project_calcs c JOIN projects p ON p.id = c.project_id "
                           "WHERE c.computed_at <> p.imported_at"),
                   0);
    }
}
} // namespace
} // namespace tonvik::test
