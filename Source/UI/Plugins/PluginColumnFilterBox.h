#pragma once

#include "UI/Widgets/TonvikButton.h"
#include "UI/Widgets/TonvikTextField.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <optional>
#include <vector>

/** The panel a column header of the Plugins main tab opens in a call-out box: the column's
    values as check rows with the number of plugins each would give, a search for the maker
    column and a from-year and to-year pair for the year columns. It reports each toggle and
    each complete year range; the owner changes its filters and gives fresh counts with
    `recount`. Message thread only. */
class PluginColumnFilterBox : public juce::Component
{
public:
    struct Option
    {
        /** What the owner understands, e.g. "maker:NAME". */
        juce::String key;
        juce::String label;
        int count = 0;
        bool selected = false;
    };

    /** The list of check rows inside the box's viewport. */
    class Rows : public juce::Component
    {
    public:
        explicit Rows (PluginColumnFilterBox&);
        void mouseUp (const juce::MouseEvent&) override;
        void paint (juce::Graphics&) override;

    private:
        PluginColumnFilterBox& box;
    };

    static constexpr const char* clearKey = "__clear__";
    static constexpr int rowHeight = 26, width = 330;

    PluginColumnFilterBox (juce::String title, std::vector<Option> options, bool withSearch, bool withYears);
    ~PluginColumnFilterBox() override;

    /** The key of a toggled option, or "__clear__" from "Clear". */
    std::function<void (const juce::String& key)> onToggle;
    /** A complete year range; a side is absent when its field is empty. */
    std::function<void (std::optional<int> from, std::optional<int> to)> onYearRange;

    /** The options shown: all, or those whose label holds the search text (ignoring case). */
    std::vector<int> visibleOptions() const;
    /** Reports the option at a visible position; nothing outside the range. */
    void toggleRow (int visibleIndex);
    void updateRows();
    /** Shows the years (a year below 1000 as an empty field) without reporting them. */
    void setYearRange (std::optional<int> from, std::optional<int> to);
    void setOptionSelected (const juce::String& key, bool selected);
    void clearOptionSelections();
    /** New counts from the function; a box with search then sorts by count, the unknown
        maker last. */
    void recount (std::function<int (const juce::String&)> countFor);
    /** The label at a visible position, empty outside. */
    juce::String labelAt (int visibleIndex) const;

    /** Checks the year fields and reports a complete range, swapping a reversed one. */
    void applyYearRule();

    const juce::String& title() const noexcept { return titleText; }
    const std::vector<Option>& allOptions() const noexcept { return options; }
    bool hasSearch() const noexcept { return withSearch; }
    bool hasYears() const noexcept { return withYears; }
    TonvikTextField& searchEditor() noexcept { return search; }
    TonvikTextField& fromEditor() noexcept { return fromField; }
    TonvikTextField& toEditor() noexcept { return toField; }
    TonvikButton& clearButton() noexcept { return clear; }
    TonvikButton& doneButton() noexcept { return done; }
    juce::Viewport& listViewport() noexcept { return viewport; }
    Rows& rowList() noexcept { return rows; }
    juce::Rectangle<int> fromLabelBounds() const noexcept { return fromArea; }
    juce::Rectangle<int> toLabelBounds() const noexcept { return toArea; }
    juce::Rectangle<int> hintBounds() const noexcept { return hintArea; }

    void paint (juce::Graphics&) override;
    void resized() override;

private:
    juce::String titleText;
    std::vector<Option> options;
    bool withSearch, withYears;
    TonvikTextField search, fromField, toField;
    TonvikButton clear, done;
    juce::Viewport viewport;
    Rows rows;
    juce::Rectangle<int> fromArea, toArea, hintArea;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PluginColumnFilterBox)
};
