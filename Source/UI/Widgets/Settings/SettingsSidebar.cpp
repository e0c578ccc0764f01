/*
 * Shows a vertical list of items with one selected and an optional value beside each. Clicks and
 * the arrow keys both go through choose, which reports a new selection to onSelect; setItems and
 * setSelected move the highlight without reporting. Painting and hit testing compute the rows from
 * the same constants, so they stay aligned.
 */
#include "UI/Widgets/Settings/SettingsSidebar.h"

#include "UI/Theme/Palette.h"
#include "UI/Theme/TonvikLookAndFeel.h"

namespace
{
// Item i starts at 16 + 32 * i and is 30 px high, so item 2 covers 80 to 109 and a 2 px gap
// follows.
constexpr int firstItemTop = 16, itemPitch = 32, itemHeight = 30, itemInset = 10;
} // namespace

SettingsSidebar::SettingsSidebar()
{
    setWantsKeyboardFocus (true);
    setTitle (TRANS ("Settings"));
}

void SettingsSidebar::setItems (const juce::StringArray& items)
{
    itemTexts = items;
    // A selection beyond a shorter list falls back to the first item without a call of onSelect.
    // For an empty list, 0 is out of range too, which is why paint checks it.
    if (selectedIndex >= itemTexts.size())
        selectedIndex = 0;
    repaint();
}

void SettingsSidebar::setSelected (int index)
{
    if (! juce::isPositiveAndBelow (index, itemTexts.size()))
        return;
    selectedIndex = index;
    repaint();
}

// Values belong to items by index; the list may be shorter than the items, and surplus values are
// not drawn.
void SettingsSidebar::setValues (const juce::StringArray& values)
{
    valueTexts = values;
    repaint();
}

juce::Rectangle<int> SettingsSidebar::itemArea (int index) const
{
    return { itemInset, firstItemTop + itemPitch * index, juce::jmax (0, getWidth() - 2 * itemInset), itemHeight };
}

void SettingsSidebar::choose (int index)
{
    if (! juce::isPositiveAndBelow (index, itemTexts.size()) || index == selectedIndex)
        return;
    // Stored before the callback, so a setSelected made inside onSelect is not overwritten.
    selectedIndex = index;
    repaint();
    if (onSelect)
        onSelect (index);
}

void SettingsSidebar::mouseDown (const juce::MouseEvent& e)
{
    // Taken before the hit test, so a click beside the items also readies the arrow keys.
    grabKeyboardFocus();
    const int x = e.x, y = e.y;
    if (x < itemInset || x >= getWidth() - itemInset)
        return;
    for (int i = 0; i < itemTexts.size(); ++i)
    {
        const int top = firstItemTop + itemPitch * i;
        if (y >= top && y < top + itemHeight)
        {
            choose (i);
            return;
        }
    }
}

bool SettingsSidebar::keyPressed (const juce::KeyPress& key)
{
    // Combinations with a modifier are left for other handlers.
    if (key.getModifiers().isAnyModifierKeyDown())
        return false;
    const bool up = key.getKeyCode() == juce::KeyPress::upKey;
    if (! up && key.getKeyCode() != juce::KeyPress::downKey)
        return false;
    // Consumed at the ends too, so the key does not scroll the window behind.
    choose (selectedIndex + (up ? -1 : 1));
    return true;
}

void SettingsSidebar::paint (juce::Graphics& g)
{
    const int w = getWidth(), h = getHeight();
    g.fillAll (Palette::inset);
    g.setColour (Palette::outline);
    g.fillRect (w - 1, 0, 1, h);

    for (int i = 0; i < itemTexts.size(); ++i)
    {
        const int y = firstItemTop + itemPitch * i;
        const bool isSelected = i == selectedIndex;
        if (isSelected)
        {
            g.setColour (Palette::accent);
            g.fillRoundedRectangle (itemArea (i).toFloat(), 5.0f);
        }
        g.setColour (isSelected ? Palette::onAccent : Palette::text);
        g.setFont (TonvikLookAndFeel::font (13.0f, isSelected));
        g.drawText (itemTexts[i], 22, y, juce::jmax (0, w - 32), itemHeight, juce::Justification::centredLeft, true);

        if (i < valueTexts.size())
        {
            g.setColour (isSelected ? Palette::onAccent : Palette::textFaint);
            g.setFont (TonvikLookAndFeel::font (11.0f, false));
            // Ends 12 px inside the item's right edge, as the label starts 12 px inside its left:
            // at a width of 220 the item ends at 210 and the value at 198.
            g.drawText (valueTexts[i], itemInset, y, juce::jmax (0, w - 32), itemHeight,
                        juce::Justification::centredRight, false);
        }
    }

    if (hasKeyboardFocus (false) && juce::isPositiveAndBelow (selectedIndex, itemTexts.size()))
    {
        g.setColour (Palette::accentBright);
        // The focus ring lies 1 px inside the item's area on all sides, so it follows firstItemTop
        // and itemInset by hand: 17 is 16 + 1 and 11 is 10 + 1.
        g.drawRoundedRectangle (juce::Rectangle<int> (11, 17 + itemPitch * selectedIndex, juce::jmax (0, w - 22), 28).toFloat(),
                                5.0f, 1.0f);
    }
}
