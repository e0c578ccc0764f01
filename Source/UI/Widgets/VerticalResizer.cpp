/*
 * Turns mouse drags into horizontal steps for its owner, which does the actual resizing, and
 * highlights itself while hovered or dragged.
 */
#include "UI/Widgets/VerticalResizer.h"

#include "UI/Theme/Palette.h"

VerticalResizer::VerticalResizer()
{
    setMouseCursor (juce::MouseCursor::LeftRightResizeCursor);
}

void VerticalResizer::paint (juce::Graphics& g)
{
    const bool active = isMouseOverOrDragging();
    const float x = (float) getWidth() / 2.0f - 1.0f;
    g.setColour (active ? Palette::accent : Palette::outlineStrong);
    g.fillRect (x, 0.0f, 2.0f, (float) getHeight());

    g.setColour (active ? Palette::onAccent : Palette::textMuted);
    const float middle = (float) getHeight() / 2.0f;
    for (const float dy : { -7.5f, -2.5f, 2.5f, 7.5f })
        g.fillRect (x, middle + dy - 1.0f, 2.0f, 2.0f);
}

void VerticalResizer::mouseEnter (const juce::MouseEvent&) { repaint(); }
void VerticalResizer::mouseExit (const juce::MouseEvent&) { repaint(); }

void VerticalResizer::mouseDown (const juce::MouseEvent& e)
{
    lastX = e.getScreenX();
}

void VerticalResizer::mouseDrag (const juce::MouseEvent& e)
{
    if (! onDrag)
        return;
    // Screen coordinates stay steady even if the owner moves this bar during the drag. After a
    // press at 500, events at 510 and 507 report 10 and -3.
    const int x = e.getScreenX();
    onDrag (x - lastX);
    lastX = x;
}

void VerticalResizer::mouseUp (const juce::MouseEvent&)
{
    // Runs on release even if the mouse never moved.
    if (onDragEnd)
        onDragEnd();
}
