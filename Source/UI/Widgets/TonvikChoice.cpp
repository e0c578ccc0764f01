/*
 * Shows one choice out of a list as a button caption and changes it through a popup menu. The
 * list, a parallel array of enabled flags and the selected index form the state, with -1 for
 * nothing chosen. A click builds a fresh menu from that state; the result arrives asynchronously
 * at a single pick routine, which validates it, updates the caption and then reports the change.
 */
#include "UI/Widgets/TonvikChoice.h"

#include "UI/Theme/FaceHeight.h"
#include "UI/Theme/InterfaceFont.h"

#include <algorithm>
#include <cmath>

namespace
{
// A menu item whose text the interface family cannot draw, such as a language's own name in
// its script: drawn like the framework's items, the text in a family that has its glyphs.
class FallbackTextItem final : public juce::PopupMenu::CustomComponent
{
public:
    FallbackTextItem (juce::String itemText, bool isTicked) : text (std::move (itemText)), ticked (isTicked) {}

    void getIdealSize (int& idealWidth, int& idealHeight) override
    {
        getLookAndFeel().getIdealPopupMenuItemSize (text, false, -1, idealWidth, idealHeight);
        // The look and feel measures with its own font, so the width is measured again in the
        // family that draws the text. Two item heights are added for the space beside it: 24 high
        // gives 48 extra.
        idealWidth = std::max (idealWidth, (int) std::ceil (textFont ((float) idealHeight).getStringWidthFloat (text))
                                                + idealHeight * 2);
    }

    void paint (juce::Graphics& g) override
    {
        auto& lf = getLookAndFeel();
        const auto area = getLocalBounds();
        const bool highlighted = isItemHighlighted();
        // Empty text is passed here because the name is drawn below, in the other family.
        lf.drawPopupMenuItem (g, area, false, true, highlighted, ticked, false, {}, {}, nullptr, nullptr);

        // The text's place as the framework's own items have it.
        auto r = area.reduced (1);
        r.reduce (std::min (5, area.getWidth() / 20), 0);
        const float maxFontHeight = (float) r.getHeight() / 1.3f;
        r.removeFromLeft (juce::roundToInt (maxFontHeight));
        r.removeFromRight (3);
        const auto colour = findColour (highlighted ? juce::PopupMenu::highlightedTextColourId : juce::PopupMenu::textColourId);
        InterfaceFont::drawLine (g, text, r, textFont ((float) area.getHeight()), colour, juce::Justification::centredLeft);
    }

    const juce::String& itemText() const noexcept { return text; }

private:
    juce::Font textFont (float itemHeight)
    {
        const auto menuFont = getLookAndFeel().getPopupMenuFont();
        // The same limit as in paint(), where the row loses 2 pixels of height: an item 24 high
        // allows 22 / 1.3, about 16.9, so a menu font of 15 stays 15.
        const float height = std::min (menuFont.getHeight(), (itemHeight - 2.0f) / 1.3f);
        const auto family = InterfaceFont::familyFor (text);
        // Letters as large as the other items', whichever family draws them.
        const auto scale = FaceHeight::scaleBetween (InterfaceFont::family(), family, menuFont.isBold());
        return juce::Font (family, menuFont.getTypefaceStyle(), height * scale);
    }

    juce::String text;
    bool ticked;
};
} // namespace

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
    {
        juce::PopupMenu::Item item (items[i]);
        // JUCE reports 0 when a menu is dismissed without a pick, so ids start at 1 and clicked()
        // subtracts 1 again.
        item.itemID = i + 1;
        item.isEnabled = itemEnabled[i];
        item.isTicked = i == selected;
        // A disabled item keeps the framework's drawing, because the custom component paints
        // itself as active. The menu item owns the component by reference count.
        if (item.isEnabled && ! InterfaceFont::familyCovers (InterfaceFont::family(), items[i]))
            item.customComponent = new FallbackTextItem (items[i], item.isTicked);
        menu.addItem (std::move (item));
    }
    return menu;
}

void TonvikChoice::clicked()
{
    // The menu outlives this call, so the button may be gone when the answer arrives; the pointer
    // then reads as null.
    juce::Component::SafePointer<TonvikChoice> self (this);
    buildMenu().showMenuAsync (juce::PopupMenu::Options().withTargetComponent (this), [self] (int result)
    {
        if (self != nullptr && result != 0)
            self->applyPick (result - 1);
    });
}

void TonvikChoice::applyPick (int index)
{
    // Items or flags may have changed while the menu was open, so the pick is checked against the
    // present state.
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
