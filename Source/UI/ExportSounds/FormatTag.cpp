/*
 * Draws the label in two passes, the outline and then the text, and leaves the graphics context
 * untouched when the format is empty.
 */
#include "UI/ExportSounds/FormatTag.h"

#include "UI/Theme/Palette.h"
#include "UI/Theme/TonvikLookAndFeel.h"

void drawFormatTag (juce::Graphics& g, juce::Rectangle<int> area, const juce::String& format)
{
    if (format.isEmpty())
        return;
    // The half-pixel inset keeps the 1 px stroke inside the area: 40 px wide gives 0.5 to 39.5.
    // jmax stops an empty area from giving a negative size.
    const juce::Rectangle<float> outline ((float) area.getX() + 0.5f, (float) area.getY() + 0.5f,
                                          juce::jmax (0.0f, (float) area.getWidth() - 1.0f),
                                          juce::jmax (0.0f, (float) area.getHeight() - 1.0f));
    g.setColour (Palette::outlineStrong);
    g.drawRoundedRectangle (outline, 3.0f, 1.0f);
    g.setColour (Palette::textSecondary);
    g.setFont (TonvikLookAndFeel::font (9.0f, false));
    g.drawText (format, area, juce::Justification::centred, false);
}
