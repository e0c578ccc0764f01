#pragma once

#include "Plugins/Catalogue/PluginOverviewRow.h"
#include "UI/Widgets/TonvikTableHeader.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <memory>
#include <set>
#include <vector>

/** The Plugins main tab's table: one line per shown plugin with name, maker, formats, project
    count, status, year of the newest project and installation date. It sorts by the header's
    column, keeps the selection by row key, shows a message while empty, reports its column
    layout and passes clicks on the header's filter buttons on as screen areas. Only clicks on
    rows are reported as selections. Message thread only. */
class PluginOverviewTable : public juce::Component
{
public:
    enum Column
    {
        pluginColumn = 1,
        makerColumn = 2,
        formatColumn = 3,
        projectsColumn = 4,
        newestColumn = 5,
        installedColumn = 6,
        statusColumn = 7
    };

    static constexpr int headerHeight = 30, rowHeight = 28;

    PluginOverviewTable();
    ~PluginOverviewTable() override;

    std::function<void (const juce::String& layout)> onLayoutChanged;
    /** A row was clicked (or chosen by key). */
    std::function<void (const juce::String& key)> onSelect;
    /** A header filter button was clicked: its column and its area on the screen. */
    std::function<void (int columnId, juce::Rectangle<int> screenArea)> onFilterButton;

    /** Replaces the rows and sorts them. */
    void setRows (std::vector<PluginOverviewRow> rows);
    void setEmptyMessage (const juce::String&);
    /** Selects the first row of the key without scrolling, or no row; not reported. */
    void selectKey (const juce::String& key);
    void showSelection();
    /** The key of a row, empty outside the rows. */
    juce::String keyInRow (int row) const;
    void sortRows();
    /** Sorts any rows as the header sorts the table. */
    void sortRowsForExport (std::vector<PluginOverviewRow>& rows) const;
    int sortColumn() const;
    bool sortAscending() const;

    juce::String layoutState() const;
    void restoreLayout (const juce::String& layout);
    /** With `moveStatus`, a layout whose Status column is not right behind Projects gets it
        moved there, for layouts saved before that column moved. */
    void restoreLayout (const juce::String& layout, bool moveStatus);
    void setFilterColumns (const std::set<int>& columnIds);
    void setFilterActive (int columnId, bool active);

    const std::vector<PluginOverviewRow>& shownRows() const noexcept { return rows; }
    const juce::String& selectedRowKey() const noexcept { return selectedKey; }
    const juce::String& emptyText() const noexcept { return emptyMessage; }
    juce::String cellText (int row, int columnId) const;
    juce::String cellTooltip (int row, int columnId) const;
    /** Transparent outside the rows. */
    juce::Colour statusColour (int row) const;
    /** The column's header position, 28 high; empty for a hidden column. */
    juce::Rectangle<int> columnBounds (int columnId) const;
    static juce::String columnHint (int columnId);
    /** How a column's cells are aligned: Projects and Newest project centred, Installed on
        right, the rest left. */
    static juce::Justification cellJustification (int columnId);
    /** Sorts as a header click would. */
    void sortBy (int columnId, bool forwards);
    /** Selects a row as a mouse click would: scrolled to and reported. */
    void clickRow (int row);

    /** "5 Mar 2024": local day, translated month and year. */
    static juce::String dateText (std::int64_t millisecondsSince1970);

    TonvikTableHeader& tableHeader() noexcept { return *header; }
    juce::TableListBox& listBox() noexcept { return box; }

    void paint (juce::Graphics&) override;
    void resized() override;

private:
    class Model;

    std::unique_ptr<Model> model;
    juce::TableListBox box;
    TonvikTableHeader* header = nullptr;
    std::vector<PluginOverviewRow> rows;
    juce::String selectedKey, emptyMessage;
    bool selecting = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PluginOverviewTable)
};
