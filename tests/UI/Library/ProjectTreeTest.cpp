/*
 * Checks what a project tree shows for given lists: the row texts, values and tooltips, their
 * pixel positions, scrolling, hit tests and painted colours. Sections bundles the arguments of
 * setSections with defaults, so a test fills in the lists it needs and applies them, and may
 * change and apply them again to the same tree. Rows are then addressed by their index from the
 * top, counting headers and hint rows, so one more row in a list shifts the indices after it.
 * Tests that depend on geometry set the size first.
 */
#include "Support/TestSupport.h"
#include "UI/Library/ProjectTree.h"
#include "UI/Theme/Palette.h"
#include "UI/Theme/TonvikLookAndFeel.h"
#include "UI/UiTestSupport.h"

#include <gtest/gtest.h>

using namespace tonvik::test;
using Folder = ProjectTree::Folder;
using Rows = std::vector<ProjectRowView>;

namespace
{
// The format decides whether a badge is drawn before the name: "ableton" has one, an empty format
// has none.
ProjectRowView project (const juce::String& uid, const juce::String& format = "ableton")
{
    ProjectRowView row;
    row.uid = uid;
    row.nameText = "Song " + uid;
    row.sourceFormat = format;
    return row;
}

// The prefix keeps uids of different lists apart: projects (2, "r") gives r0 and r1.
Rows projects (int count, const juce::String& prefix = "p")
{
    Rows rows;
    for (int i = 0; i < count; ++i)
        rows.push_back (project (prefix + juce::String (i)));
    return rows;
}

/** setSections with the lists most tests leave empty. */
struct Sections
{
    Rows all, recent, favorites, earlier, removed;
    std::vector<Folder> folders;
    juce::String active;
    // With a total of 0 the header shows a bare count, and -1 for shown means that the number of
    // rows is counted instead.
    int total = 0, shown = -1;
    // Just the sections named here are open. "recent" is left out, so a test that wants its rows
    // has to add it.
    std::set<juce::String> open { "all", "favorites", "folders" };

    void applyTo (ProjectTree& tree) const
    {
        // The order of the arguments differs from that of the fields: folders come between
        // favorites and earlier.
        tree.setSections (all, recent, favorites, folders, earlier, removed, active, total, open, shown);
    }
};

// Reads the row texts from top to bottom, headers and hints included, so one comparison covers
// both content and order.
juce::StringArray texts (const ProjectTree& tree)
{
    juce::StringArray result;
    for (int i = 0; i < tree.rowCountForTest(); ++i)
        result.add (tree.rowTextForTest (i));
    return result;
}
} // namespace

TEST (ProjectTree, EmptyLibraryShowsAllAndFavoritesOnly)
{
    ProjectTree tree;
    tree.setSize (250, 600);
    Sections {}.applyTo (tree);
    EXPECT_EQ (texts (tree), juce::StringArray ({ "All projects", "Favorites", "Click the star next to a project to keep it here." }));
    EXPECT_EQ (tree.rowValueForTest (0), "0");
    EXPECT_EQ (tree.rowValueForTest (1), "0");
    EXPECT_TRUE (tree.entryForTest (2).hint);
    // Headers are 30 px high after a top margin of 10, with 8 px before the next one: 10 + 30 + 8
    // = 48. The hint follows its header directly at 78 and is 38 high, which makes the content
    // 116.
    EXPECT_EQ (tree.rowBoundsForTest (0), juce::Rectangle<int> (0, 10, 250, 30));
    EXPECT_EQ (tree.rowBoundsForTest (1), juce::Rectangle<int> (0, 48, 250, 30));
    EXPECT_EQ (tree.rowBoundsForTest (2), juce::Rectangle<int> (0, 78, 250, 38));
    EXPECT_EQ (tree.contentHeightForTest(), 116);

    Sections closed;
    closed.open = {};
    closed.applyTo (tree);
    EXPECT_EQ (texts (tree), juce::StringArray ({ "All projects", "Favorites" })) << "no hint while closed";
    // Without the hint the content ends with the second header, 48 + 30.
    EXPECT_EQ (tree.contentHeightForTest(), 78);

    tree.setSections ({}, {}, {}, {}, {}, {}, {}, 0, {}, -1);
    // Replaces the sections with the older listing, which has no fixed headers: empty lists leave
    // no rows, just the top margin of 10.
    tree.setRoots ({}, {}, {}, {});
    EXPECT_EQ (tree.rowCountForTest(), 0);
    EXPECT_EQ (tree.contentHeightForTest(), 10);
}

TEST (ProjectTree, AllProjectsCountsTheSearch)
{
    // A shown count of 0 or more wins over the number of rows, and " of " with the total follows
    // when the total is not 0. So 5 rows with shown 3 and total 0 give "3", and 7 rows with shown
    // -1 and total 7 give "7 of 7".
    const struct
    {
        int rows, total, shown;
        const char* value;
    } cases[] = { { 12, 80, 12, "12 of 80" }, { 5, 0, -1, "5" }, { 5, 0, 3, "3" }, { 0, 80, 0, "0 of 80" }, { 7, 7, -1, "7 of 7" } };
    for (const auto& c : cases)
    {
        ProjectTree tree;
        Sections s;
        s.all = projects (c.rows);
        s.total = c.total;
        s.shown = c.shown;
        s.applyTo (tree);
        EXPECT_EQ (tree.rowValueForTest (0), c.value) << c.rows << " " << c.total << " " << c.shown;
    }
}

TEST (ProjectTree, SectionsInTheirOrderWithTheirRows)
{
    ProjectTree tree;
    tree.setSize (250, 2000);
    Sections s;
    s.all = projects (5);
    s.recent = projects (2, "r");
    // The same uid as in the list of all projects; it gets a row in both sections.
    s.favorites = { project ("p1") };
    s.earlier = projects (2, "e");
    s.removed = projects (1, "x");
    s.removed[0].removed = true;
    // "earlier" and "removed" are not named here, yet their rows are expected below: these two
    // sections do not collapse.
    s.open = { "all", "recent", "favorites" };
    s.applyTo (tree);

    EXPECT_EQ (texts (tree), juce::StringArray ({ "All projects", "Song p0", "Song p1", "Song p2", "Song p3", "Song p4", "Recent",
                                                  "Song r0", "Song r1", "Favorites", "Song p1", "Imported earlier", "Song e0",
                                                  "Song e1", "Removed", "Song x0" }));
    // The first header at 10; the next after five 22 px rows and 8 px of space.
    EXPECT_EQ (tree.rowBoundsForTest (0).getY(), 10);
    EXPECT_EQ (tree.rowBoundsForTest (6).getY(), 158);
    // The header at 158 is 30 px high, and its first row follows without a gap.
    EXPECT_EQ (tree.rowBoundsForTest (7).getY(), 188);
    EXPECT_EQ (tree.rowBoundsForTest (1).getHeight(), 22);

    const auto& all = tree.entryForTest (0);
    EXPECT_TRUE (all.header && all.collapsible && all.expanded);
    EXPECT_EQ (all.key, "all");
    EXPECT_EQ (tree.rowValueForTest (6), "2");
    const auto& earlier = tree.entryForTest (11);
    EXPECT_TRUE (earlier.header && ! earlier.collapsible);
    EXPECT_EQ (earlier.key, "earlier");
    const auto& removed = tree.entryForTest (14);
    EXPECT_TRUE (removed.removedSection && ! removed.collapsible);
    EXPECT_EQ (removed.key, "removed");
    EXPECT_TRUE (tree.entryForTest (15).removed);
    const auto& row = tree.entryForTest (1);
    EXPECT_EQ (row.uid, "p0");
    EXPECT_EQ (row.depth, 1);
    EXPECT_EQ (row.dawKey, "ableton");
    // A project row outside a folder has nothing on the right when it has no tempo or date to
    // show.
    EXPECT_EQ (row.value, "");

    // Reordered; a closed section keeps only its header.
    tree.setSectionOrder ({ "favorites", "all" });
    s.open = { "favorites" };
    s.applyTo (tree);
    EXPECT_EQ (texts (tree), juce::StringArray ({ "Favorites", "Song p1", "All projects", "Recent", "Imported earlier",
                                                  "Song e0", "Song e1", "Removed", "Song x0" }));
}

TEST (ProjectTree, SectionOrderKeepsTheFourKeysOnce)
{
    // In the first case "x" is unknown and the second "favorites" a repeat; both are dropped, then
    // "all" and "recent" are added at the end. The last case keeps nothing: "removed" and
    // "earlier" have fixed places, and "ALL" differs in case, so the default order results.
    const struct
    {
        std::vector<juce::String> given, expected;
    } cases[] = {
        { { "favorites", "x", "favorites", "folders" }, { "favorites", "folders", "all", "recent" } },
        { {}, { "all", "recent", "favorites", "folders" } },
        { { "folders", "recent", "favorites", "all" }, { "folders", "recent", "favorites", "all" } },
        { { "removed", "earlier", "ALL" }, { "all", "recent", "favorites", "folders" } },
    };
    for (const auto& c : cases)
    {
        ProjectTree tree;
        tree.setSectionOrder (c.given);
        EXPECT_EQ (tree.sectionOrder(), c.expected) << juce::StringArray (c.given.data(), (int) c.given.size()).joinIntoString (",");
    }
}

TEST (ProjectTree, FolderRows)
{
    ProjectTree tree;
    tree.setSize (300, 2000);
    // juce::Time counts months from 0, so 10 is November. Noon in local time keeps the date clear
    // of midnight.
    const auto november = juce::Time (2024, 10, 3, 12, 0).toMilliseconds();
    Sections s;
    Folder music { "/music/Songs", november, 0, false, false, true, {}, projects (2, "s"), false };
    // Its depth of 1 puts it one step below the top folders. The path ends in a slash, and the
    // name must still come out as "Live".
    Folder inner { "/music/Songs/Live/", 0, 1, false, true, false, "reading 3 / 10", {}, false };
    Folder single { "/music/One", november, 0, false, false, false, {}, projects (1, "o"), true };
    // Flagged as single but holding two projects, to show that the flag alone does not turn a
    // folder into a project row.
    Folder singleButMore { "/music/Two", 0, 0, false, false, false, {}, projects (2, "t"), true };
    s.folders = { music, inner, single, singleButMore };
    s.open = { "folders" };
    s.applyTo (tree);

    // Two is closed, so its projects t0 and t1 are absent; Songs is open and lists both of its
    // own.
    EXPECT_EQ (texts (tree), juce::StringArray ({ "All projects", "Favorites", "Imported folders", "Songs", "Song s0", "Song s1",
                                                  "Live", "Song o0", "Two" }));
    const int songs = 3;
    const auto& folder = tree.entryForTest (songs);
    EXPECT_TRUE (folder.folder && folder.collapsible && folder.expanded);
    EXPECT_EQ (folder.depth, 1);
    // With no status text, the value is the number of projects, and the date goes to the tooltip.
    EXPECT_EQ (folder.value, "2");
    EXPECT_EQ (folder.key, "/music/Songs");
    EXPECT_EQ (folder.detail, "read 03.11.2024");
    EXPECT_EQ (tree.tooltipAt (tree.rowBoundsForTest (songs).getCentre()), "read 03.11.2024\n/music/Songs");
    const auto& child = tree.entryForTest (songs + 1);
    EXPECT_TRUE (child.inFolder);
    EXPECT_EQ (child.depth, 2);
    EXPECT_EQ (tree.tooltipAt (tree.rowBoundsForTest (songs + 1).getCentre()), "") << "tooltips only over folders";

    const auto& reading = tree.entryForTest (6);
    // While a folder is being read, the status text takes the place of the count, and of the date
    // in the tooltip.
    EXPECT_EQ (reading.value, "reading 3 / 10");
    // A folder's row depth is its own depth plus 1, because the section header takes depth 0;
    // projects in it go one deeper.
    EXPECT_EQ (reading.depth, 2);
    EXPECT_EQ (tree.tooltipAt (tree.rowBoundsForTest (6).getCentre()), "reading 3 / 10\n/music/Songs/Live/");

    // A folder of one project shows the project, with the folder's date and path.
    const auto& one = tree.entryForTest (7);
    EXPECT_FALSE (one.folder);
    EXPECT_EQ (one.uid, "o0");
    EXPECT_EQ (one.value, "read 03.11.2024");
    EXPECT_EQ (one.depth, 1);
    // The key holds the folder's path although the row is a project, so a menu on it can still
    // name the folder.
    EXPECT_EQ (one.key, "/music/One");
    EXPECT_EQ (one.dawKey, "ableton");
    EXPECT_TRUE (tree.entryForTest (8).folder) << "singleProject with two projects stays a folder";
    EXPECT_EQ (tree.tooltipAt (tree.rowBoundsForTest (8).getCentre()), "/music/Two") << "just the path without a date";
}

TEST (ProjectTree, MissingFoldersSayWhetherTheDriveOrTheFolderIsGone)
{
    const auto home = juce::File (freshFolder ("tree-missing").string());
    const auto gone = home.getChildFile ("Songs/Gone");
    ProjectTree tree;
    Sections s;
    // Both folders carry the same missing flag, so the tree has to tell the cases apart by the
    // path: the upper part of the first exists, while the second fails from its top level on.
    s.folders = { { gone.getFullPathName(), 0, 0, true, false, false, {}, {}, false },
                  { "/tonvik-no-such-drive/Music/Old", 0, 0, true, false, false, {}, {}, false } };
    s.open = { "folders" };
    s.applyTo (tree);
    // Rows 0 to 2 are the headers All projects, Favorites and Imported folders.
    EXPECT_EQ (tree.rowTextForTest (3), "Gone (folder missing)");
    EXPECT_EQ (tree.rowTextForTest (4), "Old (drive missing)");
}

TEST (ProjectTree, LabelAndValueAreas)
{
    ProjectTree tree;
    tree.setSize (300, 2000);
    Sections s;
    s.all = { project ("a"), project ("b", "") };
    s.folders = { { "/m/F", 0, 0, false, false, true, {}, { project ("c") }, false },
                  { "/m/G", juce::Time (2024, 0, 1, 12, 0).toMilliseconds(), 0, false, false, false, {}, { project ("d") }, true } };
    s.open = { "all", "favorites", "folders" };
    s.applyTo (tree);
    ASSERT_EQ (texts (tree), juce::StringArray ({ "All projects", "Song a", "Song b", "Favorites",
                                                  "Click the star next to a project to keep it here.", "Imported folders", "F",
                                                  "Song c", "Song d" }));

    // The label starts at 21 plus 13 for each depth step, and a badge adds 28: row 1 gives 13 + 21
    // + 28 = 62. A project inside a folder is moved 6 more, so row 7 gives 26 + 21 + 6 + 28 = 81.
    // The right side gives up 10, 22 for the grip or 26 for the star.
    const struct
    {
        int row, left, valueRight;
    } cases[] = {
        { 0, 34, 300 - 22 },            // a movable header leaves room for its grip
        { 1, 13 + 21 + 28, 300 - 10 },  // a badge before the name, no value
        { 2, 13 + 21, 300 - 10 },       // no badge for an unknown format
        { 6, 13 + 21, 300 - 10 },       // a folder: its icon sits inside the label area
        { 7, 2 * 13 + 21 + 6 + 28, 300 - 10 },
        { 8, 13 + 21 + 28, 300 - 26 },  // a value beside the star
    };
    for (const auto& c : cases)
    {
        const auto text = tree.textAreaForTest (c.row), value = tree.valueAreaForTest (c.row);
        EXPECT_EQ (text.getX(), c.left) << c.row;
        EXPECT_EQ (value.getRight(), c.valueRight) << c.row;
        // Even a row without a value keeps a value area of at least 42 px.
        EXPECT_GE (value.getWidth(), 42) << c.row;
        // The two areas meet exactly, so a long name cannot run into the value.
        EXPECT_EQ (text.getRight(), value.getX()) << c.row;
        EXPECT_EQ (text.getY(), tree.rowBoundsForTest (c.row).getY()) << c.row;
    }
    EXPECT_EQ (tree.textAreaForTest (4).getRight(), 290) << "the hint row ends 10 px before the edge";
    // The label area of this row starts at 34 and the icon takes the first 19 px of it. The name,
    // where a click chooses the folder, starts at 53.
    EXPECT_EQ (ProjectTree::folderNameLeft (tree.entryForTest (6)), 53);
    // An index past the last row gives an empty rectangle.
    EXPECT_EQ (tree.textAreaForTest (99), juce::Rectangle<int>());
}

TEST (ProjectTree, OlderListing)
{
    ProjectTree tree;
    tree.setSize (300, 600);
    auto root = projects (2);
    // The hint is added to the name after two spaces, and the tempo below becomes the value on the
    // right.
    root[0].folderHint = "Live";
    root[0].tempoText = "120";
    auto removed = projects (1, "x");
    // The header takes its text from the last part of the root path. The removed rows are
    // recognised by the list they come in; their own flag is not set here.
    tree.setRoots (juce::File ("/music/Beats"), root, projects (1, "o"), removed);
    EXPECT_EQ (texts (tree), juce::StringArray ({ "Beats", "Song p0  Live", "Song p1", "Other folders", "Song o0", "Removed", "Song x0" }));
    EXPECT_EQ (tree.rowValueForTest (0), "2");
    EXPECT_EQ (tree.rowValueForTest (1), "120");
    // Headers of this listing have no section key.
    EXPECT_EQ (tree.entryForTest (0).key, "");
    EXPECT_TRUE (tree.entryForTest (5).removedSection);
    EXPECT_TRUE (tree.entryForTest (6).removed);
    // One indent of 13 plus a margin of 8, with no room for a badge although the rows have a
    // format that gets one in the sections.
    EXPECT_EQ (tree.textAreaForTest (1).getX(), 13 + 8);
    EXPECT_EQ (tree.textAreaForTest (0).getX(), 8);
}

TEST (ProjectTree, ScrollsOnlyWhatDoesNotFit)
{
    ProjectTree tree;
    tree.setSize (250, 300);
    Sections s;
    s.all = projects (3);
    s.applyTo (tree);
    EXPECT_FALSE (tree.isScrollBarShownForTest());
    EXPECT_EQ (tree.rowBoundsForTest (1).getWidth(), 250);
    // The braces zero the remaining fields, so the event carries nothing but the vertical movement
    // set below.
    juce::MouseWheelDetails wheel {};
    wheel.deltaY = -1.0f;
    tree.mouseWheelMove (mouseAt (tree, { 50.0f, 50.0f }), wheel);
    EXPECT_EQ (tree.scrollPositionForTest(), 0.0) << "everything fits";

    s.all = projects (100);
    s.applyTo (tree);
    ASSERT_TRUE (tree.isScrollBarShownForTest());
    EXPECT_EQ (tree.rowBoundsForTest (1).getWidth(), 242) << "the scroll bar takes 8 px";
    // The farthest scroll position: the content height less the 300 px of the tree.
    const int maximum = tree.contentHeightForTest() - 300;
    wheel.deltaY = -0.5f;
    tree.mouseWheelMove (mouseAt (tree, { 50.0f, 50.0f }), wheel);
    // A negative delta moves down the list, here half a unit by 112 px.
    EXPECT_EQ (tree.scrollPositionForTest(), 112.0);
    EXPECT_EQ (tree.rowBoundsForTest (0).getY(), 10 - 112);
    // Row 5 starts after the header and four project rows, 10 + 30 + 4 * 22 = 128. The point is at
    // 25 + 112 = 137 in the content.
    EXPECT_EQ (tree.indexAt ({ 50, 25 }), 5) << "content y 137 lies in row 5, 128 to 150";
    wheel.deltaY = -100.0f;
    // Far more than the content holds, so the position has to stop at the maximum.
    tree.mouseWheelMove (mouseAt (tree, { 50.0f, 50.0f }), wheel);
    EXPECT_EQ (tree.scrollPositionForTest(), (double) maximum);
    EXPECT_EQ (tree.indexAt ({ 245, 100 }), -1) << "over the scroll bar";

    s.all = projects (3);
    // The list shrinks while scrolled to the end; an old position kept here would leave the few
    // rows out of view above the top.
    s.applyTo (tree);
    EXPECT_FALSE (tree.isScrollBarShownForTest());
    EXPECT_EQ (tree.scrollPositionForTest(), 0.0) << "back to the top once it fits";
}

TEST (ProjectTree, HitTestsSkipHintsAndGaps)
{
    ProjectTree tree;
    tree.setSize (250, 600);
    Sections {}.applyTo (tree);
    EXPECT_EQ (tree.indexAt ({ 50, 5 }), -1) << "above the first row";
    EXPECT_EQ (tree.indexAt ({ 50, 20 }), 0);
    // The first header ends at 40 and the second starts at 48, so 44 belongs to neither.
    EXPECT_EQ (tree.indexAt ({ 50, 44 }), -1) << "the space before a header";
    EXPECT_EQ (tree.indexAt ({ 50, 60 }), 1);
    EXPECT_EQ (tree.indexAt ({ 50, 90 }), -1) << "the hint row";
    EXPECT_EQ (tree.indexAt ({ 50, 400 }), -1);
    EXPECT_EQ (tree.indexAt ({ -1, 20 }), -1);
    // The width is 250, so x 249 is the last column inside and 250 is already outside.
    EXPECT_EQ (tree.indexAt ({ 250, 20 }), -1);
}

TEST (ProjectTree, PaintsTheActiveSectionAndMarkedRows)
{
    TonvikLookAndFeel lookAndFeel;
    // The default is a pointer to a local object. It has to be reset before the test returns, so
    // the checks below use EXPECT, which carries on after a failure, rather than ASSERT.
    juce::LookAndFeel::setDefaultLookAndFeel (&lookAndFeel);
    ProjectTree tree;
    tree.setSize (250, 300);
    Sections s;
    s.all = projects (3);
    // The flag alone gives the row its star; the list of favourites stays empty.
    s.all[1].favorite = true;
    s.active = "favorites";
    s.applyTo (tree);
    tree.setSelectedUid ("p2");

    const auto picture = render (tree);
    // Samples a row at half its height. x 200 is right of the short names and left of the star, so
    // it meets plain background; x 1 meets the accent bar.
    const auto at = [&picture] (juce::Rectangle<int> r, int x) { return picture.getPixelAt (x, r.getCentreY()); };
    const auto favorites = tree.rowBoundsForTest (tree.sectionRowForTest ("favorites"));
    EXPECT_TRUE (near (at (favorites, 200), Palette::accentTint)) << "the active section";
    EXPECT_TRUE (near (at (favorites, 1), Palette::accent)) << "its accent bar";
    EXPECT_TRUE (near (at (tree.rowBoundsForTest (3), 200), Palette::accentTint)) << "the selected project";
    EXPECT_TRUE (near (at (tree.rowBoundsForTest (1), 200), Palette::surface));
    EXPECT_TRUE (near (at (tree.rowBoundsForTest (0), 200), Palette::surface));
    // The last column at y 5, above the first row, so no row background covers the line.
    EXPECT_TRUE (near (picture.getPixelAt (249, 5), Palette::outline)) << "the right edge";

    // The favourite's star is drawn in the accent inside the row's right 26 px.
    const auto star = tree.rowBoundsForTest (2).withLeft (224);
    EXPECT_TRUE (contains (picture.getClippedImage (star), Palette::accent, 40));
    EXPECT_FALSE (contains (picture.getClippedImage (tree.rowBoundsForTest (1).withLeft (224)), Palette::accent, 40))
        << "no star on a plain row without the mouse";
    juce::LookAndFeel::setDefaultLookAndFeel (nullptr);
}
