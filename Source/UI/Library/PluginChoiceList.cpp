/*
 * Shows the plugin choices as list box rows and reports clicks by key. The component is its own
 * list box model, so the row callbacks read straight from the stored choices. A click leaves the
 * selected key as it is; the mark moves when the owner calls setSelected().
 */
#include "UI/Library/PluginChoiceList.h"

#include "UI/Theme/Palette.h"
#include "UI/Theme/TonvikLookAndFeel.h"

#include <cmath>

PluginChoiceList::PluginChoiceList()
{
    listBox.setModel (this);
    listBox.setRowHeight (rowHeight);
    listBox.setColour (juce::ListBox::backgroundColourId, Palette::surface);
    listBox.setColour (juce::ListBox::outlineColourId, Palette::outline);
    listBox.setOutlineThickness (1);
    addAndMakeVisible (listBox);
}

PluginChoiceList::~PluginChoiceList()
{
    // Members are destroyed in reverse order, so the list box outlives the choices; without a
    // model it cannot ask for their rows.
    listBox.setModel (nullptr);
}

void PluginChoiceList::setChoices (std::vector<PluginFilterChoice> newChoices)
{
    choices = std::move (newChoices);
    // Makes the list box ask for the row count again; the repaint covers new rows of the same
    // number.
    listBox.updateContent();
    listBox.repaint();
}

void PluginChoiceList::setSelected (const juce::String& key)
{
    selected = key;
    listBox.repaint();
}

juce::String PluginChoiceList::rowText (int row) const
{
    return juce::isPositiveAndBelow (row, (int) choices.size()) ? choices[(size_t) row].name : juce::String();
}

void PluginChoiceList::clickRow (int row)
{
    if (! juce::isPositiveAndBelow (row, (int) choices.size()) || ! onChoose)
        return;
    const auto& key = choices[(size_t) row].key;
    // The conditional makes a String of its own, so the argument stays valid even if the owner
    // replaces the rows during the callback.
    onChoose (key == selected ? juce::String() : key);
}

void PluginChoiceList::resized()
{
    listBox.setBounds (getLocalBounds());
}

int PluginChoiceList::getNumRows()
{
    return (int) choices.size();
}

juce::String PluginChoiceList::getTooltipForRow (int row)
{
    return juce::isPositiveAndBelow (row, (int) choices.size()) ? choices[(size_t) row].tooltip : juce::String();
}

void PluginChoiceList::paintListBoxItem (int row, juce::Graphics& g, int width, int height, bool)
{
    // A list box may ask to paint rows past the last one.
    if (! juce::isPositiveAndBelow (row, (int) choices.size()))
        return;
    const auto& choice = choices[(size_t) row];
    // The list box's own selection follows clicks, not the chosen key, so it is not drawn.
    const bool chosen = choice.key == selected;
    if (chosen)
    {
        g.fillAll (Palette::accentTint);
        g.setColour (Palette::accent);
        g.fillRect (0, 0, 2, height);
    }

    const auto nameFont = TonvikLookAndFeel::font (11.0f, false);
    // In a 300 px row the name is cut at 232 px and ends at 242, 8 px before the count at 250. The
    // detail starts 6 px after the name and gets whatever is left before the count, down to
    // nothing.
    const int nameWidth = juce::jmin ((int) std::ceil (nameFont.getStringWidthFloat (choice.name)), width - 68);
    g.setFont (nameFont);
    g.setColour (choice.dimmed ? Palette::textFaint : chosen ? Palette::accent : Palette::text);
    g.drawText (choice.name, 10, 0, juce::jmax (0, nameWidth), height, juce::Justification::centredLeft, true);

    if (choice.detail.isNotEmpty())
    {
        g.setFont (TonvikLookAndFeel::font (9.0f, false));
        g.setColour (Palette::textFaint);
        g.drawText (choice.detail, nameWidth + 16, 0, juce::jmax (0, width - nameWidth - 74), height,
                    juce::Justification::centredLeft, true);
    }

    g.setFont (nameFont);
    g.setColour (choice.dimmed ? Palette::textFaint : Palette::text);
    g.drawText (choice.count, width - 50, 0, 42, height, juce::Justification::centredRight, true);
}

void PluginChoiceList::listBoxItemClicked (int row, const juce::MouseEvent&)
{
    clickRow (row);
}
