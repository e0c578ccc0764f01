/*
 * Shows plugin rows in a sortable table and keeps the selection by key, since row numbers change
 * with each sort. The model reads `rows` directly, while the header holds the sort column and
 * direction. sortRows() ties them together: it orders `rows`, refreshes the list box and then
 * selects the row of `selectedKey` again. While `selecting` is set, selection changes come from
 * this class itself and are not reported through `onSelect`.
 */
#include "UI/Plugins/PluginOverviewTable.h"

#include "UI/Library/ProjectRowPainter.h"
#include "UI/Theme/Palette.h"
#include "UI/Theme/TextMeasure.h"
#include "UI/Theme/TonvikLookAndFeel.h"
#include "UI/Plugins/PluginStatusLook.h"
#include "ViewModel/ShownNumber.h"

#include <algorithm>

namespace
{
constexpr int columnFlags = juce::TableHeaderComponent::visible | juce::TableHeaderComponent::resizable
                          | juce::TableHeaderComponent::draggable | juce::TableHeaderComponent::sortable;
// As a year, -1 lies below any real one, so plugins without a newest project come first in
// ascending order and last in descending order.
constexpr int maximumWidth = 1000, fallbackSortColumn = PluginOverviewTable::projectsColumn, absentYear = -1;

struct ColumnLook
{
    juce::Colour colour;
    float size;
};

ColumnLook lookOf (int columnId, const PluginOverviewRow& row, bool selected)
{
    using T = PluginOverviewTable;
    switch (columnId)
    {
        case T::pluginColumn: return { selected ? Palette::accentBright : Palette::text, 12.0f };
        case T::formatColumn: return { Palette::textSecondary, 11.0f };
        case T::projectsColumn: return { Palette::text, 12.0f };
        case T::statusColumn: return { PluginStatusLook::colour (row.status), 12.0f };
        default: return { Palette::textMuted, 12.0f };
    }
}

// Used for painting and for cellText(), so both give the same text. A missing installation date
// shows as "-", a missing newest year as an empty cell.
juce::String textOf (int columnId, const PluginOverviewRow& row)
{
    using T = PluginOverviewTable;
    switch (columnId)
    {
        case T::pluginColumn: return row.name;
        case T::makerColumn: return row.maker;
        case T::formatColumn: return row.formats.joinIntoString (", ");
        case T::projectsColumn: return ShownNumber::count (row.projectCount);
        case T::statusColumn: return PluginStatusLook::text (row);
        case T::newestColumn: return row.newestYear ? juce::String (*row.newestYear) : juce::String();
        case T::installedColumn: return row.installedAt ? T::dateText (*row.installedAt) : juce::String ("-");
        default: return {};
    }
}

juce::String monthName (int month)
{
    // Months count from 0, as juce::Time::getMonth() gives them; the default branch is December,
    // 11.
    switch (month)
    {
        case 0: return TRANS ("Jan");
        case 1: return TRANS ("Feb");
        case 2: return TRANS ("Mar");
        case 3: return TRANS ("Apr");
        case 4: return TRANS ("May");
        case 5: return TRANS ("Jun");
        case 6: return TRANS ("Jul");
        case 7: return TRANS ("Aug");
        case 8: return TRANS ("Sep");
        case 9: return TRANS ("Oct");
        case 10: return TRANS ("Nov");
        default: return TRANS ("Dec");
    }
}

/** Negative when a sorts before b in ascending order, before the name and key tie-breaks. */
int compareByColumn (int columnId, const PluginOverviewRow& a, const PluginOverviewRow& b)
{
    using T = PluginOverviewTable;
    // Differences are taken in 64 bits and reduced to -1, 0 or 1 before they become an int. Two
    // installation times 35 days apart differ by 3024000000 milliseconds, which would not fit into
    // 32 bits.
    const auto sign = [] (std::int64_t v) { return v < 0 ? -1 : v > 0 ? 1 : 0; };
    switch (columnId)
    {
        // Calls all rows equal, which leaves the order to the comparison by name in
        // sortRowsForExport().
        case T::pluginColumn: return 0;
        case T::makerColumn: return a.maker.compareIgnoreCase (b.maker);
        case T::formatColumn: return a.formats.joinIntoString (", ").compareIgnoreCase (b.formats.joinIntoString (", "));
        case T::projectsColumn: return sign ((std::int64_t) a.projectCount - b.projectCount);
        case T::newestColumn: return sign ((std::int64_t) a.newestYear.value_or (absentYear) - b.newestYear.value_or (absentYear));
        case T::installedColumn:
            // Pairs with just one date are settled by the caller before this is reached, so 0 here
            // means equal times or two undated rows.
            return a.installedAt && b.installedAt ? sign (*a.installedAt - *b.installedAt) : 0;
        // Status sorts by the numeric value of the enumerators, so reordering them changes the
        // order in the table.
        default: return sign ((std::int64_t) a.status - (std::int64_t) b.status);
    }
}
} // namespace

class PluginOverviewTable::Model : public juce::TableListBoxModel
{
public:
    explicit Model (PluginOverviewTable& t) : table (t) {}

    int getNumRows() override { return (int) table.rows.size(); }

    void paintRowBackground (juce::Graphics& g, int, int width, int height, bool selected) override
    {
        ProjectRowPainter::paintBackground (g, { 0, 0, width, height }, selected);
    }

    void paintCell (juce::Graphics& g, int row, int columnId, int width, int height, bool selected) override
    {
        // A list box may ask to paint rows beyond the end of the data.
        if (! juce::isPositiveAndBelow (row, (int) table.rows.size()))
            return;
        const auto& shown = table.rows[(size_t) row];
        const auto look = lookOf (columnId, shown, selected);
        g.setColour (look.colour);
        g.setFont (TonvikLookAndFeel::font (look.size, false));
        g.drawText (textOf (columnId, shown), 6, 0, juce::jmax (0, width - 12), juce::jmax (0, height), cellJustification (columnId), true);
    }

    void sortOrderChanged (int columnId, bool forwards) override { table.header->requestSort (columnId, forwards); }

    juce::String getCellTooltip (int row, int columnId) override { return table.cellTooltip (row, columnId); }

    void selectedRowsChanged (int lastRow) override
    {
        // Clearing the selection reports row -1, which is turned away here too: `selectedKey` then
        // keeps its value and `onSelect` is not called.
        if (table.selecting || ! juce::isPositiveAndBelow (lastRow, (int) table.rows.size()))
            return;
        // Stored before the callback, so that a handler which sets new rows finds the new key in
        // place.
        table.selectedKey = table.rows[(size_t) lastRow].key;
        if (table.onSelect)
            table.onSelect (table.selectedKey);
    }

private:
    PluginOverviewTable& table;
};

PluginOverviewTable::PluginOverviewTable() : model (std::make_unique<Model> (*this))
{
    setTitle (TRANS ("Plugins"));
    auto made = std::make_unique<TonvikTableHeader> (
        [] (int) { return true; }, TRANS ("Plugins"), [this] (int, bool) { sortRows(); },
        [this]
        {
            if (onLayoutChanged)
                onLayoutChanged (layoutState());
        },
        [] (int columnId) { return columnHint (columnId); }, fallbackSortColumn);
    // The list box takes ownership of the header further down. This plain pointer stays for access
    // to it and is valid as long as the box keeps that header.
    header = made.get();
    header->onFilterClicked = [this] (int columnId, juce::Rectangle<int> area)
    {
        // The button's area arrives relative to the header and is passed on in screen coordinates
        // with its size unchanged.
        if (onFilterButton)
            onFilterButton (columnId, area.withPosition (header->localPointToGlobal (area.getPosition())));
    };

    const auto titleFont = TonvikLookAndFeel::font (10.0f, false);
    const auto add = [&] (const juce::String& title, int id, int width, int minimum, bool grows)
    {
        // Growing columns are at least as wide as their translated title plus 66. A title 40 wide
        // in the Projects column gives 106, which replaces both the minimum of 45 and the starting
        // width of 70.
        const int least = grows ? juce::jmax (minimum, TextMeasure::width (title, titleFont) + 66) : minimum;
        // The header keeps a width below the least as given, and fitting the columns to the
        // table would then overflow it once the least is applied.
        header->addColumn (title, id, juce::jmax (width, least), least, maximumWidth, columnFlags);
    };
    add (TRANS ("Plugin"), pluginColumn, 190, 70, false);
    add (TRANS ("Maker"), makerColumn, 130, 50, true);
    add (TRANS ("Format"), formatColumn, 100, 45, true);
    add (TRANS ("Projects"), projectsColumn, 70, 45, true);
    add (TRANS ("Status"), statusColumn, 150, 55, false);
    add (TRANS ("Newest project"), newestColumn, 110, 55, true);
    add (TRANS ("Installed on"), installedColumn, 110, 60, true);
    // The same two columns that cellJustification() centres, so that titles stand above their
    // values.
    header->centredColumns = { projectsColumn, newestColumn };

    header->setPopupMenuActive (false);
    header->setStretchToFitActive (true);
    // Descending by number of projects, so the most used plugins come first.
    header->setSortColumnId (projectsColumn, false);
    header->focusOn (projectsColumn);
    header->updateTitle();

    box.setHeader (std::move (made));
    box.setHeaderHeight (headerHeight);
    box.setRowHeight (rowHeight);
    box.setColour (juce::ListBox::backgroundColourId, Palette::background);
    box.setModel (model.get());
    header->requestSort (projectsColumn, false);
    addAndMakeVisible (box);
}

PluginOverviewTable::~PluginOverviewTable()
{
    // The model is detached before the members are destroyed, so the box cannot call a model that
    // is already gone, whatever the order of the members.
    box.setModel (nullptr);
}

juce::String PluginOverviewTable::columnHint (int columnId)
{
    if (columnId == installedColumn)
        return TRANS ("Date of the plugin file on this computer.");
    if (columnId == newestColumn)
        return TRANS ("Year of the newest project that uses this plugin.");
    return {};
}

juce::Justification PluginOverviewTable::cellJustification (int columnId)
{
    if (columnId == projectsColumn || columnId == newestColumn)
        return juce::Justification::centred;
    if (columnId == installedColumn)
        return juce::Justification::centredRight;
    return juce::Justification::centredLeft;
}

juce::String PluginOverviewTable::dateText (std::int64_t millisecondsSince1970)
{
    const juce::Time time (millisecondsSince1970);
    return juce::String (time.getDayOfMonth()) + " " + monthName (time.getMonth()) + " " + juce::String (time.getYear());
}

void PluginOverviewTable::setRows (std::vector<PluginOverviewRow> newRows)
{
    rows = std::move (newRows);
    sortRows();
    // The height of the box depends on whether there are rows, so a change from empty to filled,
    // or back, needs a new layout.
    resized();
    repaint();
}

void PluginOverviewTable::setEmptyMessage (const juce::String& message)
{
    emptyMessage = message;
    repaint();
}

void PluginOverviewTable::selectKey (const juce::String& key)
{
    // The key is kept even if no row has it at present; a later setRows() that brings the row
    // selects it then.
    selectedKey = key;
    showSelection();
}

void PluginOverviewTable::showSelection()
{
    const juce::ScopedValueSetter<bool> quiet (selecting, true);
    const auto found = std::find_if (rows.begin(), rows.end(), [this] (const PluginOverviewRow& row) { return row.key == selectedKey; });
    // Selects without scrolling, so that sorting or new rows do not make the list jump.
    if (found != rows.end())
        box.selectRow ((int) (found - rows.begin()), true, true);
    else
        box.deselectAllRows();
}

juce::String PluginOverviewTable::keyInRow (int row) const
{
    return juce::isPositiveAndBelow (row, (int) rows.size()) ? rows[(size_t) row].key : juce::String();
}

void PluginOverviewTable::sortRowsForExport (std::vector<PluginOverviewRow>& toSort) const
{
    // Column and direction come from the header, so an exported list follows the order on screen,
    // even if it holds other rows than the table.
    const int column = sortColumn();
    const bool forwards = sortAscending();
    std::stable_sort (toSort.begin(), toSort.end(), [column, forwards] (const PluginOverviewRow& a, const PluginOverviewRow& b)
    {
        // Undated plugins stay last whichever way the dates run.
        if (column == installedColumn && a.installedAt.has_value() != b.installedAt.has_value())
            return a.installedAt.has_value();
        int v = compareByColumn (column, a, b);
        // Names are compared without regard to case, and the key decides between equal names, so
        // the result does not depend on the incoming order.
        if (v == 0)
            v = a.name.compareIgnoreCase (b.name);
        if (v == 0)
            v = a.key.compare (b.key);
        // The direction applies to the tie-breaks as well: in descending order, of two plugins
        // with 5 projects each, B comes before A. Equal rows give false either way, as the sort
        // requires.
        return forwards ? v < 0 : v > 0;
    });
}

void PluginOverviewTable::sortRows()
{
    sortRowsForExport (rows);
    {
        // The list drops a selection beyond its new end and would report that.
        const juce::ScopedValueSetter<bool> quiet (selecting, true);
        box.updateContent();
    }
    // Must follow updateContent(): the selected plugin may have moved to another row, and the box
    // has to know the new number of rows first.
    showSelection();
    box.repaint();
}

int PluginOverviewTable::sortColumn() const
{
    return header->getSortColumnId();
}

bool PluginOverviewTable::sortAscending() const
{
    return header->isSortedForwards();
}

juce::String PluginOverviewTable::layoutState() const
{
    return header->toString();
}

void PluginOverviewTable::restoreLayout (const juce::String& layout)
{
    header->restoreLayout (layout, fallbackSortColumn);
    // The restored layout may carry another sort column or direction.
    sortRows();
}

void PluginOverviewTable::restoreLayout (const juce::String& layout, bool moveStatus)
{
    restoreLayout (layout);
    // With either column hidden there is no position to correct, and the restored order stays.
    if (! moveStatus || ! header->isColumnVisible (projectsColumn) || ! header->isColumnVisible (statusColumn))
        return;
    // Both positions count visible columns, as moveColumn() expects.
    const int projects = header->getIndexOfColumnId (projectsColumn, true);
    const int status = header->getIndexOfColumnId (statusColumn, true);
    if (status == projects + 1)
        return;
    // Behind Projects as it stands once Status is taken out of the order.
    const int behind = status < projects ? projects : projects + 1;
    // With Projects at 3 and Status at 1, taking Status out shifts Projects to 2, so Status goes
    // to 3. With Status at 6, Projects stays at 3 and Status goes to 4.
    header->moveColumn (statusColumn, juce::jmin (header->getNumColumns (true) - 1, behind));
}

void PluginOverviewTable::setFilterColumns (const std::set<int>& columnIds)
{
    header->setFilterColumns (columnIds);
}

void PluginOverviewTable::setFilterActive (int columnId, bool active)
{
    header->setFilterActive (columnId, active);
}

juce::String PluginOverviewTable::cellText (int row, int columnId) const
{
    return juce::isPositiveAndBelow (row, (int) rows.size()) ? textOf (columnId, rows[(size_t) row]) : juce::String();
}

juce::String PluginOverviewTable::cellTooltip (int row, int columnId) const
{
    if (! juce::isPositiveAndBelow (row, (int) rows.size()))
        return {};
    if (columnId == statusColumn)
        return PluginStatusLook::tooltip (rows[(size_t) row]);
    // The full name, because the cell cuts it short when the column is too narrow.
    if (columnId == pluginColumn)
        return rows[(size_t) row].name;
    return {};
}

juce::Colour PluginOverviewTable::statusColour (int row) const
{
    return juce::isPositiveAndBelow (row, (int) rows.size()) ? PluginStatusLook::colour (rows[(size_t) row].status) : juce::Colour();
}

juce::Rectangle<int> PluginOverviewTable::columnBounds (int columnId) const
{
    if (! header->isColumnVisible (columnId))
        return {};
    // Position and width are the header's, and the height is that of one row; the result is not
    // the place of a particular row.
    return header->getColumnPosition (header->getIndexOfColumnId (columnId, true)).withHeight (rowHeight);
}

void PluginOverviewTable::sortBy (int columnId, bool forwards)
{
    // The header is set first because sortRows() reads column and direction back from it.
    header->setSortColumnId (columnId, forwards);
    header->requestSort (columnId, forwards);
}

void PluginOverviewTable::clickRow (int row)
{
    if (! juce::isPositiveAndBelow (row, (int) rows.size()))
        return;
    // `selecting` is not set here, so the change is reported through `onSelect` as with a real
    // click. The row is also scrolled into view.
    box.selectRow (row, false, true);
}

void PluginOverviewTable::paint (juce::Graphics& g)
{
    // The message is drawn behind the list box and can be seen because resized() shrinks the box
    // to its header when there are no rows.
    if (! rows.empty() || emptyMessage.isEmpty())
        return;
    g.setColour (Palette::textMuted);
    g.setFont (TonvikLookAndFeel::font (12.0f, false));
    g.drawFittedText (emptyMessage, getLocalBounds().withTrimmedTop (headerHeight), juce::Justification::centred, 2);
}

void PluginOverviewTable::resized()
{
    auto bounds = getLocalBounds();
    if (rows.empty())
        bounds.setHeight (juce::jmin (bounds.getHeight(), headerHeight));
    box.setBounds (bounds);
}
