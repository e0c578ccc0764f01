#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <vector>

/** The chips above the library tree: "All" with the number of projects, then one chip per
    DAW with its badge and count, wrapped onto as many lines as the width needs. Clicks are
    only reported; the owner keeps the chosen DAWs and hands the chips back. Message thread
    only. */
class DawFilterBar : public juce::Component,
                     public juce::TooltipClient
{
public:
    /** One DAW chip. */
    struct Entry
    {
        /** The projects' DAW format key, e.g. "ableton". */
        juce::String key;
        int count = 0;
        /** Part of the active DAW filter. */
        bool selected = false;
    };

    DawFilterBar();
    ~DawFilterBar() override;

    /** A DAW chip was clicked, with its key. */
    std::function<void (const juce::String& key)> onDawChipClicked;
    std::function<void()> onAllChipClicked;

    /** The DAW's name for users (dawDisplayName); a key it does not know comes back unchanged. */
    static juce::String dawName (const juce::String& key);

    /** Replaces the chips and the "All" count; the owner lays out again, since the height
        may change. */
    void setEntries (std::vector<Entry> entries, int totalCount);
    const std::vector<Entry>& entriesForTest() const noexcept { return entries; }

    /** 0 without entries, else what the chips need at that width: the last chip's bottom + 7. */
    int heightForWidth (int width) const;
    bool anySelected() const;

    /** Chip `index` (0 = "All") at the current width; empty past the end. */
    juce::Rectangle<int> chipBoundsForTest (int index) const;
    /** The chip under the point (0 = "All"), or -1. */
    int chipAt (juce::Point<int>) const;
    /** "NAME: COUNT projects" over a DAW chip, else empty. */
    juce::String tooltipAt (juce::Point<int>) const;
    int hoveredChipForTest() const noexcept { return hover; }

    void mouseMove (const juce::MouseEvent&) override;
    void mouseExit (const juce::MouseEvent&) override;
    void mouseUp (const juce::MouseEvent&) override;
    juce::MouseCursor getMouseCursor() override;
    void paint (juce::Graphics&) override;
    juce::String getTooltip() override;

    static constexpr int chipHeight = 24;

private:
    /** The chips' rectangles for a width, "All" first; empty without entries. */
    std::vector<juce::Rectangle<int>> layoutFor (int width) const;
    void setHover (int);

    std::vector<Entry> entries;
    int totalCount = 0;
    int hover = -1;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (DawFilterBar)
};
