#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>
#include <functional>
#include <map>
#include <vector>

/** The menu the type button opens in a call-out box: "All types", "All instruments", "All
    effects", the instrument subtypes and the effect subtypes in two columns each, and "Type
    not known", each with its number of plugins. Mouse and arrow keys move over the entries,
    a click or Return picks one and closes the menu. Message thread only. */
class PluginTypeMenu : public juce::Component
{
public:
    struct Item
    {
        /** A subtype key. */
        juce::String key;
        juce::String label;
        int count = 0;
    };

    static constexpr const char* invalidKey = "invalid";

    /** Counts by subtype key (keys of no subtype are ignored), the number of plugins without
        a known type, the type key chosen now, and the numbers of instruments and effects. */
    PluginTypeMenu (const std::map<juce::String, int>& counts, int unknownCount, const juce::String& selection,
                    int instrumentCount, int effectCount);

    std::function<void (const juce::String& key)> onPick;

    /** The entry key at a point, "invalid" for none. */
    juce::String keyAt (juce::Point<int>) const;
    /** The keyboard order; "unknown" only when some plugin has no known type. */
    juce::StringArray orderedKeys() const;
    /** The entry's area, empty for no entry. */
    juce::Rectangle<int> entryBounds (const juce::String& key) const;
    void drawItem (juce::Graphics&, juce::Rectangle<int> area, const Item&) const;

    const std::array<std::vector<Item>, 4>& itemColumns() const noexcept { return columns; }
    int columnItemWidth() const noexcept { return itemWidth; }
    int rows() const noexcept { return rowCount; }
    const juce::String& focused() const noexcept { return focusedKey; }
    const juce::String& hovered() const noexcept { return hoverKey; }

    void mouseMove (const juce::MouseEvent&) override;
    void mouseExit (const juce::MouseEvent&) override;
    void mouseUp (const juce::MouseEvent&) override;
    void paint (juce::Graphics&) override;
    bool keyPressed (const juce::KeyPress&) override;

private:
    int columnX (int column) const;
    void dismiss();
    void moveFocus (int step);

    std::array<std::vector<Item>, 4> columns;
    int itemWidth = 0, rowCount = 0;
    int unknownCount = 0, instrumentCount = 0, effectCount = 0;
    juce::String selection, focusedKey, hoverKey { invalidKey };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PluginTypeMenu)
};
