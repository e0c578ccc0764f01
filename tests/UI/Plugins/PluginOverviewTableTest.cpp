/*
 * Drives the plugin table on its own, without the view around it: cell texts and colours, sorting,
 * selection, the message of an empty table, and saving and restoring the column layout. The tests
 * hand rows to setRows() and read the result back through the small Table helper, as keys in shown
 * order or as column ids from left to right. Unless a test sorts otherwise, the table is sorted by
 * projects with the largest count first, which decides the row numbers used in the checks. Painted
 * words are looked up without their blanks, the way paintedText() reports them.
 */
#include "../PaintedText.h"
#include "OverviewRowsForTest.h"
#include "UI/Theme/Palette.h"
#include "UI/Plugins/PluginOverviewTable.h"

#include <gtest/gtest.h>

using namespace tonvik::test;

namespace
{
using T = PluginOverviewTable;

// Fixes the size at 900 x 400, because column widths, painting and the place of the message depend
// on it, and reads the shown rows and columns back in a form that is easy to compare.
struct Table : PluginOverviewTable
{
    Table() { setSize (900, 400); }

    juce::StringArray keys() const
    {
        juce::StringArray shown;
        for (const auto& row : shownRows())
            shown.add (row.key);
        return shown;
    }

    // Passing true restricts both the count and the index to visible columns. Mixing the two kinds
    // of index would give wrong ids as soon as a column is hidden.
    juce::Array<int> visibleOrder()
    {
        juce::Array<int> order;
        for (int i = 0; i < tableHeader().getNumColumns (true); ++i)
            order.add (tableHeader().getColumnIdOfIndex (i, true));
        return order;
    }
};

// Without a year, installedAt stays as overviewRow() leaves it, which is how the tests make an
// undated row.
PluginOverviewRow dated (const juce::String& key, std::optional<int> year)
{
    auto row = overviewRow (key);
    if (year)
        row.installedAt = localNoon (*year);
    return row;
}
} // namespace

TEST (PluginOverviewTable, ColumnsCellsAndTheirLook)
{
    Table table;
    // Column ids are not positions: Status has id 7 but stands fifth, directly behind Projects
    // with id 4. Saved layouts refer to these ids.
    EXPECT_EQ (table.visibleOrder(), juce::Array<int> ({ 1, 2, 3, 4, 7, 5, 6 }));
    EXPECT_EQ (table.tableHeader().getColumnName (5), "Newest project");
    EXPECT_EQ (table.tableHeader().centredColumns, (std::set<int> { 4, 5 }));
    EXPECT_EQ (table.sortColumn(), T::projectsColumn);
    EXPECT_FALSE (table.sortAscending());
    EXPECT_EQ (table.columnBounds (T::pluginColumn), juce::Rectangle<int> (0, 0, table.tableHeader().getColumnWidth (1), 28));
    EXPECT_TRUE (table.columnBounds (99).isEmpty());
    for (const int width : { 804, 700 })
    {
        table.setSize (width, 400);
        EXPECT_LE (table.tableHeader().getTotalWidth(), width) << "the columns fit the table without scrolling";
        // Seven columns are shown, so the 7 px of slack allow one lost pixel for each.
        EXPECT_GE (table.tableHeader().getTotalWidth(), width - 7) << "and fill it, but for rounding";
    }
    table.setSize (900, 400);
    EXPECT_EQ (T::columnHint (6), "Date of the plugin file on this computer.");
    EXPECT_EQ (T::columnHint (1), "");

    auto row = overviewRow ("serum", "Xfer Records", PluginOverviewStatus::otherFormat, 12);
    row.name = "Serum";
    row.formats = { "VST2", "AU" };
    row.installedFormats = { "VST3" };
    // juce::Time counts months from 0, so 2 is March and the cell reads "5 Mar 2024".
    row.installedAt = juce::Time (2024, 2, 5, 12, 0).toMilliseconds();
    auto bare = overviewRow ("bare");
    // Sorted by projects from the largest down, "serum" with 12 is row 0 and "bare" with 1 is row
    // 1. The checks below use these numbers.
    table.setRows ({ row, bare });
    struct Case
    {
        int column;
        const char* serum;
        const char* bare;
    };
    const Case cases[] = {
        { 1, "Serum", "bare" }, { 2, "Xfer Records", "" }, { 3, "VST2, AU", "VST3" }, { 4, "12", "1" },
        { 7, "Installed as VST3", "Installed" }, { 5, "", "" }, { 6, "5 Mar 2024", "-" },
    };
    for (const auto& c : cases)
    {
        EXPECT_EQ (table.cellText (0, c.column), c.serum) << c.column;
        EXPECT_EQ (table.cellText (1, c.column), c.bare) << c.column;
    }
    // Row 2 does not exist. Asking past the end gives an empty text here, and a default colour
    // from statusColour() further down.
    EXPECT_EQ (table.cellText (2, 1), "");
    EXPECT_EQ (table.cellTooltip (0, 7), "Your projects use VST2, AU. On this computer only VST3 is installed.");
    EXPECT_EQ (table.cellTooltip (0, 1), "Serum");
    EXPECT_EQ (table.cellTooltip (0, 2), "");
    EXPECT_EQ (table.statusColour (0), Palette::warning);
    EXPECT_EQ (table.statusColour (5), juce::Colour());

    table.selectKey ("serum");
    const auto text = paintedText (table);
    EXPECT_EQ (text.colourOf ("Serum"), Palette::accentBright) << "the selected row's name";
    EXPECT_EQ (text.colourOf ("XferRecords"), Palette::textMuted);
}

TEST (PluginOverviewTable, SortsWithTieBreaksThatFollowTheDirection)
{
    Table table;
    // Three rows tie at 3 projects, and "alpha" and "Alpha" tie again as names because case is
    // ignored. The keys k2 and k1 then decide, so the order is fully settled: upwards k1, k2, k3,
    // and exactly the reverse downwards.
    auto a = overviewRow ("k2", {}, PluginOverviewStatus::installed, 3);
    a.name = "alpha";
    auto b = overviewRow ("k1", {}, PluginOverviewStatus::installed, 3);
    b.name = "Alpha";
    auto c = overviewRow ("k3", {}, PluginOverviewStatus::installed, 3);
    c.name = "Beta";
    auto d = overviewRow ("k4", {}, PluginOverviewStatus::installed, 9);
    table.setRows ({ a, b, c, d });
    EXPECT_EQ (table.keys(), juce::StringArray ({ "k4", "k3", "k2", "k1" })) << "most projects first, then names and keys backwards";
    table.sortBy (T::projectsColumn, true);
    EXPECT_EQ (table.keys(), juce::StringArray ({ "k1", "k2", "k3", "k4" }));

    auto none = overviewRow ("none");
    auto old = overviewRow ("old");
    old.newestYear = 2001;
    auto recent = overviewRow ("recent");
    recent.newestYear = 2024;
    table.setRows ({ recent, none, old });
    table.sortBy (T::newestColumn, true);
    EXPECT_EQ (table.keys(), juce::StringArray ({ "none", "old", "recent" })) << "no year counts as -1";

    // A missing date is not treated as a small value, unlike a missing newest year. The dated rows
    // turn round with the direction, the undated ones stay behind them, and only the tie between
    // "undated a" and "undated b" follows the direction.
    table.setRows ({ dated ("undated b", {}), dated ("2020", 2020), dated ("undated a", {}), dated ("2018", 2018), dated ("2024", 2024) });
    table.sortBy (T::installedColumn, true);
    EXPECT_EQ (table.keys(), juce::StringArray ({ "2018", "2020", "2024", "undated a", "undated b" }));
    table.sortBy (T::installedColumn, false);
    EXPECT_EQ (table.keys(), juce::StringArray ({ "2024", "2020", "2018", "undated b", "undated a" }))
        << "undated rows stay last both ways";

    std::vector<PluginOverviewRow> exported { dated ("x", {}), dated ("y", 2000) };
    // Uses the sort in force, still Installed downwards from above, so the row dated 2000 goes in
    // front of the undated one.
    table.sortRowsForExport (exported);
    EXPECT_EQ (exported[0].key, "y") << "the export follows the same order";

    auto missing = overviewRow ("m", "Zeta", PluginOverviewStatus::missing);
    auto unknown = overviewRow ("u", "alpha", PluginOverviewStatus::unknown);
    // Both the order given here and the keys would put "m" first, so "u" in front can only come
    // from the status itself.
    table.setRows ({ missing, unknown });
    table.sortBy (T::statusColumn, true);
    EXPECT_EQ (table.keys(), juce::StringArray ({ "u", "m" }));
    // "Zeta" comes before "alpha" when sorting downwards without regard to case. Compared with
    // case, small letters sort behind capitals and the result would be the other way round.
    table.sortBy (T::makerColumn, false);
    EXPECT_EQ (table.keys(), juce::StringArray ({ "m", "u" }));
}

TEST (PluginOverviewTable, OnlyClicksReportTheSelection)
{
    Table table;
    juce::StringArray reported;
    table.onSelect = [&] (const juce::String& key) { reported.add (key); };
    table.setRows ({ overviewRow ("a", {}, PluginOverviewStatus::installed, 1), overviewRow ("b", {}, PluginOverviewStatus::installed, 2) });
    table.selectKey ("a");
    EXPECT_EQ (table.listBox().getSelectedRow(), 1);
    table.sortBy (T::projectsColumn, true);
    EXPECT_EQ (table.listBox().getSelectedRow(), 0) << "the selection follows its key";
    // The row is gone but its key is remembered, which lets the selection return with the next
    // rows. selectKey() with a key that has no row selects nothing.
    table.setRows ({ overviewRow ("c") });
    EXPECT_EQ (table.listBox().getSelectedRow(), -1);
    table.setRows ({ overviewRow ("c"), overviewRow ("a") });
    EXPECT_EQ (table.keyInRow (table.listBox().getSelectedRow()), "a") << "and comes back with its row";
    table.selectKey ("gone");
    EXPECT_EQ (table.listBox().getNumSelectedRows(), 0);
    EXPECT_TRUE (reported.isEmpty()) << "changes the table makes itself are not reported";

    table.clickRow (1);
    // There is no row 7, so this click must not add a second report.
    table.clickRow (7);
    EXPECT_EQ (reported, juce::StringArray { table.keyInRow (1) });
    EXPECT_EQ (table.selectedRowKey(), table.keyInRow (1));
    EXPECT_EQ (table.keyInRow (-1), "");
}

TEST (PluginOverviewTable, AnEmptyTableShowsItsHeaderAndTheMessageBelow)
{
    Table table;
    table.setEmptyMessage ("Counting plugins...");
    table.setRows ({});
    // With no rows the list shrinks to 30 px, leaving the area below it free for the message. With
    // rows it takes the full 400 again.
    EXPECT_EQ (table.listBox().getHeight(), 30);
    const auto text = paintedText (table);
    const auto* message = text.find ("Countingplugins...");
    ASSERT_NE (message, nullptr);
    EXPECT_EQ (message->colour, Palette::textMuted);
    EXPECT_GT (message->bounds.getY(), 30.0f);
    EXPECT_NEAR (message->bounds.getCentreX(), 450.0f, 3.0f);

    table.setRows ({ overviewRow ("a") });
    EXPECT_EQ (table.listBox().getHeight(), 400);
    EXPECT_FALSE (paintedText (table).has ("Countingplugins")) << "rows replace the message";
}

TEST (PluginOverviewTable, ARestoredOldLayoutGetsStatusBehindProjectsOnce)
{
    Table old;
    // Index 6 is the last of seven places, which gives the plain order 1 to 7.
    old.tableHeader().moveColumn (T::statusColumn, 6);
    old.sortBy (T::pluginColumn, true);
    const auto oldLayout = old.layoutState();

    Table table;
    // The second argument asks for Status to be put behind Projects. With false the saved order is
    // taken as it is; with true the move is made, and repeating it on a layout already in order
    // changes nothing.
    table.restoreLayout (oldLayout, false);
    EXPECT_EQ (table.visibleOrder(), juce::Array<int> ({ 1, 2, 3, 4, 5, 6, 7 })) << "kept as saved";
    EXPECT_EQ (table.sortColumn(), T::pluginColumn);
    table.restoreLayout (oldLayout, true);
    EXPECT_EQ (table.visibleOrder(), juce::Array<int> ({ 1, 2, 3, 4, 7, 5, 6 }));
    table.restoreLayout (table.layoutState(), true);
    EXPECT_EQ (table.visibleOrder(), juce::Array<int> ({ 1, 2, 3, 4, 7, 5, 6 })) << "already in place";

    Table before;
    // With Status in front, Projects stands at index 4 instead of 3. The target is index 4 all the
    // same, because taking Status out moves Projects one place to the left.
    before.tableHeader().moveColumn (T::statusColumn, 0);
    table.restoreLayout (before.layoutState(), true);
    EXPECT_EQ (table.visibleOrder(), juce::Array<int> ({ 1, 2, 3, 4, 7, 5, 6 })) << "also from in front of Projects";

    Table hidden;
    hidden.tableHeader().moveColumn (T::statusColumn, 6);
    hidden.tableHeader().setColumnVisible (T::projectsColumn, false);
    table.restoreLayout (hidden.layoutState(), true);
    EXPECT_EQ (table.visibleOrder(), juce::Array<int> ({ 1, 2, 3, 5, 6, 7 })) << "nothing moves without Projects";

    table.restoreLayout ("not a layout", true);
    EXPECT_EQ (table.sortColumn(), T::projectsColumn) << "the fall-back sort";
}

TEST (PluginOverviewTable, FilterButtonsReportTheirScreenArea)
{
    juce::Component parent;
    parent.setBounds (0, 0, 1000, 500);
    Table table;
    // Away from the parent's corner, so an area given in header coordinates differs from one given
    // in screen coordinates.
    table.setTopLeftPosition (40, 25);
    parent.addAndMakeVisible (table);
    table.setFilterColumns ({ 2, 3 });
    table.setFilterActive (3, true);
    EXPECT_TRUE (table.tableHeader().isFilterActive (3));
    EXPECT_FALSE (table.tableHeader().isFilterActive (2));

    std::vector<std::pair<int, juce::Rectangle<int>>> clicks;
    table.onFilterButton = [&] (int column, juce::Rectangle<int> area) { clicks.push_back ({ column, area }); };
    auto& header = table.tableHeader();
    const auto button = header.filterButtonBounds (2);
    ASSERT_FALSE (button.isEmpty());
    // The header reports the button in its own coordinates. The table adds the header's screen
    // position before passing the area on, since the popup is placed by it.
    header.onFilterClicked (2, button);
    ASSERT_EQ (clicks.size(), 1u);
    EXPECT_EQ (clicks[0].second, button + header.getScreenPosition());

    juce::StringArray layouts;
    table.onLayoutChanged = [&] (const juce::String& layout) { layouts.add (layout); };
    // The header's menu handler makes the table report its layout, once and as the same text that
    // layoutState() returns.
    header.reactToMenuItem (0, 1);
    EXPECT_EQ (layouts, juce::StringArray { table.layoutState() });
}
