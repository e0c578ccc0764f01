#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

/** The small rounded zoom control at the right end of the arrangement's scroll strip: a
    zoom-out magnifier on the left, a zoom-in magnifier on the right and the zoom in between.
    Clicking a magnifier steps, dragging up or down zooms smoothly (90 px per doubling),
    double-clicking the label fits the arrangement. Shows what it is told; message thread. */
class ArrangementZoomControl : public juce::Component,
                               public juce::TooltipClient
{
public:
    enum class Side { None = 0, Out = 1, In = 2 };

    ArrangementZoomControl() = default;

    /** Each is called only when set. */
    std::function<void()> onZoomOut, onZoomIn, onFit;
    /** A vertical drag asks for this zoom; the receiver clamps it to 1..128. */
    std::function<void (double)> onZoomTo;

    /** The width that fits the widest label with both magnifiers; the height is 22. */
    static int preferredWidth();

    /** Stores the zoom shown and repaints. */
    void setZoom (double zoom);
    double shownZoom() const noexcept { return zoom; }

    /** A magnifier's square (at most 32 px) at its end of the control. */
    juce::Rectangle<int> sideArea (Side) const;
    /** The label's band between the magnifiers; empty in a control of 64 px or less. */
    juce::Rectangle<int> middleArea() const;
    Side sideAt (int x) const;

    void setHovered (Side);
    Side hoveredSide() const noexcept { return hovered; }

    juce::String getTooltip() override;
    /** The tooltip for a point, as getTooltip gives it for the mouse. */
    juce::String tooltipAt (juce::Point<int>) const;

    void paint (juce::Graphics&) override;
    void mouseMove (const juce::MouseEvent&) override;
    void mouseExit (const juce::MouseEvent&) override;
    void mouseDown (const juce::MouseEvent&) override;
    void mouseDrag (const juce::MouseEvent&) override;
    void mouseUp (const juce::MouseEvent&) override;
    void mouseDoubleClick (const juce::MouseEvent&) override;

private:
    Side hovered = Side::None;
    double zoomAtPress = 1.0;
    bool dragged = false;
    double zoom = 1.0;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ArrangementZoomControl)
};
