/*
 * Tests the filter studio view as a whole: how it shares its width between filter panel, tiles and
 * dock, and what it shows while loading, after an error or with nothing to list. The tests drive
 * it through setters, child controls and the callbacks those children hold, then read bounds,
 * child state or painted text. The View fixture turns reports into log lines, so a test can prove
 * that a report came and also that none did. Button clicks travel through the message queue and
 * need the pump before they are checked.
 */
#include "Support/MessagePump.h"
#include "UI/Library/LibraryBar.h"
#include "UI/Theme/Palette.h"
#include "UI/FilterStudio/FilterStudioView.h"
#include "UI/PaintedText.h"
#include "UI/UiTestSupport.h"

#include <gtest/gtest.h>

using namespace tonvik::test;

namespace
{
// Ids run upward without a gap, so tilesOf (5, 100) gives 100 to 104. Starting at 1 keeps clear of
// 0, which the grid uses for no selection.
std::vector<StudioTileView> tilesOf (int count, long long firstId = 1)
{
    std::vector<StudioTileView> tiles;
    for (int i = 0; i < count; ++i)
    {
        StudioTileView t;
        t.id = firstId + i;
        t.title = "Clip " + juce::String (t.id);
        tiles.push_back (t);
    }
    return tiles;
}

StudioDockData dockFor (long long id)
{
    StudioDockData d;
    d.id = id;
    d.title = "Clip " + juce::String (id);
    return d;
}

/** The view at 1280 x 800 with every report recorded as text. */
struct View : FilterStudioView
{
    // setSize runs before the callbacks are assigned, so a report raised by this first layout
    // would not reach the log.
    View()
    {
        setSize (1280, 800);
        onSearch = [this] (const juce::String& text) { log.add ("search " + text); };
        onClearFilters = [this] { log.add ("clear"); };
        onTileSelected = [this] (long long id, bool byPointer) { log.add ("select " + juce::String (id) + (byPointer ? " pointer" : " keys")); };
        onTogglePlay = [this] { log.add ("toggle"); };
        onFilterOpenChanged = [this] (bool open) { log.add (open ? "open" : "closed"); };
        onFilterWidthChanged = [this] (int w) { log.add ("filter width " + juce::String (w)); };
        onDockWidthChanged = [this] (int w) { log.add ("dock width " + juce::String (w)); };
        onDockClosed = [this] { log.add ("dock closed"); };
        onVisibleTilesChanged = [this] { ++visibleReports; };
        onGrouped = [this] (bool on) { log.add (on ? "grouped" : "ungrouped"); };
        onSort = [this] (int index) { log.add ("sort " + juce::String (index)); };
    }

    juce::StringArray log;
    int visibleReports = 0;
};
} // namespace

TEST (FilterStudioView, TheResultsKeepAtLeast240PixelsBesideThePanelAndTheDock)
{
    View view;
    EXPECT_EQ (view.barBounds(), juce::Rectangle<int> (0, 0, 1280, LibraryBar::height()));
    EXPECT_EQ (view.panelView().getWidth(), 250);
    EXPECT_EQ (view.detailDock().getWidth(), 300);
    EXPECT_EQ (view.contentBounds().getWidth(), 1280 - 250 - 6 - 300 - 6);

    // 240 px are set aside before the panel gets its share, 400 - 240 = 160. Its 6 px handle
    // leaves 234, which is below 240, so the dock shrinks to nothing. The dock's handle still
    // takes 6, hence 228.
    view.setSize (400, 600);
    EXPECT_EQ (view.panelView().getWidth(), 160);
    EXPECT_EQ (view.detailDock().getWidth(), 0) << "234 px are left after the panel's handle";
    EXPECT_EQ (view.contentBounds().getWidth(), 228);
    view.setSize (240, 600);
    EXPECT_EQ (view.panelView().getWidth(), 0);
    // The wanted widths outlive the squeeze: a narrow view changes only the layout, so 250 and 300
    // return without a setter call.
    view.setSize (1280, 800);
    EXPECT_EQ (view.panelView().getWidth(), 250);
    EXPECT_EQ (view.detailDock().getWidth(), 300);
    EXPECT_EQ (view.filterPanel().getWidth(), 250 - view.panelView().getScrollBarThickness());
}

TEST (FilterStudioView, HandlesStopAtTheirLimitsAndTheDockMovesTheOtherWay)
{
    View view;
    // Each step starts from the clamped width that the step before left. The panel goes from 250
    // down to its limit of 190, then 190 + 30 = 220, then up to 500. The dock lies right of its
    // handle, so the sign turns: from 300 up to 520, then 520 - 30 = 490, then down to 260.
    const struct
    {
        int drag, filter, dock;
    } cases[] = { { -1000, 190, 520 }, { 30, 220, 490 }, { 1000, 500, 260 } };
    for (const auto& c : cases)
    {
        view.panelResizer().onDrag (c.drag);
        view.dockHandle().onDrag (c.drag);
        EXPECT_EQ (view.filterPanelWidth(), c.filter) << c.drag;
        EXPECT_EQ (view.dockPanelWidth(), c.dock) << c.drag;
        EXPECT_EQ (view.panelView().getWidth(), c.filter);
        EXPECT_EQ (view.detailDock().getWidth(), c.dock);
    }
    EXPECT_TRUE (view.log.isEmpty()) << "widths are reported when the drag ends";
    view.panelResizer().onDragEnd();
    view.dockHandle().onDragEnd();
    EXPECT_EQ (view.log, juce::StringArray ({ "filter width 500", "dock width 260" }));

    view.setFilterWidth (10);
    view.setDockWidth (9999);
    EXPECT_EQ (view.filterPanelWidth(), 190);
    EXPECT_EQ (view.dockPanelWidth(), 520);
    EXPECT_EQ (view.log.size(), 2) << "the setters report nothing";
}

TEST (FilterStudioView, TheHeaderGrowsForSearchWordsAndCutsThemAtItsEnd)
{
    View view;
    EXPECT_EQ (view.headerBounds().getHeight(), 40);
    EXPECT_TRUE (view.partsLineBounds().isEmpty());

    view.setSearchParts ({ { "MUST", "bass" }, { {}, "sunset" } });
    EXPECT_EQ (view.headerBounds().getHeight(), 64);
    const auto& parts = view.searchPartBounds();
    ASSERT_EQ (parts.size(), 2u);
    EXPECT_FALSE (parts[0].label.isEmpty());
    EXPECT_EQ (parts[0].chip.getX(), parts[0].label.getRight() + 5);
    EXPECT_TRUE (parts[1].label.isEmpty()) << "no label and no gap";
    // Items stand 7 px apart, and a label is 5 px from its chip. If the part without a label kept
    // that gap, its chip would start 12 px after the last one.
    EXPECT_EQ (parts[1].chip.getX(), parts[0].chip.getRight() + 7);
    EXPECT_EQ (parts[1].chip.getHeight(), 18);
    EXPECT_TRUE (view.overflowBounds().isEmpty());
    const auto text = paintedText (view);
    EXPECT_EQ (text.colourOf ("MUST"), Palette::accent);
    EXPECT_TRUE (text.has ("in names, artist, genre and comment"));

    // Forty parts do not fit in one line. The overflow mark then takes 15 px, ending 14 px before
    // the header's right edge, and the parts line stops where the mark starts, so the two do not
    // overlap.
    std::vector<StudioSearchPart> many;
    for (int i = 0; i < 40; ++i)
        many.push_back ({ "NOT", "word" + juce::String (i) });
    view.setSearchParts (many);
    EXPECT_EQ (view.overflowBounds().getWidth(), 15);
    EXPECT_EQ (view.overflowBounds().getRight(), view.headerBounds().getRight() - 14);
    EXPECT_EQ (view.partsLineBounds().getRight(), view.overflowBounds().getX());

    view.setSearchParts ({});
    EXPECT_EQ (view.headerBounds().getHeight(), 40);
}

TEST (FilterStudioView, TheNoteLineHasAShowButtonOfAtMost65Pixels)
{
    View view;
    int shows = 0;
    view.onShowHidden = [&shows] { ++shows; };
    view.setResults (tilesOf (3), "3 patterns", {});
    EXPECT_FALSE (view.showHiddenButton().isVisible());
    EXPECT_TRUE (view.noteBounds().isEmpty());

    view.setResults (tilesOf (3), "3 patterns", "4 patterns without a known pitch are hidden");
    EXPECT_TRUE (view.showHiddenButton().isVisible());
    EXPECT_EQ (view.showHiddenButton().getWidth(), 65);
    EXPECT_EQ (view.showHiddenButton().getX(), view.noteBounds().getRight());
    EXPECT_EQ (view.contentBounds().getY(), view.headerBounds().getBottom() + 28);
    // triggerClick posts the click as a message, so the counter would still be 0 without the pump.
    view.showHiddenButton().triggerClick();
    pumpMessagesFor (20);
    EXPECT_EQ (shows, 1);
}

TEST (FilterStudioView, NewResultsKeepAPresentSelectionAndScrollToTheTop)
{
    View view;
    view.setResults (tilesOf (60), "60 patterns", {});
    view.selectTile (40, true);
    EXPECT_GT (view.tileView().getViewPositionY(), 0) << "a selected tile is scrolled into view";
    EXPECT_EQ (view.log.getReference (0), "select 40 pointer");

    // Ids 1 to 50 still contain 40, so the selection stays although the view returns to the top.
    // Ids 100 to 104 further down do not, and the selection falls back to 0.
    view.setResults (tilesOf (50), "50 patterns", {});
    EXPECT_EQ (view.tileGrid().selectedId(), 40);
    EXPECT_EQ (view.tileView().getViewPositionY(), 0);
    view.setResults (tilesOf (5, 100), "5 patterns", {});
    EXPECT_EQ (view.tileGrid().selectedId(), 0);
    EXPECT_GT (view.visibleReports, 0);
    // The grid is never shorter than its viewport, so even five tiles leave it filling the visible
    // area.
    EXPECT_EQ (view.tileGrid().getHeight(), juce::jmax (view.tileView().getHeight(), view.tileGrid().heightFor (view.tileGrid().getWidth())));
}

TEST (FilterStudioView, ArrowKeysMoveTheSelectionWithinTheTiles)
{
    View view;
    EXPECT_FALSE (view.moveTileSelection (1, 0)) << "no tiles";
    view.setResults (tilesOf (8), "8", {});
    EXPECT_FALSE (view.moveTileSelection (0, 0));
    EXPECT_FALSE (view.playSelectedTile());

    EXPECT_TRUE (view.moveTileSelection (0, 1));
    EXPECT_EQ (view.tileGrid().selectedId(), 1) << "without a selection the first tile";
    EXPECT_TRUE (view.moveTileSelection (0, 1));
    // A step down adds the column count. The expected tile exists only with at most seven columns,
    // as there are eight tiles.
    const int columns = view.tileGrid().columns();
    EXPECT_EQ (view.tileGrid().selectedId(), 1 + columns);
    // Tile 1 + columns is the first of the second row. One step left gives columns, the last tile
    // of the first row, so sideways steps run on across row ends.
    EXPECT_TRUE (view.moveTileSelection (-1, 1)) << "a sideways step wins over the vertical one";
    EXPECT_EQ (view.tileGrid().selectedId(), columns);
    view.selectTile (8, true);
    EXPECT_FALSE (view.moveTileSelection (1, 0)) << "a step right on the last tile stays";
    EXPECT_EQ (view.log.getReference (0), "select 1 keys");

    view.log.clear();
    EXPECT_TRUE (view.playSelectedTile());
    EXPECT_EQ (view.log, juce::StringArray ({ "toggle" }));
    // The callback may change the selection, here to none, so the answer has to be read after the
    // call. A value taken before it would be true.
    view.onTogglePlay = [&view] { view.tileGrid().setSelected (0); };
    EXPECT_FALSE (view.playSelectedTile()) << "answers whether a tile is still selected";
}

TEST (FilterStudioView, LoadingRunsAThirtyHertzTimerThatStopsItself)
{
    if (! hasDisplay())
        GTEST_SKIP() << "no display";
    View view;
    view.setResults (tilesOf (3), "3", {});
    view.setDock (dockFor (2));
    // Loading empties both the grid and the dock, so no old result stays on show meanwhile. The
    // interval is 1000 / 30 in whole milliseconds, 33.
    view.setLoading (true);
    const double start = view.loadingStart();
    EXPECT_GE (start, 0.0);
    EXPECT_TRUE (view.isTimerRunning());
    EXPECT_EQ (view.getTimerInterval(), 33);
    EXPECT_TRUE (view.tileGrid().getTiles().empty());
    EXPECT_FALSE (view.detailDock().isVisible());
    EXPECT_EQ (view.detailDock().itemId(), 0);
    EXPECT_FALSE (view.resting());
    // The wait text depends on the time since the first call. If a repeated call moved the start,
    // an owner announcing loading again and again would keep postponing the text.
    view.setLoading (true);
    EXPECT_EQ (view.loadingStart(), start) << "a second start keeps the first time";

    EXPECT_FALSE (paintedText (view).has ("Please wait")) << "short waits show nothing";
    pumpMessagesFor (800);
    EXPECT_TRUE (paintedText (view).has ("Please wait a few seconds, the database is loading"));

    view.setLoading (false);
    EXPECT_FALSE (view.isLoading());
    EXPECT_TRUE (view.detailDock().isVisible());
    // The timer may run on for a while after loading ends, so the test polls for up to 2000 ms
    // instead of checking at once.
    EXPECT_TRUE (pumpMessagesUntil ([&view] { return ! view.isTimerRunning(); }, 2000));
    view.setLoading (false);
    EXPECT_FALSE (view.isTimerRunning()) << "switching off when not loading changes nothing";
}

TEST (FilterStudioView, FadingBarsRunASixtyHertzTimerUntilTheMotionRests)
{
    View view;
    view.setResults (tilesOf (3), "3", {});
    view.setDock (dockFor (2));
    view.setPlayback (2, 0.2, 4.0);
    EXPECT_FALSE (view.isTimerRunning()) << "a moving playhead repaints through its own updates";
    view.setPlayback (0, std::nullopt, std::nullopt);
    EXPECT_TRUE (view.isTimerRunning());
    EXPECT_EQ (view.getTimerInterval(), 16);
    // Switching motion off drops the fade instead of letting it run out, so the view rests as soon
    // as the call returns, without any pumping.
    view.setMotion (false, false);
    EXPECT_TRUE (view.resting());
    EXPECT_FALSE (view.isTimerRunning()) << "nothing fades once motion is off";
}

TEST (FilterStudioView, ModesChangeTheSortMenuTheSwitchAndTheEmptyText)
{
    View view;
    const juce::StringArray fullSort { "Most used", "Name", "Shortest first", "Longest first", "Newest first", "Oldest first" };
    EXPECT_EQ (view.sortNames(), fullSort);
    EXPECT_EQ (view.sortMenu().getItems(), fullSort);
    EXPECT_EQ (view.emptyText(), "No patterns match your filters.");
    EXPECT_TRUE (view.groupSwitch().isVisible());

    view.setStudioMode (StudioMode::audioFiles);
    EXPECT_EQ (view.sortNames(), fullSort);
    EXPECT_FALSE (view.groupSwitch().isVisible());
    EXPECT_TRUE (view.groupLabelBounds().isEmpty());
    EXPECT_EQ (view.emptyText(), "No files match your filters.");
    EXPECT_FALSE (paintedText (view).has ("Group same notes"));
    EXPECT_EQ (view.filterPanel().studioMode(), StudioMode::audioFiles);

    // This mode drops the two length orders, so index 2 now means Newest first instead of Shortest
    // first. In the similar view below, Similarity stands at 2 here but at 4 for midiClips: an
    // index has meaning only together with its mode.
    view.setStudioMode (StudioMode::both);
    EXPECT_EQ (view.sortNames(), juce::StringArray ({ "Most used", "Name", "Newest first", "Oldest first" }));
    EXPECT_EQ (view.emptyText(), "No patterns or files match your filters.");
    view.setSimilarView ("Bassline", 2);
    EXPECT_EQ (view.sortNames(), juce::StringArray ({ "Most used", "Name", "Similarity" }));
    EXPECT_EQ (view.sortMenu().selectedIndex(), 2);
    EXPECT_EQ (view.searchField().getTag().getText(), "Similar to: Bassline");
    view.setStudioMode (StudioMode::midiClips);
    EXPECT_EQ (view.sortNames()[4], "Similarity");
    view.setSimilarView ({}, 0);
    EXPECT_FALSE (view.isSimilarView());
    EXPECT_FALSE (view.searchField().getTag().isVisible());

    // showSort and showGrouped set the controls silently, while a menu choice and setGrouped
    // report. If the first two reported as well, an owner restoring its state would get it back as
    // a new user choice.
    view.showSort (3);
    view.showGrouped (false);
    EXPECT_EQ (view.sortMenu().selectedIndex(), 3);
    EXPECT_FALSE (view.groupSwitch().isOn());
    EXPECT_TRUE (view.log.isEmpty()) << "restoring raises nothing";
    view.sortMenu().chooseForTest (1);
    view.setGrouped (true);
    EXPECT_EQ (view.log, juce::StringArray ({ "sort 1", "grouped" }));
}

TEST (FilterStudioView, AnEmptyLibraryHidesPanelAndDockAndOffersToAddProjects)
{
    View view;
    int adds = 0;
    view.onAddProjects = [&adds] { ++adds; };
    view.setLibraryEmpty (true);
    EXPECT_FALSE (view.panelView().isVisible());
    EXPECT_FALSE (view.detailDock().isVisible());
    EXPECT_FALSE (view.dockHandle().isVisible());
    const auto content = view.contentBounds();
    EXPECT_EQ (content.getWidth(), 1280);
    EXPECT_TRUE (view.addProjectsControl().isVisible());
    EXPECT_EQ (view.addProjectsControl().getBounds(),
               juce::Rectangle<int> (content.getX() + 640 - 100, content.getY() + content.getHeight() / 2 + 22, 200, 29));
    EXPECT_EQ (view.emptyText(), "No projects have been read yet.");
    EXPECT_TRUE (paintedText (view).has ("No projects have been read yet."));
    view.addProjectsControl().triggerClick();
    pumpMessagesFor (20);
    EXPECT_EQ (adds, 1);

    // An error outranks the empty library: its text replaces the other one and the button goes,
    // although the library still counts as empty.
    view.setError ("The filter studio search could not be read. Details are in the log.");
    EXPECT_FALSE (view.addProjectsControl().isVisible());
    EXPECT_EQ (view.emptyText(), "The filter studio search could not be read. Details are in the log.");

    view.setLibraryEmpty (false);
    view.setResults (tilesOf (2), "2", {});
    EXPECT_TRUE (view.panelView().isVisible());
    EXPECT_TRUE (view.detailDock().isVisible()) << "results end the error";
}

TEST (FilterStudioView, ClearEmptiesTheSearchSilentlyAndTheToggleHidesThePanel)
{
    View view;
    view.searchField().setTextSilently ("kick");
    view.filterPanel().onClear();
    EXPECT_EQ (view.searchField().getText(), "");
    EXPECT_EQ (view.log, juce::StringArray ({ "clear" })) << "no search report";

    view.log.clear();
    view.panelToggle().triggerClick();
    // Pumping also gives a delayed search report from the clear above time to arrive. It would
    // then stand beside "closed" and fail the comparison.
    pumpMessagesFor (20);
    EXPECT_FALSE (view.isFilterOpen());
    EXPECT_FALSE (view.panelView().isVisible());
    EXPECT_EQ (view.panelToggle().getButtonText(), "Show filters");
    EXPECT_EQ (view.panelToggle().getTitle(), "Show filters");
    EXPECT_EQ (view.log, juce::StringArray ({ "closed" }));
    view.setFilterOpen (true);
    EXPECT_TRUE (view.panelView().isVisible());
    EXPECT_EQ (view.panelToggle().getButtonText(), "Hide filters");
    EXPECT_EQ (view.log.size(), 1);
}

TEST (FilterStudioView, ClosingTheDockClearsTheSelectionUntilTheNextItem)
{
    View view;
    view.setResults (tilesOf (4), "4", {});
    view.selectTile (3, true);
    view.setDock (dockFor (3));
    // The view remembers that the dock was closed. Just a record with an id opens it again, so the
    // empty one below leaves it hidden.
    view.detailDock().onClose();
    EXPECT_FALSE (view.detailDock().isVisible());
    EXPECT_FALSE (view.dockHandle().isVisible());
    EXPECT_EQ (view.tileGrid().selectedId(), 0);
    EXPECT_EQ (view.log.getReference (view.log.size() - 1), "dock closed");
    EXPECT_EQ (view.contentBounds().getRight(), 1280);

    view.setDock ({});
    EXPECT_FALSE (view.detailDock().isVisible()) << "an empty record does not reopen it";
    view.setDock (dockFor (2));
    EXPECT_TRUE (view.detailDock().isVisible());
    view.selectTile (2, true);
    view.setDock ({});
    EXPECT_EQ (view.tileGrid().selectedId(), 0) << "an empty record clears the grid's selection";

    view.setDock (dockFor (2));
    // Waves are matched by item id. The dock holds item 2, so the wave for 3 is dropped and the
    // first note stays. A late answer for an item no longer on show therefore cannot replace the
    // current picture.
    view.setWave (2, { WavePoint {} }, "wave note");
    EXPECT_EQ (view.detailDock().getData().pictureNote, "wave note");
    view.setWave (3, { WavePoint {} }, "other");
    EXPECT_EQ (view.detailDock().getData().pictureNote, "wave note");
}
