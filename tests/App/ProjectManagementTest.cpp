/*
 * Checks the actions that change the library: removing, putting back, deleting for good, renaming,
 * removing a folder and reading again. The tests store projects and marks, call start(), and act
 * through the content, its menus or its keyboard commands. Changes go through a write queue, so a
 * test waits for changed(), for a log line or for an empty queue before it looks at the tables.
 * Scans stay open until the test marks them finished and polls the scan queue.
 */
#include "ManagementFixture.h"
#include "App/Scan/ScanFeature.h"

#include "App/MainContentCommands.h"
#include "Library/Writing/ProjectUserData.h"

#include <gtest/gtest.h>

namespace tonvik::test
{
namespace
{
using ProjectManagement = ManagementFixture;

// Query that gives 1 for a project marked as removed, and 0 when it has no row or a row without a
// removal time.
std::string removedOf (const juce::String& uid)
{
    return "SELECT count(*) FROM user_project_data WHERE removed_at IS NOT NULL AND project_uid = '" + uid.toStdString() + "'";
}

TEST_F (ProjectManagement, RemovingSeveralProjectsIsOneJobThatFailsWhole)
{
    const auto a = store ("a.dawproject", "dawproject");
    const auto b = store ("b.dawproject", "dawproject");
    const auto c = store ("c.dawproject", "dawproject");
    start();

    // While the writer is held the queue can be counted: three projects have to be one waiting
    // job, not three.
    holdWriter();
    content->removeProjects ({ a, b, c });
    EXPECT_EQ (library->writeQueue()->pending(), 1);
    releaseWriter();
    ASSERT_TRUE (changed());
    EXPECT_EQ (number ("SELECT count(*) FROM user_project_data WHERE removed_at IS NOT NULL"), 3);
    EXPECT_EQ (tableUids().size(), 0) << "the list was loaded again";

    // The second of three is refused: the first stays listed too.
    content->projectMenusForTest().restoreProjects ({ a, b, c });
    // The number goes up by one with each successful change in a test: this is the second, after
    // the removal. Waiting without it could be satisfied by the first one.
    ASSERT_TRUE (changed (2));
    // Refuses the second project, after the first has been written. In SQLite, ABORT undoes just
    // the failing statement, so the first project's mark disappears only if the whole job is
    // rolled back.
    execute ("CREATE TRIGGER refuse AFTER INSERT ON user_project_data WHEN NEW.project_uid = '" + b.toStdString()
             + "' BEGIN SELECT RAISE (ABORT, 'refused'); END");
    content->removeProjects ({ a, b, c });
    // A failed job brings no change to wait for, so its log line is the signal.
    ASSERT_TRUE (pumpMessagesUntil ([&] { return log.contains ("Project | could not be removed | "); }));
    EXPECT_TRUE (log.contains ("Project | could not be removed | ")) << log.lines().joinIntoString ("\n");
    EXPECT_EQ (number (removedOf (a)), 0);
    EXPECT_EQ (countOf ("markStudioStale"), 2) << "a failure changes nothing on screen";
}

TEST_F (ProjectManagement, AMixedSelectionHeadedByAListedProjectRemovesBoth)
{
    const auto listed = store ("a.dawproject", "dawproject");
    const auto removed = store ("b.dawproject", "dawproject");
    // The last argument is the removal time. Being 1, it can be told from a new removal, and the
    // query at the end looks for times above 1.
    write ([&] (TonvikDatabase& db) { return ProjectUserData::remove (db, removed, 1); });
    start();

    const auto menu = content->projectMenusForTest().buildProjectMenu ({ listed, removed }, {});
    ASSERT_EQ (menu.size(), 2u);
    EXPECT_EQ (menu[1].text, "Remove 2 projects from library");
    // Runs the id taken from the menu that was built, with the same order of projects. The listed
    // one comes first and makes it the menu of listed projects.
    content->projectMenusForTest().runProjectMenuItem ({ listed, removed }, {}, menu[1].id);
    ASSERT_TRUE (changed());
    EXPECT_EQ (number ("SELECT count(*) FROM user_project_data WHERE removed_at > 1"), 2) << "the old removal is renewed";
}

TEST_F (ProjectManagement, PuttingBackStoresTheFolderOnlyWhenNoStoredFolderHoldsTheFile)
{
    // kept is a stored folder, loose is not. The second project lies a level deeper in kept, so
    // the folder has to be found above the file's own one.
    importFolder ("kept");
    const auto outside = store ("loose/a.dawproject", "dawproject");
    const auto inside = store ("kept/deep/b.dawproject", "dawproject");
    write ([&] (TonvikDatabase& db) { return ProjectUserData::remove (db, outside, 1); });
    write ([&] (TonvikDatabase& db) { return ProjectUserData::remove (db, inside, 1); });
    start();

    content->projectMenusForTest().restoreProjects ({ outside, inside });
    ASSERT_TRUE (changed());
    EXPECT_EQ (number ("SELECT count(*) FROM user_project_data WHERE removed_at IS NOT NULL"), 0);
    // kept and loose: no entry was added for kept/deep, as kept already holds it. loose is stored
    // with a last_read_at of 0.
    EXPECT_EQ (number ("SELECT count(*) FROM import_folders"), 2);
    EXPECT_EQ (number ("SELECT count(*) FROM import_folders WHERE path = '" + file ("loose").getFullPathName().toStdString()
                       + "' AND last_read_at = 0"),
               1);
    EXPECT_EQ (tableUids().size(), 2);
}

TEST_F (ProjectManagement, DeletingForGoodAsksByNameAndDeletesEveryRowButTheFile)
{
    const auto named = store ("named.dawproject", "dawproject");
    const auto titled = store ("titled.dawproject", "dawproject");
    const auto plain = store ("Plain Song.dawproject", "dawproject");
    const auto listed = store ("listed.dawproject", "dawproject");
    // Both get a title but only one is renamed below, so the three cards show the order of names:
    // the user's own name, then the title, then the file name without its extension.
    execute ("UPDATE projects SET title = 'The Title' WHERE uid IN ('" + titled.toStdString() + "', '" + named.toStdString() + "')");
    write ([&] (TonvikDatabase& db) { return ProjectUserData::rename (db, named, "My Name", 1); });
    for (const auto& uid : { named, titled, plain })
        write ([uid] (TonvikDatabase& db) { return ProjectUserData::remove (db, uid, 1); });
    // The log is tied to a file path, not to a project uid, so deleting a project has to clear it
    // by path as well.
    execute ("INSERT INTO import_log (project_path, attempted_at, outcome) VALUES ('" + file ("named.dawproject").getFullPathName().toStdString()
             + "', 1, 'ok')");
    start();

    const std::pair<juce::String, const char*> names[] = { { named, "My Name" }, { titled, "The Title" }, { plain, "Plain Song" } };
    for (const auto& [uid, name] : names)
    {
        content->projectMenusForTest().purgeProjects ({ uid });
        auto* shown = card();
        ASSERT_NE (shown, nullptr) << name;
        EXPECT_EQ (shown->shownOptions().title, "Delete project from database?");
        EXPECT_TRUE (shown->shownOptions().message.startsWith (juce::String (name) + " and what Tonvik has stored about it"))
            << shown->shownOptions().message;
        EXPECT_TRUE (shown->shownOptions().isWarning);
        EXPECT_EQ (shown->shownOptions().acceptText, "Delete");
        // Declines, which leaves the projects in place for the later steps. The card has to be
        // gone before the next round, or card() could find the old one.
        shown->finish (false);
        pumpMessagesUntil ([&] { return cards().empty(); });
    }
    content->projectMenusForTest().purgeProjects ({ listed });
    pumpMessagesFor (50);
    EXPECT_TRUE (cards().empty()) << "a listed project is not offered for deleting";

    // With several projects the question counts all that were passed, including the listed one and
    // a uid that does not exist. The refusal comes later, from the write itself.
    content->projectMenusForTest().purgeProjects ({ named, titled, plain, listed, "x" });
    auto* five = card();
    ASSERT_NE (five, nullptr);
    EXPECT_EQ (five->shownOptions().title, "Delete 5 projects from database?");
    EXPECT_TRUE (five->shownOptions().message.startsWith ("5 projects and what Tonvik has stored about them"));
    five->finish (true);
    ASSERT_TRUE (pumpMessagesUntil ([&] { return log.contains ("Project | could not be deleted | Project is not removed"); }));
    // All four stored projects are left, though three of them were removed and could have been
    // deleted on their own.
    EXPECT_EQ (number ("SELECT count(*) FROM projects"), 4) << "one project that is not removed keeps all of them";

    content->projectMenusForTest().purgeProjects ({ named, titled });
    auto* two = card();
    ASSERT_NE (two, nullptr);
    two->finish (true);
    ASSERT_TRUE (changed());
    // The plain project, still marked as removed, and the listed one remain.
    EXPECT_EQ (number ("SELECT count(*) FROM projects"), 2);
    EXPECT_EQ (number ("SELECT count(*) FROM user_project_data"), 1) << "only the plain project's removal mark is left";
    EXPECT_EQ (number ("SELECT count(*) FROM import_log WHERE project_path = '" + file ("named.dawproject").getFullPathName().toStdString() + "'"), 0);
    // The log of a project that was not deleted has to stay.
    EXPECT_GE (number ("SELECT count(*) FROM import_log WHERE project_path = '" + file ("listed.dawproject").getFullPathName().toStdString() + "'"), 1);
    EXPECT_TRUE (file ("named.dawproject").existsAsFile()) << "the file on disk stays";

    int count = 0;
    // Called for the count it fills in, which purgeAllRemoved() takes and the card shows: 1, the
    // plain project.
    ASSERT_TRUE (content->projectMenusForTest().removedMenuItems (count).has_value());
    content->projectMenusForTest().purgeAllRemoved (count);
    auto* all = card();
    ASSERT_NE (all, nullptr);
    EXPECT_EQ (all->shownOptions().title, "Delete all removed projects?");
    EXPECT_TRUE (all->shownOptions().message.startsWith ("1 removed project and what"));
    all->finish (true);
    ASSERT_TRUE (changed (2));
    EXPECT_EQ (number ("SELECT count(*) FROM projects"), 1);
    EXPECT_EQ (tableUids(), uids (listed));
}

TEST_F (ProjectManagement, RenamingPrefillsTheShownNameAndSpacesClearIt)
{
    const auto uid = store ("song.dawproject", "dawproject");
    write ([&] (TonvikDatabase& db) { return ProjectUserData::rename (db, uid, "Old Name", 1); });
    start();

    // Pressed on the window, as the name field passes Return and Escape on to it.
    const auto confirmedBy = [] (juce::AlertWindow& window, int keyCode)
    { static_cast<juce::Component&> (window).keyPressed (juce::KeyPress (keyCode)); };
    // Ends the dialog with result 1, as a click on Rename does. It takes a key code it does not
    // use, so that it can stand in for confirmedBy.
    const auto clickRename = [] (juce::AlertWindow& window, int) { window.exitModalState (1); };
    // Opens the dialog, notes the prefilled name, types a new one and confirms. It returns the
    // prefill, so one call checks both what was shown before and, with the query after it, what
    // was stored.
    const auto rename = [&] (const juce::String& typed, auto confirm)
    {
        content->projectMenusForTest().renameProject (uid);
        auto* window = dynamic_cast<juce::AlertWindow*> (juce::Component::getCurrentlyModalComponent());
        EXPECT_NE (window, nullptr);
        // gtest's ASSERT macros cannot be used in a function that returns a value, so the lambda
        // leaves by hand.
        if (window == nullptr)
            return juce::String();
        // Read before setText() overwrites it.
        const auto prefill = window->getTextEditorContents ("name");
        window->getTextEditor ("name")->setText (typed);
        confirm (*window, juce::KeyPress::returnKey);
        // The next call looks for the current modal window and must not find this one.
        EXPECT_TRUE (pumpMessagesUntil ([] { return juce::Component::getCurrentlyModalComponent() == nullptr; })) << "the dialog closed";
        return prefill;
    };
    // Spaces around the name are cut off, and a name of nothing but spaces counts as empty and
    // clears the stored one.
    EXPECT_EQ (rename ("  New Name ", clickRename), "Old Name");
    ASSERT_TRUE (changed());
    EXPECT_EQ (text ("SELECT display_name FROM user_project_data"), "New Name");

    // A favourite keeps the row, which then holds no name.
    content->toggleFavorite (uid, true);
    // Waits for the favourite to be stored, so that the row already holds it when the name is
    // cleared.
    waitUntilWritten (*library);
    EXPECT_EQ (rename ("  ", clickRename), "New Name");
    ASSERT_TRUE (changed (2));
    EXPECT_EQ (text ("SELECT display_name FROM user_project_data"), "<null>");
    EXPECT_EQ (content->projectListForTest().rowForUid (uid)->nameText, "song");

    // The prefill is the name on screen, here the file name, though no name is stored.
    EXPECT_EQ (rename ("Third", confirmedBy), "song");
    ASSERT_TRUE (changed (3));
    EXPECT_EQ (text ("SELECT display_name FROM user_project_data"), "Third") << "Return renames";
    rename ("Not this", [&] (juce::AlertWindow& window, int) { confirmedBy (window, juce::KeyPress::escapeKey); });
    // Gives a write that should not happen the time to land before the name is checked.
    waitUntilWritten (*library);
    EXPECT_EQ (text ("SELECT display_name FROM user_project_data"), "Third") << "Escape keeps the name";
    // Without the favourite the name is the last thing in the row, and clearing it deletes the row
    // instead of leaving a null name.
    content->toggleFavorite (uid, false);
    EXPECT_EQ (rename ("", clickRename), "Third");
    ASSERT_TRUE (changed (4));
    EXPECT_EQ (text ("SELECT display_name FROM user_project_data"), "<no row>") << "the row held nothing else";
}

TEST_F (ProjectManagement, RemovingAFolderLeavesTheProjectsOfAFolderAddedInsideIt)
{
    importFolder ("outer");
    importFolder ("outer/inner");
    // Begins with the same letters as outer but lies beside it, so comparing paths as plain text
    // without the separator would take its project along.
    importFolder ("outer2");
    const auto own = store ("outer/a.dawproject", "dawproject");
    const auto deep = store ("outer/sub/b.dawproject", "dawproject");
    const auto nested = store ("outer/inner/c.dawproject", "dawproject");
    const auto neighbour = store ("outer2/d.dawproject", "dawproject");
    start();

    const auto outer = file ("outer").getFullPathName();
    // Items count from 0 here, so 2 is Remove folder, the third id of the folder menu.
    content->projectMenusForTest().runFolderItem (outer, 2);
    ASSERT_TRUE (changed());
    auto listed = tableUids();
    // Both sides are sorted, as the order of the table does not matter here.
    listed.sort (false);
    auto expected = uids (nested, neighbour);
    expected.sort (false);
    EXPECT_EQ (listed, expected);
    for (const auto& uid : { own, deep })
        EXPECT_EQ (number (removedOf (uid)), 1);
    // outer/inner keeps its own entry, and with it the project inside, even though it lies within
    // the removed folder.
    EXPECT_EQ (number ("SELECT count(*) FROM import_folders"), 2);
    EXPECT_EQ (number ("SELECT count(*) FROM import_folders WHERE path = '" + outer.toStdString() + "'"), 0);
}

TEST_F (ProjectManagement, ReadingAgainGoesThroughTheScanQueue)
{
    importFolder ("one");
    importFolder ("one/two");
    importFolder ("gone");
    const auto uid = store ("one/song.dawproject", "dawproject");
    // The folder stays stored but no longer exists on disk, so reading everything again has to
    // pass over it.
    file ("gone").deleteRecursively();
    start();

    // An unknown uid is ignored and starts no scan.
    content->readProjectAgain ("no-such-uid");
    EXPECT_TRUE (scans.empty());
    content->readProjectAgain (uid);
    ASSERT_EQ (scans.size(), 1u);
    EXPECT_EQ (scans[0]->request.folder, file ("one/song.dawproject"));
    EXPECT_TRUE (scans[0]->request.readUnchanged);
    EXPECT_FALSE (scans[0]->request.includeRemoved);
    EXPECT_EQ (content->scanForTest().queue().runs().back().title, "song.dawproject");

    // -1 says that nothing was started because the library is busy. The scan count on the next
    // line confirms it.
    EXPECT_EQ (content->projectMenusForTest().readAllProjectsAndFoldersAgain(), -1) << "a scan runs";
    EXPECT_EQ (scans.size(), 1u);
    // Finishes the first scan by hand. Polling and an empty write queue then make the library idle
    // enough for the next call.
    scans[0]->progress.walking = false;
    scans[0]->progress.finished = true;
    content->scanForTest().queue().poll();
    waitUntilWritten (*library);

    EXPECT_EQ (content->projectMenusForTest().readAllProjectsAndFoldersAgain(), 1);
    // Of three stored folders one is scanned: one/two lies inside it and gone is missing. The
    // project has no scan of its own, as its folder covers it.
    ASSERT_EQ (scans.size(), 2u) << "the inner folder is read with the outer one";
    EXPECT_EQ (scans[1]->request.folder, file ("one"));
    EXPECT_TRUE (scans[1]->request.readUnchanged);
    EXPECT_FALSE (scans[1]->request.includeRemoved);
    EXPECT_EQ (content->scanForTest().queue().queued().size(), 0u);
    EXPECT_TRUE (log.contains ("Scan | read all again | skipped 1"));
}

TEST_F (ProjectManagement, KeyboardCommandsRemoveReadAgainAndExportTheChosenProject)
{
    const auto a = store ("a.dawproject", "dawproject");
    const auto b = store ("b.dawproject", "dawproject");
    start();
    auto* commands = content->commandsForTest();

    content->openProject (a);
    ASSERT_TRUE (view().isDetailVisibleForTest());
    // 21 reads the open project again and 20 exports it. Both take the project from the open
    // detail view, as no uid is passed.
    commands->runProjectCommand (21);
    ASSERT_EQ (scans.size(), 1u);
    EXPECT_EQ (scans[0]->request.folder, file ("a.dawproject"));
    commands->runProjectCommand (20);
    EXPECT_EQ (calls.joinIntoString (" "), "showExport(" + a + "||)");

    // JUCE's commandModifier is Cmd on macOS and Ctrl elsewhere. The scan started above has not
    // finished, and the removal goes through all the same.
    content->keyPressed (juce::KeyPress (juce::KeyPress::backspaceKey, juce::ModifierKeys::commandModifier, 0));
    // Checked before waiting for the write: the detail view closes at once, so it does not go on
    // showing a project that is being removed.
    EXPECT_FALSE (view().isDetailVisibleForTest()) << "back to the list first";
    ASSERT_TRUE (changed());
    EXPECT_EQ (tableUids(), uids (b));
    EXPECT_EQ (number (removedOf (a)), 1);
}
} // namespace
} // namespace tonvik::test
