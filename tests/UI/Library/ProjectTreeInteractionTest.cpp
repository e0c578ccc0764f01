/*
 * Drives a project tree with simulated clicks, drags and key moves, and checks which callbacks it
 * raises, in what order, and which rows end up marked. Tree turns the callbacks into log strings,
 * except new section orders, which it collects separately. A test fills the tree, acts on it and
 * then takes the log, which also empties it, so an entry left by an earlier step would spoil the
 * next comparison. A toggle is only reported: the rows stay open or closed as they were until the
 * sections are set again.
 */
#include "UI/Library/ProjectTree.h"
#include "UI/UiTestSupport.h"

#include <gtest/gtest.h>

using namespace tonvik::test;
using Folder = ProjectTree::Folder;
using Rows = std::vector<ProjectRowView>;
using Keys = std::vector<juce::String>;

namespace
{
// The name is built from the uid, so a test can find the row by its text: uid "b" gives "Song b".
ProjectRowView project (const juce::String& uid, bool removed = false, bool favorite = false)
{
    ProjectRowView row;
    row.uid = uid;
    row.nameText = "Song " + uid;
    row.sourceFormat = "reaper";
    row.removed = removed;
    row.favorite = favorite;
    return row;
}

/** A tree that writes every callback into one log, in order. */
struct Tree : ProjectTree
{
    Tree()
    {
        // Tall enough for the whole library without scrolling, so a row's bounds can be used
        // directly as a click position.
        setSize (250, 2000);
        onProjectChosen = [this] (const juce::String& uid) { log.add ("project " + uid); };
        onAllProjects = [this] { log.add ("all projects"); };
        onSectionChosen = [this] (const juce::String& key) { log.add ("section " + key); };
        onSectionToggled = [this] (const juce::String& key) { log.add ("toggle " + key); };
        // Kept out of the log, so a test can check that a drag raised no click callback and still
        // read the resulting order.
        onSectionOrderChanged = [this] (const Keys& keys) { orders.push_back (keys); };
        onAllProjectsMenu = [this] (juce::Point<int>) { log.add ("all menu"); };
        onSectionMenu = [this] (const juce::String& key, juce::Point<int>) { log.add ("section menu " + key); };
        onRemovedChosen = [this] { log.add ("removed"); };
        onRemovedMenu = [this] (juce::Point<int>) { log.add ("removed menu"); };
        onRemovedProjectChosen = [this] (const juce::String& uid) { log.add ("removed project " + uid); };
        onProjectMenu = [this] (const Keys& uids, const juce::String& folder, juce::Point<int>)
        { log.add ("project menu " + juce::StringArray (uids.data(), (int) uids.size()).joinIntoString (",") + " [" + folder + "]"); };
        onFolderChosen = [this] (const juce::String& path) { log.add ("folder " + path); };
        onFolderToggled = [this] (const juce::String& path) { log.add ("toggle folder " + path); };
        onFolderMenu = [this] (const juce::String& path, juce::Point<int>) { log.add ("folder menu " + path); };
        // The flag is the state asked for, not the present one: a click on the star of a favourite
        // logs "off".
        onFavoriteToggled = [this] (const juce::String& uid, bool on) { log.add ("favorite " + uid + (on ? " on" : " off")); };
        onKeyRowProject = [this] (const juce::String& uid) { log.add ("key " + uid); };
    }

    /** A library: five live projects (b a favourite), a folder of two, two earlier, two removed. */
    void fill (std::set<juce::String> open = { "all", "favorites", "folders" })
    {
        Rows all;
        for (auto uid : { "a", "b", "c", "d", "e" })
            all.push_back (project (uid, false, juce::String (uid) == "b"));
        // Expanded, so its two projects get rows of their own below the row "F".
        Folder folder { "/m/F", 0, 0, false, false, true, {}, { project ("f1"), project ("f2") }, false };
        // Marked as a single-project folder and holding one project, so the tree shows "Song s1"
        // directly and there is no row "S".
        Folder single { "/m/S", 0, 0, false, false, false, {}, { project ("s1") }, true };
        // Nothing is passed for the recent list, so that section has no header, although its key
        // still takes part in the section order.
        setSections (all, {}, { all[1] }, { folder, single }, { project ("e1") }, { project ("x1", true), project ("x2", true) },
                     {}, 0, open, -1);
    }

    // Finds the nth row with this text, counting from 0. The count drops only on a matching row,
    // because && skips nth-- otherwise: for "Song b" and nth 1, the first match lowers it to 0 and
    // the second is returned. Without a match the test is marked as failed and -1 comes back.
    int row (const juce::String& text, int nth = 0) const
    {
        for (int i = 0; i < rowCountForTest(); ++i)
            if (rowTextForTest (i) == text && nth-- == 0)
                return i;
        ADD_FAILURE() << "no row " << text;
        return -1;
    }

    // x 100 lies right of a folder's arrow and icon, which end at 53, and left of the star near
    // the right edge, so the click lands on the name.
    juce::Point<int> middleOf (int index) const { return rowBoundsForTest (index).getCentre().withX (100); }
    void click (const juce::String& text, juce::ModifierKeys mods = {}, int nth = 0) { clickAtForTest (middleOf (row (text, nth)), false, mods); }
    void menu (const juce::String& text, int nth = 0) { clickAtForTest (middleOf (row (text, nth)), true); }

    Keys marked() const { return markedUids(); }
    // Returns the entries since the last call and clears them, so each check sees just the
    // callbacks of the steps before it.
    juce::StringArray take()
    {
        auto taken = log;
        log.clear();
        return taken;
    }

    juce::StringArray log;
    std::vector<Keys> orders;
};

// Passed as the modifiers of a click: shift extends the marks to a range, command adds or removes
// one row.
const auto shift = juce::ModifierKeys (juce::ModifierKeys::shiftModifier);
const auto command = juce::ModifierKeys (juce::ModifierKeys::commandModifier);
} // namespace

TEST (ProjectTreeInteraction, AProjectIsMarkedInEverySectionThatListsIt)
{
    Tree tree;
    tree.fill();
    // Song b is listed under All projects and again under Favorites; nth 1 picks the second row.
    tree.click ("Song b", {}, 1);  // the one under Favorites
    EXPECT_EQ (tree.take(), juce::StringArray { "project b" });
    EXPECT_TRUE (tree.rowMarkedForTest (tree.row ("Song b", 0)));
    EXPECT_TRUE (tree.rowMarkedForTest (tree.row ("Song b", 1)));
    EXPECT_EQ (tree.marked(), Keys { "b" });
    EXPECT_EQ (tree.selectedUidForTest(), "b");

    // Marks and the keyboard row live in uids, so a rebuild keeps them.
    tree.fill();
    EXPECT_EQ (tree.marked(), Keys { "b" });
    // Song b has rows 2 and 7 in this library. The click was on 7, and the rebuild must find that
    // one again rather than stop at the first match.
    EXPECT_EQ (tree.keyRowForTest(), tree.row ("Song b", 1)) << "the nearer of the two rows";
    EXPECT_EQ (tree.keyRowUid(), "b");
}

TEST (ProjectTreeInteraction, ShiftAndCommandChangeTheMarksQuietly)
{
    Tree tree;
    tree.fill();
    tree.click ("Song a");
    // Drops the "project a" entry of the plain click, so that the later check for an empty log
    // covers the modified clicks alone.
    tree.take();
    tree.click ("Song d", shift);
    // The range runs from the plainly clicked row to the shift-clicked one, both ends included.
    EXPECT_EQ (tree.marked(), (Keys { "a", "b", "c", "d" }));
    tree.click ("Song c", command);
    EXPECT_EQ (tree.marked(), (Keys { "a", "b", "d" })) << "Ctrl unmarks a marked row";
    tree.click ("Song e", command);
    EXPECT_EQ (tree.marked(), (Keys { "a", "b", "d", "e" }));
    EXPECT_TRUE (tree.take().isEmpty()) << "marks raise no callback";

    // From a live project to a removed one: the removed one alone.
    tree.click ("Song x2", shift);
    EXPECT_EQ (tree.marked(), Keys { "x2" });
    EXPECT_TRUE (tree.rowMarkedForTest (tree.row ("Song x2")));
    EXPECT_FALSE (tree.rowMarkedForTest (tree.row ("Song a")));
    // The lone mark x2 is now the start of the range. The range goes upwards, yet the marks are
    // listed from top to bottom.
    tree.click ("Song x1", shift);
    EXPECT_EQ (tree.marked(), (Keys { "x1", "x2" }));
    EXPECT_TRUE (tree.take().isEmpty());
}

TEST (ProjectTreeInteraction, RightClicksOnProjects)
{
    Tree tree;
    tree.fill();
    tree.click ("Song a");
    tree.click ("Song c", shift);
    tree.take();
    ASSERT_EQ (tree.marked(), (Keys { "a", "b", "c" }));

    // The right click leaves the three marks alone and chooses nothing. The brackets are empty
    // because the row belongs to no folder.
    tree.menu ("Song b");
    EXPECT_EQ (tree.take(), juce::StringArray { "project menu a,b,c []" }) << "a marked row: the menu for all marks";
    // Song e is not marked, so it is first chosen like a plain click, which replaces the marks,
    // and then the menu opens for it alone. The order matters: the menu must act on the new
    // selection.
    tree.menu ("Song e");
    EXPECT_EQ (tree.take(), juce::StringArray ({ "project e", "project menu e []" }));
    EXPECT_EQ (tree.marked(), Keys { "e" });
    tree.menu ("Song s1");
    EXPECT_EQ (tree.take(), juce::StringArray ({ "project s1", "project menu s1 [/m/S]" })) << "a single-project folder's path";
    // A removed project goes through its own choice callback, but shares the project menu.
    tree.menu ("Song x1");
    EXPECT_EQ (tree.take(), juce::StringArray ({ "removed project x1", "project menu x1 []" }));
}

TEST (ProjectTreeInteraction, HeaderClicks)
{
    Tree tree;
    tree.fill();
    // Each case is a header, the kind of click and the complete expected log. Favorites is chosen
    // before it is toggled; the folders header can only be toggled and has no menu; the earlier
    // and removed headers do not collapse, so they report just a choice.
    const struct
    {
        const char* row;
        bool popup;
        juce::StringArray expected;
    } cases[] = {
        { "All projects", false, { "section all", "toggle all" } },
        { "All projects", true, { "all menu" } },
        { "Favorites", false, { "section favorites", "toggle favorites" } },
        { "Favorites", true, { "section menu favorites" } },
        { "Imported folders", false, { "toggle folders" } },
        { "Imported folders", true, {} },
        { "Imported earlier", false, { "section earlier" } },
        { "Imported earlier", true, { "section menu earlier" } },
        { "Removed", false, { "removed" } },
        { "Removed", true, { "removed menu" } },
    };
    for (const auto& c : cases)
    {
        tree.clickAtForTest (tree.middleOf (tree.row (c.row)), c.popup);
        EXPECT_EQ (tree.take(), c.expected) << c.row << (c.popup ? " (menu)" : "");
    }

    // Without a handler for the removed section, a click on its header falls back to the callback
    // for all projects, which the All projects header itself did not raise above.
    tree.onRemovedChosen = nullptr;
    tree.click ("Removed");
    EXPECT_EQ (tree.take(), juce::StringArray { "all projects" });
}

TEST (ProjectTreeInteraction, FolderStarAndRemovedClicks)
{
    Tree tree;
    tree.fill();
    // Looked up once and reused: the clicks below report toggles without changing the rows, so the
    // index and bounds stay valid.
    const int folder = tree.row ("F");
    const auto bounds = tree.rowBoundsForTest (folder);
    tree.clickAtForTest ({ 40, bounds.getCentreY() }, false);  // the arrow and icon
    EXPECT_EQ (tree.take(), juce::StringArray { "toggle folder /m/F" });
    tree.clickAtForTest ({ 60, bounds.getCentreY() }, false);  // the name
    EXPECT_EQ (tree.take(), juce::StringArray ({ "folder /m/F", "toggle folder /m/F" }));
    tree.clickAtForTest ({ 60, bounds.getCentreY() }, true);
    EXPECT_EQ (tree.take(), juce::StringArray { "folder menu /m/F" });
    // The name area of a folder at depth 1 begins exactly at x 53: 52 still belongs to the icon
    // and gives -1, 53 gives the row index.
    EXPECT_EQ (tree.folderNameAt ({ 52, bounds.getCentreY() }), -1);
    EXPECT_EQ (tree.folderNameAt ({ 53, bounds.getCentreY() }), folder);

    // The second click of a double click on the name would only close the folder again.
    tree.mouseUp (mouseWith (tree, { 60.0f, (float) bounds.getCentreY() }, juce::ModifierKeys::leftButtonModifier, 2));
    EXPECT_TRUE (tree.take().isEmpty());
    tree.mouseUp (mouseWith (tree, { 40.0f, (float) bounds.getCentreY() }, juce::ModifierKeys::leftButtonModifier, 2));
    EXPECT_EQ (tree.take(), juce::StringArray { "toggle folder /m/F" }) << "on the arrow it still toggles";

    // x 240 lies in the right 26 px of the 250 px row, where the star is.
    const auto star = [&tree] (const juce::String& text, int nth = 0)
    { tree.clickAtForTest (tree.rowBoundsForTest (tree.row (text, nth)).getCentre().withX (240), false); };
    // b is already a favourite and c is not, so the same click asks for opposite states.
    star ("Song b");
    star ("Song c");
    EXPECT_EQ (tree.take(), juce::StringArray ({ "favorite b off", "favorite c on" }));
    EXPECT_EQ (tree.marked(), Keys {}) << "the star selects nothing";

    tree.click ("Song x1");
    // A project inside a folder is chosen through the same callback as one under All projects.
    tree.click ("Song f2");
    EXPECT_EQ (tree.take(), juce::StringArray ({ "removed project x1", "project f2" }));

    // The hint row and the space around rows do nothing.
    tree.setSections ({}, {}, {}, {}, {}, {}, {}, 0, { "favorites" }, -1);
    tree.click ("Click the star next to a project to keep it here.");
    // The first row starts at y 10, so y 5 is above it; y 1900 is far below the last one.
    tree.clickAtForTest ({ 100, 5 }, false);
    tree.clickAtForTest ({ 100, 1900 }, false);
    EXPECT_TRUE (tree.take().isEmpty());
}

TEST (ProjectTreeInteraction, KeyboardRow)
{
    Tree tree;
    tree.fill ({ "favorites" });
    // All projects, Favorites, b, Imported folders, Imported earlier, e1, Removed, x1, x2.
    EXPECT_EQ (tree.keyRowForTest(), -1);
    EXPECT_TRUE (tree.moveKeyRow (-1)) << "up from nowhere starts at the top";
    EXPECT_EQ (tree.take(), juce::StringArray { "section all" });
    EXPECT_EQ (tree.keyRowForTest(), 0);
    // At the top the move is refused and the row stays, so nothing is reported a second time.
    EXPECT_FALSE (tree.moveKeyRow (-1)) << "past the top";
    EXPECT_TRUE (tree.take().isEmpty());

    EXPECT_TRUE (tree.moveKeyRow (1));
    EXPECT_TRUE (tree.moveKeyRow (1));
    // Reaching a project by keyboard raises onKeyRowProject, not the callback of a click, so the
    // log says "key b" and not "project b".
    EXPECT_EQ (tree.take(), juce::StringArray ({ "section favorites", "key b" }));
    EXPECT_EQ (tree.keyRowUid(), "b");
    EXPECT_EQ (tree.marked(), Keys { "b" });
    // The move succeeds although nothing is reported: the folders header can hold the keyboard row
    // but has no choice callback.
    EXPECT_TRUE (tree.moveKeyRow (1));
    EXPECT_EQ (tree.take(), juce::StringArray {}) << "the folders header is not chosen";
    EXPECT_EQ (tree.keyRowUid(), "");
    EXPECT_TRUE (tree.expandKeyRow());
    EXPECT_EQ (tree.take(), juce::StringArray { "toggle folders" });
    // The expand above was only a request. Nobody set the sections again, so the header is still
    // closed and there is nothing to collapse.
    EXPECT_FALSE (tree.collapseKeyRow()) << "it was closed";

    // Ends because moveKeyRow returns false on the last row; it must not wrap round to the top, or
    // this loop would run forever.
    while (tree.moveKeyRow (1))
        ;
    tree.take();
    EXPECT_EQ (tree.keyRowForTest(), tree.rowCountForTest() - 1);
    EXPECT_FALSE (tree.moveKeyRow (1)) << "on the last row";
    EXPECT_TRUE (tree.take().isEmpty());
    // The last row is x2, whose uid is withheld here, so a caller using keyRowUid gets live
    // projects only.
    EXPECT_EQ (tree.keyRowUid(), "") << "a removed project is not a live one";
    EXPECT_FALSE (tree.expandKeyRow());

    // Activating a row by index reports the same choice as a click on it.
    tree.activateKeyRow (tree.row ("Removed"));
    tree.activateKeyRow (tree.row ("Song x1"));
    EXPECT_EQ (tree.take(), juce::StringArray ({ "removed", "removed project x1" }));
}

TEST (ProjectTreeInteraction, KeyboardRowStepsOverTheHintAndOpensAndCloses)
{
    Tree tree;
    tree.setSections ({ project ("a") }, {}, {}, { { "/m/F", 0, 0, false, false, true, {}, { project ("f1") }, false } }, {}, {},
                      {}, 0, { "all", "favorites", "folders" }, -1);
    // All projects, a, Favorites, hint, Imported folders, F, f1
    tree.activateKeyRow (2);
    tree.take();
    EXPECT_TRUE (tree.moveKeyRow (1));
    EXPECT_EQ (tree.keyRowForTest(), 4) << "the hint is skipped";
    EXPECT_TRUE (tree.moveKeyRow (-1));
    EXPECT_EQ (tree.keyRowForTest(), 2);
    EXPECT_TRUE (tree.collapseKeyRow());
    // The collapse reported a toggle but the section is still open, so expanding has nothing to do
    // and adds no second toggle to the log.
    EXPECT_FALSE (tree.expandKeyRow()) << "open already";
    EXPECT_EQ (tree.take(), juce::StringArray ({ "section favorites", "toggle favorites" }));

    // Activating a folder chooses it without toggling, unlike a click on its name; opening and
    // closing is left to expandKeyRow and collapseKeyRow.
    tree.activateKeyRow (5);
    EXPECT_EQ (tree.take(), juce::StringArray { "folder /m/F" });
    EXPECT_TRUE (tree.collapseKeyRow());
    EXPECT_EQ (tree.take(), juce::StringArray { "toggle folder /m/F" });
    tree.activateKeyRow (3);  // the hint: not a keyboard row
    EXPECT_EQ (tree.keyRowForTest(), 5);
}

TEST (ProjectTreeInteraction, DraggingSectionHeaders)
{
    Tree tree;
    // An explicit empty set closes the sections; it does not bring back the default argument of
    // fill.
    tree.fill ({});  // headers only: All projects, Favorites, Imported folders, Imported earlier, Removed
    const auto press = [&tree] (const juce::String& header)
    {
        const auto at = tree.middleOf (tree.row (header)).toFloat();
        tree.mouseDown (mouseWith (tree, at, juce::ModifierKeys::leftButtonModifier));
        return at;
    };
    // Takes the press point as well as the present one, because the tree needs the distance
    // between them to tell a drag from a click.
    const auto drag = [&tree] (juce::Point<float> from, juce::Point<float> to)
    { tree.mouseDrag (mouseWith (tree, to, juce::ModifierKeys::leftButtonModifier, 1, from, true)); };
    const auto release = [&tree] (juce::Point<float> at)
    { tree.mouseUp (mouseWith (tree, at, juce::ModifierKeys::leftButtonModifier, 1, {}, true)); };

    auto from = press ("Favorites");
    drag (from, from + juce::Point<float> (3.0f, 0.0f));
    EXPECT_FALSE (tree.isDraggingForTest()) << "3 px is still a click";
    drag (from, from + juce::Point<float> (0.0f, 4.0f));
    ASSERT_TRUE (tree.isDraggingForTest());
    // The pointer is 4 px below the middle of Favorites, so the gap meant is the one below that
    // header, before the folders.
    EXPECT_EQ (tree.dropBeforeForTest(), "folders");

    // Above "All projects", with the hidden "recent" just before "favorites".
    const auto top = juce::Point<float> (100.0f, 12.0f);
    drag (from, top);
    EXPECT_EQ (tree.dropBeforeForTest(), "all");
    release (top);
    ASSERT_EQ (tree.orders.size(), 1u);
    // The order was all, recent, favorites, folders. The hidden "recent" travels with the header
    // it precedes, so the pair lands before "all".
    EXPECT_EQ (tree.orders[0], (Keys { "recent", "favorites", "all", "folders" }));
    // The tree has already taken over the new order itself; the callback only tells the owner.
    EXPECT_EQ (tree.sectionOrder(), tree.orders[0]);
    EXPECT_FALSE (tree.isDraggingForTest());
    EXPECT_TRUE (tree.take().isEmpty()) << "a drag is not a click";

    // Dropped where it already is: nothing.
    tree.fill ({});
    // The refill laid the headers out in the new order, so All projects is now below Favorites.
    // Moving 6 px keeps it in its place.
    from = press ("All projects");
    drag (from, from + juce::Point<float> (0.0f, 6.0f));
    release (from + juce::Point<float> (0.0f, 6.0f));
    EXPECT_EQ (tree.orders.size(), 1u);

    // Below every header: after the last movable one.
    from = press ("Favorites");
    const auto bottom = juce::Point<float> (100.0f, 1000.0f);
    drag (from, bottom);
    // Imported earlier and Removed come lower down but cannot move, so the last possible place is
    // after the folders.
    EXPECT_EQ (tree.dropAfterForTest(), "folders");
    release (bottom);
    ASSERT_EQ (tree.orders.size(), 2u);
    // Again "recent" goes along with "favorites", this time from the front to the end.
    EXPECT_EQ (tree.orders[1], (Keys { "all", "folders", "recent", "favorites" }));

    // Released outside the tree, or Escape: cancelled.
    tree.fill ({});
    from = press ("All projects");
    drag (from, from + juce::Point<float> (0.0f, 80.0f));
    // The drag had reached another header's place 80 px down; the release point above the tree is
    // what cancels it.
    release ({ 100.0f, -50.0f });
    from = press ("All projects");
    drag (from, from + juce::Point<float> (0.0f, 80.0f));
    // No release follows: Escape alone must end the drag and drop the pending move.
    EXPECT_TRUE (tree.keyPressed (juce::KeyPress (juce::KeyPress::escapeKey)));
    EXPECT_FALSE (tree.isDraggingForTest());
    EXPECT_FALSE (tree.keyPressed (juce::KeyPress (juce::KeyPress::escapeKey))) << "Escape is only taken during a drag";
    EXPECT_EQ (tree.orders.size(), 2u);

    // Headers that cannot move, and right presses, start no drag.
    from = press ("Removed");
    drag (from, from + juce::Point<float> (0.0f, -80.0f));
    EXPECT_FALSE (tree.isDraggingForTest());
    const auto right = tree.middleOf (tree.row ("Favorites")).toFloat();
    tree.mouseDown (mouseWith (tree, right, juce::ModifierKeys::rightButtonModifier));
    // The drag event carries the left button, so it is the right press before it that rules out a
    // drag.
    drag (right, right + juce::Point<float> (0.0f, -30.0f));
    EXPECT_FALSE (tree.isDraggingForTest());
}

TEST (ProjectTreeInteraction, SettingTheSelection)
{
    Tree tree;
    tree.fill();
    // Given out of order on purpose: the marks come back in row order, and the first of them, a,
    // counts as the selected project.
    tree.setSelectedUids ({ "c", "a", "x1" });
    EXPECT_EQ (tree.selectedUidForTest(), "a");
    EXPECT_EQ (tree.marked(), (Keys { "a", "c" })) << "the removed one is not marked beside live ones";
    // Alone, a removed project can be selected, and the keyboard row follows it.
    tree.setSelectedUid ("x2");
    EXPECT_EQ (tree.marked(), Keys { "x2" });
    EXPECT_EQ (tree.keyRowForTest(), tree.row ("Song x2"));
    tree.setSelectedUid ({});
    EXPECT_EQ (tree.marked(), Keys {});
    EXPECT_EQ (tree.selectedUidForTest(), "");
    // Setting the selection from code raises no callback, so an owner that answers a choice by
    // setting the selection does not trigger itself again.
    EXPECT_TRUE (tree.take().isEmpty());
}
