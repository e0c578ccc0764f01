/*
 * Checks how LibraryView switches between the start screen, the project table and the detail page,
 * and how it divides its width between the folder column and the content. Most tests begin with
 * Library, which sets a size and shows the table, then change one thing and read bounds or
 * visibility back at once. The expected figures come from a 46 px bar on top, a tree 250 px wide
 * at first and a 6 px resizer beside it. The popup and update box tests put the view on the
 * desktop, so they are skipped without a display, and they pump messages between closing and
 * opening again.
 */
#include "Support/MessagePump.h"
#include "UI/Library/LibraryView.h"
#include "UI/Library/LibraryWidths.h"
#include "UI/Theme/TonvikLookAndFeel.h"
#include "UI/UiTestSupport.h"

#include <gtest/gtest.h>

using namespace tonvik::test;

namespace
{
// The two counts add up to the 15 that the layout test passes along with these entries.
std::vector<DawFilterBar::Entry> twoDaws()
{
    return { { "ableton", 3, false }, { "reaper", 12, false } };
}

/** A library view showing the library at a size. */
struct Library : LibraryView
{
    explicit Library (int width = 1200, int height = 800)
    {
        setSize (width, height);
        showTable (true);
    }
};

/** Moves the resizer's mouse from its middle by each step in turn, then lets go. */
void dragResizer (LibraryView& view, std::initializer_list<int> steps)
{
    auto& resizer = view.treeResizerForTest();
    // Three pixels in is the middle of the 6 px wide resizer.
    auto screenX = resizer.getScreenX() + 3;
    // The resizer moves with the tree while it is dragged, so its screen position is read again
    // for every event. A local position kept from the start of the drag would drift by as much as
    // the resizer has moved.
    const auto local = [&resizer] (int x) { return juce::Point<float> ((float) (x - resizer.getScreenX()), 100.0f); };
    resizer.mouseDown (mouseWith (resizer, local (screenX), juce::ModifierKeys::leftButtonModifier));
    for (const int step : steps)
    {
        // Steps add up: { 10, 20, 5 } leaves the mouse 35 px right of where it was pressed.
        screenX += step;
        resizer.mouseDrag (mouseWith (resizer, local (screenX), juce::ModifierKeys::leftButtonModifier, 1, {}, true));
    }
    resizer.mouseUp (mouseWith (resizer, local (screenX), juce::ModifierKeys::leftButtonModifier, 1, {}, true));
}
} // namespace

TEST (LibraryView, StartScreenUntilTheLibraryShows)
{
    // A plain LibraryView, because the Library helper would already have called showTable.
    LibraryView view;
    view.setSize (1200, 800);
    EXPECT_TRUE (view.startView().isVisible());
    EXPECT_FALSE (view.libraryBar().isVisible());
    EXPECT_FALSE (view.isTableVisibleForTest());
    EXPECT_FALSE (view.isTreeVisibleForTest());
    EXPECT_FALSE (view.isDetailVisibleForTest());
    EXPECT_FALSE (view.importDialog().isVisible());
    // The hidden dialog already has the bounds of the whole view, so it needs no layout of its own
    // when it opens.
    EXPECT_EQ (view.importDialog().getBounds(), view.getLocalBounds());

    view.showTable (true);
    EXPECT_FALSE (view.startView().isVisible());
    EXPECT_TRUE (view.libraryBar().isVisible());
    EXPECT_EQ (view.libraryBar().getBounds(), juce::Rectangle<int> (0, 0, 1200, 46));
    EXPECT_TRUE (view.isTableVisibleForTest());
    EXPECT_TRUE (view.isTreeVisibleForTest());

    view.showDetail (true);
    EXPECT_TRUE (view.isDetailVisibleForTest());
    EXPECT_FALSE (view.isTableVisibleForTest());
    // The detail page takes exactly the place of the table, so switching between them moves
    // nothing else.
    EXPECT_EQ (view.projectDetail().getBounds(), view.projectTable().getBounds());
    EXPECT_TRUE (view.isTreeVisibleForTest()) << "the tree stays beside the page";
}

TEST (LibraryView, TreeFollowsTheWidthUntilTheUserChooses)
{
    // 512 px is the least width at which the tree shows by itself: 250 for the tree, 6 for the
    // resizer and 256 for the table. One pixel less hides it.
    Library view (512);
    EXPECT_TRUE (view.isTreeVisibleForTest()) << "250 + 256 + 6";
    EXPECT_EQ (view.libraryBar().foldersButtonForTest().getButtonText(), "Hide folders");
    view.setSize (511, 800);
    EXPECT_FALSE (view.isTreeVisibleForTest());
    EXPECT_FALSE (view.treeResizerForTest().isVisible());
    EXPECT_EQ (view.libraryBar().foldersButtonForTest().getButtonText(), "Show folders");
    // Without the column the table starts at x = 0 and takes the full width; its height is 800 -
    // 46 = 754.
    EXPECT_EQ (view.projectTable().getBounds(), juce::Rectangle<int> (0, 46, 511, 754));

    // The first click ends the automatic rule. From here on 300 px does not hide the tree, and
    // after the second click 2000 px does not bring it back.
    view.libraryBar().clickFoldersForTest();
    EXPECT_TRUE (view.isTreeVisibleForTest()) << "shown as chosen";
    view.setSize (300, 800);
    EXPECT_TRUE (view.isTreeVisibleForTest()) << "whatever the width";
    view.libraryBar().clickFoldersForTest();
    EXPECT_FALSE (view.isTreeVisibleForTest());
    view.setSize (2000, 800);
    EXPECT_FALSE (view.isTreeVisibleForTest());

    // The same choice made by a call instead of a click; it overrides the hidden state left by the
    // last click.
    view.setFoldersChoice (true);
    EXPECT_TRUE (view.isTreeVisibleForTest());
}

TEST (LibraryView, TreeWidthIsClamped)
{
    {
        // With no width there is nothing to derive an upper limit from, so a fixed limit of 1000
        // applies.
        LibraryView unsized;
        unsized.setTreeWidth (5000);
        EXPECT_EQ (unsized.treeWidthForTest(), 1000) << "before the view has a width";
    }
    // The upper limit is the view's width less 6 for the resizer and 256 for the table: 1200 - 262
    // = 938. At 400 that would be 138, below the lower limit of 160, and the lower limit wins.
    const struct
    {
        int viewWidth, requested, stored;
    } cases[] = { { 1200, 100, 160 }, { 1200, 5000, 938 }, { 1200, 300, 300 }, { 1200, 938, 938 },
                  { 1200, 939, 938 }, { 1200, 160, 160 }, { 400, 300, 160 } };
    for (const auto& c : cases)
    {
        Library view (c.viewWidth);
        view.setTreeWidth (c.requested);
        EXPECT_EQ (view.treeWidthForTest(), c.stored) << c.viewWidth << " " << c.requested;
    }
}

TEST (LibraryView, ColumnOfChipsTreeAndResizer)
{
    Library view;
    EXPECT_FALSE (view.dawFilterBar().isVisible()) << "no chips, no chip area";
    EXPECT_EQ (view.projectTree().getBounds(), juce::Rectangle<int> (0, 46, 250, 754));
    EXPECT_EQ (view.treeResizerForTest().getBounds(), juce::Rectangle<int> (250, 46, 6, 754));
    // The table begins after the tree and the resizer, 250 + 6 = 256, and gets the remaining 1200
    // - 256 = 944.
    EXPECT_EQ (view.projectTable().getBounds(), juce::Rectangle<int> (256, 46, 944, 754));

    view.setDawFilterEntries (twoDaws(), 15);
    // The height is asked for at the column's width, since it depends on that width. At zero the
    // checks below could not tell a chip area from none, hence the assertion.
    const int chips = view.dawFilterBar().heightForWidth (250);
    ASSERT_GT (chips, 0);
    EXPECT_TRUE (view.dawFilterBar().isVisible());
    EXPECT_EQ (view.dawFilterBar().getBounds(), juce::Rectangle<int> (0, 46, 250, chips));
    EXPECT_EQ (view.projectTree().getBounds(), juce::Rectangle<int> (0, 46 + chips, 250, 754 - chips));

    view.setTreeWidth (400);
    EXPECT_EQ (view.projectTable().getX(), 406);
    // Hiding the folders takes the chips along, although there are entries, and leaves the resizer
    // with empty bounds, so there is no strip left to grab.
    view.setFoldersChoice (false);
    EXPECT_FALSE (view.dawFilterBar().isVisible());
    EXPECT_EQ (view.treeResizerForTest().getBounds(), juce::Rectangle<int>());
}

TEST (LibraryView, ResizerDragEndsWithOneReport)
{
    Library view;
    juce::Array<int> reports;
    view.onTreeWidthChanged = [&reports] (int width) { reports.add (width); };
    // 250 + 35 = 285. Three moves and one release must give a single report, so the callback
    // belongs to the end of the drag and not to each step.
    dragResizer (view, { 10, 20, 5 });
    EXPECT_EQ (view.treeWidthForTest(), 285);
    EXPECT_EQ (view.projectTree().getWidth(), 285);
    EXPECT_EQ (reports, juce::Array<int> { 285 });

    // 285 - 500 is far below the lower limit, so the width stops at 160; the next drag starts from
    // there and stops at 938. Each report carries the clamped width, not the one the mouse asked
    // for.
    dragResizer (view, { -500 });
    EXPECT_EQ (view.treeWidthForTest(), 160) << "clamped while dragging";
    dragResizer (view, { 5000 });
    EXPECT_EQ (view.treeWidthForTest(), 938);
    EXPECT_EQ (reports, juce::Array<int> ({ 285, 160, 938 }));
}

TEST (LibraryView, PluginPopupToggles)
{
    if (! hasDisplay())
        GTEST_SKIP() << "needs a display";
    TonvikLookAndFeel lookAndFeel;
    juce::LookAndFeel::setDefaultLookAndFeel (&lookAndFeel);
    {
        // The inner block destroys the view before the default look is reset and the local look
        // and feel goes out of scope.
        Library view (1200, 800);
        view.addToDesktop (0);
        view.setVisible (true);
        auto& bar = view.libraryBar();

        bar.setPluginsOpen (true);  // as the owner does before it opens the popup
        // Leaves text behind on purpose, so that the empty field below is the work of
        // showPluginPopup.
        view.pluginPopupContent().searchFieldForTest().setText ("left over", false);
        view.showPluginPopup();
        ASSERT_TRUE (view.isPluginPopupShowing());
        EXPECT_TRUE (view.pluginPopupContent().searchFieldForTest().isEmpty()) << "each opening starts with an empty search";
        EXPECT_EQ (view.pluginPopupContent().getWidth(), 340);
        EXPECT_EQ (view.pluginPopupContent().getHeight(), view.pluginPopupContent().preferredHeight());
        EXPECT_TRUE (bar.pluginFilterButton().isOpen());

        // The view closes the popup and also resets the button's open state, which the test had
        // set by hand.
        view.showPluginPopup();
        EXPECT_FALSE (view.isPluginPopupShowing()) << "the second call closes it";
        EXPECT_FALSE (bar.pluginFilterButton().isOpen());
        // Lets the messages pending from the close run before the popup is opened again.
        pumpMessagesFor (50);

        // Open again; the popup's own close request (Escape) dismisses it too.
        bar.setPluginsOpen (true);
        view.showPluginPopup();
        ASSERT_TRUE (view.isPluginPopupShowing());
        view.pluginPopupContent().onClose();
        EXPECT_FALSE (view.isPluginPopupShowing());
        EXPECT_FALSE (bar.pluginFilterButton().isOpen());
        view.dismissPluginPopup();  // nothing to dismiss
        pumpMessagesFor (50);

        // The popup is still open when the view leaves the desktop and is destroyed, so this
        // covers tearing down in that state too.
        view.showPluginPopup();
        EXPECT_TRUE (view.isPluginPopupShowing());
        view.removeFromDesktop();
    }
    juce::LookAndFeel::setDefaultLookAndFeel (nullptr);
}

TEST (LibraryView, LibraryUpdateBoxOpensOnceAndReportsClosing)
{
    if (! hasDisplay())
        GTEST_SKIP() << "needs a display";
    Library view (1200, 800);
    view.addToDesktop (0);
    view.setVisible (true);
    int closed = 0;
    view.onLibraryUpdateBoxClosed = [&closed] { ++closed; };

    // With no box open nothing is closed, so the callback must stay silent.
    view.dismissLibraryUpdateBox();
    EXPECT_EQ (closed, 0);
    view.showLibraryUpdateBox ({ 600, 10, 40, 20 });
    ASSERT_TRUE (view.isLibraryUpdateBoxShowing());
    EXPECT_EQ (view.libraryUpdateBox().getWidth(), 340);
    // The content sits inside a parent component while it shows. The same parent after the second
    // call means that no new box was built around it.
    auto* box = view.libraryUpdateBox().getParentComponent();
    view.showLibraryUpdateBox ({ 600, 10, 40, 20 });
    EXPECT_EQ (view.libraryUpdateBox().getParentComponent(), box) << "no second box while it shows";

    view.dismissLibraryUpdateBox();
    EXPECT_FALSE (view.isLibraryUpdateBoxShowing());
    EXPECT_EQ (closed, 1);
    pumpMessagesFor (50);
    view.showLibraryUpdateBox ({ 600, 10, 40, 20 });
    EXPECT_TRUE (view.isLibraryUpdateBoxShowing()) << "a new box after the old one was dismissed";
    view.removeFromDesktop();
}

TEST (LibraryView, ItsFullWidthShowsEveryColumnWithRowsToScroll)
{
    // Declared before the view so that it is destroyed after it; the view also lets go of it at
    // the end of the test.
    TonvikLookAndFeel look;
    Library view (LibraryWidths::full(), 700);
    view.setLookAndFeel (&look);
    std::vector<ProjectRowView> rows (40);
    for (size_t i = 0; i < rows.size(); ++i)
        rows[i].uid = "p" + juce::String ((int) i);
    view.projectTable().setRows (std::move (rows));
    // The size has not changed since the rows were set, so the layout is run by hand to take them
    // into account.
    view.resized();

    auto& table = view.projectTable();
    auto& header = table.header();
    ASSERT_TRUE (view.isTreeVisibleForTest());
    EXPECT_EQ (view.treeWidthForTest(), LibraryWidths::defaultTree);
    // Asserted first because a hidden column would drop out of the loop below, which would then
    // pass without having checked it.
    ASSERT_EQ (header.getNumColumns (true), 12);
    // Room for the scroll bar the forty rows bring, as wide as the framework draws it.
    const int shownWidth = table.getWidth() - look.getDefaultScrollbarWidth();
    // Both lookups count visible columns only, so the same index gives the position and the name
    // of one column.
    for (int i = 0; i < header.getNumColumns (true); ++i)
        EXPECT_LE (header.getColumnPosition (i).getRight(), shownWidth)
            << header.getColumnName (header.getColumnIdOfIndex (i, true));
    view.setLookAndFeel (nullptr);
}
