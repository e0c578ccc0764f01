// Which library tracks give a plugin's sound, and what a preview of one plays.
#include "Core/Model/Project.h"
#include "Plugins/PluginRows.h"
#include "Library/Writing/ProjectWriter.h"
#include "Library/Database/TonvikDatabase.h"
#include "Plugins/ExportSounds/ExportSoundClipNotes.h"
#include "Plugins/ExportSounds/ExportSoundState.h"
#include "Plugins/ExportSounds/SoundSourceQuery.h"
#include "Support/TestSupport.h"

#include <gtest/gtest.h>

#include <sqlite3.h>

namespace tonvik
{
namespace
{
using namespace tonvik::test;

// Shared by the devices and the choices below, so that they match by id. The non-matching device
// uses an id of the same shape, 32 hex digits after the prefix.
const std::string synthId = "vst3:0123456789ABCDEF0123456789ABCDEF";

Note note (std::string time, std::string duration, std::string key = "60")
{
    Note n;
    n.time = std::move (time);
    n.duration = std::move (duration);
    n.key = std::move (key);
    n.vel = "0.8";
    return n;
}

// Times and durations are text, as in the model. The duration of "4" is what a clip without loop
// points later reports as its loop length. Inner clips are made by changing the placement
// afterwards and adding the clip to its parent's innerClips.
Clip notesClip (std::string track, std::vector<Note> notes, std::string time = "0", Placement placement = Placement::arrangement)
{
    Clip clip;
    clip.placement = placement;
    clip.trackDawId = std::move (track);
    clip.time = std::move (time);
    clip.duration = "4";
    if (placement == Placement::scene)
    {
        // Has to name the scene that project() adds, so that a scene clip refers to a scene of its
        // own project.
        clip.sceneDawId = "s1";
        clip.slotDawId = "slot";
    }
    Content content;
    content.kind = ContentKind::notes;
    content.notes = std::move (notes);
    clip.contents.push_back (std::move (content));
    return clip;
}

// Fixed values that are not worked out from the clip. The note count is 0 while a test expects 3
// notes on a track, so the expected counts cannot come from here.
ClipAnalysis analysis()
{
    ClipAnalysis a;
    a.noteCount = Value<std::int64_t>::of (0, Origin::computed);
    a.pitchLow = Value<std::int32_t>::of (60, Origin::computed);
    a.pitchHigh = Value<std::int32_t>::of (64, Origin::computed);
    a.key = Value<std::string>::of ("C major", Origin::computed);
    a.keyFits = Value<std::int64_t>::of (1, Origin::computed);
    a.fingerprint = Value<std::string>::of ("fa1-1", Origin::computed);
    a.usedTicks = Value<std::int64_t>::of (3840, Origin::computed);
    a.usedNotes = Value<std::vector<UsedNote>>::of ({}, Origin::computed);
    a.usedExpressions = Value<UsedExpressions>::of ({}, Origin::computed);
    a.similarity = Value<SimilarityFeatures>::of ({}, Origin::computed);
    return a;
}

// The path doubles as the key by which write() finds the stored row, so projects within one test
// need different paths. Tempo and time signature are set to 90 and 3/4 because the timing test
// reads them back.
Project project (std::string path, std::string format, std::vector<std::string> tracks)
{
    Project p;
    p.path = std::move (path);
    p.sourceFormat = std::move (format);
    p.sourceChecksum = std::string (64, 'a');
    p.sourceModified = 1700000000000;
    p.sourceSize = 10;
    p.tempo = "90";
    p.timeSigNum = "3";
    p.timeSigDen = "4";
    Scene scene;
    scene.dawId = "s1";
    p.scenes.push_back (scene);
    for (auto& dawId : tracks)
    {
        Track t;
        t.dawId = dawId;
        // The key "unnamed" leaves the name unset, to test the name made up from the track's
        // position.
        if (dawId != "unnamed")
            t.name = "Track " + dawId;
        p.tracks.push_back (std::move (t));
    }
    return p;
}

// Googletest builds a new fixture for each test, so a test sees the projects it wrote itself. Rows
// left over from another test would upset the expected sizes.
class SoundSources : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // A fatal failure in SetUp keeps the test body from running, so no test goes on with a
        // database that did not open.
        const auto file = juce::File (freshFolder ("library").string()).getChildFile ("tonvik.db");
        ASSERT_TRUE (db.open (file, TonvikDatabase::Role::Writer)) << db.lastError;
    }

    // Stores a project and returns its row id, or -1 if no row has its path. The project is taken
    // by value, so the analyses added here stay out of the caller's copy.
    std::int64_t write (Project p)
    {
        // Gives one analysis to each top-level clip, in step with p.clips. Clips nested in
        // innerClips are not counted.
        p.clipAnalyses.assign (p.clips.size(), analysis());
        ProjectWriter::Result result;
        // The write runs inside a transaction opened here, and IMMEDIATE takes SQLite's write lock
        // at the start instead of at the first change.
        EXPECT_TRUE (db.execute ("BEGIN IMMEDIATE"));
        const auto error = ProjectWriter::write (db, p, result);
        EXPECT_TRUE (error.isEmpty()) << error;
        // One of the two must run, as SQLite does not nest BEGIN: a transaction left open would
        // make the next write() fail at its start. After an error the rollback removes whatever
        // was stored so far.
        db.execute (error.isEmpty() ? "COMMIT" : "ROLLBACK");
        return sqlite3_last_insert_rowid_for (p.path);
    }

    // Looks the row up by path. SQLite's own last insert id would not do, because it belongs to
    // the latest insert into whichever table that was, and a project brings rows for tracks and
    // clips too.
    std::int64_t sqlite3_last_insert_rowid_for (const std::string& path)
    {
        TonvikDatabase::Statement q (db, "SELECT id FROM projects WHERE path = '" + juce::String (path) + "'");
        return q.stmt != nullptr && sqlite3_step (q.stmt) == SQLITE_ROW ? sqlite3_column_int64 (q.stmt, 0) : -1;
    }

    // A project id of 0 searches the whole library, any other id just that project. An error text
    // from the query fails the test but still returns what was found.
    std::vector<SoundSourceProject> find (const ExportInstrumentChoice& choice, std::int64_t projectId = 0)
    {
        // Starts with one empty entry so that a query which appended to the list, or left it
        // alone, would show up as a wrong size.
        std::vector<SoundSourceProject> found { SoundSourceProject {} };
        EXPECT_EQ (querySoundSources (db, choice, found, projectId), "");
        return found;
    }

    TonvikDatabase db;
};

// The vendor matters for CLAP choices without an id, which are matched by name and vendor.
ExportInstrumentChoice choice (std::string format, std::string pluginId, std::string name, std::string vendor = {})
{
    ExportInstrumentChoice c;
    c.format = std::move (format);
    c.pluginId = std::move (pluginId);
    c.name = std::move (name);
    c.vendor = std::move (vendor);
    return c;
}

// Without a plugin format "logic" is refused, and with "au" it is accepted. The plugin format does
// not open up "mpc", which stays refused even with "au".
TEST (SoundSourceFormats, LogicAndGarageBandGiveOnlyAudioUnitSounds)
{
    EXPECT_TRUE (isSoundSourceFormat ("reaper"));
    EXPECT_FALSE (isSoundSourceFormat ("logic"));
    EXPECT_FALSE (isSoundSourceFormat ("garageband", "vst3"));
    EXPECT_TRUE (isSoundSourceFormat ("logic", "au"));
    EXPECT_FALSE (isSoundSourceFormat ("mpc", "au"));
}

TEST_F (SoundSources, FindsTheTracksThatPlayTheInstrumentWithTheirNotes)
{
    // Each track stands for one case: t1, t2 and unnamed differ in where their notes lie, t4 has
    // two devices without a slot, and t5 plays another plugin and must not be listed.
    auto song = project ("/music/Song.dawproject", "dawproject", { "t1", "t2", "unnamed", "t4", "t5" });
    song.devices = { instrumentOn ("t1", "vst3", "Synth", synthId), instrumentOn ("t2", "vst3", "Synth", synthId),
                     instrumentOn ("unnamed", "vst3", "Synth", synthId), instrumentOn ("t4", "vst3", "Synth", synthId, std::nullopt),
                     instrumentOn ("t4", "vst3", "Synth", synthId, std::nullopt), instrumentOn ("t5", "vst3", "Other", "vst3:" + std::string (32, 'F')) };
    // t1: notes in the arrangement and in a scene; t2: only in a scene; unnamed: only inside an inner clip.
    song.clips.push_back (notesClip ("t1", { note ("0", "1"), note ("1", "1") }));
    // Scene notes count as well: two in the arrangement and one here make the 3 expected for t1.
    // Having arrangement notes keeps its outsideArrangementOnly false, unlike t2, whose one note
    // is in a scene.
    song.clips.push_back (notesClip ("t1", { note ("0", "1") }, "0", Placement::scene));
    song.clips.push_back (notesClip ("t2", { note ("0", "1") }, "0", Placement::scene));
    auto outer = notesClip ("unnamed", {});
    // Emptied so that the track's one note sits in the inner clip. Such a note is left out of the
    // count, hence the expected 0, and does not mark the track as outside the arrangement.
    outer.contents.clear();
    auto inner = notesClip ("unnamed", { note ("0", "1") });
    inner.placement = Placement::inner;
    outer.innerClips.push_back (inner);
    song.clips.push_back (outer);
    const auto songId = write (song);

    // Has both a title and, further down, a display name from the user's data. The display name
    // "Shown" is expected to win. The first project has neither and goes by its file name, "Song".
    auto named = project ("/music/Named.dawproject", "dawproject", { "t1" });
    named.title = "The title";
    named.devices = { instrumentOn ("t1", "vst3", "Synth", synthId) };
    const auto namedId = write (named);
    db.execute ("INSERT INTO user_project_data (project_uid, display_name, updated_at) SELECT uid, 'Shown', 1 FROM projects WHERE id = "
                + juce::String (namedId));

    // Two separate ways for a project to drop out: the available flag on its own row, and a
    // removal time in the user's data, which is tied to it by uid. Both projects hold a matching
    // device, so nothing else would exclude them.
    auto gone = project ("/music/Gone.dawproject", "dawproject", { "t1" });
    gone.devices = { instrumentOn ("t1", "vst3", "Synth", synthId) };
    const auto goneId = write (gone);
    auto removed = project ("/music/Removed.dawproject", "dawproject", { "t1" });
    removed.devices = { instrumentOn ("t1", "vst3", "Synth", synthId) };
    const auto removedId = write (removed);
    ASSERT_TRUE (db.execute ("UPDATE projects SET available = 0 WHERE id = " + juce::String (goneId)));
    ASSERT_TRUE (db.execute ("INSERT INTO user_project_data (project_uid, removed_at, updated_at) SELECT uid, 5, 5 FROM projects WHERE id = "
                             + juce::String (removedId)));

    const auto found = find (choice ("vst3", synthId, "Synth"));
    // Fatal because found[1] is read below. The order is not alphabetical by the name shown, as
    // "Shown" would then come before "Song".
    ASSERT_EQ (found.size(), 2u) << "unavailable and removed projects never appear";
    const auto& first = found[0];
    EXPECT_EQ (first.id, songId);
    EXPECT_EQ (first.name, "Song");
    EXPECT_EQ (first.path, "/music/Song.dawproject");
    EXPECT_EQ (first.checksum, std::string (64, 'a'));
    // Counts the project's devices, not the matches: t5's other plugin is included, so it is 6
    // while five entries are listed.
    EXPECT_EQ (first.deviceCount, 6);
    EXPECT_FALSE (first.tempoApproximate);
    EXPECT_EQ (found[1].name, "Shown");

    struct Expected
    {
        std::string dawId, name;
        int notes;
        bool outsideOnly, matched;
    };
    // There is one entry per matching device, not per track, so t4 appears twice. Its devices have
    // no slot and are listed as unmatched with a reason, not dropped. "Track 3" is the unnamed
    // track's position counted from one.
    const std::vector<Expected> expected { { "t1", "Track t1", 3, false, true },
                                           { "t2", "Track t2", 1, true, true },
                                           { "unnamed", "Track 3", 0, false, true },
                                           { "t4", "Track t4", 0, false, false },
                                           { "t4", "Track t4", 0, false, false } };
    ASSERT_EQ (first.tracks.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i)
    {
        const auto& track = first.tracks[i];
        SCOPED_TRACE (expected[i].dawId);
        EXPECT_EQ (track.dawId, expected[i].dawId);
        EXPECT_EQ (track.name, expected[i].name);
        EXPECT_EQ (track.noteCount, expected[i].notes);
        EXPECT_EQ (track.outsideArrangementOnly, expected[i].outsideOnly);
        EXPECT_EQ (track.matched, expected[i].matched);
        EXPECT_EQ (track.matchReason, expected[i].matched ? "" : "Cannot be matched to the file");
        EXPECT_EQ (track.instrument.pluginId, synthId);
    }
    // The slot is optional, and 0 is a real slot. Entry 3 is the first t4 device, where the slot
    // must be absent and not turned into 0.
    EXPECT_EQ (first.tracks[0].slot, 0);
    EXPECT_FALSE (first.tracks[3].slot);

    // Both remaining projects match this choice, so a single result shows that the project id
    // narrows the search.
    const auto one = find (choice ("vst3", synthId, "Synth"), namedId);
    ASSERT_EQ (one.size(), 1u);
    EXPECT_EQ (one[0].id, namedId);

    // A vst2 instrument gives nothing, without error.
    EXPECT_TRUE (find (choice ("vst2", "vst2:1234", "Synth")).empty());
}

TEST_F (SoundSources, MatchesClapByNameAndVendorAndLogicOnlyForAudioUnits)
{
    // Both devices share name and vendor. The one on t1 has no id and can be found by name; the
    // one on t2 carries an id, which rules that out.
    auto clap = project ("/music/Clap.bwproject", "bitwig", { "t1", "t2" });
    clap.devices = { instrumentOn ("t1", "clap", "Pad", "", 0, "Maker"), instrumentOn ("t2", "clap", "Pad", "clap:org.other", 0, "Maker") };
    write (clap);
    // Holds an Audio Unit and a VST3 instrument, so one project shows both outcomes: found for the
    // first choice, nothing for the second.
    auto logic = project ("/music/Song.logicx", "logic", { "t1", "t2" });
    logic.devices = { instrumentOn ("t1", "au", "Bass", "au:aumu:Bass:Make"), instrumentOn ("t2", "vst3", "Synth", synthId) };
    const auto logicId = write (logic);

    const auto byName = find (choice ("clap", "", "Pad", "Maker"));
    ASSERT_EQ (byName.size(), 1u);
    ASSERT_EQ (byName[0].tracks.size(), 1u) << "a device with an id of its own is not matched by name";
    EXPECT_EQ (byName[0].tracks[0].dawId, "t1");
    EXPECT_TRUE (find (choice ("clap", "", "Pad", "Another maker")).empty());

    const auto au = find (choice ("au", "au:aumu:Bass:Make", "Bass"));
    ASSERT_EQ (au.size(), 1u);
    EXPECT_EQ (au[0].id, logicId);
    EXPECT_TRUE (find (choice ("vst3", synthId, "Synth")).empty()) << "a Logic project gives no VST3 sound";
}

TEST_F (SoundSources, ReadTheTimingAndTheFirstNoteClipOfATrack)
{
    auto song = project ("/music/Song.dawproject", "dawproject", { "t1", "t2" });
    song.devices = { instrumentOn ("t1", "vst3", "Synth", synthId) };
    // Stored ahead of the clip at 4, so picking by stored order would return key 72 where the test
    // expects 60.
    auto later = notesClip ("t1", { note ("0", "1", "72") }, "8");
    auto first = notesClip ("t1", { note ("0", "1", "60") }, "4");
    // The loop length is end minus start, 12 - 4 = 8. That differs from the clip's duration of 4,
    // so the check further down tells which of the two was used.
    first.loopStart = "4";
    first.loopEnd = "12";
    first.timeUnit = "beats";
    // Its note at 2 must come back as "2", without the outer clip's start of 4 added.
    auto inner = notesClip ("t1", { note ("2", "1", "64") });
    inner.placement = Placement::inner;
    first.innerClips.push_back (inner);
    song.clips = { later, first };
    const auto id = write (song);

    std::string tempo, numerator, denominator;
    ASSERT_TRUE (readExportSoundProjectTiming (db, id, tempo, numerator, denominator));
    EXPECT_EQ (tempo + " " + numerator + "/" + denominator, "90 3/4");
    // No project has this id, and reading its timing reports false.
    EXPECT_FALSE (readExportSoundProjectTiming (db, id + 100, tempo, numerator, denominator));

    const auto found = find (choice ("vst3", synthId, "Synth"));
    ASSERT_EQ (found.size(), 1u);
    std::vector<Note> notes;
    std::optional<double> loop;
    std::string unit;
    ASSERT_TRUE (readExportSoundClipNotes (db, found[0], found[0].tracks[0], notes, &loop, &unit));
    ASSERT_EQ (notes.size(), 2u) << "the earliest clip, its own notes and then its inner clip's, times as stored";
    EXPECT_EQ (notes[0].key, "60");
    EXPECT_EQ (notes[1].key, "64");
    EXPECT_EQ (notes[1].time, "2");
    EXPECT_EQ (loop, 8.0);
    EXPECT_EQ (unit, "beats");

    // A clip without loop points gives its duration; a track without note clips nothing, and true.
    auto track = found[0].tracks[0];
    // Naming a clip in clipId overrides the choice of the earliest one. This is the clip at 8,
    // which has no loop points, so its duration of 4 becomes the loop length. The unit may be left
    // out by passing null.
    TonvikDatabase::Statement q (db, "SELECT id FROM clips WHERE time = '8'");
    ASSERT_EQ (sqlite3_step (q.stmt), SQLITE_ROW);
    track.clipId = sqlite3_column_int64 (q.stmt, 0);
    // Emptied before each further read, so that the size checks count the notes of that read
    // alone.
    notes.clear();
    ASSERT_TRUE (readExportSoundClipNotes (db, found[0], track, notes, &loop, nullptr));
    EXPECT_EQ (loop, 4.0);
    ASSERT_EQ (notes.size(), 1u);

    TonvikDatabase::Statement other (db, "SELECT id FROM tracks WHERE daw_id = 't2'");
    ASSERT_EQ (sqlite3_step (other.stmt), SQLITE_ROW);
    track.id = sqlite3_column_int64 (other.stmt, 0);
    // Back to 0, meaning no particular clip. The clip set above belongs to t1, so it could not be
    // found on t2 and the test would no longer show what a track without clips gives.
    track.clipId = 0;
    notes.clear();
    EXPECT_TRUE (readExportSoundClipNotes (db, found[0], track, notes, &loop, &unit));
    EXPECT_TRUE (notes.empty());
}

// Runs exportSoundNoteClipSql beside a reference statement that first gathers the note clips of
// the whole library. The two must pick the same clip for each pairing of track and clip, including
// pairings that give none.
TEST_F (SoundSources, TheFirstNoteClipIsPickedAsFromTheWholeLibrary)
{
    // Notes held only two levels down, a later clip, a scene clip and an empty clip, in two
    // projects with the same track keys.
    const auto build = [] (const std::string& path, const std::string& firstTime)
    {
        auto song = project (path, "dawproject", { "t1", "t2", "t3" });
        auto outer = notesClip ("t1", {}, firstTime);
        outer.contents.clear();
        auto middle = notesClip ("t1", {});
        middle.placement = Placement::inner;
        middle.contents.clear();
        auto deepest = notesClip ("t1", { note ("1", "1", "67") });
        deepest.placement = Placement::inner;
        middle.innerClips.push_back (deepest);
        outer.innerClips.push_back (middle);
        auto empty = notesClip ("t2", {}, "0");
        empty.contents.clear();
        song.clips = { notesClip ("t1", { note ("0", "1") }, "16"), outer, notesClip ("t2", { note ("0", "1") }, "0", Placement::scene),
                       empty, notesClip ("t2", { note ("0", "1") }, "32") };
        return song;
    };
    write (build ("/music/A.dawproject", "8"));
    write (build ("/music/B.dawproject", "24"));

    // Starts from clips that hold notes and climbs to their parents, so an outer clip counts even
    // if its notes lie two levels down. UNION drops clips already reached. The time is cast to a
    // number because as text "16" would sort before "8".
    const char* const librarySeeded
        = "WITH RECURSIVE note_clips(id) AS ( SELECT c.id FROM clips c JOIN contents n ON n.clip_id=c.id AND n.kind='notes' UNION SELECT"
          " parent.id FROM note_clips found JOIN clips child ON child.id=found.id JOIN clips parent ON parent.id=child.parent_clip_id)"
          " SELECT c.id FROM clips c JOIN note_clips n ON n.id=c.id WHERE c.project_id=?2 AND c.track_id=?1 AND c.placement<>'inner'"
          " AND (?3 = 0 OR c.id = ?3) ORDER BY CAST(c.time AS REAL), c.arrangement_index, c.id LIMIT 1";
    // Both statements have to number their parameters alike: 1 for the track, 2 for the project, 3
    // for the clip. No row gives -1, so finding nothing is compared like any other answer.
    const auto pick = [this] (const char* sql, std::int64_t track, std::int64_t projectId, std::int64_t clip)
    {
        TonvikDatabase::Statement q (db, sql);
        EXPECT_NE (q.stmt, nullptr);
        sqlite3_bind_int64 (q.stmt, 1, track);
        sqlite3_bind_int64 (q.stmt, 2, projectId);
        sqlite3_bind_int64 (q.stmt, 3, clip);
        return sqlite3_step (q.stmt) == SQLITE_ROW ? sqlite3_column_int64 (q.stmt, 0) : -1;
    };

    // The leading 0 stands for no particular clip. The real ids follow, and pairing them with
    // tracks they do not belong to checks that both statements refuse a foreign clip.
    std::vector<std::int64_t> clipIds { 0 };
    TonvikDatabase::Statement clips (db, "SELECT id FROM clips ORDER BY id");
    while (sqlite3_step (clips.stmt) == SQLITE_ROW)
        clipIds.push_back (sqlite3_column_int64 (clips.stmt, 0));
    int found = 0;
    TonvikDatabase::Statement tracks (db, "SELECT id, project_id FROM tracks ORDER BY id");
    while (sqlite3_step (tracks.stmt) == SQLITE_ROW)
    {
        const auto track = sqlite3_column_int64 (tracks.stmt, 0), projectId = sqlite3_column_int64 (tracks.stmt, 1);
        for (const auto clip : clipIds)
        {
            const auto expected = pick (librarySeeded, track, projectId, clip);
            EXPECT_EQ (pick (exportSoundNoteClipSql, track, projectId, clip), expected) << "track " << track << " clip " << clip;
            found += expected >= 0 ? 1 : 0;
        }
    }
    // Two statements that found nothing would agree everywhere and pass. With no clip named, t1
    // and t2 of both projects give 4 hits, so exceeding 4 also takes hits for a clip named by id.
    EXPECT_GT (found, 4) << "the library gives the statements something to find";
}
} // namespace
} // namespace tonvik
