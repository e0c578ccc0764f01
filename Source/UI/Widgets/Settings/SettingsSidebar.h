#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

/** The list of pages on the left of a settings window: one rounded item per page, the chosen
    one filled with the accent, an optional value text at the right of each item, chosen by
    mouse or by the up and down keys. */
class SettingsSidebar : public juce::Component
{
public:
    SettingsSidebar();

    /** Called with the index the user chose; never for setItems or setSelected. */
    std::function<void (int index)> onSelect;

    /** Replaces the items; a selection past the new end goes back to the first item. */
    void setItems (const juce::StringArray& items);
    /** Selects an index from 0 to count - 1; others are ignored. */
    void setSelected (int index);
    /** Value texts by item; may be shorter than the items. */
    void setValues (const juce::StringArray& values);
    int selected() const noexcept { return selectedIndex; }
    const juce::StringArray& items() const noexcept { return itemTexts; }
    const juce::StringArray& values() const noexcept { return valueTexts; }

    /** The item's rounded area. */
    juce::Rectangle<int> itemArea (int index) const;

    /** Selects a valid index other than the selected one and tells onSelect. */
    void choose (int index);

    void mouseDown (const juce::MouseEvent&) override;
    void paint (juce::Graphics&) override;
    bool keyPressed (const juce::KeyPress&) override;

private:
    juce::StringArray itemTexts, valueTexts;
    int selectedIndex = 0;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SettingsSidebar)
};
