/*
 * Shows a project's clips in a table and keeps its selection, marks and playback state by clip id,
 * since row numbers change with each sort. allRows holds the rows in the order they were given,
 * and shownRows is the sorted copy that the list, the painting and the clicks read. Each change of
 * order ends in reselect, which puts the selection back on the list while the updating counter
 * mutes its callbacks. The clip player and the plugin preview share one motion and one timer. Set
 * the sounding clip before its playhead, because the motion is started for that clip.
 */
#include "UI/Project/ClipsView.h"

#include "UI/Library/ProjectRowPainter.h"
#include "UI/Theme/Palette.h"
#include "UI/Theme/TonvikLookAndFeel.h"
#include "UI/Pictures/ClipPicture.h"
#include "UI/Pictures/ClipRowPainter.h"
#include "UI/Project/TableMoves.h"
#include "UI/Widgets/CellOrder.h"
#include "UI/Widgets/DragGripCell.h"
#include "ViewModel/CountedText.h"

#include <algorithm>

namespace
{
constexpr int motionHz = 60, previewHz = 30;
constexpr int glyphInset = 10, previewGlyphWidth = 30;

// Relies on the order of the Column enum: the ids from nameColumn to usedColumn must stay
// together, because the header, sortRows and sortColumnSet all use this test.
bool sortable (int columnId)
{
    return columnId >= ClipsView::nameColumn && columnId <= ClipsView::usedColumn;
}

/** The row cell a sortable or text column shows. */
const CellView& cellOf (const ClipRowView& row, int columnId)
{
    // Static, because the function returns a reference that must outlive the call.
    static const CellView none;
    switch (columnId)
    {
        case ClipsView::pictureColumn: return row.cells[ClipRowView::pictureColumn];
        case ClipsView::nameColumn: return row.cells[ClipRowView::nameColumn];
        case ClipsView::trackColumn: return row.cells[ClipRowView::trackColumn];
        case ClipsView::instrumentColumn: return row.cells[ClipRowView::instrumentColumn];
        case ClipsView::keyColumn: return row.cells[ClipRowView::keyColumn];
        case ClipsView::lengthColumn: return row.cells[ClipRowView::lengthColumn];
        case ClipsView::usedColumn: return row.cells[ClipRowView::usesColumn];
        default: return none;
    }
}

void drawCellText (juce::Graphics& g, const juce::String& text, juce::Rectangle<int> area)
{
    g.setFont (TonvikLookAndFeel::font (11.0f, false));
    g.setColour (Palette::textMuted);
    g.drawFittedText (text, area.getX() + 6, area.getY(), area.getWidth() - 12, area.getHeight(),
                      juce::Justification::centredLeft, 1, 0.85f);
}
} // namespace

//==============================================================================
class ClipsView::Model : public juce::TableListBoxModel
{
public:
    explicit Model (ClipsView& v) : view (v) {}

    int getNumRows() override { return (int) view.shownRows.size(); }

    void paintRowBackground (juce::Graphics& g, int row, int width, int height, bool selected) override
    {
        // The selected clip's row is also lit when the list itself does not report it as selected.
        const auto* shown = view.rowAt (row);
        ProjectRowPainter::paintBackground (g, { 0, 0, width, height },
                                            selected || (shown != nullptr && shown->clipId == view.selectedClip));
    }

    void paintCell (juce::Graphics& g, int row, int columnId, int width, int height, bool) override
    {
        const auto* shown = view.rowAt (row);
        if (shown == nullptr)
            return;
        view.paintCell (g, *shown, columnId, { 0, 0, width, height });
    }

    juce::Component* refreshComponentForCell (int row, int columnId, bool, juce::Component* existing) override
    {
        // The table hands over ownership of the existing component, so a column that wants none
        // has to delete it before returning null.
        if (columnId != gripColumn)
        {
            delete existing;
            return nullptr;
        }
        // The grip carries the clip id as text, which is turned back into a 64-bit number when a
        // drag starts.
        auto* grip = DragGripCell::recycle (existing, [this] (const juce::String& uid)
        {
            if (view.onDragClip)
                view.onDragClip (uid.getLargeIntValue());
        });
        if (const auto* shown = view.rowAt (row))
        {
            grip->setRow (juce::String (shown->clipId), shown->canDrag);
            grip->setTooltip (shown->dragTooltip);
        }
        return grip;
    }

    void cellClicked (int row, int columnId, const juce::MouseEvent& event) override { view.cellClicked (row, columnId, event); }

    juce::String getCellTooltip (int row, int columnId) override { return view.hintAt (row, columnId); }

    void sortOrderChanged (int columnId, bool forwards) override { view.header().requestSort (columnId, forwards); }

    void selectedRowsChanged (int lastRow) override
    {
        // While reselect rebuilds the selection, the list reports steps in between; acting on them
        // would overwrite selectedClip and the marks.
        if (view.updating > 0)
            return;
        // With no valid last row, as after everything is deselected, the former selectedClip
        // stays.
        if (const auto* shown = view.rowAt (lastRow))
            view.selectedClip = shown->clipId;
        view.recomputeMarks();
    }

private:
    ClipsView& view;
};

//==============================================================================
ClipsView::ClipsView() : model (std::make_unique<Model> (*this))
{
    setTitle (TRANS ("MIDI"));
    auto header = std::make_unique<TonvikTableHeader> (
        sortable, TRANS ("MIDI"), [this] (int columnId, bool forwards) { sortRows (columnId, forwards); },
        [this] { layoutChanged(); }, [] (int) { return juce::String(); }, 0);
    // The list takes ownership of the header below; this plain pointer stays valid as long as the
    // list keeps that header.
    tableHeader = header.get();

    using Header = juce::TableHeaderComponent;
    constexpr int movable = Header::visible | Header::resizable | Header::draggable | Header::appearsOnColumnMenu;
    constexpr int sorts = movable | Header::sortable;
    tableHeader->addColumn ({}, playColumn, 30, 30, 30, Header::visible);
    tableHeader->addColumn ({}, gripColumn, 24, 24, 24, Header::visible);
    tableHeader->addColumn (TRANS ("Note picture"), pictureColumn, 180, 80, 600, movable);
    tableHeader->addColumn (TRANS ("Name"), nameColumn, 260, 180, 1200, sorts);
    tableHeader->addColumn (TRANS ("Track"), trackColumn, 116, 50, 1200, sorts);
    tableHeader->addColumn (TRANS ("Instrument"), instrumentColumn, 200, 120, 1200, sorts);
    tableHeader->addColumn (TRANS ("Key"), keyColumn, 72, 40, 1200, sorts);
    tableHeader->addColumn (TRANS ("Length"), lengthColumn, 128, 60, 1200, sorts);
    // 40 px hold "12x" and the English title; a longer title starts as wide as it needs.
    tableHeader->addColumn (TRANS ("Used"), usedColumn, juce::jmax (40, TonvikTableHeader::titleWidth (TRANS ("Used"))), 32, 1200,
                            sorts);
    // Column 0 does not exist, so nothing is sorted at first and the rows keep the order they are
    // given in.
    tableHeader->setSortColumnId (0, true);
    tableHeader->focusOn (nameColumn);
    tableHeader->updateTitle();

    list.setHeader (std::move (header));
    list.setHeaderHeight (headerHeight);
    list.setRowHeight (rowHeight);
    list.setColour (juce::ListBox::backgroundColourId, Palette::background);
    list.setMultipleSelectionEnabled (true);
    list.setModel (model.get());
    list.addKeyListener (this);
    addAndMakeVisible (list);
}

// The rows and marks are declared after the list and so are destroyed before it. Detaching the
// model first keeps the list from reading them through it.
ClipsView::~ClipsView()
{
    stopTimer();
    list.setModel (nullptr);
    list.removeKeyListener (this);
}

bool ClipsView::sortColumnSet() const
{
    return sortable (tableHeader->getSortColumnId());
}

void ClipsView::setRows (const std::vector<ClipRowView>& rows)
{
    playbackNotes.clear();
    allRows = rows;
    // The unsorted order, which stays if no sort column is set.
    shownRows = rows;
    std::set<std::int64_t> present;
    for (const auto& row : rows)
        present.insert (row.clipId);
    // Marks of clips that are gone are dropped, so that a later save cannot name them.
    for (auto it = markedIds.begin(); it != markedIds.end();)
        it = present.count (*it) > 0 ? std::next (it) : markedIds.erase (it);

    // A counter rather than a flag, because reselect raises and lowers it again inside this
    // section. The marks must not be read back from the list until the new rows are selected.
    ++updating;
    // A motion whose clip has gone would have no row left to draw on.
    if (present.count (motion.item) == 0)
        motion = {};
    if (sortColumnSet())
        sortRows (tableHeader->getSortColumnId(), tableHeader->isSortedForwards());
    else
        reselect();
    --updating;
    // Runs only now that the counter is back down; the call inside sortRows returned early.
    recomputeMarks();
    repaint();
}

// Carries the selection over to the current shownRows by clip id. It must follow every change of
// row order, since the list remembers row numbers only.
void ClipsView::reselect()
{
    ++updating;
    // Cleared before the list learns the new rows, so that it reports no stale row.
    list.deselectAllRows();
    list.updateContent();
    int selectedRow = -1;
    for (int i = (int) shownRows.size() - 1; i >= 0 && selectedRow < 0; --i)
        if (shownRows[(size_t) i].clipId == selectedClip)
            selectedRow = i;
    // This call deselects all other rows, so it has to come before the marked rows are added one
    // by one.
    if (selectedRow >= 0)
        list.selectRow (selectedRow, true, true);
    else
        selectedClip = 0;
    for (int i = 0; i < (int) shownRows.size(); ++i)
        if (markedIds.count (shownRows[(size_t) i].clipId) > 0)
            list.selectRow (i, true, false);
    --updating;
}

void ClipsView::sortRows (int columnId, bool forwards)
{
    if (! sortable (columnId))
        return;
    // Starts from the given order each time, not from the last sort. Sorting by track and then by
    // key thus leaves clips of equal key in the given order, not by track.
    shownRows = allRows;
    std::stable_sort (shownRows.begin(), shownRows.end(), [columnId, forwards] (const ClipRowView& a, const ClipRowView& b)
                      { return compareCellOrder (cellOf (a, columnId), cellOf (b, columnId), forwards) < 0; });
    reselect();
    recomputeMarks();
    repaint();
}

juce::String ClipsView::layoutState() const
{
    return tableHeader->toString();
}

// The header's text includes the sort column and direction, so rows already present have to be
// sorted again here.
void ClipsView::restoreLayout (const juce::String& text)
{
    tableHeader->restoreLayout (text, 0);
    if (sortColumnSet())
        sortRows (tableHeader->getSortColumnId(), tableHeader->isSortedForwards());
}

void ClipsView::layoutChanged()
{
    if (onLayoutChanged)
        onLayoutChanged (layoutState());
}

// Rebuilds the marks from the list's selected rows. This is right only while the list and
// shownRows agree on the row numbers, hence the early return during an update.
void ClipsView::recomputeMarks()
{
    if (updating > 0)
        return;
    markedIds.clear();
    for (int i = 0; i < (int) shownRows.size(); ++i)
        if (list.isRowSelected (i))
            markedIds.insert (shownRows[(size_t) i].clipId);
}

//==============================================================================
void ClipsView::setSoundingClip (std::int64_t clipId)
{
    if (clipId == soundingClipId)
        return;
    soundingClipId = clipId;
    if (clipId == 0)
        setPlayhead (std::nullopt, std::nullopt);
    // The whole list, because both the row that stops and the row that starts change their glyph.
    list.repaint();
}

// The motion runs only with a sounding clip, a position and a length; if one is missing, it is
// told to stop.
void ClipsView::setPlayhead (std::optional<double> position, std::optional<double> seconds)
{
    playhead = position;
    const double now = BarMotion::now();
    if (motionEnabled && soundingClipId != 0 && position && seconds)
        motion.play (soundingClipId, *position, *seconds, now);
    else
        motion.stop (now);
    repaintRowsOf (soundingClipId);
    // A motion that has been stopped may still need frames, so the timer depends on whether it has
    // settled, not on whether a clip plays.
    if (! motion.settled (now))
        startTimerHz (motionHz);
}

void ClipsView::setMotion (bool on)
{
    motionEnabled = on;
    if (! on)
    {
        // Must come before the reset, which clears the item that says which row to repaint.
        repaintMotionRow();
        motion = {};
        stopTimer();
    }
}

void ClipsView::setPluginPlayhead (std::int64_t clipId, std::optional<double> position, std::optional<double> seconds)
{
    const auto previous = pluginPlayheadClipId;
    // Id 0 and an empty position go together, so a row never matches a playhead that has ended.
    pluginPlayheadClipId = position ? clipId : 0;
    pluginPlayhead = position;
    const double now = BarMotion::now();
    if (position)
    {
        if (motionEnabled && seconds && *seconds > 0.0)
            motion.play (clipId, *position, *seconds, now);
    }
    else if (clipId != 0 && clipId == motion.item)
    {
        // Only the clip that owns the shared motion may stop it; the end of another clip's preview
        // leaves it running.
        motion.stop (now);
    }
    repaintRowsOf (clipId);
    // The playhead may have moved from another clip, whose row must be redrawn without it.
    repaintRowsOf (previous);
}

void ClipsView::setPluginPreviewState (std::int64_t clipId, const juce::String& text, bool active)
{
    auto found = std::find_if (allRows.begin(), allRows.end(), [clipId] (const ClipRowView& row) { return row.clipId == clipId; });
    if (found == allRows.end())
        return;
    // Written to allRows, because sortRows builds shownRows from it and would lose a change made
    // only to the shown copy.
    found->pluginProgress = text;
    found->pluginPreviewing = active;
    if (active)
    {
        busyClipId = clipId;
        // A running timer is left alone, so that a preview does not slow a motion from 60 to 30
        // ticks a second.
        if (! isTimerRunning())
            startTimerHz (previewHz);
    }
    else if (clipId == busyClipId)
    {
        // The timer is not stopped here, since a motion may still need it; timerCallback stops it
        // when neither does.
        busyClipId = 0;
    }
    shownRows = allRows;
    if (sortColumnSet())
        sortRows (tableHeader->getSortColumnId(), tableHeader->isSortedForwards());
    else
        repaintRowsOf (clipId);
}

// Nothing is repainted, because the note shows only in the tooltip, which hintAt puts together
// when asked.
void ClipsView::setPlaybackNote (std::int64_t clipId, const juce::String& text)
{
    if (text.isEmpty())
        playbackNotes.erase (clipId);
    else
        playbackNotes[clipId] = text;
}

void ClipsView::timerCallback()
{
    repaintMotionRow();
    if (busyClipId != 0)
    {
        if (onPluginPreviewTick)
            onPluginPreviewTick();
        // The handler above may have ended the preview and set busyClipId to 0, in which case this
        // does nothing.
        repaintRowsOf (busyClipId);
    }
    // The motion and the preview share the timer, so it stops only when both are done.
    if (motion.settled (BarMotion::now()) && busyClipId == 0)
        stopTimer();
}

//==============================================================================
std::int64_t ClipsView::selectedClipId() const
{
    // A selected clip that cannot play counts as no selection for the caller.
    for (const auto& row : shownRows)
        if (row.clipId == selectedClip && row.canPlay)
            return selectedClip;
    return 0;
}

bool ClipsView::moveSelection (int dy)
{
    return moveTableSelection (list, (int) shownRows.size(), dy);
}

// The pointer leads into shownRows and is good only until the rows are next set or sorted. An
// index of -1 or past the end gives null.
const ClipRowView* ClipsView::rowAt (int index) const
{
    return juce::isPositiveAndBelow (index, (int) shownRows.size()) ? &shownRows[(size_t) index] : nullptr;
}

juce::Rectangle<int> ClipsView::columnBounds (int columnId) const
{
    // A hidden column has no place among the visible ones, so it is sorted out before its position
    // is looked up.
    if (! tableHeader->isColumnVisible (columnId))
        return {};
    return tableHeader->getColumnPosition (tableHeader->getIndexOfColumnId (columnId, true)).withY (0).withHeight (rowHeight);
}

// Null when motion is off, when nothing moves, or when another clip owns the motion.
const BarMotion* ClipsView::motionFor (const ClipRowView& row) const
{
    return motionEnabled && motion.item != 0 && motion.item == row.clipId ? &motion : nullptr;
}

void ClipsView::repaintMotionRow()
{
    repaintRowsOf (motion.item);
}

void ClipsView::repaintRowsOf (std::int64_t clipId)
{
    // Id 0 means no clip, so callers can pass their ids on without a test.
    if (clipId == 0)
        return;
    for (int i = 0; i < (int) shownRows.size(); ++i)
        if (shownRows[(size_t) i].clipId == clipId)
            list.repaintRow (i);
}

juce::String ClipsView::hintAt (int row, int columnId) const
{
    const auto* shown = rowAt (row);
    if (shown == nullptr)
        return {};
    switch (columnId)
    {
        case playColumn:
        {
            const auto note = playbackNotes.find (shown->clipId);
            return note == playbackNotes.end() ? shown->playTooltip : shown->playTooltip + "\n" + note->second;
        }
        case gripColumn: return shown->dragTooltip;
        case instrumentColumn: return shown->pluginPlayTooltip;
        case pictureColumn:
        case nameColumn:
        case trackColumn:
        case keyColumn:
        case lengthColumn: return cellOf (*shown, columnId).tooltip;
        default: return shown->cells[ClipRowView::usesColumn].tooltip;
    }
}

//==============================================================================
void ClipsView::paintCell (juce::Graphics& g, const ClipRowView& row, int columnId, juce::Rectangle<int> cell) const
{
    const bool sounds = row.clipId != 0 && row.clipId == soundingClipId;
    const double now = BarMotion::now();
    switch (columnId)
    {
        case playColumn:
            ClipRowPainter::paintPlayGlyph (g, cell, row.canPlay, sounds, glyphInset, std::nullopt);
            return;
        case gripColumn:
            return;
        case pictureColumn:
        {
            if (row.notes.notes.empty())
            {
                drawCellText (g, row.cells[ClipRowView::pictureColumn].text, cell);
                return;
            }
            // The clip player wins over the plugin preview: while a clip sounds, only the player's
            // position is drawn, even if it is empty.
            const auto shownPlayhead = sounds ? playhead
                                     : row.clipId == pluginPlayheadClipId ? pluginPlayhead
                                                                          : std::nullopt;
            ClipRowPainter::paintNotePicture (g, cell, row.notes, shownPlayhead, motionFor (row), now);
            return;
        }
        case instrumentColumn:
        {
            if (! row.pluginPlayable)
            {
                if (row.instrumentName.isNotEmpty())
                    drawCellText (g, row.instrumentName + "  " + row.pluginPlayLabel, cell);
                return;
            }
            const auto glyph = cell.withWidth (juce::jmin (previewGlyphWidth, cell.getWidth()));
            // Previewing with an empty progress text means that the clip plays, which draws the
            // active glyph. With a text it is still preparing, which draws the idle glyph inside a
            // busy ring, centred at 15, half the glyph's width.
            if (row.pluginPreviewing && row.pluginProgress.isEmpty())
            {
                ClipRowPainter::paintPlayGlyph (g, glyph, true, true, glyphInset, std::nullopt);
            }
            else
            {
                ClipRowPainter::paintPlayGlyph (g, glyph, true, false, glyphInset, std::nullopt);
                if (row.pluginPreviewing)
                    ClipRowPainter::paintBusyRing (g, { 15.0f, (float) cell.getHeight() / 2.0f }, 11.0f, now);
            }
            // The progress text itself is written only once the preview is no longer active, where
            // it can stay as a last message. During a preview the label is shown instead.
            const auto detail = row.pluginPreviewing           ? row.pluginPlayLabel
                              : row.pluginProgress.isNotEmpty() ? row.pluginProgress
                                                                : row.pluginPlayLabel;
            drawCellText (g, detail.isEmpty() ? row.instrumentName : row.instrumentName + "  " + detail,
                          cell.withTrimmedLeft (previewGlyphWidth));
            return;
        }
        default:
            drawCellText (g, cellOf (row, columnId).text, cell);
            return;
    }
}

// A popup click opens the save menu on any column and never plays; other clicks act by column.
void ClipsView::cellClicked (int row, int columnId, const juce::MouseEvent& event)
{
    const auto* shown = rowAt (row);
    if (shown == nullptr)
        return;
    if (event.mods.isPopupMenu())
    {
        showSaveMenu (row);
        return;
    }
    // The handlers below may replace the rows that shown points into, so it must not be read after
    // one has run.
    const auto clipId = shown->clipId;
    switch (columnId)
    {
        case playColumn:
            if (shown->canPlay && onPlayClip)
                onPlayClip (clipId);
            return;
        case pictureColumn:
        {
            if (! shown->canPlay || shown->notes.notes.empty() || ! onPlayClipAt)
                return;
            // The event's x counts from the left edge of the row, not of the cell, so the column's
            // bounds are needed. They change as columns are moved or resized.
            const double position = ClipPicture::fractionAt (columnBounds (pictureColumn), event.x);
            // Moves the drawn playhead at once if this clip already sounds, before the player is
            // asked to play from there.
            if (clipId != 0 && clipId == soundingClipId)
                motion.jumpTo (position, BarMotion::now());
            onPlayClipAt (clipId, position);
            return;
        }
        case instrumentColumn:
            if (shown->pluginPlayable && onPlayWithPlugin)
                onPlayWithPlugin (clipId);
            return;
        default:
            return;
    }
}

juce::String ClipsView::saveMenuText() const
{
    return countedText ((std::int64_t) markedIds.size(), "Save as...", "Save COUNT files as...");
}

// The row must be valid, which cellClicked has checked. The clicked clip joins the marks if it was
// not among them, so the menu always covers it.
void ClipsView::showSaveMenu (int row)
{
    const auto clipId = shownRows[(size_t) row].clipId;
    if (markedIds.count (clipId) == 0)
    {
        // Muted, so that adding the row for the menu does not change selectedClip.
        ++updating;
        list.selectRow (row, true, false);
        --updating;
        recomputeMarks();
        markedIds.insert (clipId);
    }
    juce::PopupMenu menu;
    menu.addItem (1, saveMenuText());
    // The menu returns at once and the view may be deleted while it is open, hence the safe
    // pointer. The marks are read when the item is chosen, so clips removed in the meantime are
    // not saved. Closing the menu without a choice gives 0.
    menu.showMenuAsync (juce::PopupMenu::Options().withMousePosition(),
                        [safe = juce::Component::SafePointer<ClipsView> (this)] (int chosen)
                        {
                            if (chosen == 1 && safe != nullptr)
                                safe->saveMarkedClips();
                        });
}

void ClipsView::saveMarkedClips()
{
    // A set keeps its ids ascending.
    if (onSaveClips)
        onSaveClips ({ markedIds.begin(), markedIds.end() });
}

// Returning false leaves every other key to the list. Control-Shift-A is not taken.
bool ClipsView::keyPressed (const juce::KeyPress& key, juce::Component*)
{
    const auto mods = key.getModifiers();
    // Some keyboards report a control chord as a control character, so the key code counts too.
    const bool letterA = key.getTextCharacter() == 'a' || (key.getKeyCode() == 'A' && ! mods.isShiftDown());
    if (! letterA || ! (mods.isCommandDown() || mods.isCtrlDown()))
        return false;
    // Without rows the last index would be -1; the key still counts as handled.
    if (! shownRows.empty())
        list.selectRangeOfRows (0, (int) shownRows.size() - 1, true);
    // Adds the ids directly as well, so the marks are complete whatever the list has reported; ids
    // already in the set are not doubled.
    for (const auto& row : shownRows)
        markedIds.insert (row.clipId);
    repaint();
    return true;
}

//==============================================================================
void ClipsView::paint (juce::Graphics& g)
{
    g.fillAll (Palette::background);
}

// Drawn over the children because the list fills the whole view and would cover text from paint.
// The text keeps below the header, which stays usable without rows.
void ClipsView::paintOverChildren (juce::Graphics& g)
{
    if (! shownRows.empty())
        return;
    g.setColour (Palette::textMuted);
    g.setFont (TonvikLookAndFeel::font (12.0f, false));
    g.drawFittedText (TRANS ("No clips with notes in this project."), 0, headerHeight, getWidth(), getHeight() - headerHeight,
                      juce::Justification::centred, 2);
}

void ClipsView::resized()
{
    list.setBounds (getLocalBounds());
}
