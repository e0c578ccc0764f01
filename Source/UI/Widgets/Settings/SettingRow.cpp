/*
 * Paints a label with an optional explanation at the left of a settings row and places a control
 * at the right. The control's width and height, stored by setControl, drive both the layout in
 * resized and the room that paint leaves for the text.
 */
#include "UI/Widgets/Settings/SettingRow.h"

#include "UI/Theme/Palette.h"
#include "UI/Theme/TextMeasure.h"
#include "UI/Theme/TonvikLookAndFeel.h"

namespace
{
constexpr int defaultControlHeight = 28, controlSlot = 240, labelHeight = 20;
} // namespace

SettingRow::SettingRow()
{
    // The row lets clicks through, while its children, and so the control, still get theirs.
    setInterceptsMouseClicks (false, true);
}

void SettingRow::updateDescription()
{
    // "Theme" with "Window colours" becomes "Theme. Window colours"; without an explanation the
    // label stands alone, with no trailing stop.
    setDescription (explanationText.isEmpty() ? labelText : labelText + ". " + explanationText);
}

void SettingRow::setLabel (const juce::String& text)
{
    labelText = text;
    setTitle (text);
    updateDescription();
    repaint();
}

void SettingRow::setExplanation (const juce::String& text)
{
    explanationText = text;
    updateDescription();
    repaint();
}

void SettingRow::setBottomBorder (bool shouldDraw)
{
    bottomBorder = shouldDraw;
    repaint();
}

// The old control is detached, not deleted. The row keeps a plain pointer, so the page must
// replace a control here before deleting it. The width counts even for a null control: paint still
// keeps that room free of text.
void SettingRow::setControl (juce::Component* newControl, int newWidth, int newHeight)
{
    if (controlComponent != nullptr)
        removeChildComponent (controlComponent);
    controlComponent = newControl;
    width = newWidth;
    height = newHeight > 0 ? newHeight : defaultControlHeight;
    if (controlComponent != nullptr)
        addAndMakeVisible (controlComponent);
    // Changing the child does not resize the row, so the layout is run by hand.
    resized();
}

void SettingRow::paint (juce::Graphics& g)
{
    const int w = getWidth(), h = getHeight();
    const bool enabled = isEnabled();
    const int textWidth = juce::jmax (0, w - width - 6);
    const auto explanationFont = TonvikLookAndFeel::font (11.0f, false);
    // An explanation too long for one line takes a second rather than lose its end.
    const bool twoLines = TextMeasure::width (explanationText, explanationFont) > textWidth;
    // The block is 20 px high for a label alone, 38 with a one-line explanation and 47 with two
    // lines. In a 60 px row it starts at 20, 11 or 6.
    const int block = explanationText.isEmpty() ? labelHeight : twoLines ? labelHeight + 27 : 38;
    const int top = juce::jmax (0, (h - block) / 2);

    g.setColour (Palette::forState (Palette::text, enabled));
    g.setFont (TonvikLookAndFeel::font (13.0f, false));
    g.drawText (labelText, 0, top, textWidth, labelHeight, juce::Justification::centredLeft, true);

    if (explanationText.isNotEmpty())
    {
        g.setColour (Palette::forState (Palette::textMuted, enabled));
        g.setFont (explanationFont);
        if (twoLines)
            g.drawFittedText (explanationText, 0, top + labelHeight, textWidth, block - labelHeight,
                              juce::Justification::topLeft, 2, 1.0f);
        else
            g.drawText (explanationText, 0, top + labelHeight, textWidth, block - labelHeight,
                        juce::Justification::centredLeft, true);
    }

    // The rule separates rows, so it stays at full strength on a disabled row.
    if (bottomBorder)
    {
        g.setColour (Palette::outline);
        g.fillRect (0, h - 1, w, 1);
    }
}

void SettingRow::resized()
{
    if (controlComponent == nullptr)
        return;
    const int w = getWidth();
    // A control up to 240 px wide that fits the row ends at its right edge: 120 px in a 600 px row
    // starts at 480.
    const int slot = juce::jmin (w, width, controlSlot);
    controlComponent->setBounds (w - slot + (slot - width) / 2, (getHeight() - height) / 2, width, height);
}
