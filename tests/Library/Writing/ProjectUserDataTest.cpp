/*
 * Runs the writers of user data against a fixture database and checks the outcome with direct SQL,
 * so the tests judge the stored rows as well as the returned text. An empty returned string means
 * success; a refusal comes back as its message. The first tests follow one uid through
 * user_project_data, the next purge a removed project that sits beside an untouched one, and the
 * last cover import folders, counts per DAW and track settings. Times are passed in as small
 * numbers, so the expected stamps can be written down exactly. Switching failSteps on makes reads
 * fail with "interrupted", which reaches the error paths.
 */
#include "Library/LibraryTestSupport.h"
#include "Library/UserDataFixture.h"

#include "Library/Places/ImportFolders.h"
#include "Library/Queries/LibraryDawCounts.h"
#include "Library/Writing/ProjectUserData.h"
#include "Library/Writing/UserTrackSettings.h"

#include <functional>

using tonvik::test::LogCapture;
using tonvik::test::UserDataDb;

namespace
{
// Pasted into SQL between single quotes in several places, so it must not contain a quote itself.
const juce::String uid = "0a1b2c3d-0000-4000-8000-000000000001";

struct UserRows : UserDataDb
{
    long long userRows() { return number ("SELECT count(*) FROM user_project_data"); }
    // The name goes into the statement as plain text, so pass only literals. A column that is NULL
    // comes back as std::nullopt, which lets a test tell a cleared value from a stored empty text.
    std::optional<std::string> column (const std::string& name)
    {
        return text ("SELECT " + name + " FROM user_project_data WHERE project_uid = '" + uid.toStdString() + "'");
    }
};
} // namespace

// Each case makes one decision at time 10 and takes it back at 11. The cases share a database and
// a uid, so each relies on the one before having left no row; a leftover would keep the last count
// at 1.
TEST_F (UserRows, TakingBackTheOnlyDecisionLeavesNoRow)
{
    using Step = std::function<juce::String (TonvikDatabase&)>;
    struct Case
    {
        const char* what;
        // Both steps are lambdas without captures: uid has namespace scope, and the database is
        // handed in when the step runs.
        Step set, clear;
    };
    // What counts as taking back differs by operation: false, an empty path, no year, a name of
    // nothing but white space, or a restore. The blank name holds a tab, a carriage return and a
    // line feed as well as spaces, so trimming has to cover them all.
    const Case cases[] = {
        { "favourite", [] (auto& d) { return ProjectUserData::setFavorite (d, uid, true, 10); },
          [] (auto& d) { return ProjectUserData::setFavorite (d, uid, false, 11); } },
        { "master file", [] (auto& d) { return ProjectUserData::setMasterPath (d, uid, "/mix/a.wav", 10); },
          [] (auto& d) { return ProjectUserData::setMasterPath (d, uid, "", 11); } },
        { "year", [] (auto& d) { return ProjectUserData::setUserYear (d, uid, 1999, 10); },
          [] (auto& d) { return ProjectUserData::setUserYear (d, uid, std::nullopt, 11); } },
        { "music dna", [] (auto& d) { return ProjectUserData::setDnaExcluded (d, uid, true, 10); },
          [] (auto& d) { return ProjectUserData::setDnaExcluded (d, uid, false, 11); } },
        { "name", [] (auto& d) { return ProjectUserData::rename (d, uid, "  Demo 3 ", 10); },
          [] (auto& d) { return ProjectUserData::rename (d, uid, " \t\r\n ", 11); } },
        { "removal", [] (auto& d) { return ProjectUserData::remove (d, uid, 10); },
          [] (auto& d) { return ProjectUserData::restore (d, uid, 11); } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        ASSERT_EQ (c.set (db), "");
        EXPECT_EQ (userRows(), 1);
        EXPECT_EQ (column ("updated_at"), "10");
        ASSERT_EQ (c.clear (db), "");
        EXPECT_EQ (userRows(), 0);
    }
}

// One row goes through writes at times 5 to 12. A write that replaced the whole row instead of its
// own columns would lose an earlier value and show up in the checks between the steps.
TEST_F (UserRows, EachOperationChangesOnlyItsOwnColumns)
{
    ASSERT_EQ (ProjectUserData::setFavorite (db, uid, true, 5), "");
    ASSERT_EQ (ProjectUserData::rename (db, uid, "  Demo 3 ", 6), "");
    EXPECT_EQ (column ("display_name"), "Demo 3") << "trimmed";
    EXPECT_EQ (column ("favorite"), "1");

    ASSERT_EQ (ProjectUserData::remove (db, uid, 7), "");
    EXPECT_EQ (column ("removed_at"), "7");
    EXPECT_EQ (column ("display_name"), "Demo 3") << "removing keeps the name";

    // Restoring empties removed_at and stamps the row with 8, but the row stays, because the
    // favourite and the name still need it.
    ASSERT_EQ (ProjectUserData::restore (db, uid, 8), "");
    EXPECT_EQ (column ("removed_at"), std::nullopt);
    EXPECT_EQ (column ("display_name"), "Demo 3");
    EXPECT_EQ (column ("updated_at"), "8");

    // A blank name is stored as NULL, not as an empty text. Unlike in the test above, the row
    // survives this, since favorite is still 1.
    ASSERT_EQ (ProjectUserData::rename (db, uid, "   ", 9), "");
    EXPECT_EQ (userRows(), 1) << "the favourite still holds the row";
    EXPECT_EQ (column ("display_name"), std::nullopt);

    ASSERT_EQ (ProjectUserData::setUserYear (db, uid, 2024, 10), "");
    // The apostrophe would end a quoted literal if the path were pasted into the statement, so
    // this checks that the value arrives unchanged.
    ASSERT_EQ (ProjectUserData::setMasterPath (db, uid, "/mix/it's.wav", 11), "");
    ASSERT_EQ (ProjectUserData::setDnaExcluded (db, uid, true, 12), "");
    EXPECT_EQ (column ("user_year"), "2024");
    EXPECT_EQ (column ("master_path"), "/mix/it's.wav");
    EXPECT_EQ (column ("dna_excluded"), "1");
    // Set at time 5 and still there after the seven writes that followed.
    EXPECT_EQ (column ("favorite"), "1");
}

TEST_F (UserRows, OpeningAndRestoringWithoutARow)
{
    // With no row to restore, the call still succeeds and must not leave an empty row behind.
    ASSERT_EQ (ProjectUserData::restore (db, uid, 3), "");
    EXPECT_EQ (userRows(), 0) << "restoring creates nothing";

    // Opening does create the row when there is none, and both time columns take the passed value.
    // The second opening at 43 updates that same row, so the count stays at 1.
    ASSERT_EQ (ProjectUserData::markOpened (db, uid, 42), "");
    EXPECT_EQ (column ("last_opened_at"), "42");
    EXPECT_EQ (column ("updated_at"), "42");
    ASSERT_EQ (ProjectUserData::markOpened (db, uid, 43), "");
    EXPECT_EQ (column ("last_opened_at"), "43");
    EXPECT_EQ (userRows(), 1);
}

// The range check is a constraint of the table, and its text reaches the caller behind a fixed
// prefix. 1899 and 2101 lie just outside the range, 1900 and 2100 are its ends.
TEST_F (UserRows, ARefusedValueChangesNothingAndSaysWhy)
{
    ASSERT_EQ (ProjectUserData::setUserYear (db, uid, 1899, 1),
               "Zeile nicht geschrieben: CHECK constraint failed: user_year BETWEEN 1900 AND 2100");
    // Only the part before the colon is compared here, as the first refusal has already pinned the
    // full message.
    ASSERT_EQ (ProjectUserData::setUserYear (db, uid, 2101, 1).upToFirstOccurrenceOf (":", false, false),
               "Zeile nicht geschrieben");
    // Both refusals hit an insert, so there must be no row at all, not one with an empty year.
    EXPECT_EQ (userRows(), 0);

    ASSERT_EQ (ProjectUserData::setUserYear (db, uid, 1900, 1), "");
    ASSERT_EQ (ProjectUserData::setUserYear (db, uid, 2100, 2), "");
    EXPECT_EQ (column ("user_year"), "2100");
}

//==============================================================================
namespace
{
// Two projects with deliberately equal details: the same clip key, the same track id and the same
// relative sample path. A delete that forgot to ask for the project would therefore also hit the
// other one.
struct RemovedProject : UserRows
{
    void SetUp() override
    {
        UserRows::SetUp();
        const auto key = uid.toStdString();
        projectId = addProject (key, "/Music/Song/a.als");
        otherId = addProject ("other-uid", "/Music/Other/b.als");
        // An "emb:" key carries the uid of its project, so its data belongs to that project alone.
        // An "ext:" key holds just the path, so its data is not tied to any one project and has to
        // outlive a purge.
        addSample (projectId, "Samples/kick.wav", "emb:" + key + ":Samples/kick.wav");
        addSample (projectId, "/Samples/snare.wav", "ext:/Samples/snare.wav");
        addSample (otherId, "Samples/kick.wav", "emb:other-uid:Samples/kick.wav");
        // Leaves three rows in user_sample_data, rated 3, 4 and 5, which later tests count to see
        // that nothing was deleted. The removed project owns the first, the other project the
        // third, and the second belongs to the external file.
        exec ("INSERT INTO tags (id, name) VALUES (1, 'dark');"
              "INSERT INTO user_sample_data (sample_key, rating, updated_at) VALUES ('emb:" + key + ":Samples/kick.wav', 3, 1),"
              " ('ext:/Samples/snare.wav', 4, 1), ('emb:other-uid:Samples/kick.wav', 5, 1);"
              "INSERT INTO sample_tags (sample_key, tag_id) VALUES ('emb:" + key + ":Samples/kick.wav', 1),"
              " ('ext:/Samples/snare.wav', 1);"
              "INSERT INTO user_clip_data (project_uid, use_key_raw, use_ordinal, rating, content_hash, updated_at)"
              " VALUES ('" + key + "', 'k', 1, 2, 'h', 1), ('other-uid', 'k', 1, 2, 'h', 1);"
              "INSERT INTO clip_tags (project_uid, use_key_raw, use_ordinal, tag_id) VALUES ('" + key + "', 'k', 1, 1);"
              "INSERT INTO user_track_settings (project_uid, track_daw_id, volume, updated_at)"
              " VALUES ('" + key + "', 't1', 0.5, 1), ('other-uid', 't1', 0.5, 1);"
              "INSERT INTO import_log (project_path, attempted_at, outcome) VALUES ('/Music/Song/a.als', 1, 'ok'),"
              " ('/Music/Other/b.als', 1, 'ok');"
              "INSERT INTO tracks (project_id, daw_id, position) VALUES (" + std::to_string (projectId) + ", 't1', 0);");
        // Comes last because a purge accepts only a project marked as removed; each test of this
        // fixture starts from that state.
        ASSERT_EQ (ProjectUserData::remove (db, uid, 50), "");
    }

    std::int64_t projectId = 0, otherId = 0;
};
} // namespace

TEST_F (RemovedProject, PurgeDeletesTheProjectAndItsOwnDataButKeepsSharedSampleData)
{
    ASSERT_EQ (ProjectUserData::purge (db, uid), "");

    const auto key = uid.toStdString();
    EXPECT_EQ (number ("SELECT count(*) FROM projects WHERE uid = '" + key + "'"), 0);
    EXPECT_EQ (number ("SELECT count(*) FROM tracks"), 0) << "the tree goes with its project";
    // The samples rows of the project go, the one for the external file included, while the rating
    // and tag stored under its "ext:" key stay, as checked below.
    EXPECT_EQ (number ("SELECT count(*) FROM samples WHERE project_id = " + std::to_string (projectId)), 0);
    EXPECT_EQ (userRows(), 0);
    EXPECT_EQ (number ("SELECT count(*) FROM user_clip_data WHERE project_uid = '" + key + "'"), 0);
    // The whole table can be counted, because the fixture tagged a clip only in the removed
    // project.
    EXPECT_EQ (number ("SELECT count(*) FROM clip_tags"), 0);
    EXPECT_EQ (number ("SELECT count(*) FROM user_track_settings WHERE project_uid = '" + key + "'"), 0);
    // The import log has no uid and is matched by path, so the entry of the other project has to
    // be the one left.
    EXPECT_EQ (text ("SELECT group_concat (project_path) FROM import_log"), "/Music/Other/b.als");
    // The inner select sorts the keys to give the joined text a fixed order, with "emb:" ahead of
    // "ext:".
    EXPECT_EQ (text ("SELECT group_concat (sample_key, ' ') FROM (SELECT sample_key FROM user_sample_data ORDER BY 1)"),
               "emb:other-uid:Samples/kick.wav ext:/Samples/snare.wav");
    EXPECT_EQ (text ("SELECT group_concat (sample_key) FROM sample_tags"), "ext:/Samples/snare.wav");

    // The other project is untouched.
    EXPECT_EQ (number ("SELECT count(*) FROM user_clip_data WHERE project_uid = 'other-uid'"), 1);
    EXPECT_EQ (number ("SELECT count(*) FROM user_track_settings WHERE project_uid = 'other-uid'"), 1);

    // The first purge deleted the user row that held the removal mark, so a second one is refused
    // like any project that is not removed.
    EXPECT_EQ (ProjectUserData::purge (db, uid), "Project is not removed");
}

// Four ways of not being removed get the same answer: no user row, a row without a removal time,
// an unknown uid and a restored project. None of them may delete anything.
TEST_F (RemovedProject, OnlyRemovedProjectsArePurged)
{
    EXPECT_EQ (ProjectUserData::purge (db, "other-uid"), "Project is not removed");
    // Gives the project a user row without a removal time, so that merely having a row is not
    // taken for being removed.
    ASSERT_EQ (ProjectUserData::setFavorite (db, "other-uid", true, 1), "");
    EXPECT_EQ (ProjectUserData::purge (db, "other-uid"), "Project is not removed");
    EXPECT_EQ (ProjectUserData::purge (db, "no-such-uid"), "Project is not removed");
    EXPECT_EQ (number ("SELECT count(*) FROM projects"), 2);
    EXPECT_EQ (number ("SELECT count(*) FROM import_log"), 2);

    ASSERT_EQ (ProjectUserData::restore (db, uid, 60), "");
    EXPECT_EQ (ProjectUserData::purge (db, uid), "Project is not removed");
    EXPECT_EQ (number ("SELECT count(*) FROM user_sample_data"), 3);
}

TEST_F (RemovedProject, PurgingAllRemovedIsOneStepThatRollsBackAsAWhole)
{
    const auto third = addProject ("third-uid", "/Music/Third/c.als");
    ASSERT_EQ (ProjectUserData::remove (db, "third-uid", 51), "");
    // The uid has no project row, so purging all must cope with a removal mark that leads to
    // nothing.
    ASSERT_EQ (ProjectUserData::remove (db, "gone-uid", 52), "") << "a user row whose project is gone";

    // One purge refused half way: neither project may be gone afterwards.
    exec ("CREATE TEMP TRIGGER refuse BEFORE DELETE ON projects WHEN OLD.uid = 'third-uid'"
          " BEGIN SELECT RAISE (ABORT, 'kept'); END");
    juce::String error;
    // The callback returns false when the purge reports an error, and that makes the transaction
    // roll back. RAISE (ABORT) undoes only the refused statement, so whatever was purged before it
    // comes back only through this rollback.
    EXPECT_FALSE (db.inTransaction ([&] { error = ProjectUserData::purgeAllRemoved (db); return error.isEmpty(); }));
    EXPECT_EQ (error, "Zeile nicht geschrieben: kept");
    EXPECT_EQ (number ("SELECT count(*) FROM projects"), 3);
    EXPECT_EQ (number ("SELECT count(*) FROM user_sample_data"), 3);

    exec ("DROP TRIGGER refuse");
    ASSERT_EQ (ProjectUserData::purgeAllRemoved (db), "");
    EXPECT_EQ (text ("SELECT group_concat (uid) FROM projects"), "other-uid");
    EXPECT_EQ (number ("SELECT count(*) FROM tracks WHERE project_id = " + std::to_string (third)), 0);
    EXPECT_EQ (ProjectUserData::purgeAllRemoved (db), "") << "nothing left to purge";
}

// A failed read must not pass for "Project is not removed", nor for an empty list of removed
// projects, which would be reported as success.
TEST_F (RemovedProject, AFailingLookUpIsReported)
{
    failSteps (true);
    EXPECT_EQ (ProjectUserData::purge (db, uid), "interrupted");
    EXPECT_EQ (ProjectUserData::purgeAllRemoved (db), "interrupted");
    failSteps (false);
    EXPECT_EQ (number ("SELECT count(*) FROM projects"), 2);
}

//==============================================================================
TEST_F (UserDataDb, ImportFoldersAreAddedTouchedAndRemoved)
{
    // B is added at 10 and touched at 20, so it loads as 10 and 20. A is seen once and carries 11
    // in both columns.
    ASSERT_EQ (ImportFolders::addOrTouch (db, juce::File ("/Music/B"), 10), "");
    ASSERT_EQ (ImportFolders::addOrTouch (db, juce::File ("/Music/A"), 11), "");
    ASSERT_EQ (ImportFolders::addOrTouch (db, juce::File ("/Music/B"), 20), "");

    // The stale entry shows that loading replaces the given list. UserTrackSettings::load, by
    // contrast, appends to it.
    std::vector<ImportFolders::Row> rows { { "stale", 1, 1 } };
    ASSERT_EQ (ImportFolders::load (db, rows), "");
    // The rows come in the order of their paths, not of their times: A is first although it was
    // added second.
    const std::vector<ImportFolders::Row> expected { { "/Music/A", 11, 11 }, { "/Music/B", 10, 20 } };
    EXPECT_EQ (rows, expected) << "touching keeps added_at";

    // Removing matches the exact path. The parent of both folders is not stored, so this deletes
    // nothing and still counts as success.
    ASSERT_EQ (ImportFolders::remove (db, "/Music"), "");
    ASSERT_EQ (ImportFolders::remove (db, "/Music/A"), "");
    ASSERT_EQ (ImportFolders::load (db, rows), "");
    EXPECT_EQ (rows, (std::vector<ImportFolders::Row> { { "/Music/B", 10, 20 } }));

    failSteps (true);
    EXPECT_EQ (ImportFolders::load (db, rows), "interrupted");
    // After a failed read the list is empty, so the caller does not go on with the earlier rows.
    EXPECT_TRUE (rows.empty());
    EXPECT_EQ (ImportFolders::addParentUnlessCovered (db, juce::File ("/x/y.als"), 1), "interrupted");
}

TEST_F (UserDataDb, ARestoredProjectAddsItsFolderOnlyWhenNoStoredFolderCoversIt)
{
    ASSERT_EQ (ImportFolders::addOrTouch (db, juce::File ("/Music/Old"), 10), "");

    struct Case
    {
        const char* file;
        const char* added; // nullptr: nothing added
    };
    // A stored folder covers files at any depth below it. "/Music/Older" starts with the same
    // letters as "/Music/Old" but is a different folder, so a plain prefix comparison would
    // wrongly leave it out.
    const Case cases[] = {
        { "/Music/Old/a.als", nullptr },
        { "/Music/Old/Song/Backup/b.als", nullptr },
        { "/Music/Older/c.als", "/Music/Older" },
        { "/Elsewhere/Song/d.als", "/Elsewhere/Song" },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.file);
        // Drops what the previous case added, so that each one meets only "/Music/Old".
        exec ("DELETE FROM import_folders WHERE path <> '/Music/Old'");
        ASSERT_EQ (ImportFolders::addParentUnlessCovered (db, juce::File (c.file), 30), "");
        if (c.added == nullptr)
            EXPECT_EQ (number ("SELECT count(*) FROM import_folders"), 1);
        else
            EXPECT_EQ (text ("SELECT added_at || ' ' || last_read_at FROM import_folders WHERE path = '"
                             + std::string (c.added) + "'"),
                       "30 0");
    }
}

// An optional map separates failure from an empty library: no value means the read failed, an
// empty map means there is nothing to count.
TEST_F (UserDataDb, DawCountsLeaveOutRemovedProjects)
{
    auto counts = LibraryDawCounts::read (db);
    ASSERT_TRUE (counts.has_value()) << "an empty library is no failure";
    EXPECT_TRUE (counts->empty());

    addProject ("u1", "/a.als", "ableton");
    addProject ("u2", "/b.als", "ableton");
    addProject ("u3", "/c.rpp", "reaper");
    // Gives u2 a user row without a removal time while u1 has no row; both must count. With its
    // only project removed, "reaper" is missing from the map and does not appear with 0.
    ASSERT_EQ (ProjectUserData::setFavorite (db, "u2", true, 1), "");
    ASSERT_EQ (ProjectUserData::remove (db, "u3", 1), "");

    counts = LibraryDawCounts::read (db);
    ASSERT_TRUE (counts.has_value());
    EXPECT_EQ (*counts, (std::map<juce::String, std::int32_t> { { "ableton", 2 } }));

    // The read returns no error text, so the log line is where the reason has to show up.
    LogCapture log;
    failSteps (true);
    EXPECT_FALSE (LibraryDawCounts::read (db).has_value());
    EXPECT_TRUE (log.contains ("Import | DAW counts not readable | interrupted")) << log.lines().joinIntoString ("\n");
}

//==============================================================================
TEST_F (UserDataDb, TrackSettingsAreWrittenWholeAndLoadedAfterWhatTheListHolds)
{
    using Row = UserTrackSettings::Row;
    // The false in this row must come back as a stored false and not as absent. The second row
    // holds nothing but its id, so absent values have to survive the trip too.
    const Row full { "track-1", 0.75, true, false, std::string ("gm"), 33 };
    const Row bare { "track-2", std::nullopt, std::nullopt, std::nullopt, std::nullopt, std::nullopt };
    ASSERT_EQ (UserTrackSettings::save (db, uid, full, 5), "");
    ASSERT_EQ (UserTrackSettings::save (db, uid, bare, 5), "");
    // The same track id under another uid; it must not turn up when uid is loaded.
    ASSERT_EQ (UserTrackSettings::save (db, "other", full, 5), "");

    std::vector<Row> rows { Row { "kept", {}, {}, {}, {}, {} } };
    ASSERT_EQ (UserTrackSettings::load (db, uid, rows), "");
    ASSERT_EQ (rows.size(), 3u);
    EXPECT_EQ (rows[0].trackDawId, "kept");
    EXPECT_EQ (rows[1], full);
    EXPECT_EQ (rows[2], bare);

    // Saving again replaces the whole row: what is absent now is gone.
    ASSERT_EQ (UserTrackSettings::save (db, uid, Row { "track-1", 0.5, {}, {}, {}, {} }, 6), "");
    // Needed because loading appends; otherwise the first entry would still be "kept".
    rows.clear();
    ASSERT_EQ (UserTrackSettings::load (db, uid, rows), "");
    EXPECT_EQ (rows[0], (Row { "track-1", 0.5, {}, {}, {}, {} }));
    EXPECT_EQ (number ("SELECT updated_at FROM user_track_settings WHERE track_daw_id = 'track-1' AND project_uid = '"
                       + uid.toStdString() + "'"),
               6);

    // 128 is one past the largest program the table takes.
    EXPECT_EQ (UserTrackSettings::save (db, uid, Row { "track-3", {}, {}, {}, std::string ("gm"), 128 }, 7),
               "Zeile nicht geschrieben: CHECK constraint failed: instrument_program BETWEEN 0 AND 127");
}

// Track a has an instrument and b has none, while a of the other project must keep its own. Volume
// and the two switches of a stay as they were.
TEST_F (UserDataDb, ClearingInstrumentsTouchesOnlyTracksThatHaveOne)
{
    using Row = UserTrackSettings::Row;
    ASSERT_EQ (UserTrackSettings::save (db, uid, Row { "a", 0.25, true, true, std::string ("gm"), 5 }, 1), "");
    ASSERT_EQ (UserTrackSettings::save (db, uid, Row { "b", 0.5, false, {}, {}, {} }, 1), "");
    ASSERT_EQ (UserTrackSettings::save (db, "other", Row { "a", 1.0, {}, {}, std::string ("gm"), 7 }, 1), "");

    ASSERT_EQ (UserTrackSettings::clearInstruments (db, uid, 9), "");
    std::vector<Row> rows;
    ASSERT_EQ (UserTrackSettings::load (db, uid, rows), "");
    ASSERT_EQ (rows.size(), 2u);
    EXPECT_EQ (rows[0], (Row { "a", 0.25, true, true, {}, {} }));
    EXPECT_EQ (rows[1], (Row { "b", 0.5, false, {}, {}, {} }));
    // Only the changed row gets the new time 9. Row b keeps 1, so a clearing that did nothing for
    // it does not make it look touched.
    EXPECT_EQ (text ("SELECT group_concat (track_daw_id || '@' || updated_at) FROM user_track_settings"
                     " WHERE project_uid = '" + uid.toStdString() + "'"),
               "a@9,b@1");
    EXPECT_EQ (text ("SELECT instrument_kind || instrument_program FROM user_track_settings WHERE project_uid = 'other'"),
               "gm7");
}

TEST_F (UserDataDb, ABrokenTrackSettingsReadIsAnErrorNotAShortList)
{
    ASSERT_EQ (UserTrackSettings::save (db, uid, UserTrackSettings::Row { "a", 0.25, {}, {}, {}, {} }, 1), "");
    // A failed load leaves the given entry as the only one, whereas ImportFolders::load empties
    // its list in that case.
    std::vector<UserTrackSettings::Row> rows { UserTrackSettings::Row { "given", {}, {}, {}, {}, {} } };
    failSteps (true);
    EXPECT_EQ (UserTrackSettings::load (db, uid, rows), "interrupted");
    failSteps (false);
    ASSERT_EQ (rows.size(), 1u);
    EXPECT_EQ (rows[0].trackDawId, "given");
}
