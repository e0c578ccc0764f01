#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <set>

/** The header of every table: the framework's header (ids, widths, visibility, reordering by
    drag, the right-click column menu, click-to-sort) with a wide grab zone for resizing,
    filter buttons in chosen columns, a veto on the sort column, keyboard focus and sorting,
    an accessible title that names the sort, and callbacks for sort and layout changes.
    Message thread only. */
class TonvikTableHeader : public juce::TableHeaderComponent,
                          public juce::SettableTooltipClient
{
public:
    /** `canSort` must be given; the other callbacks may be empty. The reported sort starts as
        `initialSortColumn`, forwards. */
    TonvikTableHeader (std::function<bool (int columnId)> canSort,
                       const juce::String& tableTitle,
                       std::function<void (int columnId, bool forwards)> onSortChanged,
                       std::function<void()> onLayoutChanged,
                       std::function<juce::String (int columnId)> columnTooltip,
                       int initialSortColumn);

    /** Called when a filter button is clicked, with the column and the button's bounds. */
    std::function<void (int columnId, juce::Rectangle<int> buttonBounds)> onFilterClicked;

    /** Columns whose label is centred. */
    std::set<int> centredColumns;

    /** Adds a column; one with the resizable flag gets this header's own wide grab zone. */
    void addColumn (const juce::String& name, int columnId, int width, int minimumWidth = 30,
                    int maximumWidth = -1, int propertyFlags = defaultFlags, int insertIndex = -1);

    /** The width at which a column shows this title whole, without a sort mark. */
    static int titleWidth (const juce::String& title);

    /** Applies a layout saved by toString(). Never calls onSortChanged: when the saved sort
        column is gone or refused, the table is sorted by `defaultSortColumn` forwards, and
        the owner reads the sort from the header afterwards. */
    void restoreLayout (const juce::String& saved, int defaultSortColumn);

    /** The keyboard acts on this column, or on the first visible one when it is hidden. */
    void focusOn (int columnId);

    /** Called by the owning table when its model's sort changed; reports a new sort once. */
    void requestSort (int columnId, bool forwards);

    void setFilterColumns (const std::set<int>& columnIds);
    void setFilterActive (int columnId, bool active);
    bool isFilterColumn (int columnId) const { return filterColumns.count (columnId) > 0; }
    bool isFilterActive (int columnId) const { return activeFilters.count (columnId) > 0; }

    /** 24 by 22, its left edge 30 px left of the column's right edge, vertically centred;
        empty for a hidden column. */
    juce::Rectangle<int> filterButtonBounds (int columnId) const;

    /** The resizable column whose right edge is nearest to x and less than 7 px away, else 0. */
    int resizeEdgeAt (int x) const;

    /** Sets the accessible title: the table title, or the column and direction of the sort. */
    void updateTitle();

    int focusColumn() const noexcept { return focusColumnId; }
    int resizingColumn() const noexcept { return resizingColumnId; }
    int hoveredEdge() const noexcept { return hoveredEdgeColumn; }
    int hoveredFilter() const noexcept { return hoveredFilterColumn; }
    bool showsFocusRing() const noexcept { return focusRing; }
    std::pair<int, bool> reportedSort() const noexcept { return { reportedColumn, reportedForwards }; }

    void mouseMove (const juce::MouseEvent&) override;
    void mouseExit (const juce::MouseEvent&) override;
    void mouseDown (const juce::MouseEvent&) override;
    void mouseDrag (const juce::MouseEvent&) override;
    void mouseUp (const juce::MouseEvent&) override;
    juce::MouseCursor getMouseCursor() override;
    void paintOverChildren (juce::Graphics&) override;
    bool keyPressed (const juce::KeyPress&) override;
    void focusGained (FocusChangeType) override;
    void focusLost (FocusChangeType) override;
    void reactToMenuItem (int menuReturnId, int columnIdClicked) override;

private:
    int firstVisibleColumn() const;
    int visibleOrFirst (int columnId) const;
    int filterAt (juce::Point<int>) const;
    juce::Rectangle<int> columnBounds (int columnId) const;
    void report (int columnId, bool forwards);
    void sortByKeyboard();

    std::function<bool (int)> canSort;
    juce::String tableTitle;
    std::function<void (int, bool)> onSortChanged;
    std::function<void()> onLayoutChanged;
    std::function<juce::String (int)> columnTooltip;

    int reportedColumn = 0;
    bool reportedForwards = true;
    int focusColumnId = 0;
    bool focusRing = false, restoring = false;
    std::set<int> resizableColumns, filterColumns, activeFilters;
    int pressedFilterColumn = 0, hoveredFilterColumn = 0;
    int resizingColumnId = 0, resizeStartWidth = 0, hoveredEdgeColumn = 0;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (TonvikTableHeader)
};
