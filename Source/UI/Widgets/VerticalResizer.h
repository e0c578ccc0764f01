#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

/** The upright drag bar between a list and a side panel; reports horizontal drag steps. */
class VerticalResizer : public juce::Component
{
public:
    VerticalResizer();

    /** Screen pixels moved since the last report, positive to the right. */
    std::function<void (int)> onDrag;
    /** When the mouse button is released; owners store the new width here. */
    std::function<void()> onDragEnd;

    void paint (juce::Graphics&) override;
    void mouseEnter (const juce::MouseEvent&) override;
    void mouseExit (const juce::MouseEvent&) override;
    void mouseDown (const juce::MouseEvent&) override;
    void mouseDrag (const juce::MouseEvent&) override;
    void mouseUp (const juce::MouseEvent&) override;

private:
    int lastX = 0;
};
