/*
 * Shows a line of text beside a button and works out how tall the pair must be. An empty text
 * hides the row and makes its height 0; show does not resize the row, so the parent has to ask
 * heightForWidth again after it.
 */
#include "UI/MusicDna/MusicDnaYearsRow.h"

#include "UI/Theme/TonvikLookAndFeel.h"

#include <algorithm>
#include <cmath>

MusicDnaYearsRow::MusicDnaYearsRow()
    : setYearsButton (TRANS ("Set years") + juce::String::fromUTF8 ("\xe2\x80\xa6"), TonvikButton::Tier::Secondary)
{
    addAndMakeVisible (setYearsButton);
    setYearsButton.onClick = [this]
    {
        if (onSetYears)
            onSetYears();
    };
}

MusicDnaYearsRow::~MusicDnaYearsRow() = default;

void MusicDnaYearsRow::show (const juce::String& newText)
{
    text = newText;
    setVisible (text.isNotEmpty());
    resized();
    repaint();
}

int MusicDnaYearsRow::heightForWidth (int width) const
{
    if (text.isEmpty())
        return 0;
    const int b = setYearsButton.preferredWidth();
    const int a = std::max (width - b - 12, 1);
    const auto f = TonvikLookAndFeel::font (12.0f, false);
    // With 288 px left for text, a 500 px line needs 1.74 rows, rounded up to 2. Three is the
    // limit that paint also uses.
    const int lines = std::clamp ((int) std::ceil (f.getStringWidthFloat (text) / (float) a), 1, 3);
    return std::max (18 * lines, TonvikButton::height (false)) + 16;
}

void MusicDnaYearsRow::resized()
{
    const int width = getWidth(), height = getHeight(), bh = TonvikButton::height (false);
    const int b = std::min (setYearsButton.preferredWidth(), std::max (width, 0));
    setYearsButton.setBounds (width - b, height / 2 - bh / 2, b, bh);
    // Leaves 12 px before the button; if under 1 px remains, the text gets no width.
    textArea = { 0, 8, width - b < 13 ? 0 : width - b - 12, std::max (0, height - 16) };
}

void MusicDnaYearsRow::paint (juce::Graphics& g)
{
    g.setFont (TonvikLookAndFeel::font (12.0f, false));
    g.setColour (juce::Colour (0xFFE6E8EA));
    g.drawFittedText (text, textArea, juce::Justification::centredLeft, 3);
}
