/*
 * Checks SamplesView as a whole: columns, sorting, saved layouts, marks, row menus, clicks,
 * tooltips, the motion of the sounding row, file drops and the locate box. The helpers present and
 * missing build the two kinds of rows, and Logged is a view that writes each callback as a short
 * text into a log. A test sets rows, acts on the view, its header or its table, and compares what
 * take() returns, which also empties the log. Rows are addressed by display index in clicks and by
 * uid in callbacks and marks. Calls that JUCE delivers later need a message pump before the check.
 */
#include "Support/MessagePump.h"
#include "Support/TestSupport.h"
#include "UI/Theme/Palette.h"
#include "UI/Project/SampleLocateBox.h"
#include "UI/Project/SamplesTexts.h"
#include "UI/Project/SamplesView.h"
#include "UI/Project/SampleRowPainter.h"
#include "UI/PaintedText.h"
#include "UI/UiTestSupport.h"

#include <gtest/gtest.h>

#include <fstream>

using namespace tonvik::test;

namespace
{
// The tooltip is built from the text, so a test can tell from "120 tip" which cell a hint came
// from. An unknown cell has a text but no number.
CellView cell (const juce::String& text, std::optional<double> number = {}, bool known = true)
{
    CellView c;
    c.text = text;
    c.tooltip = text + " tip";
    c.number = number;
    c.known = known;
    return c;
}

// A row whose file is there: playable, draggable and with 50 wave points. Without a length it gets
// an unknown cell, which is what the sorting test needs.
SampleRowView present (const juce::String& uid, const juce::String& name, std::optional<double> length = 1.0)
{
    SampleRowView row;
    row.uid = uid;
    row.name = name;
    // The order is that of the columns with ids 2, 4, 5, 6, 7 and 8. The waveform, id 3, lies
    // between them in the header but has its own waveCell, so cells[5] belongs to column 8.
    row.cells = { cell (name), length ? cell (juce::String (*length) + " s", length) : cell ("unknown", {}, false),
                  cell ("120", 120.0), cell ("C"), cell ("Drums"), cell ("1x", 1.0) };
    row.playable = row.draggable = true;
    row.dragCell.tooltip = "Drag this sample into your DAW";
    row.waveCell.tooltip = "computed from the audio file";
    for (int i = 0; i < 50; ++i)
        row.wavePoints.push_back ({ -0.5f, 0.5f, 0.3f, 0.3f, 0.4f });
    return row;
}

// Starts from a present row and takes away what needs the file. The uid is the old path behind a
// prefix instead of a number, so such a row has no sample id.
SampleRowView missing (const juce::String& name, bool canLocate = true)
{
    auto row = present ("missing:/old/" + name, name);
    row.missing = true;
    row.playable = row.draggable = false;
    row.wavePoints.clear();
    row.waveCell = cell ("missing");
    row.waveCell.tooltip = "The file is not where the project says:\n/old/" + name;
    row.canLocate = canLocate;
    // The note explains why locating is not offered; hintAt adds it to the tooltip.
    if (! canLocate)
        row.locateNote = "Read this project again first";
    return row;
}

// Reads the rows in display order, after sorting, which the sorting tests compare.
juce::StringArray uidsOf (const SamplesView& view)
{
    juce::StringArray uids;
    for (const auto& row : view.shownRows())
        uids.add (row.uid);
    return uids;
}

/** A view with every callback logged. */
struct Logged : SamplesView
{
    Logged()
    {
        // Makes a callback that logs its word and the uid, for instance "drag 12". The word is a
        // literal, so keeping the bare pointer in the callback is enough.
        const auto one = [this] (const char* what) { return [this, what] (const juce::String& uid) { log.add (juce::String (what) + " " + uid); }; };
        onDragSample = one ("drag");
        onTogglePlayback = one ("toggle");
        onLocate = one ("locate");
        onReveal = one ("reveal");
        onCopyPath = one ("copy");
        onChooseFile = one ("choose");
        onForgetChoice = one ("forget");
        onSaveAs = [this] (const juce::StringArray& uids) { log.add ("save " + uids.joinIntoString (",")); };
        onPlayFromWave = [this] (const juce::String& uid, double f) { log.add ("wave " + uid + " " + juce::String (f, 2)); };
        // Logs whether the state has any text and not the text itself, so the expected value does
        // not depend on the saved format.
        onLayoutChanged = [this] (const juce::String& state) { log.add ("layout " + juce::String ((int) state.isNotEmpty())); };
        onFileDropped = [this] (const juce::String& uid, const juce::String& path) { log.add ("drop " + uid + " " + juce::File (path).getFileName()); };
        onUndoChoice = [this] { log.add ("undo"); };
        // Records the bar's visibility at the moment of the call, which shows that the view hides
        // the bar before it reports the close.
        onChoiceBarClosed = [this] { log.add (juce::String ("closed, bar ") + (choiceBar().isVisible() ? "shown" : "hidden")); };
        setSize (900, 400);
    }

    // Hands out the log and leaves an empty one, so a check sees just what happened since the one
    // before.
    juce::StringArray take() { return std::exchange (log, {}); }

    /** A click as the table delivers it: in row coordinates, which are the header's. */
    void click (int row, int column, int x = -1, juce::ModifierKeys mods = {})
    {
        // Without an x the click goes to the middle of the column. The column is looked up by id,
        // so it still fits after columns have moved.
        auto& h = header();
        const auto columnArea = h.getColumnPosition (h.getIndexOfColumnId (column, true));
        const float px = (float) (x >= 0 ? x : columnArea.getCentreX());
        // y 16 is the middle of a 32 px row. The row itself is passed to cellClicked separately.
        const auto e = mouseWith (*this, { px, 16.0f }, mods);
        table().getModel()->cellClicked (row, column, e);
    }

    juce::Point<int> centreOfRow (int row, int column)
    {
        // The cell's position is relative to the table, and the table does not always start at the
        // view's top, as the choice bar pushes it down. Adding its position gives the view
        // coordinates that drags and mouse moves use.
        return table().getCellPosition (column, row, true).getCentre() + table().getPosition();
    }

    juce::StringArray log;
};

// A menu entry reduced to what the tests compare. The default equality and the stream operator let
// googletest compare whole menus and print them readably on a failure.
struct MenuItem
{
    int id;
    juce::String text;
    bool enabled;
    bool operator== (const MenuItem&) const = default;
};

std::ostream& operator<< (std::ostream& out, const MenuItem& item)
{
    return out << item.id << " \"" << item.text << "\"" << (item.enabled ? "" : " (disabled)");
}

std::vector<MenuItem> itemsOf (const juce::PopupMenu& menu)
{
    std::vector<MenuItem> items;
    for (juce::PopupMenu::MenuItemIterator it (menu); it.next();)
    {
        const auto& item = it.getItem();
        // Separators are turned into one fixed value, so the expected lists can hold them without
        // depending on what JUCE keeps in their other fields.
        items.push_back (item.isSeparator ? MenuItem { 0, "-", false } : MenuItem { item.itemID, item.text, item.isEnabled });
    }
    return items;
}

// Writes four characters and no audio. The drop tests look at the path and the rows, not at the
// content.
juce::File sampleFile (const juce::String& name)
{
    const auto file = juce::File (freshFolder ("drop").string()).getChildFile (name);
    file.replaceWithText ("RIFF");
    return file;
}
} // namespace

TEST (SamplesView, ColumnsHeaderAndRows)
{
    SamplesView view;
    auto& header = view.header();
    // Listed in display order. The ids are the fixed part: clicks, sorting and saved layouts name
    // columns by them, and the play column has id 9 though it comes first.
    const struct { int id, width; const char* title; } columns[] = {
        { 9, 30, "" }, { 1, 24, "" }, { 2, 260, "Name" }, { 3, 200, "Waveform" }, { 4, 70, "Length" },
        { 5, 80, "Tempo" }, { 6, 72, "Key" }, { 7, 116, "Track" }, { 8, 40, "Used" },
    };
    ASSERT_EQ (header.getNumColumns (true), 9);
    for (int i = 0; i < 9; ++i)
    {
        EXPECT_EQ (header.getColumnIdOfIndex (i, true), columns[i].id) << i;
        EXPECT_EQ (header.getColumnWidth (columns[i].id), columns[i].width) << columns[i].id;
        EXPECT_EQ (header.getColumnName (columns[i].id), columns[i].title) << columns[i].id;
    }
    EXPECT_EQ (view.table().getHeaderHeight(), 30);
    EXPECT_EQ (view.table().getRowHeight(), 32);
    // JUCE uses column id 0 for "no sort column".
    EXPECT_EQ (header.getSortColumnId(), 0) << "nothing is sorted at start";
    EXPECT_EQ (header.focusColumn(), 2);
    EXPECT_EQ (view.getTitle(), "Samples");

    view.setSize (900, 400);
    const auto used = header.getColumnPosition (8);
    // The Used column starts at 852, the sum of the widths before it, so its centre is 872. The
    // move to x 400 lands in Waveform, from 314 to 514, which has no tooltip, so the old one has
    // to be cleared.
    header.mouseMove (mouseAt (header, { (float) used.getCentreX(), 10.0f }));
    EXPECT_EQ (header.getTooltip(), "count of imported audio contents in this project");
    header.mouseMove (mouseAt (header, { 400.0f, 10.0f }));
    EXPECT_EQ (header.getTooltip(), "");

    // Waveform is on the column menu but does not sort; the buttons are neither.
    EXPECT_EQ (header.getColumnPosition (3).getWidth(), 200);
}

TEST (SamplesView, TheUsedColumnGrowsUntilEachOfItsCellsShowsWhole)
{
    SamplesView view;
    auto& header = view.header();
    auto unknown = missing ("Gone.wav");
    // Replaces the Used cell with a word too long for 40 px, as a translated "unknown" can be.
    unknown.cells[5] = cell ("unbekannt", {}, false);
    view.setRows ({ present ("1", "Kick.wav") });
    EXPECT_EQ (header.getColumnWidth (8), 40) << "\"1x\" fits";
    view.setRows ({ present ("1", "Kick.wav"), unknown });
    // The width comes from the painter's own measure, so a text that fits by this number is also
    // painted whole.
    EXPECT_EQ (header.getColumnWidth (8), SampleRowPainter::plainCellWidth ("unbekannt"));
    EXPECT_GT (header.getColumnWidth (8), 40);

    // Widened by the user, it stays as wide.
    header.setColumnWidth (8, 300);
    // These rows would fit into 40 px again, but new rows may only widen the column and not take
    // back the user's width.
    view.setRows ({ present ("1", "Kick.wav") });
    EXPECT_EQ (header.getColumnWidth (8), 300);
}

TEST (SamplesView, SortingKeepsEqualAndUnknownRowsInPlace)
{
    SamplesView view;
    // b and c have the same length; d's length is unknown.
    const std::vector<SampleRowView> rows = { present ("1", "b.wav", 2.0), present ("2", "d.wav", std::nullopt),
                                              present ("3", "c.wav", 2.0), present ("4", "a.wav", 1.0) };
    view.setRows (rows);
    const juce::StringArray given { "1", "2", "3", "4" };

    // Waveform, play, drag and no column do not sort. Their order entry is not compared; the loop
    // expects the order left by the call before.
    const struct { int column; bool forwards; juce::StringArray order; } cases[] = {
        { 3, true, given }, { 9, false, given }, { 1, true, given }, { 0, true, given },
        { 4, true, { "4", "1", "3", "2" } },  // equal lengths keep the model's order
        { 4, false, { "1", "3", "4", "2" } }, // and still do descending; unknown stays last
        { 2, true, { "4", "1", "3", "2" } },
        { 2, false, { "2", "3", "1", "4" } },
    };
    for (const auto& c : cases)
    {
        // Sorting by length first gives 4, 1, 3, 2. For a column that does not sort, this order
        // has to stay. For the others it must have no influence: descending by length gives 1, 3,
        // 4, 2, with 1 before 3 as in the model.
        view.sortRows (4, true); // from another order: a sort starts from the model's rows
        view.sortRows (c.column, c.forwards);
        if (c.column == 3 || c.column == 9 || c.column == 1 || c.column == 0)
            EXPECT_EQ (uidsOf (view), (juce::StringArray { "4", "1", "3", "2" })) << c.column << ": changes nothing";
        else
            EXPECT_EQ (uidsOf (view), c.order) << c.column << " " << c.forwards;
    }

    // New rows are sorted as the header says.
    view.header().setSortColumnId (2, false);
    view.setRows (rows);
    EXPECT_EQ (uidsOf (view), (juce::StringArray { "2", "3", "1", "4" }));
}

TEST (SamplesView, RestoredLayoutsNeverSortByThePictureAndStartWithPlay)
{
    juce::String state;
    {
        SamplesView other;
        // Moves the play column to the end, so the saved state differs from the order that
        // restoring must bring back.
        other.header().moveColumn (9, 8);
        other.header().setSortColumnId (3, true);
        state = other.layoutState();
    }
    Logged view;
    // b comes before a, so a sort by name would show as 1, 2, while 2, 1 proves that the rows are
    // unsorted.
    view.setRows ({ present ("2", "b.wav"), present ("1", "a.wav") });
    view.restoreLayout (state);
    EXPECT_EQ (view.header().getSortColumnId(), 0) << "a saved sort by Waveform restores unsorted";
    EXPECT_EQ (view.header().getColumnIdOfIndex (0, true), 9) << "the play column comes first";
    EXPECT_EQ (uidsOf (view), (juce::StringArray { "2", "1" }));

    // A sortable saved sort is applied; restoring never reports a layout change.
    {
        SamplesView other;
        other.header().moveColumn (9, 8);
        // An ordinary change in the same state: the width has to survive although the play column
        // is moved back.
        other.header().setColumnWidth (7, 150);
        other.header().setSortColumnId (2, true);
        state = other.layoutState();
    }
    view.restoreLayout (state);
    EXPECT_EQ (view.header().getColumnIdOfIndex (0, true), 9);
    EXPECT_EQ (view.header().getColumnWidth (7), 150);
    EXPECT_EQ (uidsOf (view), (juce::StringArray { "1", "2" }));
    // Header changes reach their listeners through a later message. Without this wait a wrong
    // report would arrive after the check and go unseen.
    pumpMessagesFor (50);
    EXPECT_TRUE (view.take().isEmpty());

    // The user's changes are reported with the header state.
    view.header().mouseUp (mouseAt (view.header(), { 500.0f, 10.0f }));
    EXPECT_EQ (view.take(), juce::StringArray { "layout 1" });
}

TEST (SamplesView, RightClickMarksAndSavesInUidOrder)
{
    Logged view;
    view.setRows ({ present ("3", "c.wav"), present ("10", "j.wav"), present ("2", "b.wav"), present ("7", "g.wav") });
    for (const int row : { 0, 1, 2 })
        view.table().selectRow (row, true, false);
    EXPECT_EQ (view.markedUids(), (std::set<juce::String> { "3", "10", "2" }));

    // A right-click on a marked row keeps the marks.
    view.click (1, 2, -1, juce::ModifierKeys::rightButtonModifier);
    juce::PopupMenu::dismissAllActiveMenus();
    EXPECT_EQ (itemsOf (view.rowMenu (1)).front(), (MenuItem { 1, "Save 3 files as...", true }));
    // The uid names the clicked row, but saving takes all the marked ones. They are sorted as
    // text, so "10" comes before "2".
    view.menuChosen ("10", 1);
    EXPECT_EQ (view.take(), juce::StringArray { "save 10,2,3" }) << "uid text order, not display order";

    // A right-click outside the marks marks that row alone.
    view.click (3, 4, -1, juce::ModifierKeys::rightButtonModifier);
    // The earlier three marks are gone now, so the menu speaks of one file and the save names just
    // uid 7.
    juce::PopupMenu::dismissAllActiveMenus();
    EXPECT_EQ (view.markedUids(), std::set<juce::String> { "7" });
    EXPECT_EQ (itemsOf (view.rowMenu (3)), (std::vector<MenuItem> { { 1, "Save as...", true } }));
    view.menuChosen ("7", 1);
    EXPECT_EQ (view.take(), juce::StringArray { "save 7" });
    // 0 is the result of a JUCE menu that was closed without a choice.
    view.menuChosen ("7", 0);
    EXPECT_TRUE (view.take().isEmpty()) << "a dismissed menu";

    // Ctrl-click toggles a mark; Ctrl+A marks every row.
    view.table().selectRow (0);
    // Rows 0 and 2 hold the uids 3 and 2; row 1 between them stays unmarked.
    view.table().selectRowsBasedOnModifierKeys (2, juce::ModifierKeys::ctrlModifier, false);
    EXPECT_EQ (view.markedUids(), (std::set<juce::String> { "3", "2" }));
    // The result tells JUCE whether the key was used. A plain "a" must return false, so that it
    // stays free for other handlers.
    EXPECT_TRUE (view.keyPressed (juce::KeyPress ('a', juce::ModifierKeys::ctrlModifier, 'a'), &view.table()));
    EXPECT_EQ (view.markedUids().size(), 4u);
    EXPECT_EQ (view.table().getNumSelectedRows(), 4);
    EXPECT_FALSE (view.keyPressed (juce::KeyPress ('a'), &view.table()));

    // Marks and the selection survive new rows for the uids still shown.
    view.table().selectRow (1);
    // Row 3 joins row 1, so the marks are the uids 10 and 7, and 7 is the selected one because it
    // came last.
    view.table().selectRow (3, true, false);
    // The same uids come back in another order and without "2". Marks are kept by uid, so the
    // selected rows move from 1 and 3 to 2 and 0.
    view.setRows ({ present ("7", "g.wav"), present ("3", "c.wav"), present ("10", "j.wav") });
    EXPECT_EQ (view.markedUids(), (std::set<juce::String> { "10", "7" }));
    EXPECT_EQ (view.selectedUid(), "7");
    EXPECT_EQ (view.table().getNumSelectedRows(), 2);
    EXPECT_TRUE (view.table().isRowSelected (0) && view.table().isRowSelected (2));
    // The sample id is the uid read as a number, and 0 when nothing is selected.
    EXPECT_EQ (view.selectedSampleId(), 7);
    view.setRows ({});
    EXPECT_EQ (view.selectedUid(), "");
    EXPECT_EQ (view.selectedSampleId(), 0);
}

TEST (SamplesView, RowMenusOfMissingAndChosenFiles)
{
    auto gone = missing ("Kick.wav");
    // Missing and with a choice: the chosen file is gone as well, so the menu offers to forget it.
    gone.hasChoice = true;
    auto chosen = present ("5", "Snare.wav");
    chosen.choiceRule = true;
    // The ids in the lists are those that menuChosen receives, and separators are 0. An entry that
    // a row cannot use now stays in its place but disabled, such as "Show in folder" for a missing
    // file, while entries that have no meaning for the row are left out.
    const struct { const char* label; SampleRowView row; std::vector<MenuItem> items; } cases[] = {
        { "missing", missing ("Kick.wav"),
          { { 1, "Save as...", true }, { 0, "-", false }, { 2, "Locate...", true }, { 3, "Show in folder", false },
            { 0, "-", false }, { 4, "Copy original path", true } } },
        { "missing with a gone choice", gone,
          { { 1, "Save as...", true }, { 0, "-", false }, { 2, "Locate...", true }, { 3, "Show in folder", false },
            { 0, "-", false }, { 4, "Copy original path", true }, { 0, "-", false }, { 6, "Forget my choice", true } } },
        { "missing, not locatable", missing ("Kick.wav", false),
          { { 1, "Save as...", true }, { 0, "-", false }, { 2, "Locate...", false }, { 3, "Show in folder", false },
            { 0, "-", false }, { 4, "Copy original path", true } } },
        { "chosen", chosen,
          { { 1, "Save as...", true }, { 0, "-", false }, { 5, "Choose a different file...", true }, { 3, "Show in folder", true },
            { 0, "-", false }, { 6, "Forget my choice", true } } },
    };
    for (const auto& c : cases)
    {
        Logged view;
        view.setRows ({ c.row });
        EXPECT_EQ (itemsOf (view.rowMenu (0)), c.items) << c.label;
    }

    Logged view;
    view.setRows ({ chosen });
    // Locate and copy, ids 2 and 4, are not on this row's menu, and yet they are passed on.
    // menuChosen maps an id to its callback and leaves it to rowMenu to decide what is offered.
    for (const int item : { 2, 3, 4, 5, 6 })
        view.menuChosen ("5", item);
    EXPECT_EQ (view.take(), (juce::StringArray { "locate 5", "reveal 5", "copy 5", "choose 5", "forget 5" }));
}

TEST (SamplesView, ClicksPlayLocateAndJump)
{
    Logged view;
    // A present row whose waveform has not been computed: no points and no tooltip, but playable.
    auto silent = present ("4", "pad.wav");
    silent.wavePoints.clear();
    silent.waveCell.tooltip.clear();
    view.setRows ({ present ("12", "loop.wav"), missing ("Kick.wav"), missing ("Hat.wav", false), silent });

    // Column 9 is the play column. Row 0 can play, row 1 is missing.
    view.click (0, 9);
    view.click (1, 9);
    EXPECT_EQ (view.take(), juce::StringArray { "toggle 12" }) << "a missing row does not play";

    view.click (1, 3);
    view.click (2, 3);
    EXPECT_EQ (view.take(), juce::StringArray { "locate missing:/old/Kick.wav" }) << "an unlocatable row ignores the click";

    const auto wave = view.header().getColumnPosition (view.header().getIndexOfColumnId (3, true));
    // The cell is 200 px wide, so 50 px in is the fraction 0.25. The click on row 3 is at 0.75,
    // but without a picture there is nothing to aim at and it plays from the start.
    view.click (0, 3, wave.getX() + 50);
    view.click (3, 3, wave.getX() + 150);
    EXPECT_EQ (view.take(), (juce::StringArray { "wave 12 0.25", "wave 4 0.00" })) << "a row without wave points plays from 0";

    // The sounding row's bar motion jumps before the owner hears of the click.
    view.setSoundingSample ("12");
    view.setPlayhead (0.8, 4.0);
    ASSERT_TRUE (view.barMotion().running);
    double jumpedTo = -1.0;
    // Replaces the logging callback with one that reads the motion during the call. If the view
    // told its owner first, passStart would not be 0.5 yet and the bars would jump late.
    view.onPlayFromWave = [&] (const juce::String&, double) { jumpedTo = view.barMotion().passStart; };
    view.click (0, 3, wave.getX() + 100);
    EXPECT_DOUBLE_EQ (jumpedTo, 0.5);

    // A missing row's uid reads as no sample: it never gets a motion.
    view.setSoundingSample ("missing:/old/Kick.wav");
    view.setPlayhead (0.3, 4.0);
    EXPECT_FALSE (view.barMotion().running);
    EXPECT_EQ (view.barMotion().item, 12) << "the old motion only fades";

    // Tooltips.
    EXPECT_EQ (view.hintAt (2, 3), "The file is not where the project says:\n/old/Hat.wav\nRead this project again first");
    EXPECT_EQ (view.hintAt (0, 3), "computed from the audio file\nClick to play from here");
    view.setSoundingSample ("12");
    // The note belongs to one uid and stands after the base text, for the play column as well as
    // for the waveform.
    view.setPlaybackNote ("12", "played at 44.1 kHz");
    EXPECT_EQ (view.hintAt (0, 9), "Play this sample\nplayed at 44.1 kHz");
    // While loading, "Loading..." takes the place of the line about clicking, since a click could
    // not jump yet.
    view.setLoading (true);
    EXPECT_EQ (view.hintAt (0, 3), "computed from the audio file\nplayed at 44.1 kHz\nLoading...");
    view.setLoading (false);
    view.setPlaybackNote ("12", {});
    // The same row said "Click to play from here" before it was the sounding one. Now a click
    // moves the playhead, and the text follows.
    EXPECT_EQ (view.hintAt (0, 3), "computed from the audio file\nClick to jump here");
    EXPECT_EQ (view.hintAt (0, 1), "Drag this sample into your DAW");
    EXPECT_EQ (view.hintAt (0, 5), "120 tip");
    // Row 3 has neither points nor a tooltip, so the hint falls back to the text the cell shows
    // and says why.
    EXPECT_EQ (view.hintAt (3, 3), "unknown\nthe waveform is still being computed\nClick to play from here");
}

TEST (SamplesView, TheMotionTimerRepaintsOnlyTheSoundingRowAndStops)
{
    Logged view;
    view.setRows ({ present ("1", "a.wav"), present ("2", "b.wav"), present ("3", "c.wav") });
    view.setSoundingSample ("2");
    // A playhead makes the motion run, but no timer starts, as the owner's regular calls repaint
    // the row already.
    view.setPlayhead (0.2, 2.0);
    EXPECT_FALSE (view.isTimerRunning()) << "while playing the owner's playhead updates repaint";
    // An empty playhead means stopped. Nobody calls for repaints any more, so the view needs its
    // own timer for the fade.
    view.setPlayhead (std::nullopt, std::nullopt);
    ASSERT_TRUE (view.isTimerRunning()) << "the bars fade after a stop";
    pumpMessagesFor (200);
    // 200 ms at 60 Hz are about 12 ticks. The lower limit allows for a slow machine; repainting
    // two rows a tick would give about 24 and break the upper one.
    const int ticks = view.motionRepaints();
    EXPECT_GE (ticks, 5);
    EXPECT_LE (ticks, 14) << "one row a tick at 60 Hz";
    EXPECT_TRUE (pumpMessagesUntil ([&] { return ! view.isTimerRunning(); }, 3000)) << "stops once settled";

    // Switching the motion off stops it at once; rows that lose the sample reset it.
    view.setPlayhead (0.4, 2.0);
    view.setPlayhead (std::nullopt, std::nullopt);
    view.setMotion (false);
    EXPECT_FALSE (view.isTimerRunning());
    EXPECT_EQ (view.barMotion().item, 0);
    view.setMotion (true);
    view.setPlayhead (0.4, 2.0);
    EXPECT_EQ (view.barMotion().item, 2);
    // The sounding sample 2 is not among the new rows, so its motion is reset and cannot go on in
    // another row.
    view.setRows ({ present ("1", "a.wav") });
    EXPECT_EQ (view.barMotion().item, 0);
}

TEST (SamplesView, FileDropsOntoLocatableMissingRows)
{
    Logged view;
    // Row 0 is present, row 1 can take a file and row 2 cannot, which covers the three answers to
    // a drop.
    view.setRows ({ present ("1", "loop.wav"), missing ("Kick"), missing ("Hat", false) });
    const auto kick = sampleFile ("kick.wav");
    const auto other = sampleFile ("other.wav");
    const juce::StringArray one { kick.getFullPathName() };

    EXPECT_TRUE (view.isInterestedInFileDrag (one));
    EXPECT_FALSE (view.isInterestedInFileDrag ({ kick.getFullPathName(), other.getFullPathName() })) << "two files";
    EXPECT_FALSE (view.isInterestedInFileDrag ({ kick.getParentDirectory().getFullPathName() })) << "a folder";
    // The format check is optional: the calls above were answered without it, and once it is set
    // it can refuse a single file.
    view.acceptsFile = [] (const juce::String& path) { return path.endsWith (".wav"); };
    EXPECT_FALSE (view.isInterestedInFileDrag ({ sampleFile ("notes.txt").getFullPathName() })) << "not a sample format";
    // The files of a drag that started in this view must not be offered to its own rows.
    view.setDragOutActive (true);
    EXPECT_FALSE (view.isInterestedInFileDrag (one)) << "while a drag-out runs";
    view.setDragOutActive (false);

    // Over the unlocatable and the present row nothing is a target.
    const auto overKick = view.centreOfRow (1, 4), overHat = view.centreOfRow (2, 4), overLoop = view.centreOfRow (0, 4);
    view.fileDragEnter (one, overHat.x, overHat.y);
    EXPECT_EQ (view.dropTargetUid(), "");
    // Entering over row 2 set no target. The target follows the pointer, so the move to row 1 sets
    // it.
    view.fileDragMove (one, overKick.x, overKick.y);
    EXPECT_EQ (view.dropTargetUid(), "missing:/old/Kick");

    juce::Image picture;
    // Painted while the target is set; leaving or dropping clears it and the row would look
    // normal.
    const auto text = paintedText (view, &picture);
    const auto row = view.table().getRowPosition (1, true);
    // x 500 is right of the name, and 10 px down is inside the frame, so this pixel shows the
    // plain fill.
    EXPECT_EQ (picture.getPixelAt (500, row.getY() + 10), Palette::accentTint) << "the row fills";
    EXPECT_EQ (picture.getPixelAt (500, row.getY()), Palette::accent) << "its frame";
    EXPECT_EQ (picture.getPixelAt (row.getRight() - 1, row.getCentreY()), Palette::accent);
    EXPECT_EQ (text.colourOf ("Drop to use kick.wav for Kick"), Palette::accentBright) << text.all();
    // Runs are assigned to the row by their centre. The row's other cells, such as "120" or
    // "Drums", have to give way to the hint.
    for (const auto& run : text.runs)
        if (row.contains (run.bounds.getCentre().toInt()))
        {
            EXPECT_TRUE (run.text.startsWith ("Kick") || run.text.startsWith ("Drop")) << run.text << ": only the name and the hint";
        }

    view.fileDragExit (one);
    EXPECT_EQ (view.dropTargetUid(), "");
    // The drop is judged by its own position and not by the last target, so these two do nothing
    // although row 1 was the target earlier.
    view.filesDropped (one, overLoop.x, overLoop.y);
    view.filesDropped (one, overHat.x, overHat.y);
    EXPECT_TRUE (view.take().isEmpty()) << "a present or unlocatable row takes no drop";
    view.fileDragMove (one, overKick.x, overKick.y);
    view.filesDropped (one, overKick.x, overKick.y);
    // Exactly one report, with the uid of the row and the dropped file, and the target is cleared
    // by the drop.
    EXPECT_EQ (view.take(), juce::StringArray { "drop missing:/old/Kick kick.wav" });
    EXPECT_EQ (view.dropTargetUid(), "");

    // Only unlocatable missing rows: no drag is taken at all.
    view.setRows ({ missing ("Hat", false) });
    EXPECT_FALSE (view.isInterestedInFileDrag (one));
}

TEST (SamplesView, TheDropHintFillsBothNamesInOnePass)
{
    // The names look like placeholders. Filling one name and then searching the result for the
    // place of the other could replace part of the first name, and "SAMPLE.wav" would be lost.
    EXPECT_EQ (SamplesTexts::dropHint ("SAMPLE.wav", "Kick"), "Drop to use SAMPLE.wav for Kick");
    EXPECT_EQ (SamplesTexts::dropHint ("kick.wav", "FILE"), "Drop to use kick.wav for FILE");
}

TEST (SamplesView, LocateHoverAndEmptyState)
{
    Logged view;
    view.setRows ({ present ("1", "loop.wav"), missing ("Kick"), missing ("Hat", false) });
    // Sends the point in view coordinates with the view as the source of the event.
    const auto moveTo = [&] (juce::Point<int> p) { view.mouseMove (mouseAt (view, p.toFloat())); };
    moveTo (view.centreOfRow (1, 3));
    EXPECT_EQ (view.locateHoverUid(), "missing:/old/Kick");
    moveTo (view.centreOfRow (1, 4));
    EXPECT_EQ (view.locateHoverUid(), "") << "outside the Waveform cell";
    moveTo (view.centreOfRow (2, 3));
    EXPECT_EQ (view.locateHoverUid(), "") << "not locatable";
    // The table's rows report their own coordinates.
    auto* rowComponent = view.table().getComponentForRowNumber (1);
    ASSERT_NE (rowComponent, nullptr);
    // Here the event comes from the row's component with a point relative to it, as JUCE delivers
    // moves over the table. The view has to convert it before it looks for the cell.
    const auto inRow = rowComponent->getLocalPoint (&view, view.centreOfRow (1, 3)).toFloat();
    view.mouseMove (mouseAt (*rowComponent, inRow));
    EXPECT_EQ (view.locateHoverUid(), "missing:/old/Kick");
    // The Waveform cell is 200 px wide and the point is its centre, so 300 px further right is
    // outside it.
    view.mouseMove (mouseAt (*rowComponent, inRow + juce::Point<float> (300.0f, 0.0f)));
    EXPECT_EQ (view.locateHoverUid(), "");
    // Sets the hover again, so that the exit has something to clear.
    moveTo (view.centreOfRow (1, 3));
    view.mouseExit (mouseAt (view, { -5.0f, -5.0f }));
    EXPECT_EQ (view.locateHoverUid(), "");
    // y 10 lies within the header's 30 px, above the first row.
    EXPECT_EQ (view.rowIndexAt ({ 100, 10 }), -1) << "the header";
    // Lists the missing rows whether or not they can be located, so "Hat" is included and the
    // present "loop.wav" is not.
    EXPECT_EQ (view.missingFileNames(), (std::vector<juce::String> { "Kick", "Hat" }));

    view.setRows ({});
    const auto text = paintedText (view);
    const auto* message = text.find ("No samples in this project.");
    ASSERT_NE (message, nullptr);
    EXPECT_EQ (message->colour, Palette::textMuted);
    // The text is centred in the space below the header: 30 + 370 / 2 = 215.
    EXPECT_NEAR (message->bounds.getCentreY(), 30 + (400 - 30) / 2.0f, 8.0f);
}

TEST (SamplesView, TheChoiceBarSitsAboveTheTable)
{
    Logged view;
    view.showChoiceBar ("Used kick.wav for Kick", "2 samples are still missing");
    // 16 px are free on both sides and 10 above. With another 10 below, the table starts at 10 +
    // 46 + 10 = 66.
    EXPECT_EQ (view.choiceBar().getBounds(), juce::Rectangle<int> (16, 10, 900 - 32, 46));
    EXPECT_EQ (view.table().getBounds(), juce::Rectangle<int> (0, 66, 900, 400 - 66));
    EXPECT_EQ (view.choiceBar().message(), "Used kick.wav for Kick");

    view.choiceBar().undoButton().triggerClick();
    // Clicks are posted, so the pump between them makes sure that undo is handled before close.
    pumpMessagesFor (20);
    view.choiceBar().closeButton().triggerClick();
    pumpMessagesFor (20);
    EXPECT_EQ (view.take(), (juce::StringArray { "undo", "closed, bar hidden" }));
    // With the bar hidden the table gets the whole view back.
    EXPECT_EQ (view.table().getBounds(), view.getLocalBounds());

    view.showChoiceBar ("again", {});
    view.hideChoiceBar();
    EXPECT_FALSE (view.choiceBar().isVisible());
    EXPECT_TRUE (view.take().isEmpty()) << "hiding by the owner is not the user's close";
}

TEST (SamplesView, TheLocateBoxOpensOnlyForAShownRowOnScreen)
{
    if (! hasDisplay())
        GTEST_SKIP() << "needs a display";
    Logged view;
    view.setRows ({ present ("1", "loop.wav"), missing ("Kick") });
    LocateBoxView box;
    box.name = "Kick";
    // A call-out needs a place on the screen to point at, so before addToDesktop the result is
    // null and no box is opened.
    EXPECT_EQ (view.showLocateBox ("missing:/old/Kick", box), nullptr) << "not on screen";

    view.addToDesktop (0);
    view.setVisible (true);
    // An empty uid and one that no row has both give null as well.
    EXPECT_EQ (view.showLocateBox ("", box), nullptr);
    EXPECT_EQ (view.showLocateBox ("missing:/old/Snare", box), nullptr);
    int dismissed = 0;
    // The pointer is good while the call-out is open. After the cancel click below the box can be
    // deleted, so from there on the test uses its own counter.
    auto* shown = view.showLocateBox ("missing:/old/Kick", box);
    ASSERT_NE (shown, nullptr);
    shown->onDismissed = [&] { ++dismissed; };
    EXPECT_EQ (shown->getTitle(), "Locate Kick");
    EXPECT_TRUE (pumpMessagesUntil ([&] { return shown->findParentComponentOfClass<juce::CallOutBox>() != nullptr; }));
    shown->cancelButton().triggerClick();
    EXPECT_TRUE (pumpMessagesUntil ([&] { return dismissed > 0; }));
    // Goes on pumping after the first report, so a second one from the closing call-out would be
    // counted too.
    pumpMessagesFor (50);
    EXPECT_EQ (dismissed, 1);
}
