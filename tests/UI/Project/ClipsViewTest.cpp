/*
 * Checks the table of a project's clips: sorting, marks, playback motion, plugin previews and
 * moving the selection. Rows go in through `setRows`, and what must outlast new rows or a sort is
 * looked up by clip id, since row numbers change. User actions leave through callbacks such as
 * `onPlayClipAt`, `onPlayWithPlugin` and `onSaveClips`. Header sorts and timers work through the
 * message loop, so tests that depend on them pump messages until a state is reached.
 */
#include "Support/MessagePump.h"
#include "UI/Theme/Palette.h"
#include "UI/Project/ClipsView.h"
#include "UI/PaintedText.h"
#include "UI/UiTestSupport.h"

#include <gtest/gtest.h>

using namespace tonvik::test;

namespace
{
// A row that can play and be dragged and has one note, so a test takes away just what it is about.
// Without a number in `used` the cell counts as unknown, which is different from zero when
// sorting.
ClipRowView clip (std::int64_t id, const juce::String& name, std::optional<double> used = 1.0)
{
    ClipRowView row;
    row.clipId = id;
    row.name = name;
    row.canPlay = true;
    row.canDrag = true;
    row.playTooltip = "Play " + name;
    row.dragTooltip = "Drag MIDI clip";
    row.cells[ClipRowView::nameColumn].text = name;
    row.cells[ClipRowView::trackColumn].text = "Track";
    auto& uses = row.cells[ClipRowView::usesColumn];
    uses.known = used.has_value();
    uses.number = used;
    uses.text = used ? juce::String ((int) *used) + "x" : juce::String ("unknown");
    row.notes.notes = { { 0.0, 0.25, 0.5, 0.2, 0.8f } };
    return row;
}

// Ids rise in the model's order, while names and use counts do not: by name the order is 40, 20,
// 10, 30, 50. A test can tell from the ids which order is in force. 20 and 50 share a count of 1
// and 30 has none.
std::vector<ClipRowView> fiveClips()
{
    return { clip (10, "Beat", 2.0), clip (20, "Bass"), clip (30, "Keys", std::nullopt), clip (40, "Arp", 3.0), clip (50, "Lead") };
}

std::vector<std::int64_t> shownIds (const ClipsView& view)
{
    std::vector<std::int64_t> ids;
    for (const auto& row : view.rowsShown())
        ids.push_back (row.clipId);
    return ids;
}

// Gives the tests a sized view with five rows and access to its clicks.
struct View : ClipsView
{
    View()
    {
        setSize (1000, 400);
        setRows (fiveClips());
    }

    // Looks the row up in the order shown now, so call it again after each sort or update. An id
    // that is not shown gives -1.
    int rowOf (std::int64_t clipId) const
    {
        for (int i = 0; i < rowCount(); ++i)
            if (rowAt (i)->clipId == clipId)
                return i;
        return -1;
    }

    // Repeats what the table does on a press: first the list selects by the modifier keys, then
    // the model hears of the cell. The order matters, as the marks follow the list's selection.
    // `x` is in the view's coordinates, and a negative value means the middle of the column.
    void clickCell (int row, int columnId, juce::ModifierKeys mods = {}, int x = -1)
    {
        const auto bounds = columnBounds (columnId);
        auto& model = *listBox().getModel();
        const juce::Point<float> at ((float) (x >= 0 ? x : bounds.getCentreX()), 20.0f);
        listBox().selectRowsBasedOnModifierKeys (row, mods, false);
        model.cellClicked (row, columnId, mouseWith (*this, at, mods));
    }
};
} // namespace

TEST (ClipsView, SelectionAndMarksFollowTheClipsAcrossUpdatesAndSorts)
{
    View view;
    view.clickCell (view.rowOf (20), ClipsView::nameColumn);
    view.clickCell (view.rowOf (40), ClipsView::nameColumn, juce::ModifierKeys::ctrlModifier);
    EXPECT_EQ (view.marks(), (std::set<std::int64_t> { 20, 40 }));

    // As a header click sorts: through the header, which reports the new sort later.
    view.header().setSortColumnId (ClipsView::nameColumn, true);
    // The header reports its new sort through a message, so the order is still the old one until
    // messages are pumped.
    ASSERT_TRUE (pumpMessagesUntil ([&] { return shownIds (view).front() == 40; }));
    EXPECT_EQ (shownIds (view), (std::vector<std::int64_t> { 40, 20, 10, 30, 50 }));
    EXPECT_TRUE (view.listBox().isRowSelected (view.rowOf (20)));
    EXPECT_TRUE (view.listBox().isRowSelected (view.rowOf (40)));
    EXPECT_EQ (view.listBox().getNumSelectedRows(), 2);
    EXPECT_EQ (view.marks(), (std::set<std::int64_t> { 20, 40 }));

    // Clip 40 goes, 20 stays; the selected clip was 40, the last one clicked.
    auto rows = fiveClips();
    // Index 3 is clip 40 in the model's order, whatever order the view shows.
    rows.erase (rows.begin() + 3);
    view.setRows (rows);
    EXPECT_EQ (view.marks(), (std::set<std::int64_t> { 20 }));
    // 0 stands for no selected clip. The mark on 20 stays even so: marks and the selected clip are
    // kept apart.
    EXPECT_EQ (view.selectedClipId(), 0) << "the selected clip vanished";
    EXPECT_TRUE (view.listBox().isRowSelected (view.rowOf (20)));
    EXPECT_EQ (shownIds (view), (std::vector<std::int64_t> { 20, 10, 30, 50 })) << "still sorted by name";

    view.setRows ({});
    EXPECT_TRUE (view.marks().empty());
    EXPECT_EQ (view.listBox().getNumSelectedRows(), 0);
    EXPECT_TRUE (paintedText (view).has ("No clips with notes in this project."));
}

TEST (ClipsView, SortsKeepUnknownCellsLastAndTheModelOrderWithoutASortColumn)
{
    View view;
    // Counts are 2, 1, unknown, 3 and 1 for the clips 10 to 50. Rising gives 20 and 50, then 10,
    // then 40. Falling turns the counts around but not the tie, so 20 stays before 50, and clip 30
    // without a number is last both times.
    view.sortRows (ClipsView::usedColumn, true);
    EXPECT_EQ (shownIds (view), (std::vector<std::int64_t> { 20, 50, 10, 40, 30 }));
    view.sortRows (ClipsView::usedColumn, false);
    EXPECT_EQ (shownIds (view), (std::vector<std::int64_t> { 40, 10, 20, 50, 30 }));
    view.sortRows (ClipsView::pictureColumn, true);
    EXPECT_EQ (shownIds (view), (std::vector<std::int64_t> { 40, 10, 20, 50, 30 })) << "the picture does not sort";

    View unsorted;
    auto rows = fiveClips();
    rows[0].pluginPlayable = true;
    unsorted.setRows (rows);
    // A preview state changes the row in place. It must not bring on a sort while no column has
    // been chosen.
    unsorted.setPluginPreviewState (10, "Loading", true);
    EXPECT_EQ (shownIds (unsorted), (std::vector<std::int64_t> { 10, 20, 30, 40, 50 }));
    EXPECT_EQ (unsorted.rowAt (0)->pluginProgress, "Loading");
}

TEST (ClipsView, LayoutRoundTripsAndRestoresTheSort)
{
    View view;
    std::vector<juce::String> reported;
    view.onLayoutChanged = [&] (const juce::String& layout) { reported.push_back (layout); };
    view.sortRows (ClipsView::nameColumn, false);
    // `sortRows` orders the rows, but the layout text comes from the header, so the header has to
    // be told the sort too before the layout is saved.
    view.header().setSortColumnId (ClipsView::nameColumn, false);
    const auto saved = view.layoutState();
    EXPECT_TRUE (saved.contains ("TABLELAYOUT"));

    View restored;
    restored.restoreLayout (saved);
    // Falling by name: Lead, Keys, Beat, Bass, Arp. No messages are pumped here, so the restored
    // sort is applied within `restoreLayout` itself.
    EXPECT_EQ (shownIds (restored), (std::vector<std::int64_t> { 50, 30, 10, 20, 40 }));
    // This view has no layout callback set, so the call also shows that an unset one is tolerated.
    restored.layoutChanged();
    EXPECT_TRUE (reported.empty()) << "only the view's own callback reports";
}

TEST (ClipsView, SaveMenuTextAndAscendingIds)
{
    View view;
    // The marks are made in the order 50, 10, 30, so that the ascending ids checked further down
    // cannot come from the order of the clicks.
    view.clickCell (view.rowOf (50), ClipsView::nameColumn);
    EXPECT_EQ (view.saveMenuText(), "Save as...");
    view.clickCell (view.rowOf (10), ClipsView::nameColumn, juce::ModifierKeys::ctrlModifier);
    view.clickCell (view.rowOf (30), ClipsView::nameColumn, juce::ModifierKeys::ctrlModifier);
    EXPECT_EQ (view.saveMenuText(), "Save 3 files as...");

    // A right click on a marked row keeps the marks; the menu saves them in id order.
    view.clickCell (view.rowOf (30), ClipsView::nameColumn, juce::ModifierKeys::rightButtonModifier);
    // The right click opens a menu, which is closed here so that it does not stay open into later
    // steps.
    juce::PopupMenu::dismissAllActiveMenus();
    EXPECT_EQ (view.marks(), (std::set<std::int64_t> { 10, 30, 50 }));
    std::vector<std::int64_t> saved;
    view.onSaveClips = [&] (const std::vector<std::int64_t>& ids) { saved = ids; };
    view.saveMarkedClips();
    EXPECT_EQ (saved, (std::vector<std::int64_t> { 10, 30, 50 }));

    // On an unmarked row it marks that row, as the list selects it.
    view.clickCell (view.rowOf (20), ClipsView::nameColumn, juce::ModifierKeys::rightButtonModifier);
    juce::PopupMenu::dismissAllActiveMenus();
    EXPECT_TRUE (view.marks().count (20) > 0);
    // Either outcome is accepted: the list may replace the three marks by this one, or add it to
    // them, which makes four files.
    EXPECT_EQ (view.saveMenuText(), view.marks().size() == 1 ? juce::String ("Save as...") : juce::String ("Save 4 files as..."));
}

TEST (ClipsView, ControlAMarksEveryRow)
{
    View view;
    view.clickCell (view.rowOf (30), ClipsView::nameColumn);
    // Both near misses must return false so that the key can go on to other handlers: the right
    // modifier with another letter, and the right letter without the modifier.
    EXPECT_FALSE (view.keyPressed (juce::KeyPress ('b', juce::ModifierKeys::ctrlModifier, 'b'), &view.listBox()));
    EXPECT_FALSE (view.keyPressed (juce::KeyPress ('a', {}, 'a'), &view.listBox()));
    EXPECT_TRUE (view.keyPressed (juce::KeyPress ('a', juce::ModifierKeys::ctrlModifier, 'a'), &view.listBox()));
    EXPECT_EQ (view.marks(), (std::set<std::int64_t> { 10, 20, 30, 40, 50 }));
    EXPECT_EQ (view.listBox().getNumSelectedRows(), 5);
    EXPECT_EQ (view.saveMenuText(), "Save 5 files as...");
}

TEST (ClipsView, PlaybackNotesAndTooltips)
{
    View view;
    const int row = view.rowOf (20);
    // The note belongs to the clip id and becomes a second line in the tooltip of the play column;
    // the other columns keep their own text.
    view.setPlaybackNote (20, "Plays with the GM piano");
    EXPECT_EQ (view.hintAt (row, ClipsView::playColumn), "Play Bass\nPlays with the GM piano");
    EXPECT_EQ (view.hintAt (row, ClipsView::gripColumn), "Drag MIDI clip");
    // A row beyond the last gives an empty hint.
    EXPECT_EQ (view.hintAt (99, ClipsView::playColumn), "");
    view.setRows (fiveClips());
    EXPECT_EQ (view.hintAt (row, ClipsView::playColumn), "Play Bass") << "new rows forget the notes";
}

TEST (ClipsView, PictureClickMovesTheMotionBeforeAskingToPlay)
{
    View view;
    const int row = view.rowOf (20);
    // Filled inside the callback, because a look at the motion afterwards could not tell whether
    // it moved before or after the call. An empty value would mean that the callback never ran.
    std::optional<double> motionAtCall;
    std::pair<std::int64_t, double> asked { 0, -1.0 };
    view.onPlayClipAt = [&] (std::int64_t clipId, double position)
    {
        asked = { clipId, position };
        motionAtCall = view.motionForTest().position;
    };
    view.setSoundingClip (20);
    // The motion has to run before the click, or there would be no position to jump from: it goes
    // from 0.1 to 0.75.
    view.setPlayhead (0.1, 4.0);
    ASSERT_TRUE (view.motionForTest().running);
    const auto picture = view.columnBounds (ClipsView::pictureColumn);
    // Three quarters along the picture must become position 0.75. The tolerance below covers
    // rounding to whole pixels.
    view.clickCell (row, ClipsView::pictureColumn, {}, picture.getX() + picture.getWidth() * 3 / 4);
    EXPECT_EQ (asked.first, 20);
    EXPECT_NEAR (asked.second, 0.75, 0.01);
    ASSERT_TRUE (motionAtCall.has_value());
    EXPECT_NEAR (*motionAtCall, 0.75, 0.01) << "the motion jumped first";

    // A row that cannot play, or has no notes, asks nothing.
    auto rows = fiveClips();
    rows[0].canPlay = false;
    rows[1].notes.notes.clear();
    view.setRows (rows);
    // Back to the starting value. No clip has the id 0, so a 0 afterwards means that neither click
    // asked to play.
    asked = { 0, -1.0 };
    view.clickCell (view.rowOf (10), ClipsView::pictureColumn);
    view.clickCell (view.rowOf (20), ClipsView::pictureColumn);
    EXPECT_EQ (asked.first, 0);
}

TEST (ClipsView, TimersRunOnlyWhileSomethingMoves)
{
    View view;
    view.setPluginPreviewState (999, "Loading", true);
    EXPECT_FALSE (view.isTimerRunningForTest()) << "a clip not in the rows changes nothing";

    // While playing, each playhead update repaints; the timer only carries the fade after a stop.
    view.setSoundingClip (20);
    view.setPlayhead (0.2, 2.0);
    EXPECT_TRUE (view.motionForTest().running);
    EXPECT_FALSE (view.isTimerRunningForTest());
    // 0 means that no clip sounds. The motion stops at once, but the timer starts, as no playhead
    // updates arrive any more to repaint the fade.
    view.setSoundingClip (0);
    EXPECT_FALSE (view.motionForTest().running);
    EXPECT_TRUE (view.isTimerRunningForTest()) << "the passed notes still fade";
    EXPECT_TRUE (pumpMessagesUntil ([&] { return ! view.isTimerRunningForTest(); }, 4000)) << "it stops once settled";

    view.setSoundingClip (20);
    view.setPlayhead (0.2, 2.0);
    // An empty playhead ends the motion and leaves a fade, like the change of clip above, but clip
    // 20 stays the sounding one.
    view.setPlayhead (std::nullopt, std::nullopt);
    ASSERT_TRUE (view.isTimerRunningForTest());
    // Turning motion off cuts the fade short and stops the timer at once. Rows then get no motion
    // at all, hence the null pointer.
    view.setMotion (false);
    EXPECT_FALSE (view.isTimerRunningForTest());
    EXPECT_EQ (view.motionFor (*view.rowAt (view.rowOf (20))), nullptr);

    // A motion whose clip leaves the rows is reset.
    view.setMotion (true);
    // Clip 20 is still set as sounding from above, so a new playhead position is enough to start
    // its motion again.
    view.setPlayhead (0.3, 2.0);
    ASSERT_TRUE (view.motionForTest().running);
    ASSERT_EQ (view.motionForTest().item, 20);
    auto rows = fiveClips();
    rows.erase (rows.begin() + 1);
    view.setRows (rows);
    EXPECT_EQ (view.motionForTest().item, 0);
}

TEST (ClipsView, PlayWithPluginAsksOnlyForPlayableRowsAndTicksWhileBusy)
{
    View view;
    auto rows = fiveClips();
    // Clip 20 can play with its plugin. Clip 30 names an instrument too, but has just a label in
    // place of the play action, so a click there must ask nothing.
    rows[1].pluginPlayable = true;
    rows[1].instrumentName = "Pad Synth";
    rows[1].pluginPlayTooltip = "Play with Pad Synth. Instrument only, without the track's effects.";
    rows[2].instrumentName = "Old Synth";
    rows[2].pluginPlayLabel = "VST2";
    view.setRows (rows);

    std::vector<std::int64_t> asked;
    view.onPlayWithPlugin = [&] (std::int64_t clipId) { asked.push_back (clipId); };
    view.clickCell (view.rowOf (20), ClipsView::instrumentColumn);
    view.clickCell (view.rowOf (30), ClipsView::instrumentColumn);
    // The same playable row in another column: the request depends on the instrument column and
    // not just on the row.
    view.clickCell (view.rowOf (20), ClipsView::nameColumn);
    EXPECT_EQ (asked, (std::vector<std::int64_t> { 20 }));
    EXPECT_EQ (view.hintAt (view.rowOf (20), ClipsView::instrumentColumn), rows[1].pluginPlayTooltip);

    int ticks = 0;
    view.onPluginPreviewTick = [&] { ++ticks; };
    view.setPluginPreviewState (20, "Preparing preview", true);
    EXPECT_TRUE (view.isTimerRunningForTest());
    // More than one tick is awaited, as a single one could come from the change of state and not
    // from the running timer.
    EXPECT_TRUE (pumpMessagesUntil ([&] { return ticks >= 3; }, 4000)) << "the preview ticks while busy";

    view.setPluginPreviewState (20, {}, false);
    // Waits for the timer to stop before the count is taken, since a last tick may still arrive.
    // The 150 ms after that would show any further ones.
    EXPECT_TRUE (pumpMessagesUntil ([&] { return ! view.isTimerRunningForTest(); }, 4000));
    const int stoppedAt = ticks;
    pumpMessagesFor (150);
    EXPECT_EQ (ticks, stoppedAt) << "no ticks once the preview is no longer busy";
}

TEST (ClipsView, MovesByRows)
{
    View view;
    // The result says whether the selection moved, so a step of 0 gives false.
    EXPECT_FALSE (view.moveSelection (0));
    EXPECT_TRUE (view.moveSelection (1)) << "no selection: row 0";
    EXPECT_EQ (view.listBox().getSelectedRow(), 0);
    EXPECT_EQ (view.selectedClipId(), 10);
    EXPECT_FALSE (view.moveSelection (-1)) << "past the start";
    // Four steps lead from row 0 to row 4, the last. There is no wrapping, so a further step fails
    // and clip 50 stays selected.
    for (int i = 0; i < 4; ++i)
        EXPECT_TRUE (view.moveSelection (1));
    EXPECT_FALSE (view.moveSelection (1)) << "past the end";
    EXPECT_EQ (view.selectedClipId(), 50);

    View empty;
    empty.setRows ({});
    EXPECT_FALSE (empty.moveSelection (1));
}
