/*
 * Rewrites stored paths from one folder to another in a test database and compares the rows before
 * and after. The first test feeds plain strings to relocatedPath; the others start from one
 * fixture that fills projects, samples, user data, the import log and settings, then call
 * ProjectRelocate::run. That call answers in two ways: a returned text for a failed step, and a
 * Result with the moved projects, the conflicts and the nested flag. A refused move still returns
 * the empty text, so the tests look at both. The fourth argument narrows the move to one project
 * path; empty means the whole folder.
 */
#include "Library/UserDataFixture.h"

#include "Library/Writing/ProjectRelocate.h"

using tonvik::test::UserDataDb;

TEST (RelocatedPath, MapsPathsAtOrBelowTheOldRootOnly)
{
    struct Case
    {
        const char *path, *oldRoot, *newRoot;
        // No value means that the path is neither the old root nor below it, which differs from a
        // path mapped onto itself.
        std::optional<std::string> expected;
    };
    // A match has to end at a separator: "/Music/Older/a.als" begins with the text "/Music/Old",
    // but the next character is "e", so it stays. Trailing separators on either root don't count,
    // case does, and an empty old root matches nothing, while "/" matches every absolute path.
    // Moving "/Old/y" to "/" must give "/y" and not "//y". In the old root "/" and "\" compare as
    // equal, so "C:/Music/Old" finds "C:\Music\Old\a.als".
    const Case cases[] = {
        { "/Music/Old/Song/a.als", "/Music/Old", "/Volumes/New", "/Volumes/New/Song/a.als" },
        { "/Music/Old/Song/a.als", "/Music/Old/", "/Volumes/New/", "/Volumes/New/Song/a.als" },
        { "/Music/Old/Song/a.als", "/Music/Old//", "/Volumes/New", "/Volumes/New/Song/a.als" },
        { "/Music/Old", "/Music/Old", "/Volumes/New", "/Volumes/New" },
        { "/Music/Older/a.als", "/Music/Old", "/Volumes/New", std::nullopt },
        { "/music/old/a.als", "/Music/Old", "/Volumes/New", std::nullopt },
        { "/Music", "/Music/Old", "/Volumes/New", std::nullopt },
        { "/x/y", "/", "/Volumes/New", "/Volumes/New/x/y" },
        { "/x/y", "/Old", "/", std::nullopt },
        { "/Old/y", "/Old", "/", "/y" },
        { "/a", "", "/b", std::nullopt },
        // Separators: the new root follows the path's style unless either mixes them.
        { "C:\\Music\\Old\\a.als", "C:\\Music\\Old", "/Volumes/New", "\\Volumes\\New\\a.als" },
        { "C:\\Music\\Old\\a.als", "C:/Music/Old", "D:\\New", "D:\\New\\a.als" },
        { "/Music/Old/a.als", "/Music/Old", "D:\\New", "D:/New/a.als" },
        { "C:\\Music/Old\\a.als", "C:\\Music\\Old", "/Volumes\\New", "/Volumes\\New\\a.als" },
        { "C:\\a.als", "C:\\", "D:\\", "D:\\a.als" },
    };
    for (const auto& c : cases)
        EXPECT_EQ (ProjectRelocate::relocatedPath (c.path, c.oldRoot, c.newRoot), c.expected)
            << c.path << " from " << c.oldRoot << " to " << c.newRoot;
}

namespace
{
// Three projects, of which song and other lie below /Music/Old. The third sits in /Music/Older, so
// a plain text prefix test would wrongly take it along.
struct MovedLibrary : UserDataDb
{
    void SetUp() override
    {
        UserDataDb::SetUp();
        song = addProject ("u-song", "/Music/Old/Song/a.als");
        other = addProject ("u-other", "/Music/Old/Other/b.rpp");
        older = addProject ("u-older", "/Music/Older/c.als");

        // song and older share the kick, so its user data is needed at both keys after a move. The
        // snare belongs to song alone and can leave its old key.
        addSample (song, "/Music/Old/Samples/kick.wav", "ext:/Music/Old/Samples/kick.wav");
        addSample (older, "/Music/Old/Samples/kick.wav", "ext:/Music/Old/Samples/kick.wav");
        addSample (song, "/Music/Old/Samples/snare.wav", "ext:/Music/Old/Samples/snare.wav");
        // The number in an archive key is the length of the archive path: "/Music/Old/Kit.zip" has
        // 18 characters, and the entry name follows it.
        addSample (other, "/Music/Old/Kit.zip/hat.wav", "arc:18:/Music/Old/Kit.zip/hat.wav");
        addSample (other, "/Lib/loop.wav", "ext:/Lib/loop.wav");
        // This key has no length and no path, so there is nothing in it to relocate.
        addSample (other, "odd", "arc:odd");
        // The rows mix paths inside and outside the old folder in every table that stores them.
        // Note that u-older has its master file below /Music/Old although the project itself is
        // elsewhere, and that one import folder lies inside another.
        exec ("INSERT INTO tags (id, name) VALUES (1, 'warm');"
              "INSERT INTO user_sample_data (sample_key, rating, favourite, comment, updated_at) VALUES"
              " ('ext:/Music/Old/Samples/kick.wav', 5, 1, 'k', 7), ('ext:/Music/Old/Samples/snare.wav', 2, 0, NULL, 8),"
              " ('arc:18:/Music/Old/Kit.zip/hat.wav', 3, 0, 'h', 9), ('ext:/Lib/loop.wav', 1, 0, NULL, 1),"
              " ('arc:odd', 1, 0, NULL, 1);"
              "INSERT INTO sample_tags VALUES ('ext:/Music/Old/Samples/kick.wav', 1), ('arc:18:/Music/Old/Kit.zip/hat.wav', 1);"
              "INSERT INTO import_log (project_path, attempted_at, outcome) VALUES ('/Music/Old/Song/a.als', 1, 'ok'),"
              " ('/Music/Older/c.als', 1, 'ok');"
              "INSERT INTO import_folders VALUES ('/Music/Old', 1, 2), ('/Music/Old/Other', 1, 2), ('/Music/Older', 1, 2);"
              "INSERT INTO app_config VALUES ('last_folder', '/Music/Old/Song');"
              "INSERT INTO user_project_data (project_uid, updated_at, master_path, favorite) VALUES"
              " ('u-song', 3, '/Music/Old/Song/mix.wav', 1), ('u-older', 3, '/Music/Old/Bounces/c.wav', 0);"
              "INSERT INTO user_clip_data (project_uid, use_key_raw, use_ordinal, rating, content_hash, updated_at)"
              " VALUES ('u-song', 'k', 1, 4, 'h', 3);"
              "INSERT INTO user_track_settings (project_uid, track_daw_id, volume, updated_at) VALUES ('u-song', 't', 0.5, 3);");
        // One calculated row per project; which of them are gone after a run shows which projects
        // were marked for reading again.
        for (auto id : { song, other, older })
            exec ("INSERT INTO project_calcs VALUES (" + std::to_string (id) + ", 'notenzahl', 1, 5)");
    }

    std::string pathOf (std::int64_t id) { return text ("SELECT path FROM projects WHERE id = " + std::to_string (id)).value_or (""); }

    std::string keys()
    {
        // In SQL, joining text with NULL gives NULL, and group_concat skips NULL, so a row without
        // a comment would vanish from the result; ifnull writes "-" instead. The loop row reads
        // "ext:/Lib/loop.wav=1/0/-/1". The inner ORDER BY lets tests compare the whole string.
        return text ("SELECT group_concat (sample_key || '=' || rating || '/' || favourite || '/' || ifnull (comment, '-')"
                     " || '/' || updated_at, ' ') FROM (SELECT * FROM user_sample_data ORDER BY sample_key)")
            .value_or ("");
    }

    /** Everything a refused run must leave as it was. */
    std::string snapshot()
    {
        // Each table read here needs at least one row. An empty one makes its group_concat NULL,
        // which turns the whole chain NULL and leaves only keys() to compare.
        return text ("SELECT (SELECT group_concat (path) FROM projects) || (SELECT group_concat (path) FROM import_folders)"
                     " || (SELECT group_concat (project_path) FROM import_log) || (SELECT count(*) FROM project_calcs)"
                     " || (SELECT group_concat (master_path) FROM user_project_data)"
                     " || (SELECT value FROM app_config WHERE key = 'last_folder')")
                   .value_or ("")
               + keys();
    }

    std::int64_t song = 0, other = 0, older = 0;
};
} // namespace

TEST_F (MovedLibrary, AFolderMoveRewritesEveryStoredPathBelowIt)
{
    ProjectRelocate::Result result;
    // A leftover count from an earlier use must not survive, so run has to reset the result
    // itself.
    result.conflicts = 9;
    ASSERT_EQ (ProjectRelocate::run (db, "/Music/Old", "/Volumes/New", "", result), "");
    EXPECT_EQ (result.moved, 2);
    EXPECT_EQ (result.conflicts, 0);
    EXPECT_FALSE (result.nested);

    EXPECT_EQ (pathOf (song), "/Volumes/New/Song/a.als");
    EXPECT_EQ (pathOf (other), "/Volumes/New/Other/b.rpp");
    EXPECT_EQ (pathOf (older), "/Music/Older/c.als");
    // Only the path changes. Ids and uids stay, and user rows that refer to a project by uid stay
    // attached to it.
    EXPECT_EQ (text ("SELECT group_concat (uid) FROM (SELECT uid FROM projects ORDER BY id)"), "u-song,u-other,u-older");
    EXPECT_EQ (text ("SELECT group_concat (project_path) FROM (SELECT project_path FROM import_log ORDER BY id)"),
               "/Volumes/New/Song/a.als,/Music/Older/c.als");
    EXPECT_EQ (text ("SELECT group_concat (path) FROM (SELECT path FROM import_folders ORDER BY path)"),
               "/Music/Older,/Volumes/New,/Volumes/New/Other");
    EXPECT_EQ (text ("SELECT value FROM app_config WHERE key = 'last_folder'"), "/Volumes/New/Song");
    // Sorted by uid, so the master file of u-older comes first.
    EXPECT_EQ (text ("SELECT group_concat (master_path) FROM (SELECT master_path FROM user_project_data ORDER BY project_uid)"),
               "/Volumes/New/Bounces/c.wav,/Volumes/New/Song/mix.wav")
        << "every master file below the old folder follows, also that of a project that stayed";

    // The moved projects are read again; the user's rows stay as they were.
    EXPECT_EQ (text ("SELECT group_concat (project_id) FROM project_calcs"), std::to_string (older));
    // Reads as updated_at 3 followed by favorite 1: rewriting master_path in this row doesn't
    // touch its timestamp.
    EXPECT_EQ (text ("SELECT updated_at || favorite FROM user_project_data WHERE project_uid = 'u-song'"), "31");
    EXPECT_EQ (number ("SELECT rating FROM user_clip_data WHERE project_uid = 'u-song'"), 4);
    EXPECT_EQ (number ("SELECT count(*) FROM user_track_settings WHERE project_uid = 'u-song'"), 1);

    // Sample data follows its files: the kick stays for the project that did not move, the
    // archive key takes the length of its new archive path, a malformed key stays as it is.
    EXPECT_EQ (keys(), "arc:20:/Volumes/New/Kit.zip/hat.wav=3/0/h/9 arc:odd=1/0/-/1 "
                       "ext:/Lib/loop.wav=1/0/-/1 ext:/Music/Old/Samples/kick.wav=5/1/k/7 "
                       "ext:/Volumes/New/Samples/kick.wav=5/1/k/7 ext:/Volumes/New/Samples/snare.wav=2/0/-/8");
    // Tags follow the same rule: the kick's tag now exists at both keys, the hat's only at the new
    // one.
    EXPECT_EQ (text ("SELECT group_concat (sample_key, ' ') FROM (SELECT sample_key FROM sample_tags ORDER BY 1)"),
               "arc:20:/Volumes/New/Kit.zip/hat.wav ext:/Music/Old/Samples/kick.wav ext:/Volumes/New/Samples/kick.wav");
    EXPECT_EQ (number ("SELECT count(*) FROM samples WHERE sample_key LIKE 'ext:/Volumes/%'"), 0)
        << "the tree keeps its keys until the next reading";
}

TEST_F (MovedLibrary, SampleDataAlreadyAtTheNewKeyStays)
{
    // The target key already holds rating 1 from time 99, while the snare would bring rating 2
    // from time 8. The row at the target wins, and the old one is still removed since no remaining
    // project uses it.
    exec ("INSERT INTO user_sample_data (sample_key, rating, updated_at) VALUES ('ext:/Volumes/New/Samples/snare.wav', 1, 99)");
    ProjectRelocate::Result result;
    ASSERT_EQ (ProjectRelocate::run (db, "/Music/Old", "/Volumes/New", "", result), "");
    EXPECT_EQ (text ("SELECT rating || '/' || updated_at FROM user_sample_data WHERE sample_key = 'ext:/Volumes/New/Samples/snare.wav'"),
               "1/99");
    EXPECT_EQ (number ("SELECT count(*) FROM user_sample_data WHERE sample_key = 'ext:/Music/Old/Samples/snare.wav'"), 0);
}

TEST_F (MovedLibrary, NestedFoldersAreRefusedUnchanged)
{
    const auto before = snapshot();
    // Target inside source, source inside target, and the same folder spelled with a trailing
    // separator. For a whole-folder move, equal roots count as nested too.
    const std::pair<const char*, const char*> moves[] = {
        { "/Music/Old", "/Music/Old/Deeper" }, { "/Music/Old/Song", "/Music/Old" }, { "/Music/Old", "/Music/Old/" },
    };
    for (const auto& [from, to] : moves)
    {
        ProjectRelocate::Result result;
        ASSERT_EQ (ProjectRelocate::run (db, from, to, "", result), "");
        EXPECT_TRUE (result.nested) << from << " to " << to;
        EXPECT_EQ (result.moved, 0);
        EXPECT_EQ (snapshot(), before);
    }
}

TEST_F (MovedLibrary, AClashAnywhereChangesNothingAtAll)
{
    // Both rows occupy places that the move would need: the target of song and that of the import
    // folder /Music/Old/Other. They go in before the snapshot, so it covers them as well.
    const auto taken = addProject ("u-taken", "/Volumes/New/Song/a.als");
    exec ("INSERT INTO import_folders VALUES ('/Volumes/New/Other', 1, 1)");
    const auto before = snapshot();

    ProjectRelocate::Result result;
    ASSERT_EQ (ProjectRelocate::run (db, "/Music/Old", "/Volumes/New", "", result), "");
    EXPECT_EQ (result.conflicts, 2) << "one project and one import folder";
    EXPECT_EQ (result.moved, 0);
    EXPECT_FALSE (result.nested);
    EXPECT_EQ (snapshot(), before);

    // Freeing the project path leaves the import folder clash, and that alone still keeps song
    // where it is. The count is 1 and not 3, as the reused result starts afresh.
    exec ("DELETE FROM projects WHERE id = " + std::to_string (taken));
    ASSERT_EQ (ProjectRelocate::run (db, "/Music/Old", "/Volumes/New", "", result), "");
    EXPECT_EQ (result.conflicts, 1);
    EXPECT_EQ (pathOf (song), "/Music/Old/Song/a.als");
}

TEST_F (MovedLibrary, MovingOneProjectLeavesFoldersAndTheLastFolderAlone)
{
    ProjectRelocate::Result result;
    // The last argument is the stored path of the project, while the two roots are the folders
    // around it.
    ASSERT_EQ (ProjectRelocate::run (db, "/Music/Old/Song", "/Volumes/Song", "/Music/Old/Song/a.als", result), "");
    EXPECT_EQ (result.moved, 1);
    EXPECT_EQ (pathOf (song), "/Volumes/Song/a.als");
    EXPECT_EQ (pathOf (other), "/Music/Old/Other/b.rpp");
    EXPECT_EQ (text ("SELECT project_path FROM import_log ORDER BY id"), "/Volumes/Song/a.als");
    EXPECT_EQ (text ("SELECT master_path FROM user_project_data WHERE project_uid = 'u-song'"), "/Volumes/Song/mix.wav");
    // The last folder equals the old root exactly, so a whole-folder move would have rewritten it.
    EXPECT_EQ (text ("SELECT value FROM app_config WHERE key = 'last_folder'"), "/Music/Old/Song");
    EXPECT_EQ (number ("SELECT count(*) FROM import_folders WHERE path LIKE '/Volumes%'"), 0);
    // Only the calculated row of song is dropped; other and older keep theirs.
    EXPECT_EQ (number ("SELECT count(*) FROM project_calcs"), 2);

    // A path that is not the project's, even below the old root, moves nothing.
    ASSERT_EQ (ProjectRelocate::run (db, "/Music/Old", "/Volumes/New", "/Music/Old/Other", result), "");
    EXPECT_EQ (result.moved, 0);
    EXPECT_EQ (pathOf (other), "/Music/Old/Other/b.rpp");
}

TEST_F (MovedLibrary, MovingAProjectOntoItsOwnPlaceKeepsItsSampleData)
{
    const auto before = keys();
    ProjectRelocate::Result result;
    // Equal roots are accepted for a single project, unlike for a folder. Every sample key maps
    // onto itself here, so removing the old key after writing the new one would delete the user's
    // ratings.
    ASSERT_EQ (ProjectRelocate::run (db, "/Music/Old", "/Music/Old", "/Music/Old/Song/a.als", result), "");
    EXPECT_EQ (result.moved, 1);
    EXPECT_EQ (pathOf (song), "/Music/Old/Song/a.als");
    EXPECT_EQ (keys(), before);
}

TEST_F (MovedLibrary, AFailingStepRollsTheWholeMoveBack)
{
    // ABORT undoes just the statement that failed. Path rewrites done before the app_config update
    // are taken back by the surrounding transaction, whose callback returns false once run reports
    // an error.
    exec ("CREATE TEMP TRIGGER refuse BEFORE UPDATE ON app_config BEGIN SELECT RAISE (ABORT, 'nein'); END");
    const auto before = snapshot();

    juce::String error;
    ProjectRelocate::Result result;
    EXPECT_FALSE (db.inTransaction ([&]
                                    {
                                        error = ProjectRelocate::run (db, "/Music/Old", "/Volumes/New", "", result);
                                        return error.isEmpty();
                                    }));
    EXPECT_EQ (error, "Zeile nicht geschrieben: nein");
    // The count must not report projects whose move was rolled back.
    EXPECT_EQ (result.moved, 0);
    EXPECT_EQ (snapshot(), before);

    // The trigger is still in place, yet the text differs: with failing steps run reports the
    // interruption and not the trigger's message.
    failSteps (true);
    EXPECT_EQ (ProjectRelocate::run (db, "/Music/Old", "/Volumes/New", "", result), "interrupted");
}
