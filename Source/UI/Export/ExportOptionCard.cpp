/*
 * Paints a selectable card, a circled step number and an outlined badge straight from their
 * fields, with no child components. The setters store a value and ask for a repaint. A click on
 * the card only calls `onClick`, whose handler decides which cards to select.
 */
#include "UI/Export/ExportOptionCard.h"

#include "Library/Places/UpperCase.h"
#include "UI/Theme/TonvikLookAndFeel.h"

ExportOptionCard::ExportOptionCard()
{
    setMouseCursor (juce::MouseCursor::PointingHandCursor);
}

void ExportOptionCard::setText (const juce::String& newTitle, const juce::String& newDetail)
{
    title = newTitle;
    detail = newDetail;
    repaint();
}

void ExportOptionCard::setSelected (bool on)
{
    selected = on;
    repaint();
}

void ExportOptionCard::mouseUp (const juce::MouseEvent& e)
{
    // A press that turned into a drag is not a click, so the callback stays silent.
    if (! e.mouseWasDraggedSinceMouseDown() && onClick)
        onClick();
}

void ExportOptionCard::paint (juce::Graphics& g)
{
    const auto w = getWidth(), h = getHeight();
    // The half-pixel inset puts the 1 px outline on whole pixels inside the bounds; `jmax` keeps
    // an empty card from getting a negative size.
    const juce::Rectangle<float> body (0.5f, 0.5f, (float) juce::jmax (0, w - 1), (float) juce::jmax (0, h - 1));
    g.setColour (juce::Colour (selected ? 0xff2a1f10 : 0xff1a1d21));
    g.fillRoundedRectangle (body, 5.0f);
    g.setColour (juce::Colour (selected ? 0xffa85c00 : 0xff333840));
    g.drawRoundedRectangle (body, 5.0f, 1.0f);

    // From 34 px up the mark sits beside the title at the top; a lower card centres it, so a
    // height of 32 gives y = 10.
    const auto y = h >= 34 ? 11.0f : (float) ((h - 12) / 2);
    g.setColour (juce::Colour (selected ? 0xffffa12e : 0xff6a7078));
    g.drawEllipse (10.0f, y, 12.0f, 12.0f, 1.2f);
    if (selected)
        g.fillEllipse (13.5f, y + 3.5f, 5.0f, 5.0f);

    g.setFont (TonvikLookAndFeel::font (13.0f, false));
    g.setColour (juce::Colour (0xffe6e8ea));
    if (h > 33)
        g.drawText (title, 28, 6, w - 38, 20, juce::Justification::centredLeft, true);
    else
        g.drawText (title, 28, 0, w - 38, h, juce::Justification::centredLeft, true);

    if (detail.isNotEmpty() && h >= 34)
    {
        g.setFont (TonvikLookAndFeel::font (11.0f, false));
        g.setColour (juce::Colour (0xff8b9099));
        // The detail runs from 27 to 6 px above the bottom edge, so at the minimum height of 34 it
        // has 1 px. The scale of 1.0 stops JUCE from squeezing the letters to fit two lines.
        g.drawFittedText (detail, 10, 27, w - 20, h - 33, juce::Justification::topLeft, 2, 1.0f);
    }
}

StepNumber::StepNumber (int n) : number (n) {}

void StepNumber::setNumber (int n)
{
    number = n;
    repaint();
}

void StepNumber::setHighlighted (bool on)
{
    highlighted = on;
    repaint();
}

void StepNumber::paint (juce::Graphics& g)
{
    // A 24 px square centred in the component, inset by half a pixel: a width of 40 gives 8.5 to
    // 31.5.
    const juce::Rectangle<float> circle ((float) ((getWidth() - 24) / 2) + 0.5f, (float) ((getHeight() - 24) / 2) + 0.5f,
                                         23.0f, 23.0f);
    g.setColour (juce::Colour (highlighted ? 0xff897a22 : 0xff2a1f10));
    g.fillEllipse (circle);
    g.setColour (juce::Colour (highlighted ? 0xffae9b2c : 0xffa85c00));
    g.drawEllipse (circle, 1.0f);
    g.setColour (juce::Colour (highlighted ? 0xffecd23c : 0xffffa12e));
    g.setFont (TonvikLookAndFeel::font (11.0f, true));
    g.drawText (juce::String (number), circle, juce::Justification::centred, false);
}

ExportBetaBadge::ExportBetaBadge()
{
    setTooltip (juce::translate ("The export is new and still growing. If something does not arrive as expected, send us "
                                 "the export report."));
}

void ExportBetaBadge::paint (juce::Graphics& g)
{
    g.setColour (juce::Colour (0xffa85c00));
    g.drawRoundedRectangle (0.5f, 0.5f, (float) juce::jmax (0, getWidth() - 1), (float) juce::jmax (0, getHeight() - 1), 4.0f,
                            1.0f);
    g.setColour (juce::Colour (0xffffa12e));
    g.setFont (TonvikLookAndFeel::font (10.0f, true));
    g.drawText (TonvikLocalisation::upperCase (juce::translate ("Beta")), getLocalBounds(), juce::Justification::centred, false);
}
