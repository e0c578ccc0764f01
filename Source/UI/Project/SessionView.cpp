/*
 * Lays out a grid of clips, with tracks as columns and scenes as rows, between a scene column, a
 * header strip and two scroll bars. setData replaces the view's copy of the data, and updateLayout
 * then cuts the areas and hands the scroll position to setScrollPosition, which limits it. Cell
 * rectangles are computed on demand from gridArea and scroll, so repainting and revealing depend
 * on both being current. The playback, flash and selection setters store their state and repaint
 * only the parts they touch.
 */
#include "UI/Project/SessionView.h"

#include "UI/Theme/Palette.h"

#include <cmath>

SessionView::SessionView()
{
    setTitle (TRANS ("Sessions"));
    setOpaque (true);
    for (auto* bar : { &horizontalBar, &verticalBar })
    {
        bar->setColour (juce::ScrollBar::thumbColourId, Palette::outlineStrong);
        bar->addListener (this);
        addAndMakeVisible (*bar);
    }
    flash.onTick = [this]
    {
        for (const auto id : flash.flashingClips())
            repaintCell (id);
    };
}

SessionView::~SessionView()
{
    horizontalBar.removeListener (this);
    verticalBar.removeListener (this);
}

// The ids and the drag state refer to the old cells, so they are reset along with the scroll
// position. The playing sample, the playing clip and the sounding scene keep their values.
void SessionView::setData (const SessionData& data)
{
    flash.clear();
    shown = data;
    scroll = {};
    selectedClipId = selectedSample = hoveredClip = pressedClip = pressedSample = 0;
    dragArmed = dragStarted = false;
    updateLayout();
    repaint();
}

// With 8 scenes of which 3 are trailing and empty, 5 rows show. A negative trailing count counts
// as 0, and one larger than the scene list gives 0 rows.
int SessionView::visibleSceneCount() const
{
    return juce::jmax (0, (int) shown.sceneNames.size() - juce::jmax (0, (int) shown.trailingEmptyScenes));
}

int SessionView::contentWidth() const
{
    return columnWidth * (int) shown.tracks.size();
}

// All trailing empty scenes share a single rest row, however many there are.
int SessionView::contentHeight() const
{
    return rowHeight * visibleSceneCount() + (shown.trailingEmptyScenes > 0 ? restRowHeight : 0);
}

void SessionView::resized()
{
    updateLayout();
}

// Each strip takes at most what the previous one left, so a tiny view gives zero sizes instead of
// negative ones. If 10 pixels remain above the bottom bar and the header wants more, the header
// gets 10 and the grid 0.
void SessionView::updateLayout()
{
    const auto b = getLocalBounds();
    const int x = b.getX(), y = b.getY(), w = b.getWidth(), h = b.getHeight();
    const int hb = juce::jmin (h, barThickness), h1 = h - hb;
    const int hh = juce::jmin (h1, headerHeight), gh = h1 - hh;
    const int sceneWidth = juce::jmin (w, sceneColumnWidth);
    const int vb = juce::jmin (w - sceneWidth, barThickness);

    headerArea = { x + sceneColumnWidth, y, juce::jmax (0, w - sceneColumnWidth - barThickness), hh };
    sceneArea = { x, y + hh, sceneWidth, gh };
    gridArea = { x + sceneWidth, y + hh, w - sceneWidth - vb, gh };
    verticalBar.setBounds (x + w - vb, y + hh, vb, gh);
    horizontalBar.setBounds (x + sceneColumnWidth, y + h1, juce::jmax (0, w - sceneColumnWidth - barThickness), hb);

    // The limits come before the scroll position, because a bar confines its current range to its
    // limits. The minimum of 1 keeps the range from being empty when there is no content.
    horizontalBar.setRangeLimits (0.0, (double) juce::jmax (1, contentWidth()), juce::sendNotificationAsync);
    verticalBar.setRangeLimits (0.0, (double) juce::jmax (1, contentHeight()), juce::sendNotificationAsync);
    setScrollPosition (scroll);
}

// With content 1000 wide and a grid of 400, x stays within 0 to 600; content smaller than the grid
// pins it to 0. The bars report back later through scrollBarMoved.
void SessionView::setScrollPosition (juce::Point<int> position)
{
    scroll = { juce::jlimit (0, juce::jmax (0, contentWidth() - gridArea.getWidth()), position.x),
               juce::jlimit (0, juce::jmax (0, contentHeight() - gridArea.getHeight()), position.y) };
    horizontalBar.setCurrentRange (scroll.x, gridArea.getWidth(), juce::sendNotificationAsync);
    verticalBar.setCurrentRange (scroll.y, gridArea.getHeight(), juce::sendNotificationAsync);
    repaint();
    refreshHover();
}

void SessionView::scrollBarMoved (juce::ScrollBar* bar, double newRangeStart)
{
    const int start = (int) std::lround (newRangeStart);
    if (bar == &horizontalBar)
        scroll.x = start;
    else
        scroll.y = start;
    // The cells have moved under a mouse that may be still, so the hover is worked out anew.
    repaint();
    refreshHover();
}

// Empty for a scene outside the visible rows. The result is not clipped to the grid, and
// revealClip relies on this to measure how far a cell sticks out.
juce::Rectangle<int> SessionView::cellRect (const SessionCellView& cell) const
{
    if (cell.sceneIndex < 0 || cell.sceneIndex >= visibleSceneCount())
        return {};
    return { gridArea.getX() + columnWidth * cell.trackIndex - scroll.x, gridArea.getY() + rowHeight * cell.sceneIndex - scroll.y,
             columnWidth, rowHeight };
}

juce::Rectangle<int> SessionView::cellBounds (size_t cellIndex) const
{
    return cellIndex < shown.cells.size() ? cellRect (shown.cells[cellIndex]) : juce::Rectangle<int>();
}

juce::Rectangle<int> SessionView::clipBoxBounds (size_t cellIndex) const
{
    const auto cell = cellBounds (cellIndex);
    return cell.isEmpty() ? cell : cell.reduced (2);
}

void SessionView::repaintCellRect (const SessionCellView& cell)
{
    const auto area = cellRect (cell).getIntersection (gridArea);
    if (! area.isEmpty())
        repaint (area);
}

// Id 0 means no clip. When several cells carry the id, only the first in data order is repainted.
void SessionView::repaintFirstCellOf (std::int64_t clipId)
{
    if (clipId == 0)
        return;
    for (const auto& cell : shown.cells)
        if (cell.clipId == clipId)
        {
            repaintCellRect (cell);
            return;
        }
}

void SessionView::repaintCell (std::int64_t clipId)
{
    repaintFirstCellOf (clipId);
}

void SessionView::repaintSceneRow (int scene)
{
    if (scene < 0)
        return;
    const int top = rowHeight * scene - scroll.y;
    for (const auto& area : { sceneArea, gridArea })
    {
        const auto row = juce::Rectangle<int> (area.getX(), area.getY() + top, area.getWidth(), rowHeight).getIntersection (area);
        if (! row.isEmpty())
            repaint (row);
    }
}

void SessionView::flashClips (std::vector<long long> clipIds)
{
    // A copy taken before start, so that clips that stop flashing are repainted as well as those
    // that begin.
    const auto before = flash.flashingClips();
    flash.start (std::move (clipIds));
    for (const auto* ids : { &before, &flash.flashingClips() })
        for (const auto id : *ids)
            repaintCell (id);
}

void SessionView::setSampleWaveform (std::int64_t sampleId, const SharedWavePicture& picture)
{
    if (sampleId == 0)
        return;
    bool changed = false;
    for (auto& cell : shown.cells)
        if (cell.sampleId == sampleId)
        {
            // Cells sharing a sample can each show a different window of it, so each gets its own
            // picture.
            cell.wave = WaveWindows::picture (picture, cell.window);
            changed = true;
        }
    if (changed)
        repaint();
}

// A change of sample repaints the whole grid and forgets the clicked clip; a mere move of the
// position repaints just that sample's cells.
void SessionView::setSamplePlayback (std::int64_t sampleId, std::optional<double> position)
{
    const bool changed = sampleId != playingSample;
    playingSample = sampleId;
    samplePosition = position;
    if (changed)
    {
        clickedClipForSample = 0;
        repaint (gridArea);
        return;
    }
    if (sampleId != 0)
        for (const auto& cell : shown.cells)
            if (cell.sampleId == sampleId)
                repaintCellRect (cell);
}

void SessionView::setClipPlayback (std::int64_t clipId, std::optional<double> position)
{
    const bool changed = clipId != playingClip;
    playingClip = clipId;
    clipPosition = position;
    if (changed)
    {
        repaint (gridArea);
        return;
    }
    if (clipId != 0)
        for (const auto& cell : shown.cells)
            if (cell.sampleId == 0 && cell.clipId == clipId)
                repaintCellRect (cell);
}

void SessionView::setSoundingScene (int index)
{
    if (index == soundingScene)
        return;
    const int before = soundingScene;
    soundingScene = index;
    // A negative index means no scene sounds, but the last real one is remembered: 3 followed by
    // -1 leaves lastSoundingScene at 3.
    if (index >= 0)
        lastSoundingScene = index;
    scenePlayheads.clear();
    repaintSceneRow (before);
    repaintSceneRow (index);
}

// The old map is kept for comparison, so a cell that loses its playhead is repainted too. Going
// from clip 5 to clip 7 repaints the cells of both in the sounding scene.
void SessionView::setScenePlayheads (const std::map<std::int64_t, double>& playheads)
{
    const auto before = std::move (scenePlayheads);
    scenePlayheads = playheads;
    for (const auto& cell : shown.cells)
        if (cell.sceneIndex == soundingScene && (before.count (cell.clipId) > 0 || scenePlayheads.count (cell.clipId) > 0))
            repaintCellRect (cell);
}

void SessionView::setSoundingSceneNote (const juce::String& note)
{
    sceneNote = note;
}

void SessionView::setSelectedClip (std::int64_t clipId)
{
    const auto before = selectedClipId;
    selectedClipId = clipId;
    // The cell's sample comes along, so that playing the selection plays an audio clip's
    // sample as a click on the cell would.
    selectedSample = 0;
    for (const auto& cell : shown.cells)
        if (cell.clipId == clipId)
        {
            selectedSample = cell.sampleId;
            break;
        }
    repaintFirstCellOf (before);
    repaintFirstCellOf (clipId);
}

// Scrolls by the smallest amount that brings the clip's first cell into the grid: a right edge 30
// pixels too far adds 30 to x, and a cell already inside changes nothing. Clips in the trailing
// empty scenes have no rectangle and are ignored.
void SessionView::revealClip (std::int64_t clipId)
{
    for (const auto& cell : shown.cells)
    {
        if (cell.clipId != clipId)
            continue;
        const auto r = cellRect (cell);
        if (r.isEmpty())
            return;
        auto target = scroll;
        if (r.getX() < gridArea.getX())
            target.x += r.getX() - gridArea.getX();
        else if (r.getRight() > gridArea.getRight())
            target.x += r.getRight() - gridArea.getRight();
        if (r.getY() < gridArea.getY())
            target.y += r.getY() - gridArea.getY();
        else if (r.getBottom() > gridArea.getBottom())
            target.y += r.getBottom() - gridArea.getBottom();
        setScrollPosition (target);
        return;
    }
}
