/*
 * Exercises moving a project or a whole import folder to a new place through relocateTo, whose
 * first two arguments choose the mode: a folder path with an empty uid, or a uid with an empty
 * folder. Each case fills the library first, calls start(), then reads the outcome from the card
 * shown, the database rows, the recorded calls and the requested scans. A refused move has to
 * leave all of these as they were, apart from its card. The last test checks separately which
 * folder the location chooser opens in.
 */
#include "ManagementFixture.h"

#include "Library/Writing/ProjectUserData.h"

#include <gtest/gtest.h>

namespace tonvik::test
{
namespace
{
using FolderRelocation = ManagementFixture;

// Turns a path into a single-quoted SQL literal for an exact match; the LIKE queries build their
// prefix patterns inline instead.
std::string quoted (const juce::File& file)
{
    return ("'" + file.getFullPathName() + "'").toStdString();
}

// Finding some of the projects is enough: two of five files exist at the new place, yet all five
// rows have to move.
TEST_F (FolderRelocation, AMovedFolderIsFollowedWhenSomeOfItsProjectsAreThere)
{
    importFolder ("old");
    const char* names[] = { "a.dawproject", "b.dawproject", "c.dawproject", "d.dawproject", "e.dawproject" };
    // Keeps the uids in the order of names, so stored[0] is a.dawproject and stored[4] is
    // e.dawproject.
    juce::StringArray stored;
    for (const auto* name : names)
        stored.add (store (juce::String ("old/") + name, "dawproject"));
    // The master lies inside the old folder, so its path has to follow the move too, although no
    // a.wav is ever put into the new folder.
    write ([&] (TonvikDatabase& db) { return ProjectUserData::setMasterPath (db, stored[0], file ("old/a.wav").getFullPathName(), 1); });
    opened->store ("last_folder", file ("old").getFullPathName());
    // Gives every project a calculated value, so that the count of 0 further down shows rows being
    // removed and not a table that was empty all along.
    execute ("INSERT INTO project_calcs (project_id, calc_name, calc_version, computed_at) SELECT id, 'tempo', 1, 1 FROM projects");
    start();

    const auto moved = file ("moved");
    for (const auto* name : { "a.dawproject", "b.dawproject" })
        put (moved.getChildFile (name), "x");
    content->projectMenusForTest().relocateTo ({}, file ("old").getFullPathName(), moved);
    auto* result = card();
    ASSERT_NE (result, nullptr);
    EXPECT_EQ (result->shownOptions().title, "Location changed");
    EXPECT_EQ (result->shownOptions().message, "2 of 5 projects found at the new location.\nThe projects are being read again "
                                               "from the new location.\n\nOld: "
                                                   + file ("old").getFullPathName() + "\nNew: " + moved.getFullPathName());
    EXPECT_EQ (result->shownOptions().cancelText, "");

    // Counts c, d and e as well, which have no file under the new folder. The slash before % keeps
    // a sibling such as "moved2" from matching.
    EXPECT_EQ (number ("SELECT count(*) FROM projects WHERE path LIKE '" + moved.getFullPathName().toStdString() + "/%'"), 5);
    EXPECT_EQ (number ("SELECT count(*) FROM import_log WHERE project_path LIKE '" + file ("old").getFullPathName().toStdString() + "/%'"), 0);
    // Only a lower bound: at least one log row for each of the five projects, as the exact number
    // is not what matters here.
    EXPECT_GE (number ("SELECT count(*) FROM import_log WHERE project_path LIKE '" + moved.getFullPathName().toStdString() + "/%'"), 5);
    // group_concat joins all rows, so equality also shows that the old folder was replaced and not
    // kept beside the new one.
    EXPECT_EQ (text ("SELECT group_concat(path) FROM import_folders"), moved.getFullPathName());
    EXPECT_EQ (text ("SELECT value FROM app_config WHERE key = 'last_folder'"), moved.getFullPathName());
    EXPECT_EQ (text ("SELECT master_path FROM user_project_data"), moved.getChildFile ("a.wav").getFullPathName());
    EXPECT_EQ (number ("SELECT count(*) FROM project_calcs"), 0) << "the moved projects are read again";
    // Index 0 means this was the first call recorded, ahead of any other.
    EXPECT_EQ (calls.indexOf ("markStudioStale"), 0);
    // The list on screen must follow as well, checked with a project that was not found on disk.
    EXPECT_EQ (content->projectListForTest().rowForUid (stored[4])->path, moved.getChildFile ("e.dawproject").getFullPathName());

    ASSERT_EQ (scans.size(), 1u);
    EXPECT_EQ (scans[0]->request.folder, moved);
    EXPECT_TRUE (scans[0]->request.readUnchanged);
    EXPECT_FALSE (scans[0]->request.includeRemoved);
}

TEST_F (FolderRelocation, NothingChangesWhenTheProjectsAreNotThereOrTheFoldersNest)
{
    importFolder ("old");
    const auto uid = store ("old/song.dawproject", "dawproject");
    // Same file name in another folder, so that moving the first project there later collides with
    // this row.
    store ("other/song.dawproject", "dawproject");
    start();
    const auto old = file ("old");

    // The same folder again, like a cancelled chooser, does nothing at all.
    content->projectMenusForTest().relocateTo ({}, old.getFullPathName(), old);
    content->projectMenusForTest().relocateTo (uid, {}, old);
    content->projectMenusForTest().relocateTo ("no-such-uid", {}, file ("other"));
    // Gives a card that is shown asynchronously time to appear before its absence is checked.
    pumpMessagesFor (50);
    EXPECT_TRUE (cards().empty());

    const auto empty = file ("empty");
    empty.createDirectory();
    struct Case
    {
        juce::String uid, folder, title, message;
    };
    // One case for each mode: a folder gets the general wording, a single project is named in the
    // message.
    const Case cases[] = {
        { {}, old.getFullPathName(), "Projects not found there",
          "Tonvik did not find any project of this folder in the chosen folder. Nothing was changed.\n\nChosen: " + empty.getFullPathName() },
        { uid, {}, "Project not found there",
          "Tonvik did not find \"song.dawproject\" in the chosen folder. Nothing was changed.\n\nChosen: " + empty.getFullPathName() },
    };
    for (const auto& c : cases)
    {
        content->projectMenusForTest().relocateTo (c.uid, c.folder, empty);
        auto* shown = card();
        ASSERT_NE (shown, nullptr) << c.title;
        EXPECT_EQ (shown->shownOptions().title, c.title);
        EXPECT_EQ (shown->shownOptions().message, c.message);
        EXPECT_EQ (shown->shownOptions().acceptText, "Choose another folder...");
        EXPECT_EQ (shown->shownOptions().cancelText, "Cancel");
        shown->finish (false);
        // Waits until the card is gone, so that the next card() cannot pick up this one.
        pumpMessagesUntil ([&] { return cards().empty(); });
    }

    // Moved into its own sub-folder: the project is found there, but the folders nest.
    const auto inside = old.getChildFile ("inside");
    put (inside.getChildFile ("song.dawproject"), "x");
    content->projectMenusForTest().relocateTo ({}, old.getFullPathName(), inside);
    auto* nested = card();
    ASSERT_NE (nested, nullptr);
    EXPECT_EQ (nested->shownOptions().title, "Location not changed");
    EXPECT_EQ (nested->shownOptions().message, "The new folder lies inside the old one, or the other way round. Nothing was "
                                               "changed.\n\nOld: "
                                                   + old.getFullPathName() + "\nNew: " + inside.getFullPathName());
    nested->finish (true);
    pumpMessagesUntil ([&] { return cards().empty(); });

    // A project moved onto the place of another stored project.
    content->projectMenusForTest().relocateTo (uid, {}, file ("other"));
    auto* clash = card();
    ASSERT_NE (clash, nullptr);
    // The 1 is the row of other/song.dawproject, whose path the moved project would take.
    EXPECT_TRUE (clash->shownOptions().message.startsWith (
        "1 project or folder is already in the library at the new location. Nothing was changed.\n\nOld: "))
        << clash->shownOptions().message;

    // After all the refusals the project still has its old path, no scan was requested, and -1
    // shows that nothing was marked stale.
    EXPECT_EQ (number ("SELECT count(*) FROM projects WHERE path = " + quoted (old.getChildFile ("song.dawproject"))), 1);
    EXPECT_TRUE (scans.empty());
    EXPECT_EQ (calls.indexOf ("markStudioStale"), -1);
}

// The name alone does not make a match: a project stored as a folder must be a folder at the new
// place too.
TEST_F (FolderRelocation, AProjectKeptAsAFolderIsFoundAsThatFolder)
{
    importFolder ("old");
    file ("old/Session.luna").createDirectory();
    const auto uid = store ("old/Session.luna", "luna");
    start();

    const auto moved = file ("moved");
    put (moved.getChildFile ("Session.luna"), "a file, not the package");
    content->projectMenusForTest().relocateTo (uid, {}, moved);
    auto* shown = card();
    ASSERT_NE (shown, nullptr);
    EXPECT_EQ (shown->shownOptions().title, "Project not found there");
    shown->finish (false);
    pumpMessagesUntil ([&] { return cards().empty(); });

    const auto again = file ("again");
    again.getChildFile ("Session.luna").createDirectory();
    content->projectMenusForTest().relocateTo (uid, {}, again);
    auto* changed = card();
    ASSERT_NE (changed, nullptr);
    EXPECT_EQ (changed->shownOptions().title, "Location changed");
    EXPECT_TRUE (changed->shownOptions().message.startsWith ("1 of 1 projects found"));
    EXPECT_EQ (text ("SELECT path FROM projects"), again.getChildFile ("Session.luna").getFullPathName());
    EXPECT_EQ (text ("SELECT group_concat(path) FROM import_folders"), file ("old").getFullPathName())
        << "moving one project leaves the folders";
    ASSERT_EQ (scans.size(), 1u);
    // For a single project the scan covers the project's own path, not the chosen folder around
    // it.
    EXPECT_EQ (scans[0]->request.folder, again.getChildFile ("Session.luna"));
}

TEST (FolderRelocationChooser, StartsAtTheNearestFolderThatStillExists)
{
    const auto root = juce::File (freshFolder ("chooser").string());
    const auto kept = root.getChildFile ("kept");
    kept.createDirectory();
    EXPECT_EQ (ProjectMenusFeature::locationChooserStart (kept.getChildFile ("songs/a.als"), true), kept);
    // Climbs past several missing levels: songs, deeper and gone do not exist, so kept is the
    // first folder left.
    EXPECT_EQ (ProjectMenusFeature::locationChooserStart (kept.getChildFile ("gone/deeper/songs/a.als"), true), kept);
    EXPECT_EQ (ProjectMenusFeature::locationChooserStart (kept.getChildFile ("folder"), false), kept);
    // An empty File has no parent to climb to, so the user's music folder is the fallback.
    EXPECT_EQ (ProjectMenusFeature::locationChooserStart (juce::File(), false),
               juce::File::getSpecialLocation (juce::File::userMusicDirectory));
}
} // namespace
} // namespace tonvik::test
