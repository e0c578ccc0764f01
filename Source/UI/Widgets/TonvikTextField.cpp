/*
 * Dresses the framework's text editor in the palette's colours and font at construction and
 * recolours its text when it is enabled or disabled.
 */
#include "UI/Widgets/TonvikTextField.h"

#include "UI/Theme/Palette.h"
#include "UI/Theme/TonvikLookAndFeel.h"

TonvikTextField::TonvikTextField()
{
    setColour (backgroundColourId, Palette::inset);
    setColour (textColourId, Palette::text);
    setColour (outlineColourId, Palette::outline);
    setColour (focusedOutlineColourId, Palette::accent);
    setColour (highlightColourId, Palette::accentDeep);
    setColour (highlightedTextColourId, juce::Colours::white);
    setFont (TonvikLookAndFeel::font (13.0f, false));
    setIndents (leftTextIndent, topTextIndent);
    setWantsKeyboardFocus (true);
}

void TonvikTextField::enablementChanged()
{
    juce::TextEditor::enablementChanged();
    // Setting textColourId alone would leave text already entered in its old colour; passing true
    // makes later text follow too.
    applyColourToAllText (isEnabled() ? Palette::text : Palette::textFaint, true);
}
