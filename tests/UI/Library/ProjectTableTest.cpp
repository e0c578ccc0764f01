/*
 * Drives the project table with synthetic mouse events, saved layouts and new row sets, and checks
 * what it shows and reports. The Table fixture records the callbacks, while click() and pressRow()
 * build the events for its cells and rows. Selection, menus and playback go by the uid of a
 * project and not by its row, so they can be followed when rows change. Sort notices, the version
 * arrow and master refreshes arrive through the message loop, so their tests pump messages first;
 * selections and cell clicks are checked at once. What a master cell shows comes from
 * prepareMasterRow, which the tests replace.
 */
#include "UI/PaintedText.h"
#include "Support/MessagePump.h"
#include "UI/Library/LibraryWidths.h"
#include "UI/Library/ProjectRowPainter.h"
#include "UI/Library/ProjectTable.h"
#include "UI/Theme/Palette.h"
#include "ViewModel/ProjectListModel.h"
#include "UI/UiTestSupport.h"

#include <gtest/gtest.h>

using namespace tonvik::test;
using Column = ProjectListModel::Column;

namespace
{
// The texts derive from the uid, so a test can predict them: "gone" gives the name "Song gone" and
// the path /music/gone.dawproject.
ProjectRowView rowOf (const juce::String& uid)
{
    ProjectRowView row;
    row.uid = uid;
    row.nameText = "Song " + uid;
    row.path = row.pathText = "/music/" + uid + ".dawproject";
    return row;
}

std::vector<ProjectRowView> rowsOf (std::initializer_list<const char*> uids)
{
    std::vector<ProjectRowView> rows;
    for (const auto* uid : uids)
        rows.push_back (rowOf (uid));
    return rows;
}

/** A table with its callbacks recorded. */
struct Table : ProjectTable
{
    Table()
    {
        // A list box makes components just for the rows in view, so the table needs a real size
        // before rowComponent or getCellComponent can return one.
        setVisible (true);
        setSize (1280, 400);
        onSortChanged = [this] (int id, bool up) { sorts.emplace_back (id, up); };
        onSelectionChanged = [this] (const juce::String& uid) { selections.add (uid); };
        onMenu = [this] (const std::vector<juce::String>& uids, juce::Point<int>) { menus.push_back (uids); };
        onPlayMaster = [this] (const juce::String& uid) { plays.add (uid); };
        onSeekMaster = [this] (const juce::String& uid, double f) { seeks.emplace_back (uid, f); };
        onOpenProject = [this] (const juce::String& uid) { opened.add (uid); };
        onVersionsToggled = [this] (std::int64_t id, bool open) { toggles.emplace_back (id, open); };
    }

    // Ids from left to right as shown, without hidden columns. The count and the index both ask
    // for visible columns; mixing the two ways of counting would shift the ids once a column is
    // hidden.
    juce::Array<int> visibleOrder()
    {
        juce::Array<int> ids;
        for (int i = 0; i < header().getNumColumns (true); ++i)
            ids.add (header().getColumnIdOfIndex (i, true));
        return ids;
    }

    // Null for a row that has no component, such as one outside the visible part.
    juce::Component* rowComponent (int row) { return listBox().getComponentForRowNumber (row); }

    std::vector<std::pair<int, bool>> sorts;
    juce::StringArray selections, plays, opened;
    std::vector<std::vector<juce::String>> menus;
    std::vector<std::pair<juce::String, double>> seeks;
    std::vector<std::pair<std::int64_t, bool>> toggles;
};

// Press and release share one position and time and the drag flag is false, so JUCE takes the
// release for a click. A row that waits for the release before it changes the selection depends on
// that.
juce::MouseEvent click (juce::Component& c, juce::Point<int> at, juce::ModifierKeys mods, int clicks = 1)
{
    const auto now = juce::Time::getCurrentTime();
    const auto p = at.toFloat();
    return juce::MouseEvent (juce::Desktop::getInstance().getMainMouseSource(), p, mods, juce::MouseInputSource::defaultPressure,
                             juce::MouseInputSource::defaultOrientation, juce::MouseInputSource::defaultRotation,
                             juce::MouseInputSource::defaultTiltX, juce::MouseInputSource::defaultTiltY, &c, &c, now, p, now,
                             clicks, false);
}

// Sends both halves of a click: a JUCE table row selects on the press if it was unselected, but a
// selected one waits for the release. The ASSERT leaves this helper alone; the calling test goes
// on and fails at its own checks.
void pressRow (Table& table, int row, juce::ModifierKeys mods)
{
    auto* component = table.rowComponent (row);
    ASSERT_NE (component, nullptr) << row;
    // The Key column: a plain cell.
    const int x = table.header().getColumnPosition (table.header().getIndexOfColumnId (Column::Key, true)).getCentreX();
    component->mouseDown (click (*component, { x, 10 }, mods));
    component->mouseUp (click (*component, { x, 10 }, mods));
}

const juce::ModifierKeys rightButton { juce::ModifierKeys::rightButtonModifier };
const juce::ModifierKeys leftButton { juce::ModifierKeys::leftButtonModifier };
} // namespace

TEST (ProjectTable, StartsSortedByNameWithTheTwelveColumns)
{
    Table table;
    EXPECT_EQ (table.sortColumn(), Column::Name);
    EXPECT_TRUE (table.sortAscending());
    EXPECT_EQ (table.visibleOrder(), (juce::Array<int> { 1, 2, 11, 12, 3, 4, 5, 6, 7, 10, 8, 9 }));
    EXPECT_EQ (table.header().getColumnName (Column::TimeSignature), "Time");
    EXPECT_EQ (table.header().getColumnWidth (Column::Name), 320);
    EXPECT_EQ (table.header().getHeight(), 30);
    EXPECT_EQ (table.listBox().getRowHeight(), 32);
    EXPECT_EQ (table.getTitle(), "Project list");
    // 30 px of header and two rows of 32 make 94. A hundred rows would need 3230, so the height
    // stops at the table's own 400.
    EXPECT_EQ (table.topRowsBounds (2), juce::Rectangle<int> (0, 0, 1280, 94));
    EXPECT_EQ (table.topRowsBounds (100), juce::Rectangle<int> (0, 0, 1280, 400));

    // A sort from the list reaches the owner once.
    table.header().setSortColumnId (Column::Tempo, false);
    // JUCE's header announces a new sort asynchronously, so the callback runs while messages are
    // pumped.
    pumpMessagesFor (50);
    ASSERT_EQ (table.sorts.size(), 1u);
    EXPECT_EQ (table.sorts[0], std::make_pair ((int) Column::Tempo, false));
}

TEST (ProjectTable, RestoredLayoutsGetTheirSortAndMissingColumnsBack)
{
    // An older layout without Plugins, Samples and MIDI, in another order and sorted by Tempo.
    const juce::String older = R"(<TABLELAYOUT sortedCol="4" sortForwards="0">)"
                               R"(<COLUMN id="2" visible="1" width="300"/><COLUMN id="1" visible="1" width="150"/>)"
                               R"(<COLUMN id="7" visible="1" width="110"/><COLUMN id="3" visible="1" width="80"/>)"
                               R"(<COLUMN id="4" visible="1" width="60"/><COLUMN id="5" visible="1" width="50"/>)"
                               R"(<COLUMN id="6" visible="1" width="110"/><COLUMN id="8" visible="1" width="70"/>)"
                               R"(<COLUMN id="9" visible="1" width="160"/></TABLELAYOUT>)";
    // Here 11 is listed but hidden, while 4, 5, 6, 8, 9 and 12 are not listed at all.
    const juce::String hiddenSamples = R"(<TABLELAYOUT sortedCol="2" sortForwards="1">)"
                                       R"(<COLUMN id="1" visible="1" width="150"/><COLUMN id="2" visible="1" width="240"/>)"
                                       R"(<COLUMN id="3" visible="1" width="80"/><COLUMN id="11" visible="0" width="70"/>)"
                                       R"(<COLUMN id="7" visible="1" width="110"/><COLUMN id="10" visible="1" width="90"/>)"
                                       R"(</TABLELAYOUT>)";
    // Listed columns keep their saved order. In "older" the absent 11 and 12 return behind 2, and
    // 10 behind 7, as in the default order. In "hidden samples" 12 still lands behind 2, since 11
    // is out of view, while the absent 4, 5, 6, 8 and 9 line up at the end. Text that is no layout
    // leaves the default order and sort.
    const struct { const char* what; juce::String layout; juce::Array<int> order; int sort; bool up; } cases[] = {
        { "garbage", "garbage", { 1, 2, 11, 12, 3, 4, 5, 6, 7, 10, 8, 9 }, 2, true },
        { "older", older, { 2, 11, 12, 1, 7, 10, 3, 4, 5, 6, 8, 9 }, 4, false },
        { "hidden samples", hiddenSamples, { 1, 2, 12, 3, 7, 10, 4, 5, 6, 8, 9 }, 2, true },
    };
    for (const auto& c : cases)
    {
        Table table;
        table.restoreLayout (c.layout);
        // Gives a sort notice time to arrive. The header reports late, so without the wait the
        // check for no sorts would prove nothing.
        pumpMessagesFor (30);
        EXPECT_EQ (table.visibleOrder(), c.order) << c.what;
        EXPECT_EQ (table.sortColumn(), c.sort) << c.what;
        EXPECT_EQ (table.sortAscending(), c.up) << c.what;
        EXPECT_TRUE (table.sorts.empty()) << c.what << ": a restore raises no sort";
    }

    // A layout saved by the table itself comes back as it was.
    Table first;
    // One hidden column and one moved to the front, so the saved text has to carry both visibility
    // and order.
    first.header().setColumnVisible (Column::Key, false);
    first.header().moveColumn (Column::Content, 0);
    const auto saved = first.layoutState();
    Table second;
    second.restoreLayout (saved);
    EXPECT_EQ (second.visibleOrder(), first.visibleOrder());
}

TEST (ProjectTable, UnusableSavedSortsFallBackToNameSilently)
{
    // 99 is no column at all; 1 and 9 are columns of the table, but not ones it accepts for
    // sorting.
    for (const auto* column : { "1", "9", "99" })
    {
        Table table;
        // Starts from Tempo, descending, so that ending on Name, ascending, is a real change and
        // not an untouched default. The notice for this first sort is cleared, which leaves what
        // the restore itself would raise.
        table.header().setSortColumnId (Column::Tempo, false);
        pumpMessagesFor (30);
        table.sorts.clear();
        table.restoreLayout (juce::String (R"(<TABLELAYOUT sortedCol=")") + column
                             + R"(" sortForwards="0"><COLUMN id="2" visible="1" width="240"/></TABLELAYOUT>)");
        pumpMessagesFor (30);
        EXPECT_EQ (table.sortColumn(), Column::Name) << column;
        EXPECT_TRUE (table.sortAscending()) << column;
        EXPECT_TRUE (table.sorts.empty()) << column;
    }
}

TEST (ProjectTable, TheSelectedProjectSurvivesRowSetsWithoutIt)
{
    Table table;
    table.setRows (rowsOf ({ "a", "b", "c" }));
    table.selectRow (1);
    EXPECT_EQ (table.selectedUid(), "b");
    EXPECT_EQ (table.selections, juce::StringArray ({ "b" }));

    // Row 1 is now c. The table remembers the uid and not the index, so it selects nothing instead
    // of c: selectedUid keeps b while selectedRow gives -1. Once b is back in a later row set it
    // is selected again.
    table.setRows (rowsOf ({ "a", "c" }));
    EXPECT_EQ (table.listBox().getNumSelectedRows(), 0);
    EXPECT_EQ (table.selectedUid(), "b");
    EXPECT_EQ (table.selectedRow(), -1);

    table.setRows (rowsOf ({ "c", "b", "a" }));
    EXPECT_TRUE (table.listBox().isRowSelected (1));
    EXPECT_EQ (table.selectedRow(), 1);
    EXPECT_EQ (table.selections, juce::StringArray ({ "b" })) << "row sets never notify";

    // Unknown uid: selection and memory cleared without a callback.
    table.selectAndShowUid ("zzz");
    EXPECT_EQ (table.selectedUid(), "");
    EXPECT_EQ (table.listBox().getNumSelectedRows(), 0);
    EXPECT_EQ (table.selections.size(), 1);

    // A user deselecting the only selected row is told with an empty uid.
    table.selectUid ("a");
    EXPECT_EQ (table.selections[1], "a");
    // In the present order c, b, a the selected project is row 2. With the command key a click
    // toggles that row instead of selecting it alone.
    pressRow (table, 2, juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier | juce::ModifierKeys::commandModifier));
    EXPECT_EQ (table.listBox().getNumSelectedRows(), 0);
    ASSERT_EQ (table.selections.size(), 3);
    EXPECT_EQ (table.selections[2], "");

    table.selectAllRows();
    // The uids follow the order of the rows, not of the alphabet.
    EXPECT_EQ (table.selectedUids(), (std::vector<juce::String> { "c", "b", "a" }));
}

TEST (ProjectTable, ContextMenuKeepsASelectionThatHoldsTheRow)
{
    Table table;
    table.setRows (rowsOf ({ "a", "b", "c", "d" }));
    // Both ends belong to the range: a, b and c are selected, and d is left for the second press.
    table.listBox().selectRangeOfRows (0, 2);

    pressRow (table, 1, rightButton);
    ASSERT_EQ (table.menus.size(), 1u);
    EXPECT_EQ (table.menus[0], (std::vector<juce::String> { "a", "b", "c" }));

    pressRow (table, 3, rightButton);
    ASSERT_EQ (table.menus.size(), 2u);
    EXPECT_EQ (table.menus[1], (std::vector<juce::String> { "d" })) << "an unselected row is selected alone";

    table.showMenu (7, {});
    EXPECT_EQ (table.menus.size(), 2u) << "rows beyond the table are ignored";
}

TEST (ProjectTable, MasterCellClicksSeekPlayOrOnlySelect)
{
    auto withWave = rowOf ("wave");
    withWave.masterWave.assign (50, WavePoint { -0.5f, 0.5f, 0.3f, 0.4f, 0.3f });
    auto preview = rowOf ("preview");
    auto missing = rowOf ("missing");
    missing.available = false;
    auto shared = std::make_shared<MiniArrangementView>();
    shared->laneCount = 1;
    shared->lengthTicks = 3840;
    shared->bars = { { 0, 0, 3840, false } };
    preview.previewPicture = shared;

    Table table;
    // The result tells the table whether a look-up is still open, here never. The missing project
    // has a master as well, so when its cell neither plays nor seeks below, the cause is available
    // being false.
    table.prepareMasterRow = [] (ProjectRowView& row)
    {
        row.masterFound = row.uid == "wave" || row.uid == "missing";
        row.masterMissing = row.uid == "preview";
        row.previewShown = row.uid == "preview";
        return false;
    };
    table.setRows ({ withWave, preview, missing });

    // Fetched anew for each call, as a list may replace its cell components when it refreshes.
    const auto cellOf = [&] (int row) { return table.listBox().getCellComponent (Column::Master, row); };
    for (int row = 0; row < 3; ++row)
        ASSERT_NE (cellOf (row), nullptr) << row;

    // 150 px wide: the button is the left 30 px; the wave area runs from 36 to 144.
    const auto clickAt = [&] (int row, int x)
    {
        auto* cell = cellOf (row);
        // The release alone is enough, since master cells act on mouse up.
        cell->mouseUp (click (*cell, { x, 16 }, juce::ModifierKeys()));
    };
    clickAt (0, 90);
    ASSERT_EQ (table.seeks.size(), 1u);
    EXPECT_EQ (table.seeks[0].first, "wave");
    // x 90 is 54 px into the wave area. The area is 108 px wide and the divisor 107, so its last
    // pixel gives the full length: (143 - 36) / 107 = 1.
    EXPECT_NEAR (table.seeks[0].second, 54.0 / 107.0, 1e-9);
    clickAt (0, 10);
    EXPECT_EQ (table.plays, juce::StringArray ({ "wave" }));
    // The first pixel of the area gives 0. This row has no wave and no master; its preview picture
    // can be clicked in the same way.
    clickAt (1, 36);
    EXPECT_EQ (table.seeks.back(), std::make_pair (juce::String ("preview"), 0.0));
    clickAt (1, 145);
    EXPECT_EQ (table.plays, juce::StringArray ({ "wave", "preview" })) << "past the wave area: play";

    table.selections.clear();
    clickAt (2, 90);
    EXPECT_EQ (table.plays.size(), 2);
    EXPECT_EQ (table.seeks.size(), 2u);
    EXPECT_EQ (table.selections, juce::StringArray ({ "missing" })) << "a missing project is only selected";

    auto* cell = cellOf (0);
    cell->mouseDoubleClick (click (*cell, { 90, 16 }, juce::ModifierKeys(), 2));
    EXPECT_EQ (table.opened, juce::StringArray ({ "wave" }));
    // The same spot that seeks with a plain click opens the menu with the right button.
    cell->mouseUp (click (*cell, { 90, 16 }, rightButton));
    ASSERT_EQ (table.menus.size(), 1u);
    EXPECT_EQ (table.menus[0], (std::vector<juce::String> { "wave" }));

    EXPECT_EQ (cellOf (1)->getTitle(), "Preview");
    EXPECT_EQ (cellOf (0)->getTitle(), "Master");
}

TEST (ProjectTable, PendingMasterLookUpsRefreshUntilTheWorkIsDone)
{
    Table table;
    int prepared = 0;
    bool open = true;
    // Stands in for a look-up that ends later: it counts its calls and reports open work for as
    // long as the flag is set.
    table.prepareMasterRow = [&] (ProjectRowView& row)
    {
        ++prepared;
        row.masterText = open ? "looking" : "master: mix.wav, same name as the project";
        return open;
    };
    table.masterWorkOpen = [&] { return open; };
    table.setRows (rowsOf ({ "a" }));
    const int afterSet = prepared;
    EXPECT_GE (afterSet, 1);
    // The callback is handed a copy of the row, so the text it writes is not kept here and a
    // refresh has to ask again.
    EXPECT_EQ (table.shownRows()[0].masterText, "") << "the table's own rows are never filled";

    ASSERT_TRUE (pumpMessagesUntil ([&] { return prepared > afterSet; }, 2000)) << "the timer refreshes the cell";
    // The end of the work has to bring one more refresh, or the cell would go on saying "looking".
    open = false;
    ASSERT_TRUE (pumpMessagesUntil ([&] { return dynamic_cast<juce::SettableTooltipClient*> (table.listBox().getCellComponent (Column::Master, 0))->getTooltip().startsWith ("master:"); }, 2000));
    const int settled = prepared;
    // One further call is allowed for a refresh already on its way. A timer that kept running
    // would raise the count beyond that in these 600 ms.
    pumpMessagesFor (600);
    EXPECT_LE (prepared, settled + 1) << "no refreshing once the look-ups are done";
}

TEST (ProjectTable, NameCellsCarryTheirUidAndVersionArrow)
{
    auto lead = rowOf ("lead");
    // A count above zero gives the row its arrow. The toggle then reports the group's id, 42, and
    // not the uid of the row.
    lead.olderVersionCount = 3;
    lead.versionGroupId = 42;
    auto plain = rowOf ("plain");
    Table table;
    table.setRows ({ lead, plain });
    EXPECT_EQ (table.uidShownInRow (0), "lead");
    EXPECT_EQ (table.uidShownInRow (5), "");

    auto* cell = table.listBox().getCellComponent (Column::Name, 0);
    ASSERT_NE (cell, nullptr);
    EXPECT_EQ (cell->getTitle(), "Song lead");
    // The arrow is found by position, as the first child of the name cell, so a component added
    // before it would break this look-up.
    auto* arrow = dynamic_cast<juce::Button*> (cell->getChildComponent (0));
    ASSERT_NE (arrow, nullptr);
    EXPECT_TRUE (arrow->isVisible());
    EXPECT_EQ (arrow->getTooltip(), "Show older versions");
    // triggerClick posts the click instead of running it, hence the pump. If it times out, the
    // size check after it fails.
    arrow->triggerClick();
    pumpMessagesUntil ([&] { return ! table.toggles.empty(); }, 1000);
    ASSERT_EQ (table.toggles.size(), 1u);
    EXPECT_EQ (table.toggles[0], std::make_pair ((std::int64_t) 42, true));

    // Without older versions the arrow is hidden but not removed, so child 0 exists in either row.
    auto* other = table.listBox().getCellComponent (Column::Name, 1);
    EXPECT_FALSE (other->getChildComponent (0)->isVisible());
}

// Names and DAW texts as real files give them, at the widths the table starts with: the
// longest lead of a version group among the shared files with its pill, and the longest
// application names the readers report.
TEST (ProjectTable, StartingWidthsShowLongNamesAndDawTextsWhole)
{
    auto lead = rowOf ("lead");
    lead.nameText = "fgimian-Example Project (Cubase 5 64-bit)";
    // The pill "+ 4 versions" shares the cell with the name, so this row needs more width than its
    // name alone.
    lead.olderVersionCount = 4;
    lead.versionGroupId = 7;
    lead.dawText = "Generic ProTracker or compatible";
    auto other = rowOf ("other");
    other.nameText = "nahsra58-Student copy of SinkDown.Midi Assn 1";
    other.dawText = "Bitwig Studio 2.1.1 Beta 1";
    Table table;
    // Replaces the fixture's 1280 px, since text in a column outside the view would not be painted
    // and would look as if it were cut.
    table.setSize (LibraryWidths::fullTable(), 200);
    table.setRows ({ lead, other });
    const auto painted = paintedText (table);
    for (const auto* text : { "fgimian-Example Project (Cubase 5 64-bit)", "+ 4 versions", "Generic ProTracker or compatible",
                              "nahsra58-Student copy of SinkDown.Midi Assn 1", "Bitwig Studio 2.1.1 Beta 1" })
        EXPECT_TRUE (painted.has (text)) << text << " is cut: " << painted.all();
}

TEST (ProjectTable, TooltipsAndTheEmptyState)
{
    auto gone = rowOf ("gone");
    gone.available = false;
    gone.keyTooltip = "* Key set in the project";
    gone.contentText = "3 tracks, 2 samples";
    gone.contentDetail = "1 scenes, 4 clips";
    Table table;
    table.setRows ({ gone });
    auto* model = table.listBox().getModel();
    // For a missing file the reason comes first and the path follows on a line of its own.
    EXPECT_EQ (model->getCellTooltip (0, Column::Name), "the file is missing\n/music/gone.dawproject");
    EXPECT_EQ (model->getCellTooltip (0, Column::Key), "* Key set in the project");
    EXPECT_EQ (model->getCellTooltip (0, Column::Content), "3 tracks, 2 samples\n1 scenes, 4 clips");
    // A column that has no tooltip for this row and a row past the end both give an empty string.
    EXPECT_EQ (model->getCellTooltip (0, Column::Tempo), "");
    EXPECT_EQ (model->getCellTooltip (3, Column::Name), "");
    EXPECT_EQ (table.listBox().getHeight(), 400);

    table.setRows ({});
    // The list shrinks from 400 px to its header of 30, which frees the area below for the
    // message. The strip checked next, y 180 to 220, lies around the middle of the table.
    EXPECT_EQ (table.listBox().getHeight(), 30) << "only the header";
    const auto image = render (table);
    EXPECT_TRUE (contains (image.getClippedImage ({ 0, 180, 1280, 40 }), Palette::textMuted, 30)) << "the message";
    table.setEmptyMessage ("Nothing");
    EXPECT_TRUE (contains (render (table).getClippedImage ({ 0, 180, 1280, 40 }), Palette::textMuted, 30));
}

TEST (ProjectTable, MasterCellsPaintThePlayingProject)
{
    Table table;
    // Both rows have a master, so the uid given to setPlayback is all that tells their buttons
    // apart.
    table.prepareMasterRow = [] (ProjectRowView& row)
    {
        row.masterFound = true;
        return false;
    };
    table.setRows (rowsOf ({ "a", "b" }));
    // Reads one pixel inside the button's shape: the accent colour when filled, transparent when
    // outlined. The cell is fetched and painted at the moment of the call, so no messages need
    // pumping after setPlayback.
    const auto buttonOf = [&] (int row)
    {
        auto image = render (*table.listBox().getCellComponent (Column::Master, row));
        return image.getPixelAt (9, 16);
    };
    EXPECT_TRUE (buttonOf (0).isTransparent());

    table.setPlayback ("a", 0.25, "");
    EXPECT_EQ (buttonOf (0), Palette::accent) << "the playing project's button is filled";
    EXPECT_TRUE (buttonOf (1).isTransparent());

    // An empty uid matches neither row, so the filled button goes back to its outline.
    table.setPlayback ({}, std::nullopt, {});
    EXPECT_TRUE (buttonOf (0).isTransparent()) << "stopped";
}
