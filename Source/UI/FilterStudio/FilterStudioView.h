#pragma once

#include "UI/FilterStudio/StudioDock.h"
#include "UI/FilterStudio/StudioFilterPanel.h"
#include "UI/FilterStudio/StudioTiles.h"
#include "UI/FilterStudio/StudioViewRecords.h"
#include "UI/Widgets/SearchField.h"
#include "UI/Widgets/TonvikButton.h"
#include "UI/Widgets/TonvikChoice.h"
#include "UI/Widgets/TonvikToggle.h"
#include "UI/Widgets/VerticalResizer.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <optional>
#include <vector>

/** The Filter studio tab: a search bar (panel toggle, search field, sort, "Group same notes"),
    the filter panel with its drag handle, a header with the result count and the parsed search
    words, an optional note line with "Show", the grid of result tiles and the detail dock with
    its own handle; and the loading, error and empty-library states. It holds no filter logic:
    the controller hands it records through the setters and hears every user action through the
    callbacks, which it wires once. Widths and switches are reported, never stored here.
    Message thread only. */
class FilterStudioView : public juce::Component,
                         private juce::Timer
{
public:
    /** The filter panel's viewport; nothing but its type. */
    class PanelViewport : public juce::Viewport
    {
    };

    /** The grid's viewport: reports every move or resize of its visible area, and leaves the
        arrow keys to the main window's commands instead of scrolling with them. */
    class TileViewport : public juce::Viewport
    {
    public:
        std::function<void()> onVisibleAreaChanged;
        void visibleAreaChanged (const juce::Rectangle<int>&) override
        {
            if (onVisibleAreaChanged)
                onVisibleAreaChanged();
        }
        bool keyPressed (const juce::KeyPress&) override { return false; }
    };

    /** Where one parsed search word was laid out: its label and its chip. */
    struct SearchPartBounds
    {
        juce::Rectangle<int> label, chip;
    };

    FilterStudioView();
    ~FilterStudioView() override;

    std::function<void (const juce::String& text)> onSearch;
    std::function<void (const juce::String& text)> onSearchCommitted;
    std::function<void()> onClearRecentSearches;
    /** A Length or Pitch row, a cleared one of those, or a mode button; see StudioFilterPanel. */
    std::function<void (int kind, int index)> onChoose;
    std::function<void (int kind, int index)> onChooseMore;
    std::function<void (const juce::String& pluginKey, int role, bool missing)> onPluginFilter;
    /** A type chip, or (-1, -1) when the type choice is cleared. */
    std::function<void (int axis, int index)> onChooseType;
    /** "Clear" of the panel; the search field is already empty then. */
    std::function<void()> onClearFilters;
    std::function<void()> onShowHidden;
    std::function<void()> onAddProjects;
    /** The sort choice changed: the position in the current sort menu. */
    std::function<void (int menuIndex)> onSort;
    /** The similar-view tag of the search field was closed. */
    std::function<void()> onLeaveSimilar;
    std::function<void (bool grouped)> onGrouped;
    /** The visible tiles changed: the controller fetches their pictures and waveforms. */
    std::function<void()> onVisibleTilesChanged;
    /** byPointer is false when the arrow keys moved the selection. */
    std::function<void (long long id, bool byPointer)> onTileSelected;
    std::function<void (long long id, double position)> onPlayAt;
    std::function<void (long long id, juce::Component& source)> onDragTile;
    std::function<void (std::vector<long long> ids)> onSaveAs;
    std::function<void()> onTogglePlay;
    std::function<void (int width)> onDockWidthChanged;
    std::function<void (int width)> onFilterWidthChanged;
    std::function<void (bool open)> onFilterOpenChanged;
    std::function<void()> onSectionsChanged;
    std::function<void()> onDockClosed;

    SearchField& searchField() noexcept { return search; }
    /** How long the search waits for typing to pause before it runs on the whole text. */
    static constexpr int searchSettleMs = 150;
    StudioFilterPanel& filterPanel() noexcept { return panel; }
    StudioTiles& tileGrid() noexcept { return tiles; }
    StudioDock& detailDock() noexcept { return dock; }
    TonvikChoice& sortMenu() noexcept { return sortChoice; }
    TonvikToggle& groupSwitch() noexcept { return groupToggle; }
    TonvikButton& panelToggle() noexcept { return filterButton; }
    juce::TextButton& showHiddenButton() noexcept { return showButton; }
    juce::TextButton& addProjectsControl() noexcept { return addProjectsButton; }
    PanelViewport& panelView() noexcept { return panelViewport; }
    TileViewport& tileView() noexcept { return tileViewport; }
    VerticalResizer& panelResizer() noexcept { return filterResizer; }
    VerticalResizer& dockHandle() noexcept { return dockResizer; }

    void setFilterOpen (bool open);
    void setFilterWidth (int width);
    void setDockWidth (int width);
    int filterPanelWidth() const noexcept { return filterWidth; }
    int dockPanelWidth() const noexcept { return dockWidth; }
    bool isFilterOpen() const noexcept { return filterOpen; }

    /** 0 MIDI, 1 audio files, 2 both. */
    void setStudioMode (StudioMode mode);
    void setAudioMode (bool audio) { setStudioMode (audio ? StudioMode::audioFiles : StudioMode::midiClips); }
    StudioMode studioMode() const noexcept { return mode; }
    /** The sort menu of the current mode and view. */
    juce::StringArray sortNames() const;
    void showSort (int index);
    void setSortForBoth() { showSort (0); }
    int sortPosition() const noexcept { return sortIndex; }
    void showGrouped (bool on);
    void setGrouped (bool on);
    bool isGrouped() const noexcept { return grouped; }
    /** A source name turns the similar view on (search tag, "Similarity" sort); empty turns it off. */
    void setSimilarView (const juce::String& sourceName, int index);
    bool isSimilarView() const noexcept { return similarView; }

    void setSearchParts (std::vector<StudioSearchPart> parts);
    void setResults (std::vector<StudioTileView> tiles, const juce::String& countText, const juce::String& note);
    void setMenus (std::vector<StudioMenuValue> lengths, std::vector<StudioMenuValue> pitches);
    void setMoreMenus (StudioMoreMenus menus);
    void setTypeMenu (StudioTypeMenu menu);
    void setPluginChoices (std::vector<PluginFilterChoice> choices);
    void setLibraryEmpty (bool empty);
    void setError (const juce::String& text);
    void setLoading (bool loading);
    void setDock (StudioDockData data);
    void setWave (long long id, const std::vector<WavePoint>& points, const juce::String& note);
    void setPlayback (long long id, std::optional<double> position, std::optional<double> seconds);
    void setMotion (bool waves, bool notes);

    /** Nothing loads and no bar motion is fading. */
    bool resting() const;
    bool isLoading() const noexcept { return loadingSince >= 0.0; }
    double loadingStart() const noexcept { return loadingSince; }
    using juce::Timer::getTimerInterval;
    using juce::Timer::isTimerRunning;

    void selectTile (long long id, bool byPointer);
    /** The user closed the dock and has selected nothing since. */
    bool isDockClosedByUser() const noexcept { return dockClosed; }
    /** Moves the selection by the arrow keys; false when nothing moved. */
    bool moveTileSelection (int dx, int dy);
    /** Starts or stops the selected tile; false without one. */
    bool playSelectedTile();
    void clearFilters();
    void showUnknownItems();

    const juce::String& errorMessage() const noexcept { return errorText; }
    const juce::String& headerCount() const noexcept { return countText; }
    const juce::String& noteLine() const noexcept { return note; }
    /** The message painted instead of results, or empty while there are tiles or it is loading. */
    juce::String emptyText() const;
    const std::vector<SearchPartBounds>& searchPartBounds() const noexcept { return partBounds; }
    juce::Rectangle<int> headerBounds() const noexcept { return headerRect; }
    juce::Rectangle<int> countBounds() const noexcept { return countRect; }
    juce::Rectangle<int> barBounds() const noexcept { return barRect; }
    juce::Rectangle<int> noteBounds() const noexcept { return noteRect; }
    juce::Rectangle<int> contentBounds() const noexcept { return contentRect; }
    juce::Rectangle<int> hintBounds() const noexcept { return hintRect; }
    juce::Rectangle<int> overflowBounds() const noexcept { return overflowRect; }
    juce::Rectangle<int> partsLineBounds() const noexcept { return partsLineRect; }
    juce::Rectangle<int> sortLabelBounds() const noexcept { return sortLabelRect; }
    juce::Rectangle<int> groupLabelBounds() const noexcept { return groupLabelRect; }

    /** Lays the search bar out at the top of the area and takes it away. */
    void layoutSearchBar (juce::Rectangle<int>& area);

    void paint (juce::Graphics&) override;
    void resized() override;

private:
    void timerCallback() override;
    void connectSaveAs();
    void updateDockVisibility();
    void fillSortChoice();
    void updateFilterButton();
    void paintLoading (juce::Graphics&, double elapsed);
    static double now();

    SearchField search;
    TonvikChoice sortChoice;
    juce::TextButton showButton, addProjectsButton;
    TonvikButton filterButton;
    PanelViewport panelViewport;
    StudioFilterPanel panel;
    VerticalResizer filterResizer;
    int filterWidth = 250;
    bool filterOpen = true;
    TonvikToggle groupToggle;
    TileViewport tileViewport;
    StudioTiles tiles;
    StudioDock dock;
    VerticalResizer dockResizer;
    int dockWidth = 300;
    juce::String countText, note;
    std::vector<StudioSearchPart> searchParts;
    std::vector<SearchPartBounds> partBounds;
    juce::Rectangle<int> searchLabelRect, hintRect, partsLineRect, overflowRect, headerRect, countRect, barRect, barLineRect,
        sortLabelRect, groupLabelRect, noteRect, contentRect;
    juce::String errorText;
    double loadingSince = -1.0;
    bool libraryEmpty = false;
    bool grouped = true;
    bool similarView = false;
    bool dockClosed = false;
    StudioMode mode = StudioMode::midiClips;
    int sortIndex = 0;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (FilterStudioView)
};
