#include "UI/Widgets/TonvikChoice.h"

TonvikChoice::TonvikChoice (const juce::String& labelText)
    : TonvikButton ({}, Tier::Secondary), label (labelText)
{
    setTitle (label);
    updateLabel();
}

TonvikChoice::~TonvikChoice() = default;

void TonvikChoice::setItems (const juce::StringArray& newItems, int index)
{
    items = newItems;
    itemEnabled.clearQuick();
    itemEnabled.insertMultiple (0, true, items.size());
    selected = juce::isPositiveAndBelow (index, items.size()) ? index : -1;
    updateLabel();
}

void TonvikChoice::setEmptyText (const juce::String& text)
{
    emptyText = text;
    updateLabel();
}

void TonvikChoice::setItemEnabled (int index, bool enabled)
{
    if (juce::isPositiveAndBelow (index, itemEnabled.size()))
        itemEnabled.set (index, enabled);
}

juce::String TonvikChoice::selectedText() const
{
    return juce::isPositiveAndBelow (selected, items.size()) ? items[selected] : juce::String();
}

void TonvikChoice::chooseForTest (int index)
{
    applyPick (index);
}

juce::PopupMenu TonvikChoice::buildMenu() const
{
    juce::PopupMenu menu;
    for (int i = 0; i < items.size(); ++i)
        menu.addItem (i + 1, items[i], itemEnabled[i], i == selected);
    return menu;
}

void TonvikChoice::clicked()
{
    juce::Component::SafePointer<TonvikChoice> self (this);
    buildMenu().showMenuAsync (juce::PopupMenu::Options().withTargetComponent (this), [self] (int result)
    {
        if (self != nullptr && result != 0)
            self->applyPick (result - 1);
    });
}

void TonvikChoice::applyPick (int index)
{
    if (! juce::isPositiveAndBelow (index, items.size()) || ! itemEnabled[index] || index == selected)
        return;
    selected = index;
    updateLabel();
    if (onChange)
        onChange (index);
}

void TonvikChoice::updateLabel()
{
    const auto shown = selected >= 0 ? selectedText() : emptyText;
    setButtonText (shown);
    setTooltip (label + ": " + shown);
    setDescription (label + ": " + shown);
    repaint();
}
