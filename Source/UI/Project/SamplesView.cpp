/*
 * Shows a project's samples as a sortable table and turns clicks, menu choices and file drops into
 * callbacks that carry a sample's uid. setRows stores the rows in given, sortRows derives shown
 * from them, and painting, hit tests and menus index into shown. Since row numbers change with a
 * sort, the selection is kept by uid in selectedRowUid and marked, and updatingDepth stops the
 * list's own callbacks from overwriting it during a rebuild. Playback arrives through
 * setSoundingSample and setPlayhead; the latter feeds the bar motion and starts the timer that
 * repaints it.
 */
#include "UI/Project/SamplesView.h"

#include "UI/Library/ProjectRowPainter.h"
#include "UI/Theme/Palette.h"
#include "UI/Theme/TonvikLookAndFeel.h"
#include "UI/Pictures/ClipRowPainter.h"
#include "UI/Project/SampleLocateBox.h"
#include "UI/Project/SampleRowPainter.h"
#include "UI/Project/SamplesTexts.h"
#include "UI/Project/TableMoves.h"
#include "UI/Widgets/DragGripCell.h"
#include "ViewModel/CountedText.h"
#include "ViewModel/PlaceholderText.h"

#include <algorithm>

namespace
{
using Header = juce::TableHeaderComponent;

constexpr int maximumColumnWidth = 1200;
constexpr int motionHz = 60;
constexpr int barGap = 10, barInset = 16;

bool sortableColumn (int id)
{
    // The waveform's id lies between name and length, so name is tested apart from the range.
    return id >= 10 || id == SamplesView::name || (id >= SamplesView::length && id <= SamplesView::used);
}

/** Columns whose order means nothing: the buttons and the picture. */
bool unsortedColumn (int id)
{
    // Id 0 is what the header reports when no column is sorted; setRows then shows the rows in the
    // order they were given.
    return id == 0 || id == SamplesView::grip || id == SamplesView::waveform || id == SamplesView::play;
}

/** A missing sample's uid is a path, which reads as no sample at all. */
std::int64_t sampleIdOf (const juce::String& uid)
{
    // "42" gives 42, while a path or an empty uid gives 0. Callers must therefore test for 0
    // before comparing ids, or all missing samples would count as the same one.
    return uid.isNotEmpty() && uid.containsOnly ("0123456789") ? uid.getLargeIntValue() : 0;
}

const CellView& sortCell (const SampleRowView& row, int columnId)
{
    switch (columnId)
    {
        case SamplesView::name:   return row.cells[0];
        case SamplesView::length: return row.cells[1];
        case SamplesView::tempo:  return row.cells[2];
        case SamplesView::key:    return row.cells[3];
        case SamplesView::track:  return row.cells[4];
        default:                  return row.cells[5];
    }
}
} // namespace

//==============================================================================
class SamplesView::Model : public juce::TableListBoxModel
{
public:
    explicit Model (SamplesView& v) : view (v) {}

    int getNumRows() override { return (int) view.shown.size(); }

    const SampleRowView* rowAt (int row) const
    {
        // The pointer leads into shown and goes stale as soon as the rows are set or sorted again,
        // so it must not outlive the current callback.
        return row >= 0 && row < (int) view.shown.size() ? &view.shown[(size_t) row] : nullptr;
    }

    void paintRowBackground (juce::Graphics& g, int row, int width, int height, bool selected) override
    {
        const auto* r = rowAt (row);
        // Several rows can share a uid. Comparing with selectedRowUid highlights them all, even
        // where the list itself has just one of them selected.
        const bool chosen = selected || (r != nullptr && r->uid == view.selectedRowUid);
        ProjectRowPainter::paintBackground (g, { 0, 0, width, height }, chosen);
        if (r != nullptr && view.dropTarget.isNotEmpty() && r->uid == view.dropTarget)
        {
            g.setColour (Palette::accentTint);
            g.fillAll();
        }
    }

    void paintCell (juce::Graphics& g, int row, int columnId, int width, int height, bool) override
    {
        const auto* r = rowAt (row);
        if (r == nullptr)
            return;
        // The drop hint is painted across these cells by paintDropTarget, so they stay blank
        // beneath it; the name remains readable.
        if (view.dropTarget.isNotEmpty() && r->uid == view.dropTarget && columnId != SamplesView::name)
            return;

        const juce::Rectangle<int> cell (0, 0, width, height);
        const bool sounding = r->uid.isNotEmpty() && r->uid == view.sounding;
        if (columnId == SamplesView::play)
        {
            ClipRowPainter::paintPlayGlyph (g, cell, r->playable, sounding, 10, std::nullopt);
            return;
        }
        // The test against 0 keeps missing rows, whose id is also 0, from moving while no motion
        // is active.
        const bool moving = view.motionEnabled && view.motion.item != 0 && sampleIdOf (r->uid) == view.motion.item;
        SampleRowPainter::paintCell (g, cell, *r, columnId, sounding, sounding ? view.playhead : std::nullopt,
                                     moving ? &view.motion : nullptr, BarMotion::now(),
                                     r->uid.isNotEmpty() && r->uid == view.locateHover);
    }

    juce::Component* refreshComponentForCell (int row, int columnId, bool, juce::Component* existing) override
    {
        const auto* r = rowAt (row);
        if (r == nullptr || columnId != SamplesView::grip)
        {
            // The table hands over ownership of the existing component, so one that is not reused
            // must be deleted here. This also happens when a row disappears.
            delete existing;
            return nullptr;
        }
        auto* grip = DragGripCell::recycle (existing, [this] (const juce::String& uid)
        {
            if (view.onDragSample)
                view.onDragSample (uid);
        });
        // A recycled grip may have served another row, so uid, draggable state and tooltip are set
        // again on each refresh.
        grip->setRow (r->uid, r->draggable);
        grip->setTooltip (r->dragCell.tooltip);
        return grip;
    }

    void cellClicked (int row, int columnId, const juce::MouseEvent& e) override
    {
        const auto* r = rowAt (row);
        if (r == nullptr)
            return;
        // Tested before the columns, so a right click on the play button or the waveform opens the
        // menu and does not start playback.
        if (e.mods.isPopupMenu())
        {
            view.showRowMenu (row);
            return;
        }
        // Copied because a callback may cause new rows to be set, which would destroy the row that
        // r points to.
        const auto uid = r->uid;
        if (columnId == SamplesView::play)
        {
            if (r->playable && view.onTogglePlayback)
                view.onTogglePlayback (uid);
            return;
        }
        if (columnId != SamplesView::waveform)
            return;
        if (r->missing)
        {
            if (r->canLocate && view.onLocate)
                view.onLocate (uid);
            return;
        }
        if (! r->playable || ! view.onPlayFromWave)
            return;

        // The event's x counts from the left edge of the whole row, as the header's column
        // positions do, so the two can be compared without regard to scrolling. With the initial
        // layout the waveform starts at 30 + 24 + 260 = 314 and is 200 px wide; a click at 364
        // gives 0.25.
        auto& header = view.header();
        const auto column = header.getColumnPosition (header.getIndexOfColumnId (SamplesView::waveform, true))
                                .withY (0)
                                .withHeight (SamplesView::rowHeight);
        // Without points there is no picture to aim at, so playback starts at the beginning.
        const double fraction = r->wavePoints.empty() ? 0.0 : sampleWaveFraction (column, e.x);
        // If this sample already sounds, the motion jumps before the callback runs and does not
        // wait for the next setPlayhead.
        if (uid.isNotEmpty() && uid == view.sounding)
            view.motion.jumpTo (fraction, BarMotion::now());
        view.onPlayFromWave (uid, fraction);
    }

    void sortOrderChanged (int columnId, bool forwards) override
    {
        view.header().requestSort (columnId, forwards);
    }

    void selectedRowsChanged (int lastRowSelected) override
    {
        // While the view itself reselects rows, the row it selects last is not the user's choice.
        if (view.updatingDepth == 0)
            if (const auto* r = rowAt (lastRowSelected))
                view.selectedRowUid = r->uid;
        view.rememberMarkedRows();
    }

    juce::String getCellTooltip (int row, int columnId) override
    {
        return view.hintAt (row, columnId);
    }

private:
    SamplesView& view;
};

//==============================================================================
SamplesView::SamplesView()
    : model (std::make_unique<Model> (*this))
{
    setTitle (TRANS ("Samples"));
    setOpaque (true);

    auto header = std::make_unique<TonvikTableHeader> (
        sortableColumn, TRANS ("Samples"), [this] (int columnId, bool forwards) { sortRows (columnId, forwards); },
        [this] { layoutChanged(); },
        [] (int columnId) { return columnId == used ? TRANS ("count of imported audio contents in this project") : juce::String(); },
        0);
    // Ownership passes to the list in setHeader below. This plain pointer stays usable for as long
    // as the list keeps that header.
    tableHeader = header.get();

    // Name lacks appearsOnColumnMenu, so the user cannot hide it there, and the waveform lacks
    // sortable. The play and grip columns are merely visible: they cannot be resized, dragged or
    // sorted.
    constexpr int shared = Header::visible | Header::resizable | Header::draggable;
    tableHeader->addColumn ({}, play, 30, 30, maximumColumnWidth, Header::visible);
    tableHeader->addColumn ({}, grip, 24, 24, maximumColumnWidth, Header::visible);
    tableHeader->addColumn (TRANS ("Name"), name, 260, 180, maximumColumnWidth, shared | Header::sortable);
    tableHeader->addColumn (TRANS ("Waveform"), waveform, 200, 80, maximumColumnWidth, shared | Header::appearsOnColumnMenu);
    tableHeader->addColumn (TRANS ("Length"), length, 70, 40, maximumColumnWidth, Header::defaultFlags);
    tableHeader->addColumn (TRANS ("Tempo"), tempo, 80, 80, maximumColumnWidth, Header::defaultFlags);
    tableHeader->addColumn (TRANS ("Key"), key, 72, 40, maximumColumnWidth, Header::defaultFlags);
    tableHeader->addColumn (TRANS ("Track"), track, 116, 50, maximumColumnWidth, Header::defaultFlags);
    // 40 px hold "12x" and the English title; a longer title starts as wide as it needs.
    tableHeader->addColumn (TRANS ("Used"), used, juce::jmax (40, TonvikTableHeader::titleWidth (TRANS ("Used"))), 32,
                            maximumColumnWidth, Header::defaultFlags);
    tableHeader->focusOn (name);
    tableHeader->updateTitle();

    list.setHeader (std::move (header));
    list.setHeaderHeight (headerHeight);
    list.setRowHeight (rowHeight);
    list.setColour (juce::ListBox::backgroundColourId, Palette::background);
    list.setMultipleSelectionEnabled (true);
    list.setModel (model.get());
    list.addKeyListener (this);
    // The true also delivers events from the rows and cells inside the list. Without it the hover
    // over waveform cells would go unnoticed, since those children receive the mouse.
    list.addMouseListener (this, true);
    addAndMakeVisible (list);

    bar.onUndo = [this]
    {
        if (onUndoChoice)
            onUndoChoice();
    };
    bar.onClose = [this]
    {
        hideChoiceBar();
        if (onChoiceBarClosed)
            onChoiceBarClosed();
    };
    // Added without being made visible; showChoiceBar reveals it.
    addChildComponent (bar);
}

SamplesView::~SamplesView()
{
    // The timer and the listeners stop before any member is destroyed, and the list lets go of the
    // model so that it cannot call into one that is gone.
    stopTimer();
    list.removeMouseListener (this);
    list.removeKeyListener (this);
    list.setModel (nullptr);
}

//==============================================================================
int SamplesView::rowOfUid (const juce::String& uid) const
{
    // Returns the topmost match in the current order when several rows share the uid, and -1 when
    // there is none.
    for (size_t i = 0; i < shown.size(); ++i)
        if (shown[i].uid == uid)
            return (int) i;
    return -1;
}

void SamplesView::setRows (const std::vector<SampleRowView>& rows)
{
    given = rows;
    // A use count, or why it is unknown, shows whole: the column grows to its widest cell.
    int usedWidth = tableHeader->getColumnWidth (used);
    // The width never shrinks here, so a column the user has widened keeps its size. From 40 px, a
    // text 70 px wide needs 82 with its insets and the column grows to 82; a later, shorter text
    // leaves it there.
    for (const auto& row : given)
        usedWidth = juce::jmax (usedWidth, juce::jmin (maximumColumnWidth, SampleRowPainter::plainCellWidth (row.cells[5].text)));
    if (usedWidth != tableHeader->getColumnWidth (used))
        tableHeader->setColumnWidth (used, usedWidth);
    // A counter and not a flag, because sortRows raises and lowers it again inside this block. A
    // flag would be cleared there, and the reselection below would count as the user's.
    ++updatingDepth;
    const int sortColumn = tableHeader->getSortColumnId();
    // A sort copies the given rows itself; waveforms make each copy dear.
    if (unsortedColumn (sortColumn))
        shown = given;
    else
        sortRows (sortColumn, tableHeader->isSortedForwards());
    // Marks of vanished samples go before the restore, so they cannot come back to life if the
    // same uid turns up in later rows.
    pruneMarkedRows();

    // The motion belongs to a sample that is no longer listed, so it is dropped.
    if (motion.item != 0
        && std::none_of (shown.begin(), shown.end(), [this] (const SampleRowView& r) { return sampleIdOf (r.uid) == motion.item; }))
        motion = {};

    // The list must learn the new row count before rows are selected, or it could refuse indexes
    // beyond the old count.
    list.updateContent();
    list.deselectAllRows();
    if (rowOfUid (selectedRowUid) < 0)
        selectedRowUid.clear();
    restoreMarkedRows();
    // Comes after the marked rows so that this row is the last one selected, which is where the
    // list continues from on keyboard moves.
    selectRowsOf (selectedRowUid, true);

    --updatingDepth;
    // With the depth back at zero, marked is rebuilt from what the list really has selected.
    rememberMarkedRows();
    repaint();
}

void SamplesView::sortRows (int columnId, bool forwards)
{
    if (unsortedColumn (columnId))
        return;
    // The order holds indexes into given: {2, 0, 1} puts given[2] first. Sorting from given and
    // not from shown keeps the result independent of earlier sorts.
    const auto& order = sortOrder.of (given.size(), [&] (std::size_t i) -> const CellView& { return sortCell (given[i], columnId); },
                                      forwards);
    shown.resize (given.size());
    for (std::size_t i = 0; i < order.size(); ++i)
        shown[i] = given[order[i]];

    ++updatingDepth;
    list.updateContent();
    list.deselectAllRows();
    restoreMarkedRows();
    selectRowsOf (selectedRowUid, false);
    --updatingDepth;
    rememberMarkedRows();
    list.repaint();
    repaint();
}

// Adds rows with this uid to the selection without scrolling or deselecting others. It walks from
// the bottom up, so with lastOnly it takes the lowest matching row.
void SamplesView::selectRowsOf (const juce::String& uid, bool lastOnly)
{
    if (uid.isEmpty())
        return;
    for (int i = (int) shown.size(); --i >= 0;)
        if (shown[(size_t) i].uid == uid)
        {
            list.selectRow (i, true, false);
            if (lastOnly)
                return;
        }
}

void SamplesView::pruneMarkedRows()
{
    // erase already returns the next iterator, so the loop header has no increment; adding one
    // would skip entries.
    for (auto it = marked.begin(); it != marked.end();)
        it = rowOfUid (*it) < 0 ? marked.erase (it) : std::next (it);
}

void SamplesView::rememberMarkedRows()
{
    // During a rebuild the list is briefly empty or half selected. Reading it then would lose the
    // marks that restoreMarkedRows still needs.
    if (updatingDepth > 0)
        return;
    marked.clear();
    const auto selected = list.getSelectedRows();
    // The index runs over the selected rows, not over the table: with rows 2 and 5 selected,
    // selected[1] is 5.
    for (int i = 0; i < selected.size(); ++i)
        if (const int row = selected[i]; row >= 0 && row < (int) shown.size())
            marked.insert (shown[(size_t) row].uid);
}

void SamplesView::restoreMarkedRows()
{
    for (size_t i = 0; i < shown.size(); ++i)
        if (marked.count (shown[i].uid) > 0)
            list.selectRow ((int) i, true, false);
}

//==============================================================================
void SamplesView::restoreLayout (const juce::String& headerState)
{
    tableHeader->restoreLayout (headerState, 0);
    // A saved layout may have the play column elsewhere, so it is put back in front after the
    // restore.
    tableHeader->moveColumn (play, 0);
    const int sortColumn = tableHeader->getSortColumnId();
    // The rows may have been set before the layout was restored, so a restored sort column is
    // applied to them here.
    if (sortableColumn (sortColumn))
        sortRows (sortColumn, tableHeader->isSortedForwards());
}

juce::String SamplesView::layoutState() const
{
    return tableHeader->toString();
}

void SamplesView::layoutChanged()
{
    if (onLayoutChanged)
        onLayoutChanged (layoutState());
}

std::vector<juce::String> SamplesView::missingFileNames() const
{
    std::vector<juce::String> names;
    for (const auto& row : shown)
        if (row.missing)
            names.push_back (row.name);
    return names;
}

void SamplesView::scrollToFirstMissing()
{
    // First in the order now shown, so after another sort this can lead to a different sample.
    const auto first = std::find_if (shown.begin(), shown.end(), [] (const SampleRowView& r) { return r.missing; });
    if (first != shown.end())
        list.scrollToEnsureRowIsOnscreen ((int) (first - shown.begin()));
}

std::int64_t SamplesView::selectedSampleId() const
{
    const int row = rowOfUid (selectedRowUid);
    // Gives 0 when nothing is selected, when the sample is not playable, or when its uid is not a
    // number.
    return row >= 0 && shown[(size_t) row].playable ? sampleIdOf (selectedRowUid) : 0;
}

bool SamplesView::moveSelection (int dy)
{
    return moveTableSelection (list, (int) shown.size(), dy);
}

juce::String SamplesView::emptyText()
{
    return TRANS ("No samples in this project.");
}

//==============================================================================
void SamplesView::repaintRowsOf (const juce::String& uid)
{
    for (size_t i = 0; i < shown.size(); ++i)
        if (shown[i].uid == uid)
            list.repaintRow ((int) i);
}

void SamplesView::repaintMotionRows()
{
    for (size_t i = 0; i < shown.size(); ++i)
        if (motion.item != 0 && sampleIdOf (shown[i].uid) == motion.item)
        {
            list.repaintRow ((int) i);
            // Counts row repaints since the timer last started; setPlayhead resets it.
            ++motionRepaintCount;
        }
}

void SamplesView::setSoundingSample (const juce::String& uid)
{
    if (uid == sounding)
        return;
    // Must be stored before setPlayhead is called, because that reads sounding to find the sample
    // and its rows.
    sounding = uid;
    if (uid.isEmpty())
        setPlayhead (std::nullopt, std::nullopt);
    list.repaint();
}

void SamplesView::setLoading (bool isLoading)
{
    // Needs no repaint: the flag shows up just in tooltips, and hintAt builds those when asked.
    loading = isLoading;
}

void SamplesView::setPlaybackNote (const juce::String& uid, const juce::String& text)
{
    // An empty text removes the note. Notes are kept by uid, so they survive sorting and new rows.
    if (text.isEmpty())
        playbackNotes.erase (uid);
    else
        playbackNotes[uid] = text;
}

void SamplesView::setPlayhead (std::optional<double> position, std::optional<double> lengthSeconds)
{
    playhead = position;
    const auto now = BarMotion::now();
    const auto id = sampleIdOf (sounding);
    // The bars move only if the sounding sample has a numeric id and both its position and its
    // length are known. Otherwise the motion is told to stop, which also covers the end of
    // playback.
    if (motionEnabled && id != 0 && position.has_value() && lengthSeconds.has_value())
        motion.play (id, *position, *lengthSeconds, now);
    else
        motion.stop (now);
    repaintRowsOf (sounding);
    // A stopped motion may still need time to settle, so the timer is started by that test and not
    // by whether something plays. A running timer is left alone, which keeps its rhythm and the
    // repaint count.
    if (! motion.settled (now) && ! isTimerRunning())
    {
        motionRepaintCount = 0;
        startTimerHz (motionHz);
    }
}

void SamplesView::timerCallback()
{
    // Repainting comes before the test, so the settled state is drawn once more before the timer
    // stops.
    repaintMotionRows();
    if (motion.settled (BarMotion::now()))
        stopTimer();
}

void SamplesView::setMotion (bool on)
{
    motionEnabled = on;
    if (on)
        return;
    // Must come before the reset, since the rows to repaint are found through motion.item. The
    // painting itself happens later and already sees no motion.
    repaintMotionRows();
    motion = {};
    stopTimer();
}

//==============================================================================
juce::String SamplesView::hintAt (int row, int columnId) const
{
    if (row < 0 || row >= (int) shown.size())
        return {};
    const auto& r = shown[(size_t) row];
    const bool isSounding = r.uid.isNotEmpty() && r.uid == sounding;
    const auto note = playbackNotes.find (r.uid);

    juce::StringArray lines;
    const auto add = [&lines] (const juce::String& line)
    {
        if (line.isNotEmpty())
            lines.add (line);
    };
    // Most columns return their own tooltip at once. The waveform and play columns collect lines,
    // as several can apply together: for a sounding sample the waveform's text, its playback note
    // and "Click to jump here".
    switch (columnId)
    {
        case grip:   return r.dragCell.tooltip;
        case name:   return r.cells[0].tooltip;
        case length: return r.cells[1].tooltip;
        case tempo:  return r.cells[2].tooltip;
        case key:    return r.cells[3].tooltip;
        case track:  return r.cells[4].tooltip;
        case used:   return r.cells[5].tooltip;
        case waveform:
            add (r.waveCell.tooltip.isNotEmpty() ? r.waveCell.tooltip
                                                 : TRANS ("unknown") + "\n" + TRANS ("the waveform is still being computed"));
            if (! r.playable)
                add (r.playCell.tooltip);
            if (r.missing && ! r.canLocate)
                add (r.locateNote);
            if (note != playbackNotes.end())
                add (note->second);
            // loading is one flag for the whole view, so it is mentioned just for the sounding
            // row.
            if (isSounding)
                add (loading ? TRANS ("Loading...") : TRANS ("Click to jump here"));
            else if (r.playable)
                add (TRANS ("Click to play from here"));
            break;
        case play:
            add (r.playable ? TRANS ("Play this sample") : r.playCell.tooltip);
            if (note != playbackNotes.end())
                add (note->second);
            if (isSounding && loading)
                add (TRANS ("Loading..."));
            break;
        default:
            break;
    }
    return lines.joinIntoString ("\n");
}

//==============================================================================
juce::PopupMenu SamplesView::rowMenu (int row)
{
    juce::PopupMenu menu;
    if (row < 0 || row >= (int) shown.size())
        return menu;
    const auto& r = shown[(size_t) row];
    // A menu opened on a marked row acts on the whole marked set; on any other row it replaces the
    // set with that row. With three rows marked, a click on one of them offers to save 3 files, a
    // click elsewhere 1.
    if (marked.count (r.uid) == 0)
        marked = { r.uid };

    const int count = (int) marked.size();
    // The item numbers are the cases of menuChosen, so both must change together. Save takes the
    // marked set; the other items take just the clicked row.
    menu.addItem (1, countedText (count, "Save as...", "Save COUNT files as..."));
    if (r.missing || r.choiceRule)
        menu.addSeparator();
    const auto reveal = TRANS ("Show in folder");
    if (r.missing)
    {
        menu.addItem (2, TRANS ("Locate..."), r.canLocate);
        // A missing file has nothing to reveal, so the item is listed but disabled.
        menu.addItem (3, reveal, false);
        menu.addSeparator();
        menu.addItem (4, TRANS ("Copy original path"));
        if (r.hasChoice)
        {
            menu.addSeparator();
            menu.addItem (6, TRANS ("Forget my choice"));
        }
    }
    else if (r.choiceRule)
    {
        menu.addItem (5, TRANS ("Choose a different file..."));
        menu.addItem (3, reveal);
        menu.addSeparator();
        menu.addItem (6, TRANS ("Forget my choice"));
    }
    return menu;
}

void SamplesView::showRowMenu (int row)
{
    if (row < 0 || row >= (int) shown.size())
        return;
    // The menu answers later, when the rows may have been sorted or replaced, so the uid is kept
    // and not the row number. The weak reference covers a view deleted in the meantime.
    const auto uid = shown[(size_t) row].uid;
    juce::WeakReference<SamplesView> alive (this);
    rowMenu (row).showMenuAsync (juce::PopupMenu::Options().withMousePosition(), [alive, uid] (int item)
    {
        if (auto* view = alive.get())
            view->menuChosen (uid, item);
    });
}

void SamplesView::menuChosen (const juce::String& uid, int item)
{
    const auto call = [&uid] (const std::function<void (const juce::String&)>& callback)
    {
        if (callback)
            callback (uid);
    };
    switch (item)
    {
        case 1:
        {
            juce::StringArray uids;
            // The marks may have changed while the menu was open. If the clicked sample is no
            // longer among them, it is saved alone.
            if (marked.count (uid) > 0)
                for (const auto& m : marked)
                    uids.add (m);
            else
                uids.add (uid);
            if (onSaveAs)
                onSaveAs (uids);
            break;
        }
        case 2: call (onLocate); break;
        case 3: call (onReveal); break;
        case 4: call (onCopyPath); break;
        case 5: call (onChooseFile); break;
        case 6: call (onForgetChoice); break;
        // A menu closed without a choice reports 0 and ends here.
        default: break;
    }
}

//==============================================================================
bool SamplesView::keyPressed (const juce::KeyPress& key, juce::Component*)
{
    const auto c = key.getTextCharacter();
    const auto code = key.getKeyCode();
    // With the command key held, the text character may be a control code and not the letter, so
    // the key code is tested as well.
    const bool letterA = c == 'a' || c == 'A' || code == 'a' || code == 'A';
    if (! key.getModifiers().isCommandDown() || ! letterA)
        return false;

    // The set is filled directly, because the raised depth below keeps rememberMarkedRows from
    // doing it while the range is selected.
    marked.clear();
    for (const auto& r : shown)
        marked.insert (r.uid);
    ++updatingDepth;
    if (! shown.empty())
        list.selectRangeOfRows (0, (int) shown.size() - 1, true);
    --updatingDepth;
    repaint();
    return true;
}

//==============================================================================
int SamplesView::rowIndexAt (juce::Point<int> point) const
{
    // Takes a point in this view's coordinates. The column header and the space outside the list
    // give -1, as does the empty area below the last row.
    const auto local = point - list.getPosition();
    if (! list.getLocalBounds().contains (local) || local.y < headerHeight)
        return -1;
    return list.getRowContainingPosition (local.x, local.y);
}

juce::Rectangle<int> SamplesView::waveformCell (int row) const
{
    if (row < 0 || row >= (int) shown.size() || ! tableHeader->isColumnVisible (waveform))
        return {};
    // The list reports the cell relative to itself with scrolling included; the shift brings it
    // into this view's coordinates. A hidden waveform column gives an empty rectangle, which
    // callers can test for.
    return list.getCellPosition (waveform, row, true).translated (list.getX(), list.getY());
}

void SamplesView::setLocateHover (const juce::String& uid)
{
    if (uid == locateHover)
        return;
    // The old row needs a repaint to lose its highlight and the new one to gain it, hence one call
    // on either side of the assignment.
    repaintRowsOf (locateHover);
    locateHover = uid;
    repaintRowsOf (locateHover);
}

void SamplesView::updateHover (const juce::MouseEvent& e)
{
    // Events may come from a row or cell inside the list, so their position is first converted to
    // this view.
    const auto point = e.getEventRelativeTo (this).getPosition();
    const int row = rowIndexAt (point);
    juce::String uid;
    if (row >= 0)
    {
        const auto& r = shown[(size_t) row];
        if (r.missing && r.canLocate && r.uid.isNotEmpty() && waveformCell (row).contains (point))
            uid = r.uid;
    }
    setLocateHover (uid);
}

void SamplesView::mouseMove (const juce::MouseEvent& e)  { updateHover (e); }
void SamplesView::mouseEnter (const juce::MouseEvent& e) { updateHover (e); }
void SamplesView::mouseExit (const juce::MouseEvent&)    { setLocateHover ({}); }

//==============================================================================
bool SamplesView::takesDrop (const SampleRowView& r) const
{
    return r.missing && r.canLocate && r.uid.isNotEmpty();
}

bool SamplesView::isInterestedInFileDrag (const juce::StringArray& files)
{
    // Takes exactly one existing file; folders and multiple files are refused.
    if (dragOutActive || files.size() != 1 || ! juce::File (files[0]).existsAsFile())
        return false;
    // Without an acceptsFile callback no file is refused at this point.
    if (acceptsFile && ! acceptsFile (files[0]))
        return false;
    // With no missing sample that can be located, there is no row to drop on and the drag is
    // ignored.
    return std::any_of (shown.begin(), shown.end(), [this] (const SampleRowView& r) { return takesDrop (r); });
}

void SamplesView::updateDropTarget (const juce::StringArray& files, int x, int y)
{
    const int row = rowIndexAt ({ x, y });
    // An empty uid stands for no target. Leaving the view passes no files and -1, -1, which ends
    // up here as well and clears the highlight.
    const auto target = row >= 0 && files.size() == 1 && takesDrop (shown[(size_t) row]) ? shown[(size_t) row].uid
                                                                                       : juce::String();
    // Drag moves within one row end here, so the table is not repainted for each pixel.
    if (target == dropTarget)
        return;
    dropTarget = target;
    dropFileName = files.isEmpty() ? juce::String() : juce::File (files[0]).getFileName();
    list.repaint();
    repaint();
}

void SamplesView::fileDragEnter (const juce::StringArray& files, int x, int y) { updateDropTarget (files, x, y); }
void SamplesView::fileDragMove (const juce::StringArray& files, int x, int y)  { updateDropTarget (files, x, y); }
void SamplesView::fileDragExit (const juce::StringArray&)                      { updateDropTarget ({}, -1, -1); }

void SamplesView::filesDropped (const juce::StringArray& files, int x, int y)
{
    // The highlight goes first, so it is cleared even when the file is then refused.
    updateDropTarget ({}, -1, -1);
    if (! isInterestedInFileDrag (files))
        return;
    // The row is looked up afresh from the drop position, since the remembered target has just
    // been cleared.
    const int row = rowIndexAt ({ x, y });
    if (row >= 0 && takesDrop (shown[(size_t) row]) && onFileDropped)
        onFileDropped (shown[(size_t) row].uid, files[0]);
}

void SamplesView::paintDropTarget (juce::Graphics& g)
{
    const int row = dropTarget.isEmpty() ? -1 : rowOfUid (dropTarget);
    if (row < 0)
        return;
    juce::Graphics::ScopedSaveState keep (g);
    // A row scrolled halfway under the column header would otherwise have its frame drawn across
    // that header.
    g.reduceClipRegion (list.getBounds().withTrimmedTop (headerHeight));

    const auto rowArea = list.getRowPosition (row, true).translated (list.getX(), list.getY());
    g.setColour (Palette::accent);
    g.drawRect (rowArea, 1);

    const auto cell = waveformCell (row);
    // The hint starts at the waveform and runs to the end of the row. With that column hidden it
    // starts at the row's left edge.
    const int left = (cell.isEmpty() ? rowArea.getX() : cell.getX()) + 8;
    const int right = rowArea.getRight() - 8;
    g.setColour (Palette::accentBright);
    g.setFont (TonvikLookAndFeel::font (11.0f, false));
    g.drawFittedText (SamplesTexts::dropHint (dropFileName, shown[(size_t) row].name),
                      { left, rowArea.getY(), juce::jmax (right - left, 0), rowArea.getHeight() },
                      juce::Justification::centredLeft, 1, 0.9f);
}

//==============================================================================
SampleLocateBox* SamplesView::showLocateBox (const juce::String& uid, const LocateBoxView& view)
{
    const int row = uid.isEmpty() ? -1 : rowOfUid (uid);
    // The call-out needs a position on the screen, so a view that is not showing gets no box.
    // Callers must expect a null result.
    if (row < 0 || ! isShowing())
        return nullptr;
    auto box = std::make_unique<SampleLocateBox> (view);
    auto* shownBox = box.get();
    // With no parent component the call-out expects screen coordinates, hence the conversion. It
    // also takes ownership of the box, so the returned pointer is valid just until the call-out
    // closes.
    juce::CallOutBox::launchAsynchronously (std::move (box), localAreaToGlobal (waveformCell (row)), nullptr);
    return shownBox;
}

void SamplesView::showChoiceBar (const juce::String& message, const juce::String& detail)
{
    bar.setTexts (message, detail);
    bar.setVisible (true);
    // Showing the bar does not change this view's own size, so the layout has to be run by hand.
    resized();
}

void SamplesView::hideChoiceBar()
{
    if (! bar.isVisible())
        return;
    bar.setVisible (false);
    resized();
}

//==============================================================================
void SamplesView::resized()
{
    auto area = getLocalBounds();
    if (bar.isVisible())
    {
        // The strips are taken in order from what is left. In a view 5 px high the first gap uses
        // all 5, and both bar and list get height 0.
        area.removeFromTop (juce::jmin (barGap, area.getHeight()));
        const auto strip = area.removeFromTop (juce::jmin (choiceBarHeight, area.getHeight()));
        bar.setBounds (strip.getX() + barInset, strip.getY(), juce::jmax (strip.getWidth() - 2 * barInset, 0), strip.getHeight());
        area.removeFromTop (juce::jmin (barGap, area.getHeight()));
    }
    list.setBounds (area);
}

void SamplesView::paint (juce::Graphics& g)
{
    g.fillAll (Palette::background);
}

// Runs after the children because the list covers the view; text or frames drawn in paint would be
// hidden beneath it.
void SamplesView::paintOverChildren (juce::Graphics& g)
{
    if (shown.empty())
    {
        const auto table = list.getBounds();
        g.setColour (Palette::textMuted);
        g.setFont (TonvikLookAndFeel::font (12.0f, false));
        // Centred in the area below the column header, which stays visible when there are no rows.
        g.drawFittedText (emptyText(),
                          { table.getX(), table.getY() + headerHeight, table.getWidth(), juce::jmax (table.getHeight() - headerHeight, 0) },
                          juce::Justification::centred, 2);
    }
    paintDropTarget (g);
}
