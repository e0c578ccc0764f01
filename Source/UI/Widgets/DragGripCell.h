#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

/** The grip at the start of a clip or sample row, dragged to pull the row out of the window
    as a file. A grip that is not draggable draws nothing and ignores the mouse. */
class DragGripCell : public juce::Component,
                     public juce::SettableTooltipClient
{
public:
    DragGripCell() = default;

    /** Called once per press, when the pointer has moved 6 px from where the press began. */
    std::function<void (const juce::String& rowUid)> onStartDrag;

    /** Called when a draggable grip is pressed. */
    std::function<void (const juce::MouseEvent&)> onMouseDown;

    /** Binds the cell to a row. A different uid forgets the hover and press of the row the
        recycled cell showed before; the uid is also the accessible title. */
    void setRow (const juce::String& rowUid, bool draggable);

    /** The grip a table hands back for a cell: `existing` when it is one, else a new grip that calls
        `startDrag` (whatever else `existing` was is deleted, as the table expects). */
    static DragGripCell* recycle (juce::Component* existing, std::function<void (const juce::String& rowUid)> startDrag);

    const juce::String& shownUid() const noexcept { return uid; }
    bool isDraggable() const noexcept { return draggable; }
    bool isHovered() const noexcept { return hovered; }
    bool isPressed() const noexcept { return pressed; }

    /** How far the pointer must move before a drag begins. */
    static constexpr int dragDistance = 6;

    void mouseEnter (const juce::MouseEvent&) override;
    void mouseExit (const juce::MouseEvent&) override;
    void mouseDown (const juce::MouseEvent&) override;
    void mouseDrag (const juce::MouseEvent&) override;
    void mouseUp (const juce::MouseEvent&) override;
    void paint (juce::Graphics&) override;

private:
    juce::String uid;
    bool draggable = false, hovered = false, pressed = false, dragStarted = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (DragGripCell)
};
