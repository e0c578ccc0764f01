#pragma once

#include "ViewModel/Project/InstrumentsTabRows.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

/** The Instruments tab of the project page: one group per instrument on a track, each a grid
    of pads (one sample, or one key range of a multisample). A click plays a pad's sample, a
    drag takes it out as a file; the sounding pad shows a playhead. It keeps a copy of what it
    shows and reports the user's wishes through its callbacks. Message thread only. */
class InstrumentsView : public juce::Component,
                        public juce::TooltipClient,
                        private juce::ScrollBar::Listener
{
public:
    /** A pad by its group and its place in the group. */
    struct PadPosition
    {
        int group = 0, pad = 0;
        bool operator== (const PadPosition&) const = default;
    };

    InstrumentsView();
    ~InstrumentsView() override;

    /** Play (or stop) this sample. */
    std::function<void (std::int64_t sampleId)> onPlaySample;
    /** Drag this sample out of the window. */
    std::function<void (std::int64_t sampleId)> onDragSample;

    /** A new project: scrolls to the top and forgets selection, hover and press. */
    void setData (const InstrumentsData&);
    /** The same project refreshed: with the same groups and pad counts only repaints,
        keeping scroll and selection; else as setData. */
    void updateData (const InstrumentsData&);
    /** What the sample player plays (0 for nothing) and where, as a fraction of the sample. */
    void setSamplePlayback (std::int64_t sampleId, std::optional<double> playhead);

    /** The selected pad's sample when that pad exists and can play, else 0. */
    std::int64_t selectedSampleId() const;
    /** The pad at a position, or null. */
    const InstrumentPadView* padFor (PadPosition) const;
    /** The pad under a point of the view (left of the scroll bar), or none. */
    std::optional<PadPosition> padAt (juce::Point<int>) const;
    /** The pad that shows the playing sample: the selected one when it has that sample, else
        the first one that has it. */
    std::optional<PadPosition> soundingPad() const;

    /** The tooltip of the pad under a point, else empty. */
    juce::String tooltipAt (juce::Point<int>) const;

    /** Clamped to the content; the scroll bar follows without notifying. */
    void setScroll (int offset);
    int scrollOffset() const noexcept { return scroll; }
    int contentHeight() const noexcept { return content; }
    const InstrumentsData& data() const noexcept { return shown; }
    std::optional<PadPosition> selectedPad() const noexcept { return selected; }
    std::optional<PadPosition> hoveredPad() const noexcept { return hovered; }

    /** Content coordinates, as laid out. */
    juce::Rectangle<int> headerBounds (int group) const;
    juce::Rectangle<int> padBounds (PadPosition) const;
    juce::ScrollBar& scrollBarForTest() noexcept { return bar; }

    void mouseMove (const juce::MouseEvent&) override;
    void mouseExit (const juce::MouseEvent&) override;
    void mouseDown (const juce::MouseEvent&) override;
    void mouseDrag (const juce::MouseEvent&) override;
    void mouseUp (const juce::MouseEvent&) override;
    void mouseWheelMove (const juce::MouseEvent&, const juce::MouseWheelDetails&) override;
    void paint (juce::Graphics&) override;
    void resized() override;
    juce::String getTooltip() override;

private:
    void scrollBarMoved (juce::ScrollBar*, double newRangeStart) override;
    void updateLayout();
    juce::Rectangle<int> onScreen (juce::Rectangle<int>) const;
    void paintHeader (juce::Graphics&, const InstrumentGroupView&, juce::Rectangle<int>) const;

    InstrumentsData shown;
    std::vector<juce::Rectangle<int>> headerRects;
    std::vector<std::vector<juce::Rectangle<int>>> padRects;
    int content = 0, scroll = 0;
    juce::ScrollBar bar { true };

    std::optional<PadPosition> selected, hovered, pressed;
    bool dragStarted = false;
    std::int64_t playingSampleId = 0;
    std::optional<double> playhead;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (InstrumentsView)
};
