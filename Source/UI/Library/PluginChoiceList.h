#pragma once

#include "UI/Library/PluginFilterChoice.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <vector>

/** A scrolling list of plugin choices, 24 px a row, with the chosen one marked by its key.
    It decides nothing: a click reports the row's key, or an empty key when the row clicked
    is the chosen one, and the owner sets the new choice. Message thread only. */
class PluginChoiceList : public juce::Component,
                         public juce::ListBoxModel
{
public:
    PluginChoiceList();
    ~PluginChoiceList() override;

    /** A row was clicked: its key, or empty for "none" when it was the chosen row. */
    std::function<void (const juce::String& key)> onChoose;

    /** Replaces the rows, shown in the order given. */
    void setChoices (std::vector<PluginFilterChoice> choices);
    /** Draws the row with this key as chosen; none for an empty key. */
    void setSelected (const juce::String& key);

    const std::vector<PluginFilterChoice>& shownChoices() const noexcept { return choices; }
    const juce::String& selectedKey() const noexcept { return selected; }

    /** The row's name; empty outside the list. */
    juce::String rowText (int row) const;
    /** As a click on the row; ignored outside the list or without onChoose. */
    void clickRow (int row);

    juce::ListBox& listBoxForTest() noexcept { return listBox; }

    static constexpr int rowHeight = 24;

    void resized() override;
    int getNumRows() override;
    juce::String getTooltipForRow (int row) override;
    void paintListBoxItem (int row, juce::Graphics&, int width, int height, bool rowIsSelected) override;
    void listBoxItemClicked (int row, const juce::MouseEvent&) override;

private:
    juce::ListBox listBox;
    std::vector<PluginFilterChoice> choices;
    juce::String selected;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PluginChoiceList)
};
