/*
 * Joins a filter panel, a search bar, a tile grid and a dock into one view: data comes in through
 * setters, and user actions go out through optional callbacks. The loading, error, empty-library
 * and dock-closed states decide which parts show, and the setters that change them redo the
 * layout. Layout computes the rectangles that painting reads, so it has to run after a change of
 * content as well as of size. A timer drives the loading picture and the bar motion and stops once
 * both are at rest.
 */
#include "UI/FilterStudio/FilterStudioView.h"

#include "UI/LoadingRoll.h"
#include "UI/Theme/Palette.h"
#include "UI/Theme/TextMeasure.h"
#include "UI/Theme/TonvikLookAndFeel.h"

namespace
{
// The drag handles and the setters clamp to these ranges. The layout may show less when space is
// short, without changing the stored width.
constexpr int minFilterWidth = 190, maxFilterWidth = 500, minDockWidth = 260, maxDockWidth = 520;
/** The results keep at least this much width beside the panel and the dock. */
constexpr int resultsMinWidth = 240;
constexpr int handleWidth = 6;
} // namespace

// Connects the children to this view. The owner's handlers are tested when a child fires, not
// here, so they may be assigned after construction.
FilterStudioView::FilterStudioView()
    : search (TRANS ("Search clips and samples in all projects")),
      sortChoice (TRANS ("Sort")),
      showButton (TRANS ("Show")),
      addProjectsButton (TRANS ("Add projects")),
      filterButton (TRANS ("Hide filters"), TonvikButton::Tier::Secondary)
{
    filterButton.setNarrow (true);
    // The false leaves ownership here: panel and tiles belong to this view, so the viewports must
    // not delete them.
    panelViewport.setViewedComponent (&panel, false);
    panelViewport.setScrollBarsShown (true, false);
    tileViewport.setViewedComponent (&tiles, false);
    tileViewport.setScrollBarsShown (true, false);
    for (juce::Component* child : { (juce::Component*) &search, (juce::Component*) &sortChoice, (juce::Component*) &showButton,
                                    (juce::Component*) &addProjectsButton, (juce::Component*) &filterButton,
                                    (juce::Component*) &panelViewport, (juce::Component*) &filterResizer,
                                    (juce::Component*) &groupToggle, (juce::Component*) &tileViewport,
                                    (juce::Component*) &dockResizer, (juce::Component*) &dock })
        addAndMakeVisible (child);

    search.setHelpText (juce::translate ("Search names, artist, genre and comment\nbass sub  -  either word\n"
                                         "+bass +sunset  -  both words must appear\nbass AND sunset  -  the same\n"
                                         "\"kick loop\"  -  these words in this order\nkick -808  -  kick, but not 808\n"
                                         "All words must fit the same clip in the same project.\n"
                                         "Words may be incomplete: ware finds \"Warehouse\".\n"
                                         "Keys are not searched here: use the Key filter on the left."));
    updateFilterButton();
    resized();
    groupToggle.setOn (true, false);
    fillSortChoice();
    // A click on these buttons leaves the keyboard focus where it was.
    showButton.setMouseClickGrabsKeyboardFocus (false);
    addProjectsButton.setMouseClickGrabsKeyboardFocus (false);

    // A search redraws every tile, so it waits for a pause in typing rather than hold the keys up.
    search.setSettleTime (searchSettleMs);
    search.onSearch = [this] (const juce::String& text)
    {
        if (onSearch)
            onSearch (text);
    };
    search.onCommit = [this] (const juce::String& text)
    {
        if (onSearchCommitted)
            onSearchCommitted (text);
    };
    search.onClearRecent = [this]
    {
        if (onClearRecentSearches)
            onClearRecentSearches();
    };
    search.onTagClosed = [this]
    {
        if (onLeaveSimilar)
            onLeaveSimilar();
    };
    // The owner is told here because the user made the change; setFilterOpen makes the same change
    // without the callback.
    filterButton.onClick = [this]
    {
        filterOpen = ! filterOpen;
        updateFilterButton();
        resized();
        if (onFilterOpenChanged)
            onFilterOpenChanged (filterOpen);
    };

    panel.onChoose = [this] (int kind, int index)
    {
        if (onChoose)
            onChoose (kind, index);
    };
    panel.onChooseMore = [this] (int kind, int index)
    {
        if (onChooseMore)
            onChooseMore (kind, index);
    };
    panel.pluginSection().onChoice = [this] (const juce::String& key, int role, bool missing)
    {
        if (onPluginFilter)
            onPluginFilter (key, role, missing);
    };
    panel.onChooseType = [this] (int axis, int index)
    {
        if (onChooseType)
            onChooseType (axis, index);
    };
    panel.onClear = [this] { clearFilters(); };
    panel.onSectionsChanged = [this]
    {
        if (onSectionsChanged)
            onSectionsChanged();
    };

    // Each drag step stores the clamped width and lays out at once, while the owner hears of the
    // result only when the drag ends.
    filterResizer.onDrag = [this] (int dx)
    {
        filterWidth = juce::jlimit (minFilterWidth, maxFilterWidth, filterWidth + dx);
        resized();
    };
    filterResizer.onDragEnd = [this]
    {
        if (onFilterWidthChanged)
            onFilterWidthChanged (filterWidth);
    };
    sortChoice.onChange = [this] (int index)
    {
        sortIndex = index;
        if (onSort)
            onSort (index);
    };
    groupToggle.onChange = [this] (bool on)
    {
        grouped = on;
        groupToggle.setOn (on, false);
        if (onGrouped)
            onGrouped (on);
    };
    showButton.onClick = [this] { showUnknownItems(); };
    addProjectsButton.onClick = [this]
    {
        if (onAddProjects)
            onAddProjects();
    };

    // Scrolling can put another tile under a still pointer, so the hover is refreshed before the
    // owner is told.
    tileViewport.onVisibleAreaChanged = [this]
    {
        tiles.refreshHover();
        if (onVisibleTilesChanged)
            onVisibleTilesChanged();
    };
    tiles.onSelect = [this] (long long id) { selectTile (id, true); };
    // Marks the tile directly instead of through selectTile, so onTileSelected is not called and
    // the grid does not scroll; the owner gets the position alone.
    tiles.onPlayAt = [this] (long long id, double position)
    {
        tiles.setSelected (id);
        if (onPlayAt)
            onPlayAt (id, position);
    };
    tiles.onPlay = [this] (long long id) { selectTile (id, true); };
    tiles.onDragOut = [this] (long long id, juce::Component& source)
    {
        if (onDragTile)
            onDragTile (id, source);
    };
    connectSaveAs();

    dock.onPlay = [this]
    {
        if (onTogglePlay)
            onTogglePlay();
    };
    dock.onPlayAt = [this] (double position)
    {
        if (onPlayAt)
            onPlayAt (dock.itemId(), position);
    };
    // dockClosed keeps the dock hidden through later calls of updateDockVisibility, until setDock
    // brings an item with a non-zero id. Both parts are hidden before resized(), which gives the
    // dock room only while it is visible.
    dock.onClose = [this]
    {
        tiles.setSelected (0);
        dockClosed = true;
        dock.setVisible (false);
        dockResizer.setVisible (false);
        resized();
        if (onDockClosed)
            onDockClosed();
    };
    dockResizer.onDrag = [this] (int dx)
    {
        // The handle sits left of the dock: dragging left widens it.
        dockWidth = juce::jlimit (minDockWidth, maxDockWidth, dockWidth - dx);
        resized();
    };
    dockResizer.onDragEnd = [this]
    {
        if (onDockWidthChanged)
            onDockWidthChanged (dockWidth);
    };

    updateDockVisibility();
}

FilterStudioView::~FilterStudioView()
{
    // Ends the callbacks while the members that timerCallback uses still exist.
    stopTimer();
}

// The same clock as the bar motion, so its times can be passed to settled() and compared with
// loadingSince.
double FilterStudioView::now()
{
    return BarMotion::now();
}

//==============================================================================
void FilterStudioView::updateFilterButton()
{
    const auto text = filterOpen ? TRANS ("Hide filters") : TRANS ("Show filters");
    filterButton.setButtonText (text);
    filterButton.setTitle (text);
    filterButton.setSidebar (filterOpen ? TonvikButton::Sidebar::Open : TonvikButton::Sidebar::Closed);
}

void FilterStudioView::setFilterOpen (bool open)
{
    filterOpen = open;
    updateFilterButton();
    resized();
}

void FilterStudioView::setFilterWidth (int width)
{
    filterWidth = juce::jlimit (minFilterWidth, maxFilterWidth, width);
    resized();
}

void FilterStudioView::setDockWidth (int width)
{
    dockWidth = juce::jlimit (minDockWidth, maxDockWidth, width);
    resized();
}

// The sort entries depend on the mode, and the group switch and its label take room in the search
// bar only outside audioFiles, so both the list and the layout are redone.
void FilterStudioView::setStudioMode (StudioMode newMode)
{
    mode = newMode;
    panel.setStudioMode (mode);
    fillSortChoice();
    groupToggle.setVisible (mode != StudioMode::audioFiles);
    resized();
}

// A sort index is a position in this list, so its meaning depends on mode and similarView. Outside
// the similar view, index 2 is "Newest first" in mode both but "Shortest first" in the other
// modes, where "Newest first" is 4.
juce::StringArray FilterStudioView::sortNames() const
{
    juce::StringArray names { TRANS ("Most used"), TRANS ("Name") };
    if (mode != StudioMode::both)
        names.addArray ({ TRANS ("Shortest first"), TRANS ("Longest first") });
    if (similarView)
        names.add (TRANS ("Similarity"));
    else
        names.addArray ({ TRANS ("Newest first"), TRANS ("Oldest first") });
    return names;
}

void FilterStudioView::fillSortChoice()
{
    sortChoice.setItems (sortNames(), sortIndex);
}

void FilterStudioView::showSort (int index)
{
    sortIndex = index;
    fillSortChoice();
}

void FilterStudioView::showGrouped (bool on)
{
    grouped = on;
    groupToggle.setOn (on, false);
}

// showGrouped changes only the display; this also tells the owner, as a click on the switch does.
void FilterStudioView::setGrouped (bool on)
{
    showGrouped (on);
    if (onGrouped)
        onGrouped (on);
}

// An empty sourceName ends the similar view. similarView must be set before fillSortChoice,
// because sortNames then offers "Similarity" in place of the two date orders.
void FilterStudioView::setSimilarView (const juce::String& sourceName, int index)
{
    similarView = sourceName.isNotEmpty();
    search.setTag (similarView ? TRANS ("Similar to:") + " " + sourceName : juce::String());
    sortIndex = index;
    fillSortChoice();
}

//==============================================================================
void FilterStudioView::setSearchParts (std::vector<StudioSearchPart> parts)
{
    searchParts = std::move (parts);
    // The header is 64 px high with parts and 40 px without, so new parts need a new layout and
    // not just a repaint.
    resized();
    repaint();
}

void FilterStudioView::connectSaveAs()
{
    tiles.onSaveAs = [this] (std::vector<long long> ids)
    {
        if (onSaveAs)
            onSaveAs (std::move (ids));
    };
}

// Ends the loading and the error state and shows the new tiles from the top. Both states must be
// reset before updateDockVisibility, which reads them. A selectedIndex below zero means that no
// new tile is the selected one, so the selection is dropped.
void FilterStudioView::setResults (std::vector<StudioTileView> newTiles, const juce::String& newCount, const juce::String& newNote)
{
    countText = newCount;
    note = newNote;
    errorText.clear();
    loadingSince = -1.0;
    tiles.setTiles (std::move (newTiles));
    connectSaveAs();
    if (tiles.selectedIndex() < 0)
        tiles.setSelected (0);
    updateDockVisibility();
    tileViewport.setViewPosition (0, 0);
    resized();
    repaint();
}

void FilterStudioView::setMenus (std::vector<StudioMenuValue> lengths, std::vector<StudioMenuValue> pitches)
{
    panel.setMenus (std::move (lengths), std::move (pitches));
}

void FilterStudioView::setMoreMenus (StudioMoreMenus menus)
{
    panel.setMoreMenus (std::move (menus));
}

void FilterStudioView::setTypeMenu (StudioTypeMenu menu)
{
    panel.setTypeMenu (std::move (menu));
}

void FilterStudioView::setPluginChoices (std::vector<PluginFilterChoice> choices)
{
    panel.setPluginChoices (std::move (choices));
}

// An empty library hides the filter panel and the dock. The button for adding projects appears
// with it, as long as there are no tiles, no error and no loading.
void FilterStudioView::setLibraryEmpty (bool empty)
{
    libraryEmpty = empty;
    updateDockVisibility();
    resized();
    repaint();
}

// errorText is set before setDock, because setDock works out the dock's visibility and the layout
// again and must already find the error.
void FilterStudioView::setError (const juce::String& text)
{
    errorText = text;
    loadingSince = -1.0;
    countText.clear();
    note.clear();
    searchParts.clear();
    tiles.setTiles ({});
    setDock ({});
    repaint();
}

// loadingSince holds the start time, and -1.0 marks that nothing is loading. Starting drops the
// old results, texts and dock item at once; ending only resets the time and the layout, and the
// new content comes through setResults or setError.
void FilterStudioView::setLoading (bool loading)
{
    if (loading)
    {
        // A repeated call while loading keeps the first start time, so the animation runs on
        // instead of starting over.
        if (! isLoading())
            loadingSince = now();
        errorText.clear();
        countText.clear();
        note.clear();
        searchParts.clear();
        tiles.setTiles ({});
        setDock ({});
        updateDockVisibility();
        resized();
        startTimerHz (30);
        repaint();
        return;
    }
    // A second end does nothing. The timer is not stopped here: timerCallback does that once the
    // bars are at rest too.
    if (! isLoading())
        return;
    loadingSince = -1.0;
    updateDockVisibility();
    resized();
    repaint();
}

// An id of 0 stands for no item: it clears the tile selection but leaves dockClosed alone, so
// emptying the dock does not reopen one that the user closed. Any other id reopens it. The id has
// to be read before data is moved into the dock.
void FilterStudioView::setDock (StudioDockData data)
{
    if (data.id != 0)
        dockClosed = false;
    else
        tiles.setSelected (0);
    dock.setData (std::move (data));
    updateDockVisibility();
    resized();
}

// The dock needs all four conditions, and its handle is shown and hidden with it. This sets
// visibility only; a caller that needs the space shared out again runs resized() afterwards.
void FilterStudioView::updateDockVisibility()
{
    const bool shown = ! dockClosed && ! libraryEmpty && errorText.isEmpty() && ! isLoading();
    dock.setVisible (shown);
    dockResizer.setVisible (shown);
}

// The dock takes the wave only when it shows the same item, so a wave for another tile does not
// replace its picture.
void FilterStudioView::setWave (long long id, const std::vector<WavePoint>& points, const juce::String& waveNote)
{
    tiles.setWave (id, points, waveNote);
    if (id == dock.itemId())
        dock.setWave (points, waveNote);
}

void FilterStudioView::setPlayback (long long id, std::optional<double> position, std::optional<double> seconds)
{
    tiles.setPlayback (id, position, seconds);
    // The test for 0 is needed because a dock without an item has the id 0 as well and would
    // otherwise count as playing.
    dock.setPlayback (id != 0 && id == dock.itemId(), position, seconds);
    const double t = now();
    // With id 0 the bars may still be moving, so the timer runs until both have settled. For other
    // ids no timer is started here.
    if (id == 0 && (! tiles.barMotion().settled (t) || ! dock.barMotion().settled (t)))
        startTimerHz (60);
}

void FilterStudioView::setMotion (bool waves, bool notes)
{
    tiles.setMotion (waves, notes);
    dock.setMotion (waves, notes);
    // The change may leave the bars settled at once, so the timer need not wait for its next tick.
    // While loading, resting() is false and the timer goes on.
    if (resting())
        stopTimer();
}

// True when nothing needs another frame. Both motions are tested against one time, so they are
// judged at the same moment.
bool FilterStudioView::resting() const
{
    const double t = now();
    return ! isLoading() && tiles.barMotion().settled (t) && dock.barMotion().settled (t);
}

// Repaints the moving parts only, and contentRect just while loading. The test for rest comes
// after the repaints, so the settled state is still drawn once before the timer stops.
void FilterStudioView::timerCallback()
{
    tiles.repaintMotion();
    dock.repaint (dock.previewBounds());
    if (isLoading())
        repaint (contentRect);
    if (resting())
        stopTimer();
}

//==============================================================================
void FilterStudioView::selectTile (long long id, bool byPointer)
{
    // The tile is marked before the owner is told, so the handler already finds the new selection.
    tiles.setSelected (id);
    if (onTileSelected)
        onTileSelected (id, byPointer);
    // The handler may have changed the tiles or the selection through the setters; scrolling would
    // then follow a tile that is no longer selected.
    if (tiles.selectedId() != id)
        return;
    const int index = tiles.selectedIndex();
    if (index < 0)
        return;
    const auto tile = tiles.tileBounds (index);
    const auto view = tileViewport.getViewArea();
    // Scrolls by the least that shows the tile: one from 500 to 600 in a view from 0 to 400 moves
    // the top to 200. A tile wholly in view moves nothing.
    if (tile.getY() < view.getY())
        tileViewport.setViewPosition (0, tile.getY());
    else if (tile.getBottom() > view.getBottom())
        tileViewport.setViewPosition (0, tile.getBottom() - view.getHeight());
}

// dx steps along the tile order and stops at the ends; dy is left to verticalNeighborIndex and
// counts only when dx is 0. With nothing selected, a move in any direction picks the first tile.
// The result is false when the selection stays put: with 10 tiles, index 9 and dx 1 clamp to 9
// again.
bool FilterStudioView::moveTileSelection (int dx, int dy)
{
    const auto& shown = tiles.getTiles();
    const int count = (int) shown.size();
    if ((dx == 0 && dy == 0) || count == 0)
        return false;
    const int index = tiles.selectedIndex();
    int target = 0;
    if (index >= 0)
        target = dx != 0 || dy == 0 ? juce::jlimit (0, count - 1, index + dx) : tiles.verticalNeighborIndex (index, dy);
    if (target < 0 || target == index)
        return false;
    selectTile (shown[(size_t) target].id, false);
    return true;
}

// The selection is read again after the callback, because the handler may change the tiles. The
// result says that a tile is still selected, not that playback started.
bool FilterStudioView::playSelectedTile()
{
    if (tiles.selectedIndex() < 0)
        return false;
    if (onTogglePlay)
        onTogglePlay();
    return tiles.selectedIndex() >= 0;
}

// The search text counts as a filter here, so the field is emptied before the owner is told.
void FilterStudioView::clearFilters()
{
    search.setTextSilently ({});
    if (onClearFilters)
        onClearFilters();
}

void FilterStudioView::showUnknownItems()
{
    if (onShowHidden)
        onShowHidden();
}

// The order sets the priority: an error wins over an empty library, and that over the text for no
// matches. The result is empty while tiles or the loading picture fill the area.
juce::String FilterStudioView::emptyText() const
{
    if (! tiles.getTiles().empty() || isLoading())
        return {};
    if (errorText.isNotEmpty())
        return errorText;
    if (libraryEmpty)
        return TRANS ("No projects have been read yet.");
    return mode == StudioMode::audioFiles ? TRANS ("No files match your filters.")
         : mode == StudioMode::both      ? TRANS ("No patterns or files match your filters.")
                     : TRANS ("No patterns match your filters.");
}

//==============================================================================
void FilterStudioView::resized()
{
    // Cuts the area from the outside in: search bar, panel, dock, header, note strip, and the rest
    // for the tiles. Each cut shrinks what follows, so the order decides which part gets room in a
    // small window.
    auto area = getLocalBounds();
    layoutSearchBar (area);

    const bool panelShown = filterOpen && ! libraryEmpty;
    panelViewport.setVisible (panelShown);
    filterResizer.setVisible (panelShown);
    if (panelShown)
    {
        // With 400 px left and a filterWidth of 300 the panel gets 160; its handle then takes 6 of
        // the remaining 240.
        const int width = juce::jmin (filterWidth, juce::jmax (area.getWidth() - resultsMinWidth, 0));
        panelViewport.setBounds (area.removeFromLeft (width));
        // The scroll bar's width is left free so that it does not cover the panel. Only the width
        // is set here; the height stays as it is.
        panel.setSize (juce::jmax (0, width - panelViewport.getScrollBarThickness()), panel.getHeight());
        filterResizer.setBounds (area.removeFromLeft (juce::jmin (handleWidth, area.getWidth())));
    }
    else
    {
        panelViewport.setBounds ({});
        filterResizer.setBounds ({});
    }

    if (dock.isVisible())
    {
        // The panel has already taken its share. With 500 px left and a dockWidth of 300 the dock
        // gets 260; below 240 it gets 0 instead of a negative width.
        const int width = area.getWidth() < resultsMinWidth ? 0 : juce::jmin (dockWidth, area.getWidth() - resultsMinWidth);
        dock.setBounds (area.removeFromRight (width));
        dockResizer.setBounds (area.removeFromRight (juce::jmin (handleWidth, area.getWidth())));
    }

    // The count line fits in 40 px. The search parts start 42 px down and are 20 px high, so they
    // need the taller header.
    headerRect = area.removeFromTop (juce::jmin (searchParts.empty() ? 40 : 64, area.getHeight()));
    const int lineWidth = juce::jmax (headerRect.getWidth() - 28, 0);
    countRect = { headerRect.getX() + 14, headerRect.getY() + 6, lineWidth, 28 };
    partsLineRect = searchParts.empty() ? juce::Rectangle<int>() : juce::Rectangle<int> (headerRect.getX() + 14, headerRect.getY() + 42, lineWidth, 20);
    partBounds.clear();
    // Reset before the test, so that rectangles of earlier parts are not painted once the parts
    // are gone.
    searchLabelRect = hintRect = overflowRect = {};
    if (! searchParts.empty())
    {
        const auto regular = TonvikLookAndFeel::font (11.0f, false), bold = TonvikLookAndFeel::font (11.0f, true);
        const int py = partsLineRect.getY(), ph = partsLineRect.getHeight();
        searchLabelRect = { partsLineRect.getX(), py, TextMeasure::width (TRANS ("Search:"), regular), ph };
        int x = searchLabelRect.getRight() + 9;
        // Parts run from left to right and may pass the end of the line, where paint clips them. A
        // 20 px label with a 30 px word moves x by 20 + 5 + 44 + 7 = 76.
        for (const auto& part : searchParts)
        {
            SearchPartBounds placed;
            if (part.label.isNotEmpty())
            {
                placed.label = { x, py, TextMeasure::width (part.label, bold), ph };
                x += placed.label.getWidth() + 5;
            }
            placed.chip = { x, py + 1, TextMeasure::width (part.word, regular) + 14, ph - 2 };
            partBounds.push_back (placed);
            x += placed.chip.getWidth() + 7;
        }
        x += 3;
        hintRect = { x, py, TextMeasure::width (TRANS ("in names, artist, genre and comment"), regular), ph };
        // The hint is the rightmost item, so testing it covers the whole line. On overflow up to
        // 15 px at the right are set aside for three dots, and the line is narrowed so that the
        // clip in paint keeps text off them.
        if (hintRect.getRight() > partsLineRect.getRight())
        {
            overflowRect = partsLineRect.withLeft (partsLineRect.getRight() - juce::jmin (15, partsLineRect.getWidth()));
            partsLineRect.setWidth (partsLineRect.getWidth() - overflowRect.getWidth());
        }
    }

    noteRect = {};
    showButton.setVisible (note.isNotEmpty());
    if (note.isNotEmpty())
    {
        const int taken = juce::jmin (28, area.getHeight());
        const auto strip = area.removeFromTop (taken);
        noteRect = { strip.getX() + 14, strip.getY() + 1, juce::jmax (strip.getWidth() - 28, 0), juce::jmax (taken - 2, 0) };
        // The button takes the right end of the strip, and noteRect is narrowed only after the
        // button has been placed from its right edge.
        const int buttonWidth = juce::jmin (65, noteRect.getWidth());
        showButton.setBounds (noteRect.getRight() - buttonWidth, noteRect.getY(), buttonWidth, noteRect.getHeight());
        noteRect.setWidth (noteRect.getWidth() - buttonWidth);
    }
    contentRect = area;

    const bool hasTiles = ! tiles.getTiles().empty();
    addProjectsButton.setVisible (! hasTiles && libraryEmpty && errorText.isEmpty() && ! isLoading());
    // The button starts 22 px below the middle, while paint moves the empty text 22 px up, so the
    // two do not overlap.
    addProjectsButton.setBounds (contentRect.getX() + contentRect.getWidth() / 2 - 100,
                                 contentRect.getY() + contentRect.getHeight() / 2 + 22, 200, 29);

    tileViewport.setBounds (contentRect);
    tileViewport.setVisible (hasTiles);
    // The height of the grid follows from its width, so the width comes first, less the scroll
    // bar. The grid is at least as high as the viewport, so a few tiles still fill the view.
    const int gridWidth = juce::jmax (0, tileViewport.getWidth() - tileViewport.getScrollBarThickness());
    tiles.setSize (gridWidth, juce::jmax (tileViewport.getHeight(), tiles.heightFor (gridWidth)));
    // A new size can bring other tiles into view without any scrolling. A handler that calls a
    // setter ending in resized() comes back here, so it must not do that every time.
    if (hasTiles && onVisibleTilesChanged)
        onVisibleTilesChanged();
}

// Paints the background, the bar texts and the header, plus a message or the loading picture while
// there are no tiles. It measures nothing itself, so a rectangle that is out of date shows up as
// misplaced text.
void FilterStudioView::paint (juce::Graphics& g)
{
    g.fillAll (Palette::background);
    g.setColour (Palette::outline);
    g.fillRect (barLineRect);
    g.setColour (Palette::surface);
    g.fillRect (headerRect);
    g.setColour (Palette::outline);
    g.fillRect (headerRect.getX(), headerRect.getBottom() - 1, headerRect.getWidth(), headerRect.isEmpty() ? 0 : 1);

    const auto regular = TonvikLookAndFeel::font (11.0f, false);
    g.setFont (regular);
    g.setColour (Palette::textMuted);
    g.drawText (TRANS ("Sort"), sortLabelRect, juce::Justification::centredRight, true);
    g.drawText (countText, countRect, juce::Justification::centredLeft, true);

    if (! searchParts.empty())
    {
        // The saved state is restored at the end of this block, so the dots and the texts after it
        // are not clipped to the parts line.
        juce::Graphics::ScopedSaveState saved (g);
        g.reduceClipRegion (partsLineRect);
        g.drawText (TRANS ("Search:"), searchLabelRect, juce::Justification::centredLeft, false);
        const auto bold = TonvikLookAndFeel::font (11.0f, true);
        // setLoading and setError clear searchParts before the next layout clears partBounds, so
        // the index is checked against both.
        for (size_t i = 0; i < searchParts.size() && i < partBounds.size(); ++i)
        {
            const auto& part = searchParts[i];
            const auto& placed = partBounds[i];
            if (part.label.isNotEmpty())
            {
                g.setFont (bold);
                g.setColour (Palette::accent);
                g.drawText (part.label, placed.label, juce::Justification::centredLeft, false);
            }
            const auto chip = placed.chip.toFloat();
            g.setColour (Palette::raised);
            g.fillRoundedRectangle (chip, 3.0f);
            g.setColour (Palette::outline);
            g.drawRoundedRectangle (chip.getX() + 0.5f, chip.getY() + 0.5f, chip.getWidth() - 1.0f, chip.getHeight() - 1.0f, 3.0f, 1.0f);
            g.setFont (regular);
            g.setColour (Palette::text);
            g.drawText (part.word, placed.chip.reduced (7, 0), juce::Justification::centredLeft, false);
        }
        g.setColour (Palette::textFaint);
        g.drawText (TRANS ("in names, artist, genre and comment"), hintRect, juce::Justification::centredLeft, false);
    }

    if (! overflowRect.isEmpty())
    {
        g.setColour (Palette::textMuted);
        const auto y = (float) (overflowRect.getY() + overflowRect.getHeight() / 2 - 1);
        for (const int dx : { 0, 5, 10 })
            g.fillEllipse ((float) (overflowRect.getX() + dx), y, 2.0f, 2.0f);
    }

    g.setFont (regular);
    g.setColour (Palette::textMuted);
    if (mode != StudioMode::audioFiles)
        g.drawText (TRANS ("Group same notes"), groupLabelRect, juce::Justification::centredRight, true);
    g.drawText (note, noteRect, juce::Justification::centredLeft, true);

    if (! tiles.getTiles().empty())
        return;
    if (isLoading())
    {
        paintLoading (g, now() - loadingSince);
        return;
    }
    g.setFont (TonvikLookAndFeel::font (15.0f, false));
    g.drawFittedText (emptyText(), contentRect.translated (0, -22), juce::Justification::centred, 1);
}

// Ends without the text when LoadingRoll::paint returns false. The picture is shifted up by 30 px
// and the text stands 28 px below the middle. Its alpha comes from the same elapsed time, so text
// and picture keep the same clock.
void FilterStudioView::paintLoading (juce::Graphics& g, double elapsed)
{
    juce::Graphics::ScopedSaveState saved (g);
    g.reduceClipRegion (contentRect);
    const auto c = contentRect;
    if (! LoadingRoll::paint (g, { c.getX(), c.getY() - 30, c.getWidth(), c.getHeight() }, elapsed))
        return;
    g.setFont (TonvikLookAndFeel::font (15.0f, false));
    g.setColour (Palette::textSecondary.withMultipliedAlpha (LoadingRoll::alphaAt (elapsed)));
    g.drawText (TRANS ("Please wait a few seconds, the database is loading"), c.getX(), c.getY() + c.getHeight() / 2 + 28,
                c.getWidth(), 24, juce::Justification::centred, true);
}
