#pragma once

#include "UI/Widgets/TonvikButton.h"

#include <functional>

/** A Secondary button that shows the chosen value and opens a menu of items. */
class TonvikChoice : public TonvikButton
{
public:
    explicit TonvikChoice (const juce::String& label);
    ~TonvikChoice() override;

    /** Called with the newly chosen index after a pick in the menu. */
    std::function<void (int)> onChange;

    /** Replaces the items (all enabled) and selects `index` when it is one of them, else none;
        calls nothing. */
    void setItems (const juce::StringArray& items, int index);

    /** The caption shown while nothing is chosen. */
    void setEmptyText (const juce::String&);

    /** Enables or disables one item; an index outside the items is ignored. */
    void setItemEnabled (int index, bool enabled);

    int selectedIndex() const noexcept { return selected; }
    juce::String selectedText() const;
    const juce::StringArray& getItems() const noexcept { return items; }

    /** Applies a pick as the menu does: ignored when out of range, disabled or already chosen. */
    void chooseForTest (int index);

    void clicked() override;

    /** The menu the button opens: item ids are index + 1, the chosen item ticked. */
    juce::PopupMenu buildMenu() const;

private:
    void applyPick (int index);
    void updateLabel();

    juce::String label, emptyText;
    juce::StringArray items;
    juce::Array<bool> itemEnabled;
    int selected = -1;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (TonvikChoice)
};
