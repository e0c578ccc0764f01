/*
 * Turns a press on a row's grip into at most one drag. mouseDown arms it, mouseDrag fires once the
 * pointer has gone far enough, and mouseUp or a change of row disarms it.
 */
#include "UI/Widgets/DragGripCell.h"

#include "UI/Pictures/ClipRowPainter.h"

DragGripCell* DragGripCell::recycle (juce::Component* existing, std::function<void (const juce::String&)> startDrag)
{
    // A reused grip keeps the callback it was made with, so startDrag must suit any row and go by
    // the uid it is passed.
    if (auto* grip = dynamic_cast<DragGripCell*> (existing))
        return grip;
    delete existing;
    auto* grip = new DragGripCell();
    grip->onStartDrag = std::move (startDrag);
    return grip;
}

void DragGripCell::setRow (const juce::String& rowUid, bool canDrag)
{
    // Binding the same uid again keeps a press or drag in progress.
    if (rowUid != uid)
        hovered = pressed = dragStarted = false;
    uid = rowUid;
    draggable = canDrag;
    setTitle (uid);
    repaint();
}

void DragGripCell::mouseEnter (const juce::MouseEvent&)
{
    hovered = true;
    repaint();
}

void DragGripCell::mouseExit (const juce::MouseEvent&)
{
    hovered = false;
    repaint();
}

void DragGripCell::mouseDown (const juce::MouseEvent& e)
{
    pressed = draggable;
    dragStarted = false;
    if (draggable && onMouseDown)
        onMouseDown (e);
}

void DragGripCell::mouseDrag (const juce::MouseEvent& e)
{
    if (! pressed || dragStarted || e.position.getDistanceFrom (e.mouseDownPosition) < (float) dragDistance || ! onStartDrag)
        return;
    // Set before the call, so a mouse move that arrives during it cannot start a second drag.
    dragStarted = true;
    onStartDrag (uid);
}

void DragGripCell::mouseUp (const juce::MouseEvent&)
{
    pressed = false;
    dragStarted = false;
}

void DragGripCell::paint (juce::Graphics& g)
{
    if (draggable)
        ClipRowPainter::paintDragGrip (g, getLocalBounds(), hovered, std::nullopt, 1.0f);
}
