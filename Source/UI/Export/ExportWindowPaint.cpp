/*
 * Paints the export card from the rectangles and visibility that resized stored, without computing
 * a layout of its own. paint draws backdrop, frame and title, stops there once finished because
 * the report view fills the rest, and otherwise hands over to paintRunning or paintChoice. Toggle
 * captions, step headings and the target path are drawn here rather than by child components, so
 * their fonts and offsets have to agree with the ones resized measured with.
 */
#include "UI/Export/ExportWindow.h"

#include "UI/Theme/TonvikLookAndFeel.h"

#include <cmath>

// Measures with the dots already attached, so a text can be cut although it would fit alone: at
// 100 px plus 9 px for the dots, a limit of 105 shortens it. If nothing fits, a non-empty text
// ends up as "..." even when that is wider than the limit; an empty text comes back empty.
juce::String shorten (const juce::String& text, const juce::Font& font, int maxWidth)
{
    auto candidate = text;
    while (candidate.isNotEmpty() && font.getStringWidthFloat (candidate + "...") > (float) maxWidth)
        candidate = candidate.dropLastCharacters (1);
    if (candidate == text)
        return text;
    return candidate + "...";
}

void ExportWindow::paint (juce::Graphics& g)
{
    g.setColour (juce::Colour (0xff17191c).withAlpha (0.72f));
    g.fillAll();
    g.setColour (juce::Colour (0xff212429));
    g.fillRoundedRectangle (card.toFloat(), 8.0f);
    g.setColour (juce::Colour (0xff454b56));
    g.drawRoundedRectangle ((float) card.getX() + 0.5f, (float) card.getY() + 0.5f, (float) juce::jmax (0, card.getWidth() - 1),
                            (float) juce::jmax (0, card.getHeight() - 1), 8.0f, 1.0f);

    // The cross is only painted, a 12 px square with its right edge 19 px inside the card, so a
    // click on it arrives at the window itself.
    const auto r = (float) card.getRight(), t = (float) card.getY();
    g.setColour (juce::Colour (0xff8b9099));
    g.drawLine (r - 31.0f, t + 17.0f, r - 19.0f, t + 29.0f, 1.4f);
    g.drawLine (r - 19.0f, t + 17.0f, r - 31.0f, t + 29.0f, 1.4f);

    const auto x0 = card.getX() + 24;
    g.setFont (TonvikLookAndFeel::font (19.0f, true));
    g.setColour (juce::Colour (0xffe6e8ea));
    if (finished)
    {
        // "Export" takes more than 70 px in some languages.
        const auto title = titleText();
        // Rounding up and adding 1 keeps the title from being elided by a fraction of a pixel:
        // 84.3 px becomes 86. The badge, placed by resized from the same text and font, starts 94
        // px after x0 and stays clear of it.
        const auto width = juce::jmax (70, juce::roundToInt (std::ceil (g.getCurrentFont().getStringWidthFloat (title))) + 1);
        g.drawText (title, x0, card.getY() + 15, width, 25, juce::Justification::centredLeft, true);
        return;
    }
    g.drawText (titleText(), x0, card.getY() + 15, 400, 25, juce::Justification::centredLeft, true);

    g.setColour (juce::Colour (0xff333840));
    if (running)
        g.fillRect (card.getX(), card.getBottom() - 54, card.getWidth(), 1);
    else
    {
        for (auto y : rowTops)
            g.fillRect (card.getX(), y, card.getWidth(), 1);
        g.fillRect (card.getX(), storageY, card.getWidth(), 1);
    }

    if (running)
        paintRunning (g);
    else
        paintChoice (g);
}

void ExportWindow::paintChoice (juce::Graphics& g)
{
    const auto headingFont = TonvikLookAndFeel::font (13.0f, false);
    for (size_t i = 0; i < currentSteps.size() && i < numbers.size(); ++i)
    {
        const auto& number = *numbers[i];
        const auto title = stepTitle (currentSteps[i]);
        g.setFont (headingFont);
        g.setColour (juce::Colour (0xffe6e8ea));
        if (currentSteps[i] == Step::storageLocation)
        {
            // Starts at the same 32 px from the number as the other headings. The width is
            // measured instead of fixed because targetBox begins 10 px after the title's rounded
            // width.
            g.drawText (title, card.getX() + 56, storageY + 12, juce::roundToInt (headingFont.getStringWidthFloat (title)) + 1,
                        24, juce::Justification::centredLeft, false);
            continue;
        }
        g.drawText (title, number.getX() + 32, number.getY(), 250, 24, juce::Justification::centredLeft, true);
        if (currentSteps[i] == Step::instrument)
        {
            const auto x = number.getX() + juce::roundToInt (headingFont.getStringWidthFloat (title)) + 42;
            g.setFont (TonvikLookAndFeel::font (12.0f, false));
            g.setColour (juce::Colour (0xff8b9099));
            g.drawText (juce::translate ("for MIDI tracks without their own plugin"), x, number.getY(),
                        juce::jmax (0, card.getRight() - 24 - x), 24, juce::Justification::centredLeft, true);
        }
    }

    if (format == ExportFormat::midiAndAudio)
    {
        g.setFont (TonvikLookAndFeel::font (11.0f, false));
        g.setColour (juce::Colour (0xffb4b9c0));
        // Visibility filters the captions, so they vanish with their toggles. The 22 px box starts
        // 1 px above the 20 px toggle, which centres both on one line.
        for (auto& [toggle, label] : modeSwitches())
            if (toggle->isVisible())
                g.drawText (label, toggle->getRight() + 8, toggle->getY() - 1,
                            juce::roundToInt (g.getCurrentFont().getStringWidthFloat (label)) + 1, 22,
                            juce::Justification::centredLeft, false);
    }
    paintSettings (g);

    g.setColour (juce::Colour (0xff121417));
    g.fillRoundedRectangle (targetBox.toFloat(), 5.0f);
    g.setColour (juce::Colour (0xff333840));
    g.drawRoundedRectangle (targetBox.toFloat().reduced (0.5f), 5.0f, 1.0f);
    const auto boxFont = TonvikLookAndFeel::font (12.0f, false);
    g.setFont (boxFont);
    const juce::Rectangle<int> inner (targetBox.getX() + 9, targetBox.getY(), juce::jmax (0, targetBox.getWidth() - 18),
                                      targetBox.getHeight());
    if (targetPath.isEmpty())
    {
        g.setColour (juce::Colour (0xff6a7078));
        g.drawText (juce::translate ("Choose an export folder"), inner, juce::Justification::centredLeft, true);
    }
    else
    {
        g.setColour (juce::Colour (0xffb4b9c0));
        // The limit equals the width of inner, and boxFont is the font set above; shorten has
        // already added the dots, so drawText needs no ellipsis of its own.
        g.drawText (shorten (targetPath, boxFont, targetBox.getWidth() - 18), inner, juce::Justification::centredLeft, false);
    }

    // Explains the greyed export button, to the left of cancel. The button's state is set in
    // resized, but this test runs at each paint, so a change of the tempo choice needs a layout as
    // well for the two to agree.
    if (exportHeldByTempo())
    {
        const auto x0 = card.getX() + 24;
        g.setFont (TonvikLookAndFeel::font (11.0f, false));
        g.setColour (juce::Colour (0xffecd23c));
        g.drawText (juce::translate ("Switch on the start tempo above to export this project."), x0, card.getBottom() - 35,
                    juce::jmax (0, cancel.getX() - 12 - x0), 20, juce::Justification::centredLeft, true);
    }
}

void ExportWindow::paintSettings (juce::Graphics& g)
{
    // The toggle is visible only while its step is laid out and the choices are showing;
    // tempoLabel and tempoNote keep old positions otherwise, so they must not be drawn then.
    if (! ExportFormatCatalog::isDaw (format) || ! startTempo.isVisible())
        return;
    g.setFont (TonvikLookAndFeel::font (11.0f, false));
    g.setColour (juce::Colour (0xffe6e8ea));
    g.drawText (juce::translate ("Export with the start tempo"), tempoLabel, juce::Justification::centredLeft, true);
    g.setColour (juce::Colour (exportHeldByTempo() ? 0xffecd23c : 0xff8b9099));
    g.drawText (juce::translate ("Unknown tempo changes require this choice."), tempoNote, juce::Justification::centredLeft,
                true);
}

void ExportWindow::paintRunning (juce::Graphics& g)
{
    const auto x0 = card.getX() + 24;
    const auto a = progressBox;
    g.setFont (TonvikLookAndFeel::font (11.0f, false));
    g.setColour (juce::Colour (0xff8b9099));
    // This line ends at 67 px and the conversion line at 80, which is why resized starts
    // progressBox at 72 px, or at 88 when there is a conversion line. Changing that text between
    // empty and filled therefore needs a new layout.
    g.drawText (projectHeader, x0, card.getY() + 47, card.getWidth() - 48, 20, juce::Justification::centredLeft, true);
    g.setFont (TonvikLookAndFeel::font (10.0f, false));
    g.drawText (conversionLine, x0, card.getY() + 64, card.getWidth() - 48, 16, juce::Justification::centredLeft, true);

    g.setFont (TonvikLookAndFeel::font (15.0f, true));
    g.setColour (juce::Colour (0xffe6e8ea));
    g.drawText (juce::translate ("Exporting"), a.getX(), a.getY(), a.getWidth(), 22, juce::Justification::centredLeft, true);
    g.setFont (TonvikLookAndFeel::font (11.0f, false));
    g.setColour (juce::Colour (0xffb4b9c0));
    g.drawText (stationsText, a.getRight() - 150, a.getY(), 150, 22, juce::Justification::centredRight, true);

    if (! stations.isVisible())
    {
        g.setFont (TonvikLookAndFeel::font (13.0f, false));
        g.drawText (statusText, a.getX(), a.getY() + 30, a.getWidth(), 20, juce::Justification::centredLeft, true);
    }
    const juce::Rectangle<int> bar (a.getX(), a.getY() + 59, a.getWidth(), 5);
    // Stations or the project strip draw the bar in their own way when visible; the plain bar is
    // left for an export showing neither.
    if (stations.isVisible())
        stations.drawTotalProgress (g, bar, progress);
    else if (projects.isVisible())
        projects.strip().drawTotalProgress (g, bar, progress);
    else
    {
        g.setColour (juce::Colour (0xff333840));
        g.fillRoundedRectangle (bar.toFloat(), 2.5f);
        g.setColour (juce::Colour (0xffff8c00));
        // At 952 px and a progress of 0.25 the fill is 238 px. Negative values draw nothing, but
        // the right side has no cap, so progress must not exceed 1.
        g.fillRoundedRectangle (bar.toFloat().withWidth ((float) juce::jmax (0, juce::roundToInt (a.getWidth() * progress))),
                                2.5f);
    }
    g.setFont (TonvikLookAndFeel::font (11.0f, false));
    g.setColour (juce::Colour (0xff8b9099));
    g.drawText (progressDetail, a.getX(), a.getY() + 72, a.getWidth(), 20, juce::Justification::centredLeft, true);
    // Sits in the button row and ends 8 px before stop; the project list stops above it, at the
    // divider 54 px from the card's bottom.
    if (projects.isVisible())
        g.drawText (juce::translate ("Finished projects stay in the target."), a.getX(), card.getBottom() - 38,
                    juce::jmax (0, stop.getX() - 8 - a.getX()), 30, juce::Justification::centredLeft, true);
}
