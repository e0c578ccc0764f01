#pragma once

#include "Plugins/Catalogue/PluginOverviewRow.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>
#include <functional>
#include <set>

/** The status chips above the Plugins main tab's table: a "Status" caption, an "All" chip and
    one chip per status, each with its number of plugins. Clicks choose which statuses are
    shown; the owner reads the choice back after `onChange`. A chip of count 0 is hidden unless
    it is chosen, so that it can still be unchosen. Wraps onto further lines when narrow.
    Message thread only. */
class PluginOverviewChips : public juce::Component
{
public:
    static constexpr int chipCount = 6;

    PluginOverviewChips();

    /** After every pick. */
    std::function<void()> onChange;

    /** The counts in chip order: all, installed, missing, partly, other format, unknown. */
    void setCounts (const std::array<int, chipCount>& counts);
    /** Shows a choice made elsewhere; does not call onChange. */
    void setSelected (const std::set<PluginOverviewStatus>& statuses);
    const std::set<PluginOverviewStatus>& selected() const noexcept { return chosen; }

    /** 0 clears the choice, 1 to 5 add or remove that chip's status; others are ignored. */
    void pick (int index);

    /** The six chip rectangles; empty for a hidden chip. */
    std::array<juce::Rectangle<int>, chipCount> layout() const;
    /** The width that holds all visible chips on one line. */
    int preferredWidth() const;
    int heightForWidth (int width) const;

    /** The chip's caption ("All", "Installed", ...), translated. */
    static juce::String caption (int index);
    /** The status a chip stands for; chip 0 stands for none. */
    static PluginOverviewStatus statusOf (int index);
    bool isShown (int index) const;
    int countOf (int index) const { return juce::isPositiveAndBelow (index, chipCount) ? counts[(size_t) index] : 0; }
    int hoveredChip() const noexcept { return hovered; }

    void mouseMove (const juce::MouseEvent&) override;
    void mouseExit (const juce::MouseEvent&) override;
    void mouseUp (const juce::MouseEvent&) override;
    juce::MouseCursor getMouseCursor() override;
    void paint (juce::Graphics&) override;

private:
    /** Lays the chips out for a width; returns the number of lines. */
    int wrap (int width, std::array<juce::Rectangle<int>, chipCount>* chips) const;
    bool isChosen (int index) const;

    std::array<int, chipCount> counts {};
    std::set<PluginOverviewStatus> chosen;
    int hovered = -1;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PluginOverviewChips)
};
