/*
 * Turns mouse input on the grid into selection, playback requests, drags and scrolling. A press is
 * tried first as a scene button, then as a cell, and otherwise clears the selection. Hover feeds
 * back into presses: a cell's play and drag areas count only while that cell is the hovered one. A
 * press stores the clip and sample ids that a later drag hands to its callback.
 */
#include "UI/Project/SessionView.h"

#include <cmath>

namespace
{
constexpr float dragDistance = 6.0f;
// Halves away from zero, so a half step moves as far back as forth.
int roundedAway (double value)
{
    return (int) std::lround (value);
}
} // namespace

const SessionCellView* SessionView::cellAt (juce::Point<int> point) const
{
    if (! gridArea.contains (point))
        return nullptr;
    // The first match in list order wins when cells share a slot.
    for (const auto& cell : shown.cells)
        if (cellRect (cell).contains (point))
            return &cell;
    return nullptr;
}

bool SessionView::scenePlayable (int scene) const
{
    // Folded scenes are never playable, and a scene beyond the end of sceneCanPlay counts as not
    // playable.
    return scene >= 0 && scene < visibleSceneCount() && scene < (int) shown.sceneCanPlay.size() && shown.sceneCanPlay[(size_t) scene];
}

int SessionView::scenePlayRowAt (juce::Point<int> point) const
{
    if (! sceneArea.contains (point))
        return -1;
    // With the area's top at 24 and a scroll of 58, y = 50 gives (50 + 58 - 24) / 58 = row 1,
    // whose top is then back at 24.
    const int scene = (point.y + scroll.y - sceneArea.getY()) / rowHeight;
    if (! scenePlayable (scene))
        return -1;
    const int rowTop = sceneArea.getY() + rowHeight * scene - scroll.y;
    const bool inX = point.x >= sceneArea.getX() + 5 && point.x < sceneArea.getX() + 25;
    const bool inY = point.y >= rowTop + 19 && point.y < rowTop + 39;
    return inX && inY ? scene : -1;
}

juce::String SessionView::hintAt (juce::Point<int> point) const
{
    if (const int scene = scenePlayRowAt (point); scene >= 0)
    {
        const bool sounding = scene == soundingScene;
        auto hint = sounding ? TRANS ("Stop scene") : TRANS ("Play scene");
        // With no scene sounding, the note moves to the scene that sounded last, so its reason for
        // stopping stays readable there.
        if (sceneNote.isNotEmpty() && (sounding || (soundingScene < 0 && scene == lastSoundingScene)))
            hint << "\n" << sceneNote;
        return hint;
    }
    if (const auto* cell = cellAt (point))
        return cell->playTooltip;
    return {};
}

juce::String SessionView::getTooltip()
{
    return hintAt (getMouseXYRelative());
}

void SessionView::refreshHover()
{
    if (isMouseOver (true))
    {
        trackMouse (getMouseXYRelative());
        return;
    }
    mousePoint.reset();
    if (hoveredClip != 0)
    {
        const auto before = hoveredClip;
        hoveredClip = 0;
        repaintFirstCellOf (before);
    }
}

void SessionView::trackMouse (juce::Point<int> point)
{
    // Stored even when the cell stays the same, because boxState hands the point to the clip box.
    mousePoint = point;
    const auto* cell = cellAt (point);
    const auto now = cell != nullptr ? cell->clipId : 0;
    if (now != hoveredClip)
    {
        const auto before = hoveredClip;
        hoveredClip = now;
        repaintFirstCellOf (before);
        repaintFirstCellOf (now);
    }
    // The hovered box's buttons light up under the mouse.
    repaintFirstCellOf (hoveredClip);
}

void SessionView::mouseMove (const juce::MouseEvent& e)
{
    trackMouse (e.getPosition());
}

void SessionView::mouseExit (const juce::MouseEvent&)
{
    mousePoint.reset();
    const auto before = hoveredClip;
    hoveredClip = 0;
    repaintFirstCellOf (before);
}

void SessionView::startCellPlayback (std::int64_t clipId, std::int64_t sampleId)
{
    // Called before the check below, so a playingSample changed during the callback is the one
    // compared.
    if (onPlayCell)
        onPlayCell (clipId, sampleId);
    // Only the cell the sample was started from shows it playing, not every cell of that sample.
    if (sampleId != 0 && sampleId == playingSample)
    {
        clickedClipForSample = clipId;
        repaint (gridArea);
    }
}

void SessionView::mouseDown (const juce::MouseEvent& e)
{
    // Disarmed first, so a press that returns early on a play button cannot lead to a drag.
    dragArmed = false;
    const auto point = e.getPosition();
    if (const int scene = scenePlayRowAt (point); scene >= 0)
    {
        if (onScenePlay)
            onScenePlay (scene);
        return;
    }

    if (const auto* found = cellAt (point))
    {
        // Copied out: the callbacks may replace the data.
        const auto clipId = found->clipId, sampleId = found->sampleId;
        const bool canPlay = found->canPlay, canDrag = found->canDrag;
        // The same inset as in paintCells, so the button areas match the drawn box.
        const auto box = cellRect (*found).reduced (2);
        const bool hovered = clipId == hoveredClip;
        // Playing from the button returns before the selection is touched.
        if (hovered && canPlay && ClipBox::playArea (box, true).contains (point))
        {
            startCellPlayback (clipId, sampleId);
            return;
        }
        if (hovered && canDrag)
            dragArmed = ClipBox::dragArea (box, canPlay, true).contains (point);
        pressedClip = clipId;
        pressedSample = sampleId;
        dragStarted = false;
        selectedClipId = clipId;
        selectedSample = sampleId;
        repaint (gridArea);
        return;
    }

    selectedClipId = selectedSample = 0;
    repaint (gridArea);
}

void SessionView::mouseDrag (const juce::MouseEvent& e)
{
    trackMouse (e.getPosition());
    // Measured from the press: 3 px across and 4 px down make 5, still no drag, while 6 px starts
    // one.
    if (! dragArmed || dragStarted || ! onDragCell || e.position.getDistanceFrom (e.mouseDownPosition) < dragDistance)
        return;
    // Set before the callback, so further moves of the same press do not call it again.
    dragStarted = true;
    onDragCell (pressedClip, pressedSample);
}

void SessionView::mouseDoubleClick (const juce::MouseEvent& e)
{
    if (const auto* cell = cellAt (e.getPosition()); cell != nullptr && cell->canPlay)
        startCellPlayback (cell->clipId, cell->sampleId);
}

void SessionView::mouseWheelMove (const juce::MouseEvent&, const juce::MouseWheelDetails& wheel)
{
    // A positive delta scrolls back. A deltaY of 0.25 is 14.5 px, rounded to 15, and -0.25 gives
    // -15.
    setScrollPosition ({ scroll.x - roundedAway (wheel.deltaX * columnWidth), scroll.y - roundedAway (wheel.deltaY * rowHeight) });
}
