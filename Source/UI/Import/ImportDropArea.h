#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

/** The drop target picture of the add-projects dialog: a dark panel with a dashed outline, a
    folder dropping into a tray three times when the dialog opens, and the drop texts. It takes
    no clicks and receives no drop: the window accepts folders anywhere and only tells it
    whether a drag is under way and whether it carries something that is not a folder.
    Message thread only. */
class ImportDropArea : public juce::Component,
                       public juce::Timer
{
public:
    using Clock = std::function<juce::uint32()>;

    /** The animation values at one moment. */
    struct Motion
    {
        /** Vertical offset of the folder, -6 to 40 px. */
        float dropOffset = 40.0f;
        float alpha = 1.0f;
        /** How far the outline has turned from grey to orange, 0 to 1. */
        float lift = 0.0f;
    };

    /** Three cycles of 2.6 s. */
    static constexpr juce::uint32 animationMs = 7800;
    /** Lower than this there is no picture and no animation. */
    static constexpr int pictureHeight = 160;

    /** `clock` gives milliseconds; it may wrap around. */
    explicit ImportDropArea (Clock clock);

    /** True while the dialog shows its Choose state and is visible; off stops the animation. */
    void setActive (bool);

    /** A drag stops the animation; `rejected` means it carries something not a folder. */
    void setDragState (bool dragging, bool rejected);

    /** Stops the animation and shows the resting picture. */
    void rest();

    /** Starts the animation when active, not dragging, high enough and not already running. */
    void play();

    bool isActive() const noexcept { return active; }
    bool isDragging() const noexcept { return dragging; }

    /** The values `elapsedMs` after the start; the resting values past the third cycle. */
    static Motion motionAt (juce::uint32 elapsedMs);

    /** What is drawn now: the running animation's values, else the resting ones. */
    Motion currentMotion() const;

    /** The outline's colour now. */
    juce::Colour outlineColour() const;

    /** The first text line now. */
    juce::String headline() const;

    void timerCallback() override;
    void resized() override;
    void paint (juce::Graphics&) override;

private:
    Clock clock;
    juce::uint32 startMs = 0;
    bool active = false, dragging = false, rejected = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ImportDropArea)
};
