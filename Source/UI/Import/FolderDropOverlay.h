#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** What the main window draws over everything else: while folders are dragged over it, a
    large panel saying whether they can be dropped, and during the guided tour a small note
    that the projects shown are examples. Covers its parent and follows its size, takes no
    clicks and stays in front of its siblings. Message thread only. */
class FolderDropOverlay : public juce::Component,
                          private juce::ComponentListener
{
public:
    FolderDropOverlay();
    ~FolderDropOverlay() override;

    /** A drag is over the window and the overlay should show it (the add-projects dialog's
        own drop area is not showing it instead); `rejected`: it carries something that is not
        a folder. */
    void setDrag (bool shown, bool rejected);
    bool isDragShown() const noexcept { return dragShown; }
    bool isDragRejected() const noexcept { return dragRejected; }

    /** The guided tour is running. */
    void setTourNote (bool);

    /** The outline and text colour of a drag. */
    static juce::Colour outlineColour (bool rejected);
    static juce::String dropText (bool rejected);

    /** Paints the tour note (when `tour`) and then the drag panel (when `drag`) into bounds;
        what paint() draws, for a caller that paints over its own children. */
    static void paintOver (juce::Graphics&, juce::Rectangle<int> bounds, bool tour, bool drag, bool rejected);

    void paint (juce::Graphics&) override;
    bool hitTest (int, int) override { return false; }
    void parentHierarchyChanged() override;

private:
    void updateVisibility();
    void componentMovedOrResized (juce::Component&, bool wasMoved, bool wasResized) override;

    juce::Component::SafePointer<juce::Component> watchedParent;

    bool dragShown = false, dragRejected = false, tourNote = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (FolderDropOverlay)
};
