/*
 * Turns mouse, wheel and scroll bar input into hover, selection, playback, drags, scrolling and
 * zooming. mouseDown decides which gesture a press may become and stores it in flags, along with
 * the scroll and zoom of that moment; mouseDrag works from those stored values, and mouseUp
 * completes clicks and clears the press flags. Scroll requests pass through setScrollPosition,
 * which limits them, moves the bars and refreshes the hover, because clips can slide under a
 * resting mouse. Moves made by the user also call noteUserScroll, while those made by code do not.
 */
#include "UI/Arrangement/ArrangementView.h"

#include "UI/Arrangement/ArrangementGeometry.h"
#include "UI/Arrangement/ArrangementViewLayout.h"
#include "UI/Arrangement/ClipBox.h"
#include "UI/Theme/LineIcon.h"
#include "UI/Pictures/ClipPicture.h"

#include <cmath>

using namespace ArrangementViewLayout;

namespace
{
// A plain wheel unit scrolls three lanes; shift scrolls the same sideways.
constexpr double wheelPixels = 138.0;
// Dragging the ruler up by this much doubles the zoom, and dragging down by it halves it.
constexpr double zoomPixelsPerDoubling = 90.0;
constexpr int chevronWidth = 24;
} // namespace

// Searches from the back, so where clips overlap the later one in the data wins. The result points
// into data.bars and must not be used once the data is replaced.
const ClipBarView* ArrangementView::barAt (juce::Point<int> p) const
{
    for (auto bar = data.bars.rbegin(); bar != data.bars.rend(); ++bar)
    {
        const auto box = clipBounds (*bar);
        const int top = laneTop (bar->lane);
        if (box.getX() <= p.x && p.x < box.getRight() && top + boxInset <= p.y && p.y < top + boxInset + boxHeight)
            return &*bar;
    }
    return nullptr;
}

void ArrangementView::setHovered (long long clipId)
{
    // Zero stands for no clip. Leaving early here spares two repaints on each move within the same
    // clip.
    if (clipId == hoveredClip)
        return;
    const auto previous = hoveredClip;
    hoveredClip = clipId;
    repaintClip (previous);
    repaintClip (clipId);
}

void ArrangementView::trackMouse (juce::Point<int> p)
{
    mouseInside = true;
    lastMouse = p;
    // A clip's box can reach beyond the timeline when scrolled, so the area is tested before the
    // clip.
    const auto* bar = timelineArea.contains (p) ? barAt (p) : nullptr;
    setHovered (bar != nullptr ? bar->clipId : 0);
    // The play button and grip inside the box follow the mouse.
    repaintClip (hoveredClip);

    int lane = laneAt (p);
    // A lane counts as hovered only over its grip; elsewhere in the lane the value is -1.
    if (lane >= 0 && ! gripArea (lane).contains (p))
        lane = -1;
    if (lane != gripHoverLane)
    {
        gripHoverLane = lane;
        repaintTrackColumn();
    }
}

void ArrangementView::refreshHoverFromMouse()
{
    // Scrolling moves the content without any mouse event, so the last known position is looked up
    // afresh. Passing true counts child components as part of the view.
    if (isMouseOver (true))
    {
        trackMouse (getMouseXYRelative());
        updateMouseCursor();
        return;
    }
    mouseInside = false;
    setHovered (0);
}

void ArrangementView::clearSelection()
{
    // Changes state only; the caller has to repaint the timeline and the detail area.
    selectedClipId = 0;
    selectedSample = 0;
    detailRows.clear();
}

juce::Rectangle<int> ArrangementView::detailChevronArea() const
{
    return { detailArea.getRight() - chevronWidth, detailArea.getY(), chevronWidth,
             juce::jmin (detailArea.getHeight(), detailHeaderHeight) };
}

//==============================================================================
void ArrangementView::mouseDown (const juce::MouseEvent& event)
{
    const auto p = event.getPosition();
    // Press state is cleared before the first early return, so nothing left from an earlier press
    // can steer this one.
    dragArmed = false;
    gripPressedLane = -1;
    rulerPressed = rulerDragMoved = false;
    sectionPressed = panning = false;
    // Only arms the toggle. mouseUp performs it if the release is on the chevron too.
    detailToggleArmed = detailChevronArea().contains (p);

    if (trackColumnPressed (event))
        return;

    if (rulerArea.contains (p) && hasTimeline())
    {
        // Still undecided: a release without movement plays from here, while a drag scrolls and
        // zooms. Saving scroll and zoom lets each drag event be worked out from the press, so
        // rounding does not add up.
        rulerPressed = true;
        rulerPressPoint = p;
        rulerPressScroll = scroll;
        zoomAtPress = zoom;
        return;
    }
    if (sectionArea.contains (p) && hasTimeline())
    {
        sectionPressed = true;
        return;
    }
    if (! timelineArea.contains (p) || ! hasTimeline())
        return;

    const auto* bar = barAt (p);
    if (bar == nullptr)
    {
        clearSelection();
        repaintArea (timelineArea);
        repaintArea (detailArea);
        // On Linux Ctrl stands for the command key, so only the right button means a menu.
        panning = ! event.mods.isPopupMenu();
        panPressScroll = scroll;
        if (onEmptyClicked)
            onEmptyClicked();
        return;
    }

    // The callbacks below may replace the data; keep what the press needs.
    const auto b = *bar;
    const auto box = clipBounds (b);
    // The play button and the drag handle respond only on the hovered clip; elsewhere the same
    // spot is an ordinary part of the clip.
    if (b.clipId == hoveredClip)
    {
        if (b.canPlay && ClipBox::playArea (box, true).contains (p))
        {
            if (onPlayClip)
                onPlayClip (b.clipId, b.sampleId);
            // Tested after the callback, which may have changed what is playing. sampleClipId then
            // records which clip the sample was started from, as several clips may carry the same
            // sample id.
            if (b.sampleId != 0 && b.sampleId == playingSampleId)
            {
                sampleClipId = b.clipId;
                repaintArea (timelineArea);
            }
            return;
        }
        if (b.canDrag)
            dragArmed = ClipBox::dragArea (box, b.canPlay, true).contains (p);
    }

    pressedClipId = b.clipId;
    pressedSampleId = b.sampleId;
    dragStarted = false;
    selectedClipId = b.clipId;
    selectedSample = b.sampleId;
    repaintArea (timelineArea);
    if (onClipSelected)
        onClipSelected (b.clipId);

    const auto picture = ClipBox::pictureArea (box);
    // Playing from a point needs a playable clip with a wave or notes to point at, and a press
    // that has not armed a drag. The clip is already selected by now, even if this returns.
    if (dragArmed || ! b.canPlay || ! picture.contains (p) || (b.wave == nullptr && b.notes.notes.empty())
        || ! onPlayClipFrom)
        return;
    double fraction = ClipPicture::fractionAt (picture, p.x);
    // With slices, a position in the picture is not the same position in the file, so it is mapped
    // first. Where the mapping finds no sample, nothing plays.
    if (b.wave != nullptr && ! b.slices.empty())
    {
        const auto inFile = ClipPicture::sampleFractionAt (*b.wave, b.slices, fraction);
        if (! inFile.has_value())
            return;
        fraction = *inFile;
    }
    onPlayClipFrom (b.clipId, b.sampleId, fraction);
    if (b.sampleId != 0 && b.sampleId == playingSampleId)
    {
        sampleClipId = b.clipId;
        repaintArea (timelineArea);
    }
}

void ArrangementView::mouseDrag (const juce::MouseEvent& event)
{
    const auto p = event.getPosition();
    const int dx = event.getDistanceFromDragStartX(), dy = event.getDistanceFromDragStartY();
    trackMouse (p);

    if (volumeDragLane >= 0)
    {
        setVolumeFromMouse (p.x);
        return;
    }

    if (rulerPressed)
    {
        // Small movement still counts as a click. Once past the distance, rulerDragMoved stays
        // set, so dragging back to the start does not turn it into a click again.
        if (! rulerDragMoved && juce::jmax (std::abs (dx), std::abs (dy)) < dragDistance)
            return;
        rulerDragMoved = true;
        const int anchor = rulerPressPoint.x - timelineArea.getX();
        // The scale is rebuilt from the zoom at the press, because pixelsPerTick changes while the
        // drag zooms.
        const double pressPixelsPerTick = timelineArea.getWidth() > 0
            ? ArrangementGeometry::pixelsPerTick (data.endTicks, timelineArea.getWidth(), zoomAtPress)
            : 0.0;
        if (pressPixelsPerTick <= 0.0)
            return;
        // This is the tick that was under the pointer at the press. With anchor 100, scroll 200
        // and 0.5 pixels per tick it is 600.
        const double anchorTicks = (anchor + rulerPressScroll.x) / pressPixelsPerTick;
        setZoomFactor (std::pow (2.0, dy / -zoomPixelsPerDoubling) * zoomAtPress);
        // Must follow the zoom, as it uses the new scale. In the example, at 1.0 pixels per tick
        // and no sideways movement, the scroll becomes 600 - 100 = 500, which keeps tick 600 under
        // the anchor.
        setScrollPosition ({ (int) roundAway (pixelsPerTick * anchorTicks - anchor - dx), rulerPressScroll.y });
        return;
    }

    if (panning)
    {
        // Subtracting the movement makes the content follow the hand.
        setScrollPosition (panPressScroll - juce::Point<int> (dx, dy));
        noteUserScroll();
        return;
    }

    const bool farEnough = event.getDistanceFromDragStart() > dragDistance;
    // dragStarted lets the callback run once per drag, however many drag events follow. A pressed
    // grip rules out the clip drag.
    if (gripPressedLane < 0 && dragArmed && ! dragStarted && farEnough && onDragClip)
    {
        dragStarted = true;
        onDragClip (pressedClipId, pressedSampleId);
    }
    if (gripPressedLane >= 0 && ! dragStarted && farEnough && onDragTrack)
    {
        dragStarted = true;
        onDragTrack (gripPressedLane);
    }
}

void ArrangementView::mouseUp (const juce::MouseEvent& event)
{
    const auto p = event.getPosition();
    if (volumeDragLane >= 0)
    {
        const int lane = volumeDragLane;
        // Cleared before the callback, so the volume drag is already over if the callback comes
        // back into this view.
        volumeDragLane = -1;
        gripPressedLane = -1;
        if (onTrackVolumeDone)
            onTrackVolumeDone (lane);
    }

    // A ruler press counts as a click if it never became a drag, a section press if it ends close
    // to where it began. Both must be released in their own area.
    const bool locate = (rulerPressed && ! rulerDragMoved && rulerArea.contains (p))
                     || (sectionPressed && sectionArea.contains (p) && event.getDistanceFromDragStart() < dragDistance);
    // With the timeline at x 200, scroll 50 and 0.5 pixels per tick, a release at x 350 gives (350
    // + 50 - 200) / 0.5 = tick 400.
    if (locate && onPlayFrom && pixelsPerTick > 0.0)
        onPlayFrom (roundAway ((p.x + scroll.x - timelineArea.getX()) / pixelsPerTick));

    rulerPressed = rulerDragMoved = false;
    sectionPressed = panning = false;

    if (detailToggleArmed)
    {
        detailToggleArmed = false;
        if (detailChevronArea().contains (p))
            setDetailOpen (! detailOpen);
    }
}

void ArrangementView::mouseMove (const juce::MouseEvent& event)
{
    trackMouse (event.getPosition());
}

void ArrangementView::mouseExit (const juce::MouseEvent&)
{
    mouseInside = false;
    setHovered (0);
    if (gripHoverLane >= 0)
    {
        gripHoverLane = -1;
        repaintTrackColumn();
    }
}

void ArrangementView::mouseWheelMove (const juce::MouseEvent& event, const juce::MouseWheelDetails& wheel)
{
    if (event.mods.isCommandDown())
    {
        // Inertial events are skipped, or the zoom would run on after the fingers have left the
        // trackpad.
        if (! wheel.isInertial && wheel.deltaY != 0.0f)
        {
            const int anchor = timelineArea.contains (event.getPosition()) ? event.x : timelineArea.getCentreX();
            // A deltaY of 0.25 doubles the zoom and -0.25 halves it.
            setZoomAround (zoom * std::pow (2.0, 4.0 * wheel.deltaY), anchor);
        }
        // Leaves even when nothing was zoomed, so a wheel turn with the command key never scrolls.
        return;
    }

    auto target = scroll;
    if (event.mods.isShiftDown())
    {
        // With shift held, the movement may arrive on either axis, so the horizontal one is taken
        // if present and the vertical one otherwise.
        const double d = wheel.deltaX != 0.0f ? wheel.deltaX : wheel.deltaY;
        target.x -= (int) roundAway (d * laneHeight * 3);
    }
    else
    {
        target.x -= (int) roundAway (wheel.deltaX * wheelPixels);
        target.y -= (int) roundAway (wheel.deltaY * wheelPixels);
    }
    setScrollPosition (target);
    noteUserScroll();
}

//==============================================================================
void ArrangementView::setScrollPosition (juce::Point<int> p)
{
    // Content smaller than the view gives a limit of 0, which pins the scroll to the start.
    const int maxX = juce::jmax (0, contentWidth() - timelineArea.getWidth());
    const int maxY = juce::jmax (0, laneHeight * (int) data.lanes.size() - timelineArea.getHeight());
    scroll = { juce::jlimit (0, maxX, p.x), juce::jlimit (0, maxY, p.y) };
    // The bars report back later, through scrollBarMoved. These marks, set beforehand, let it tell
    // this move from one made by the user.
    horizontalFromCode = verticalFromCode = true;
    horizontalBar.setCurrentRange (scroll.x, timelineArea.getWidth(), juce::sendNotificationAsync);
    verticalBar.setCurrentRange (scroll.y, timelineArea.getHeight(), juce::sendNotificationAsync);
    repaintAll();
    refreshHoverFromMouse();
}

void ArrangementView::scrollBarMoved (juce::ScrollBar* bar, double start)
{
    const int v = (int) roundAway (start);
    bool fromCode = false;
    if (bar == &horizontalBar)
    {
        // The mark counts only if the reported position is the one the code set, and it is used up
        // by one report. A user's move that arrives first differs in position and still counts as
        // the user's.
        fromCode = horizontalFromCode && v == scroll.x;
        horizontalFromCode = false;
        scroll.x = v;
    }
    else if (bar == &verticalBar)
    {
        fromCode = verticalFromCode && v == scroll.y;
        verticalFromCode = false;
        scroll.y = v;
    }
    else
        return;
    repaintAll();
    refreshHoverFromMouse();
    if (! fromCode)
        noteUserScroll();
}

void ArrangementView::noteUserScroll()
{
    // Each further scroll pushes the resume time back. The unsigned sum may wrap around, as the
    // millisecond counter does.
    followResumeTime = juce::Time::getMillisecondCounter() + (juce::uint32) followPauseMs;
}

void ArrangementView::revealClip (long long clipId)
{
    for (const auto& bar : data.bars)
    {
        if (bar.clipId != clipId)
            continue;
        auto target = scroll;
        const int startX = xOfTick (bar.startTicks);
        // Sideways, only the clip's start matters: if it is out of view it goes to the left edge,
        // otherwise the scroll stays.
        if (startX < timelineArea.getX() || startX >= timelineArea.getRight())
            target.x = (int) roundAway ((double) bar.startTicks * pixelsPerTick);
        const int boxTop = laneTop (bar.lane) + boxInset;
        // Vertically it moves just far enough to show the whole box, at the top or the bottom
        // edge. An unknown clip id scrolls nothing.
        if (boxTop < timelineArea.getY())
            target.y = laneHeight * bar.lane + boxInset;
        else if (boxTop + boxHeight > timelineArea.getBottom())
            target.y = laneHeight * bar.lane + boxInset + boxHeight - timelineArea.getHeight();
        setScrollPosition (target);
        return;
    }
}

//==============================================================================
void ArrangementView::setZoomFactor (double z)
{
    z = juce::jlimit (ArrangementGeometry::minimumZoom, ArrangementGeometry::maximumZoom, z);
    // Compared after limiting, so asking for more zoom at the maximum causes neither a layout nor
    // a callback.
    if (z == zoom)
        return;
    zoom = z;
    layout();
    repaintAll();
    if (onZoomChanged)
        onZoomChanged (zoom);
}

void ArrangementView::setZoomAround (double z, int anchorX)
{
    // Without a scale there is no tick to hold in place, so only the zoom is set.
    if (pixelsPerTick <= 0.0)
    {
        setZoomFactor (z);
        return;
    }
    const int a = anchorX - timelineArea.getX();
    // Taken before the zoom, whose layout may change the scale and the width. The minimum of 1
    // keeps the division below valid.
    const int oldScroll = scroll.x, oldWidth = juce::jmax (1, timelineArea.getWidth());
    const double oldPixelsPerTick = pixelsPerTick;
    setZoomFactor (z);
    // Keeps the tick at the anchor in place. With the anchor at 100, scroll 200 and a doubled
    // scale this gives 300 * 2 - 100 = 500. If the width changed, the anchor moves in proportion.
    const double x = (a + oldScroll) * pixelsPerTick / oldPixelsPerTick - (double) a * timelineArea.getWidth() / oldWidth;
    setScrollPosition ({ (int) roundAway (x), scroll.y });
}

void ArrangementView::zoomInStep()
{
    setZoomAround (ArrangementGeometry::zoomIn (zoom), timelineArea.getX() + timelineArea.getWidth() / 2);
}

void ArrangementView::zoomOutStep()
{
    setZoomAround (ArrangementGeometry::zoomOut (zoom), timelineArea.getX() + timelineArea.getWidth() / 2);
}

void ArrangementView::zoomAroundCentre (double z)
{
    setZoomAround (z, timelineArea.getX() + timelineArea.getWidth() / 2);
}

void ArrangementView::zoomToFit()
{
    if (zoom != 1.0)
    {
        zoom = 1.0;
        layout();
        repaintAll();
        if (onZoomChanged)
            onZoomChanged (1.0);
    }
    // Runs even if the zoom was already 1, so the view returns to the start in either case; the
    // vertical scroll is kept.
    setScrollPosition ({ 0, scroll.y });
}

//==============================================================================
juce::MouseCursor ArrangementView::getMouseCursor()
{
    return cursorAt (getMouseXYRelative());
}

juce::MouseCursor ArrangementView::cursorAt (juce::Point<int> p) const
{
    // Gestures under way come first, so the cursor holds even when the pointer leaves the area
    // where the press began.
    if (panning)
        return juce::MouseCursor::DraggingHandCursor;
    if (rulerPressed)
        return magnifierCursor();
    if (! hasTimeline())
        return juce::MouseCursor::NormalCursor;
    if (rulerArea.contains (p))
        return magnifierCursor();
    // Empty timeline shows the hand because a press there pans.
    if (timelineArea.contains (p) && barAt (p) == nullptr)
        return juce::MouseCursor::DraggingHandCursor;
    return juce::MouseCursor::NormalCursor;
}

juce::String ArrangementView::getTooltip()
{
    return hintAt (getMouseXYRelative());
}

juce::String ArrangementView::hintAt (juce::Point<int> p) const
{
    if (rulerArea.contains (p))
        return TRANS ("Click to play from here. Drag sideways to scroll, up or down to zoom");
    if (sectionArea.contains (p))
        return TRANS ("Click to play from here");
    // The track column is asked before the clips, and an empty answer passes the question on.
    if (const auto hint = trackColumnHint (p); hint.isNotEmpty())
        return hint;
    if (timelineArea.contains (p))
        if (const auto* bar = barAt (p))
            return bar->playTooltip;
    return {};
}
