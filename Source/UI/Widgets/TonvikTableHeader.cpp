/*
 * Adds resizing, filter buttons, keyboard sorting and sort reports to the framework's header,
 * which still does the rest. A press is claimed in a fixed order, resize edge first, then filter
 * button, then the base class, and the claim is held in resizingColumnId or pressedFilterColumn
 * until release. A column id of 0 means "none" throughout. Sorts made here and those passed to
 * requestSort meet in report, which passes on only real changes. Columns must be added before
 * restoreLayout runs, because it reads their ids, widths and sort rights.
 */
#include "UI/Widgets/TonvikTableHeader.h"

#include "UI/Theme/Palette.h"
#include "UI/Theme/TonvikLookAndFeel.h"

#include <cmath>

namespace
{
// The framework grabs an edge only 3 px either side, too little to hit reliably.
constexpr int grabDistance = 7;
// The inset less the width leaves 6 px right of the button. With a column edge at 200 the button
// covers 170 to 193 and the grab zone starts at 194, so the two just miss each other.
constexpr int filterButtonWidth = 24, filterButtonHeight = 22, filterButtonInset = 30;
} // namespace

TonvikTableHeader::TonvikTableHeader (std::function<bool (int)> canSortColumn,
                                      const juce::String& title,
                                      std::function<void (int, bool)> sortChanged,
                                      std::function<void()> layoutChanged,
                                      std::function<juce::String (int)> tooltipForColumn,
                                      int initialSortColumn)
    : canSort (std::move (canSortColumn)),
      tableTitle (title),
      onSortChanged (std::move (sortChanged)),
      onLayoutChanged (std::move (layoutChanged)),
      columnTooltip (std::move (tooltipForColumn)),
      reportedColumn (initialSortColumn)
{
    // restoreLayout and sortByKeyboard call canSort without a null check, while the other
    // callbacks are tested before use.
    jassert (canSort != nullptr);
    setWantsKeyboardFocus (true);
    setMouseClickGrabsKeyboardFocus (false);
    setTitle (tableTitle);
}

void TonvikTableHeader::addColumn (const juce::String& name, int columnId, int width, int minimumWidth,
                                   int maximumWidth, int propertyFlags, int insertIndex)
{
    // resizeEdgeAt consults only this set, so a column added through the base class's own
    // addColumn would get no wide grab zone.
    if ((propertyFlags & resizable) != 0)
        resizableColumns.insert (columnId);
    TableHeaderComponent::addColumn (name, columnId, width, minimumWidth, maximumWidth, propertyFlags, insertIndex);
}

// Rounds the text up so that a fraction of a pixel cannot cut it off: text 41.3 px wide gives 16 +
// 42 + 2 = 60.
int TonvikTableHeader::titleWidth (const juce::String& title)
{
    // The label's insets and font as the look-and-feel draws them.
    return 16 + (int) std::ceil (TonvikLookAndFeel::font (10.0f, false).getStringWidthFloat (title)) + 2;
}

//==============================================================================
int TonvikTableHeader::firstVisibleColumn() const
{
    return getNumColumns (true) > 0 ? getColumnIdOfIndex (0, true) : 0;
}

int TonvikTableHeader::visibleOrFirst (int columnId) const
{
    return isColumnVisible (columnId) ? columnId : firstVisibleColumn();
}

// The visibility test comes first because getColumnPosition expects an index among visible
// columns, which a hidden column does not have. Callers test for the empty result instead.
juce::Rectangle<int> TonvikTableHeader::columnBounds (int columnId) const
{
    if (! isColumnVisible (columnId))
        return {};
    return getColumnPosition (getIndexOfColumnId (columnId, true));
}

juce::Rectangle<int> TonvikTableHeader::filterButtonBounds (int columnId) const
{
    const auto column = columnBounds (columnId);
    if (column.isEmpty())
        return {};
    // In a header 28 px high, a column ending at 200 gets its button at x 170, y 3.
    return { column.getRight() - filterButtonInset, (getHeight() - filterButtonHeight) / 2, filterButtonWidth,
             filterButtonHeight };
}

int TonvikTableHeader::resizeEdgeAt (int x) const
{
    // Starting at the limit makes the comparison below refuse a distance of exactly 7. With edges
    // at 100 and 108, x = 104 is 4 px from both and picks 100, while x = 105 picks 108.
    int best = 0, bestDistance = grabDistance;
    const int visible = getNumColumns (true);
    for (int index = 0; index < visible; ++index)
    {
        const int id = getColumnIdOfIndex (index, true);
        const int distance = std::abs (x - getColumnPosition (index).getRight());
        // Strictly nearer only: at equal distance the leftmost edge keeps it.
        if (resizableColumns.count (id) > 0 && distance < bestDistance)
        {
            best = id;
            bestDistance = distance;
        }
    }
    return best;
}

// A hidden filter column has empty bounds, which contain no point, so it can never be hit.
int TonvikTableHeader::filterAt (juce::Point<int> point) const
{
    for (const int id : filterColumns)
        if (filterButtonBounds (id).contains (point))
            return id;
    return 0;
}

void TonvikTableHeader::setFilterColumns (const std::set<int>& columnIds)
{
    // Active marks are kept apart from this set, so a column left out here keeps its mark but is
    // not drawn with a button.
    filterColumns = columnIds;
    repaint();
}

void TonvikTableHeader::setFilterActive (int columnId, bool active)
{
    if (active)
        activeFilters.insert (columnId);
    else
        activeFilters.erase (columnId);
    repaint();
}

// With no visible column at all, the requested id is kept as it is.
void TonvikTableHeader::focusOn (int columnId)
{
    const int first = firstVisibleColumn();
    focusColumnId = isColumnVisible (columnId) || first == 0 ? columnId : first;
    repaint();
}

//==============================================================================
void TonvikTableHeader::updateTitle()
{
    const int column = getSortColumnId();
    if (column == 0)
    {
        setTitle (tableTitle);
        return;
    }
    // The placeholder is replaced after translation, so a translation may put the column name
    // anywhere in the phrase.
    setTitle (TRANS ("Sort by COLUMN").replace ("COLUMN", getColumnName (column)) + " "
              + (isSortedForwards() ? TRANS ("ascending") : TRANS ("descending")));
}

void TonvikTableHeader::report (int columnId, bool forwards)
{
    if (restoring || (columnId == reportedColumn && forwards == reportedForwards))
        return;
    // Stored before the callback runs, so a callback that leads back here with the same sort is
    // stopped by the test above.
    reportedColumn = columnId;
    reportedForwards = forwards;
    if (onSortChanged)
        onSortChanged (columnId, forwards);
}

void TonvikTableHeader::requestSort (int columnId, bool forwards)
{
    // The title is refreshed even when report then drops the sort as already known or because a
    // layout is being restored.
    updateTitle();
    report (columnId, forwards);
}

void TonvikTableHeader::restoreLayout (const juce::String& saved, int defaultSortColumn)
{
    // Holds back report while the steps below change the sort.
    restoring = true;
    restoreFromString (saved);

    // The saved widths may predate the limits the columns are added with now.
    for (int index = 0; index < getNumColumns (false); ++index)
    {
        const int id = getColumnIdOfIndex (index, false);
        setColumnWidth (id, getColumnWidth (id));
    }

    // canSort is not asked about 0, the unsorted case. The default column is not put to it either,
    // so callers must pass one that it accepts.
    const int sorted = getSortColumnId();
    if (sorted == 0 || ! canSort (sorted))
        setSortColumnId (defaultSortColumn, true);

    // Taking the restored sort as already reported means that a later requestSort with the same
    // values stays silent.
    reportedColumn = getSortColumnId();
    reportedForwards = isSortedForwards();
    focusOn (defaultSortColumn);
    updateTitle();
    restoring = false;
}

//==============================================================================
void TonvikTableHeader::mouseDown (const juce::MouseEvent& e)
{
    pressedFilterColumn = 0;
    const bool menuClick = e.mods.isPopupMenu();
    // The edge is tested before the filter button, so it wins where a narrow column's button
    // reaches into its left neighbour's grab zone. A menu click skips both and goes to the base
    // class.
    resizingColumnId = menuClick || getNumColumns (true) == 0 ? 0 : resizeEdgeAt (e.x);

    if (resizingColumnId != 0)
    {
        // mouseDrag adds the whole distance since the press to this width. From 120, drags of 15
        // and then 40 give 135 and 160; adding to the current width would count the first 15
        // twice. The base class does not see this press, so it cannot start a sort or a column
        // move.
        resizeStartWidth = getColumnWidth (resizingColumnId);
        return;
    }
    if (! menuClick)
    {
        pressedFilterColumn = filterAt (e.getPosition());
        if (pressedFilterColumn != 0)
            return;
    }
    TableHeaderComponent::mouseDown (e);
}

void TonvikTableHeader::mouseDrag (const juce::MouseEvent& e)
{
    // Dragging off a filter button must not turn into a column move in the base class.
    if (pressedFilterColumn != 0)
        return;
    if (resizingColumnId != 0)
    {
        // The framework applies the column's own width limits.
        setColumnWidth (resizingColumnId, resizeStartWidth + e.getDistanceFromDragStartX());
        repaint();
        return;
    }
    TableHeaderComponent::mouseDrag (e);
}

void TonvikTableHeader::mouseUp (const juce::MouseEvent& e)
{
    if (pressedFilterColumn != 0)
    {
        // Cleared before the callback, so no press is pending if the callback opens something that
        // handles the mouse. Releasing outside the button cancels the click, and neither case
        // reports a layout change.
        const int column = std::exchange (pressedFilterColumn, 0);
        const auto bounds = filterButtonBounds (column);
        if (bounds.contains (e.getPosition()) && onFilterClicked)
            onFilterClicked (column, bounds);
        return;
    }

    if (resizingColumnId != 0)
    {
        resizingColumnId = 0;
        repaint();
    }
    else
    {
        TableHeaderComponent::mouseUp (e);
    }
    // Also runs after a plain click that moved nothing, so the callback must accept an unchanged
    // layout.
    if (onLayoutChanged)
        onLayoutChanged();
}

void TonvikTableHeader::mouseMove (const juce::MouseEvent& e)
{
    TableHeaderComponent::mouseMove (e);

    const int edge = resizeEdgeAt (e.x);
    if (edge != hoveredEdgeColumn)
    {
        hoveredEdgeColumn = edge;
        repaint();
    }

    // In a filter column this text replaces columnTooltip across the whole column, not just over
    // the button.
    const int column = getColumnIdAtX (e.x);
    if (column != 0 && isFilterColumn (column))
        setTooltip (TRANS ("Filter COLUMN").replace ("COLUMN", getColumnName (column)));
    else
        setTooltip (column != 0 && columnTooltip ? columnTooltip (column) : juce::String());

    const int filter = filterAt (e.getPosition());
    if (filter != hoveredFilterColumn)
    {
        hoveredFilterColumn = filter;
        repaint();
    }
}

void TonvikTableHeader::mouseExit (const juce::MouseEvent& e)
{
    TableHeaderComponent::mouseExit (e);
    hoveredEdgeColumn = 0;
    hoveredFilterColumn = 0;
    repaint();
}

juce::MouseCursor TonvikTableHeader::getMouseCursor()
{
    // The hover fields are refreshed by mouseMove, which does not arrive during a drag, so they
    // are ignored while a button is down. A running resize keeps its cursor wherever the pointer
    // goes.
    const bool buttonDown = isMouseButtonDown();
    if (resizingColumnId != 0 || (hoveredEdgeColumn != 0 && ! buttonDown))
        return juce::MouseCursor::LeftRightResizeCursor;
    if (hoveredFilterColumn != 0 && ! buttonDown)
        return juce::MouseCursor::PointingHandCursor;
    return TableHeaderComponent::getMouseCursor();
}

void TonvikTableHeader::reactToMenuItem (int menuReturnId, int columnIdClicked)
{
    // The base class applies the menu choice first, so the callback reads the new layout.
    TableHeaderComponent::reactToMenuItem (menuReturnId, columnIdClicked);
    if (onLayoutChanged)
        onLayoutChanged();
}

//==============================================================================
void TonvikTableHeader::sortByKeyboard()
{
    const int column = visibleOrFirst (focusColumnId);
    if (! canSort (column))
        return;
    // Repeating the sort on the same column flips its direction, and another column starts
    // forwards. If column 3 is sorted forwards, Return on it sorts backwards, while Return on
    // column 5 sorts that forwards.
    const bool forwards = column == getSortColumnId() ? ! isSortedForwards() : true;
    setSortColumnId (column, forwards);
    updateTitle();
    report (column, forwards);
    if (onLayoutChanged)
        onLayoutChanged();
}

bool TonvikTableHeader::keyPressed (const juce::KeyPress& key)
{
    const int visible = getNumColumns (true);
    // Also protects the remainder below from a division by zero.
    if (visible == 0)
        return false;

    const bool left = key.isKeyCode (juce::KeyPress::leftKey);
    if (left || key.isKeyCode (juce::KeyPress::rightKey))
    {
        const int index = juce::jmax (0, getIndexOfColumnId (visibleOrFirst (focusColumnId), true));
        // Adding visible - 1 steps left without a negative remainder. With 4 columns, Left from 0
        // gives 3 % 4 = 3 and Right from 3 gives 4 % 4 = 0.
        const int next = (index + (left ? visible - 1 : 1)) % visible;
        focusColumnId = getColumnIdOfIndex (next, true);
        repaint();
        return true;
    }
    if (key.isKeyCode (juce::KeyPress::returnKey) || key.isKeyCode (juce::KeyPress::spaceKey))
    {
        // The key counts as used even when canSort refuses the column.
        sortByKeyboard();
        return true;
    }
    return false;
}

void TonvikTableHeader::focusGained (FocusChangeType cause)
{
    // The ring appears only when Tab brought the focus here.
    focusRing = cause == focusChangedByTabKey;
    repaint();
}

void TonvikTableHeader::focusLost (FocusChangeType)
{
    focusRing = false;
    repaint();
}

//==============================================================================
void TonvikTableHeader::paintOverChildren (juce::Graphics& g)
{
    for (const int id : filterColumns)
        TonvikLookAndFeel::drawTableHeaderFilterButton (g, filterButtonBounds (id), isFilterActive (id),
                                                        id == hoveredFilterColumn);

    // The edge being dragged takes precedence over a hovered one. With neither, the id is 0, its
    // bounds are empty and no bar is drawn.
    const int edgeColumn = resizingColumnId != 0 ? resizingColumnId : hoveredEdgeColumn;
    const auto edge = columnBounds (edgeColumn);
    if (! edge.isEmpty())
    {
        g.setColour (Palette::textMuted);
        // The bar straddles the edge, one pixel on each side, and jmax keeps its height from going
        // negative in a header under 8 px high.
        g.fillRect (edge.getRight() - 1, 4, 2, juce::jmax (0, getHeight() - 8));
    }

    if (focusRing)
    {
        const auto focused = columnBounds (focusColumnId);
        if (! focused.isEmpty())
        {
            g.setColour (Palette::accent);
            g.drawRect (focused.reduced (1), 1);
        }
    }
}
