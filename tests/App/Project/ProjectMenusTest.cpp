/*
 * Checks which items the menus for projects, folders and removed projects offer, in what order and
 * with which ones greyed, and what choosing an item sets off. The first two tests pass plain facts
 * to the ProjectMenus builders and compare whole menus as text. The others store projects through
 * the fixture, call start() and then ask the running content, so database rows, files on disk,
 * waiting writes and running scans supply the same facts. What a chosen item did is read back from
 * the fixture's recorded calls and scans, which the test itself marks as finished to move the
 * queue on.
 */
#include "App/ManagementFixture.h"
#include "App/Scan/ScanFeature.h"

#include "App/Project/ProjectMenus.h"
#include "Library/Writing/ProjectUserData.h"

#include <gtest/gtest.h>

namespace tonvik::test
{
namespace
{
using ProjectMenus::Item;
using ProjectMenus::Items;

/** "id:text" of each item, "-" for a separator, "(off)" after a greyed one. */
juce::StringArray shown (const Items& items)
{
    juce::StringArray lines;
    for (const auto& item : items)
        lines.add (item.isSeparator() ? juce::String ("-")
                                      : juce::String (item.id) + ":" + item.text + (item.enabled ? "" : " (off)"));
    return lines;
}

// Gives the expected side the type that shown() returns, so a single EXPECT_EQ covers the length,
// order, text and greying of a whole menu.
juce::StringArray lines (std::initializer_list<const char*> list)
{
    juce::StringArray all;
    for (const auto* line : list)
        all.add (line);
    return all;
}

TEST (ProjectMenus, OneListedProjectGivesTwelveItemsInOrder)
{
    // The same facts object serves both halves, so count stays 1 in the second. exportIdle is not
    // set here, and Export still has to come out enabled.
    ProjectMenus::ProjectFacts facts;
    facts.count = 1;
    facts.fileExists = true;
    facts.libraryIdle = true;
    EXPECT_EQ (shown (ProjectMenus::projectMenu (facts)),
               lines ({ "1:Open", "11:Open in DAW", "2:Rename...", "3:Read this project again", "4:Show in folder",
                        "10:Change location...", "12:Export", "-", "6:Add to favorites", "7:Choose master file...",
                        "5:Remove from library" }));

    // Under a folder entry, with a gone file, a favourite and a chosen master, while the
    // library is busy and an export runs.
    facts.underFolder = true;
    // The missing file greys Open in DAW but leaves Show in folder on. The busy library greys
    // Change location and Remove folder, the running export greys Export, and the chosen master
    // adds item 8.
    facts.fileExists = false;
    facts.favorite = true;
    facts.hasChosenMaster = true;
    facts.libraryIdle = false;
    facts.exportIdle = false;
    EXPECT_EQ (shown (ProjectMenus::projectMenu (facts)),
               lines ({ "1:Open", "11:Open in DAW (off)", "2:Rename...", "3:Read this project again",
                        "100:Read folder again (finds new projects)", "4:Show in folder", "10:Change location... (off)",
                        "12:Export (off)", "-", "6:Remove from favorites", "7:Choose master file...",
                        "8:Forget chosen master", "5:Remove from library", "-", "102:Remove folder from library (off)" }));
}

TEST (ProjectMenus, SelectionsAndFoldersGiveTheirOwnItems)
{
    // Ids have a meaning only within their kind of menu: 1 is Open for a listed project, Put back
    // for a removed one and Read folder again for a folder. An id must therefore be run with the
    // same selection that built the menu.
    struct Case
    {
        int count;
        bool removed;
        bool exportIdle;
        juce::StringArray expected;
    };
    // Counts above one change the wording as well as the choice: two removed projects lose Show in
    // folder, which a single one has. A count of 0 gives an empty menu, with no separator left
    // over.
    const Case cases[] = {
        { 3, false, true, lines ({ "12:Export 3 projects", "5:Remove 3 projects from library" }) },
        { 3, false, false, lines ({ "12:Export 3 projects (off)", "5:Remove 3 projects from library" }) },
        { 2, true, true, lines ({ "1:Put 2 projects back in library", "3:Delete 2 projects from database..." }) },
        { 1, true, true, lines ({ "1:Put back in library", "2:Show in folder", "3:Delete from database..." }) },
        { 0, false, true, {} },
    };
    for (const auto& c : cases)
    {
        ProjectMenus::ProjectFacts facts;
        facts.count = c.count;
        facts.removed = c.removed;
        facts.exportIdle = c.exportIdle;
        // Set for all cases, yet no expected list holds the folder items 100 and 102: they join
        // the menu of a single listed project, not that of a selection or of removed projects.
        facts.underFolder = true;
        EXPECT_EQ (shown (ProjectMenus::projectMenu (facts)), c.expected) << c.count << " removed " << c.removed;
    }

    EXPECT_EQ (shown (ProjectMenus::folderItems (1, true, true, true)),
               lines ({ "1:Read folder again (finds new projects)", "2:Show in folder", "5:Change location...", "6:Export",
                        "3:Remove folder from library" }));
    EXPECT_EQ (shown (ProjectMenus::folderItems (1, true, false, false)),
               lines ({ "1:Read folder again (finds new projects)", "2:Show in folder", "5:Change location... (off)",
                        "6:Export (off)", "3:Remove folder from library (off)" }))
        << "reading the folder again is never greyed";

    // A default-made Item is the separator, and the third value of an item is its enabled flag.
    // Both have to survive the conversion to a JUCE menu.
    const auto menu = ProjectMenus::toPopupMenu ({ { 1, "a" }, {}, { 2, "b", false } });
    // The iterator stands before the first item, so next() has to succeed before getItem() may be
    // read.
    juce::PopupMenu::MenuItemIterator items (menu);
    ASSERT_TRUE (items.next());
    EXPECT_EQ (items.getItem().itemID, 1);
    ASSERT_TRUE (items.next());
    EXPECT_TRUE (items.getItem().isSeparator);
    ASSERT_TRUE (items.next());
    EXPECT_FALSE (items.getItem().isEnabled);
}

using ProjectMenuController = ManagementFixture;

TEST_F (ProjectMenuController, TheMenuFollowsTheFileTheSelectionAndTheLibrary)
{
    const auto a = store ("songs/a.dawproject", "dawproject");
    const auto b = store ("songs/b.dawproject", "dawproject");
    const auto gone = store ("songs/gone.dawproject", "dawproject");
    // The stored master path is what brings item 8, Forget chosen master, into the menu of this
    // project below.
    write ([&] (TonvikDatabase& db) { return ProjectUserData::setMasterPath (db, a, file ("songs/a.wav").getFullPathName(), 1); });
    write ([&] (TonvikDatabase& db) { return ProjectUserData::remove (db, b, 1); });
    // Deleted after it was stored, so the project stays listed while its file is gone, and Open in
    // DAW is greyed.
    file ("songs/gone.dawproject").deleteFile();
    start();

    // Shorter than shown(): ids only, with a minus after a greyed one. A separator has id 0, so
    // "12 0 6" reads as Export, separator, favourites.
    const auto ids = [] (const Items& items)
    {
        juce::StringArray all;
        for (const auto& item : items)
            all.add (juce::String (item.id) + (item.enabled ? "" : "-"));
        return all.joinIntoString (" ");
    };
    EXPECT_EQ (ids (content->projectMenusForTest().buildProjectMenu ({ a }, {})), "1 11 2 3 4 10 12 0 6 7 8 5");
    EXPECT_EQ (ids (content->projectMenusForTest().buildProjectMenu ({ gone }, {})), "1 11- 2 3 4 10 12 0 6 7 5") << "no file, no master";
    EXPECT_EQ (ids (content->projectMenusForTest().buildProjectMenu ({ a, b }, {})), "12 5") << "the first project decides the kind";
    EXPECT_EQ (ids (content->projectMenusForTest().buildProjectMenu ({ b, a }, {})), "1 3");
    // A folder path as second argument means that the menu was opened under that folder's entry.
    // It adds 100 after item 3, and a separator with 102 at the end.
    EXPECT_EQ (ids (content->projectMenusForTest().buildProjectMenu ({ a }, music.getChildFile ("songs").getFullPathName())),
               "1 11 2 3 100 4 10 12 0 6 7 8 5 0 102");

    // A write waiting in the queue or a scan greys what moves or removes folders.
    holdWriter();
    // The held writer keeps this removal waiting in the queue. Items 10 and 102 turn grey for it,
    // while Export stays on.
    content->removeProjects ({ gone });
    EXPECT_EQ (ids (content->projectMenusForTest().buildProjectMenu ({ a }, music.getFullPathName())), "1 11 2 3 100 4 10- 12 0 6 7 8 5 0 102-");
    releaseWriter();
    // The removal has to be through before the next check, as a waiting write alone would make
    // canChangeLocation() false.
    ASSERT_TRUE (changed());
    EXPECT_TRUE (content->projectMenusForTest().canChangeLocation());
    // Nothing marks this scan as finished, so it counts as running for the rest of the test.
    content->startScan (music, false, false, {});
    EXPECT_FALSE (content->projectMenusForTest().canChangeLocation()) << "a scan runs";
    EXPECT_FALSE (content->projectMenusForTest().canReadAllProjectsAndFolders());

    content->projectMenusForTest().laterSlices.exportIdle = [] { return false; };
    // Compares what follows "10- ". Without that text the result would be empty, so the line also
    // shows that Change location is still greyed by the scan.
    EXPECT_EQ (ids (content->projectMenusForTest().buildProjectMenu ({ a }, {})).fromFirstOccurrenceOf ("10- ", false, false), "12- 0 6 7 8 5");

    const auto centre = view().localPointToGlobal (view().getLocalBounds().getCentre());
    // The point 0, 0 stands for no position, and the menu then opens at the centre of the view in
    // screen coordinates. Another point is taken as it is, as a rectangle of one pixel.
    EXPECT_EQ (content->projectMenusForTest().menuTargetFor ({ 0, 0 }), juce::Rectangle<int> (centre.x, centre.y, 1, 1));
    EXPECT_EQ (content->projectMenusForTest().menuTargetFor ({ 300, 200 }), juce::Rectangle<int> (300, 200, 1, 1));
}

TEST_F (ProjectMenuController, TheRemovedSectionOffersDeletingOnlyWithSomethingToDelete)
{
    const auto a = store ("a.dawproject", "dawproject");
    store ("b.dawproject", "dawproject");
    start();
    // Filled in by removedMenuItems() with the number of removed projects, which purgeAllRemoved()
    // takes later. The -1 shows that the 1 below was really written.
    int count = -1;
    EXPECT_FALSE (content->projectMenusForTest().removedMenuItems (count).has_value()) << "nothing removed";

    write ([&] (TonvikDatabase& db) { return ProjectUserData::remove (db, a, 1); });
    const auto items = content->projectMenusForTest().removedMenuItems (count);
    ASSERT_TRUE (items.has_value());
    EXPECT_EQ (shown (*items), lines ({ "1:Delete all from database..." }));
    EXPECT_EQ (count, 1);

    // With its table renamed away the list cannot be read. The caller gets the same empty result
    // as for nothing removed, and the log line tells the two apart.
    execute ("ALTER TABLE user_project_data RENAME TO user_project_data_away");
    EXPECT_FALSE (content->projectMenusForTest().removedMenuItems (count).has_value());
    EXPECT_TRUE (log.contains ("Project | removed list not readable | "));
}

TEST_F (ProjectMenuController, ChosenItemsRunWhatTheyName)
{
    const auto a = store ("songs/a.dawproject", "dawproject");
    const auto b = store ("songs/b.dawproject", "dawproject");
    start();
    const auto folder = music.getChildFile ("songs").getFullPathName();

    // Forgetting the master, item 8, is a save with an empty path, hence "saveMaster(" with
    // nothing after the bar.
    content->projectMenusForTest().runProjectMenuItem ({ a }, {}, 7);
    content->projectMenusForTest().runProjectMenuItem ({ a }, {}, 8);
    content->projectMenusForTest().runProjectMenuItem ({ a }, {}, 12);
    content->projectMenusForTest().runProjectMenuItem ({ a, b }, {}, 12);
    // runFolderItem() counts from 0, while the folder menu above was built with ids from 1. So 5
    // is Export, shown there as 6, and the 3 further down matches no item and adds no call.
    content->projectMenusForTest().runFolderItem (folder, 5);
    // 0 is what a JUCE menu returns when it is closed without a choice, so nothing may run.
    content->projectMenusForTest().runProjectMenuItem ({ a }, {}, 0);
    content->projectMenusForTest().runFolderItem (folder, 3);
    // The three parts of showExport are a single project, a folder and a list of projects joined
    // by commas. One of them is filled in each call here.
    EXPECT_EQ (calls.joinIntoString (" "), "chooseMaster(" + a + ") saveMaster(" + a + "|) showExport(" + a + "||) showExport(||" + a
                                               + "," + b + ") showExport(|" + folder + "|)");

    // Reading the folder again skips unchanged and removed files; the project, from the
    // folder entry's menu, reads its file even when unchanged.
    content->projectMenusForTest().runProjectMenuItem ({ a }, folder, 100);
    content->projectMenusForTest().runProjectMenuItem ({ a }, folder, 3);
    ASSERT_EQ (scans.size(), 1u) << "the second waits behind the first";
    // Scans do not end by themselves here: the test sets the flag, and poll() notices it and
    // starts the waiting one.
    scans[0]->progress.finished = true;
    content->scanForTest().queue().poll();
    ASSERT_EQ (scans.size(), 2u);
    EXPECT_EQ (scans[0]->request.folder.getFullPathName(), folder);
    EXPECT_FALSE (scans[0]->request.readUnchanged);
    EXPECT_FALSE (scans[0]->request.includeRemoved);
    EXPECT_EQ (scans[1]->request.folder, file ("songs/a.dawproject"));
    EXPECT_TRUE (scans[1]->request.readUnchanged);
    EXPECT_FALSE (scans[1]->request.includeRemoved);
    EXPECT_EQ (content->scanForTest().queue().runs()[1].title, "a.dawproject");

    content->projectMenusForTest().runProjectMenuItem ({ a }, {}, 6);
    // The list row is waited for, as the favourite shows there only after messages have been
    // handled.
    ASSERT_TRUE (pumpMessagesUntil ([&] { return content->projectListForTest().rowForUid (a)->favorite; }));
    content->projectMenusForTest().runProjectMenuItem ({ a }, {}, 1);
    EXPECT_EQ (content->openProjectForTest().uid, a);
}
} // namespace
} // namespace tonvik::test
