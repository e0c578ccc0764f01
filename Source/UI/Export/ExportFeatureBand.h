#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>
#include <cstdint>
#include <vector>

/** What an export carries over in full, partly and not at all for the chosen target: three
    labelled rows of wrapping, comma-separated items, each with a tooltip, and a note below
    the box. Message thread only. */
class ExportFeatureBand : public juce::Component,
                          public juce::TooltipClient
{
public:
    struct Item
    {
        /** 0 complete, 1 partly, 2 not included. */
        std::int32_t status = 0;
        juce::String text;
        juce::String tooltip;
    };

    struct Layout
    {
        std::vector<juce::Rectangle<int>> items;
        std::array<juce::Rectangle<int>, 3> rows;
        int height = 0;
    };

    ExportFeatureBand() = default;
    ~ExportFeatureBand() override;

    void setItems (std::vector<Item>);
    const std::vector<Item>& getItems() const noexcept { return items; }

    Layout layoutFor (int width) const;
    /** The box and the note below it. */
    int requiredHeight (int width) const;
    bool isLastOfRow (int index) const;
    int hoveredItem() const noexcept { return hovered; }
    /** The one line height of the item font. */
    static int lineHeight();

    void mouseMove (const juce::MouseEvent&) override;
    void paint (juce::Graphics&) override;
    juce::String getTooltip() override;

private:
    std::vector<Item> items;
    int hovered = -1;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ExportFeatureBand)
};
