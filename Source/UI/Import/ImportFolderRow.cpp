/*
 * Paints one import folder row by cutting strips off the area: accent bar, gaps and icon from the
 * left, then the status and, if there is one, the count from the right, so the name gets whatever
 * is left. Row height alone picks the large or the small sizes. The icon helper serves both the
 * row and the small icon.
 */
#include "UI/Import/ImportFolderRow.h"

#include "UI/Theme/IconPaths.h"
#include "UI/Theme/TextMeasure.h"
#include "UI/Theme/TonvikLookAndFeel.h"
#include "ViewModel/ShownNumber.h"

namespace
{
void paintFolderIcon (juce::Graphics& g, juce::Rectangle<int> area, float size, juce::Colour colour)
{
    auto icon = folderIconPath (true);
    const auto centre = area.toFloat().getCentre();
    const float scale = size / 16.0f;
    icon.applyTransform (juce::AffineTransform::scale (scale).translated (centre.x - size / 2.0f, centre.y - size / 2.0f));
    g.setColour (colour);
    g.strokePath (icon, juce::PathStrokeType (1.1f, juce::PathStrokeType::curved, juce::PathStrokeType::rounded));
}
} // namespace

void ImportFolderRow::paint (juce::Graphics& g, juce::Rectangle<int> area, const juce::String& name, int count,
                             const juce::String& status, juce::Colour statusColour)
{
    juce::Graphics::ScopedSaveState saved (g);
    g.reduceClipRegion (area);

    const bool large = area.getHeight() >= 40;
    g.setColour (juce::Colour (0xFF2A1F10));
    g.fillRect (area);

    auto rest = area;
    g.setColour (juce::Colour (0xFFFF8C00));
    g.fillRect (rest.removeFromLeft (juce::jmin (area.getWidth(), 3)));

    // Removing more than is left yields a shorter or empty strip, so a very narrow row loses parts
    // instead of going negative. In a wide large row the name starts at 3 + 7 + 22 + 10 = 42 px,
    // in a small one at 32.
    rest.removeFromLeft (large ? 7 : 5);
    rest.removeFromRight (12);

    const int iconSize = large ? 22 : 14;
    const auto iconBox = rest.removeFromLeft (iconSize);
    if (! iconBox.isEmpty())
        paintFolderIcon (g, iconBox, (float) iconSize, juce::Colour (0xFFFFA12E));
    rest.removeFromLeft (10);

    const auto statusFont = TonvikLookAndFeel::font (large ? 13.0f : 11.0f, true);
    const auto statusBox = rest.removeFromRight (TextMeasure::width (status, statusFont) + 2);
    g.setColour (statusColour);
    g.setFont (statusFont);
    g.drawText (status, statusBox, juce::Justification::centredRight, false);
    rest.removeFromRight (10);

    if (count >= 1)
    {
        const auto countText = TRANS ("Projects") + ": " + ShownNumber::count (count);
        const auto countFont = TonvikLookAndFeel::font (large ? 12.0f : 11.0f, false);
        const auto countBox = rest.removeFromRight (TextMeasure::width (countText, countFont) + 2);
        g.setColour (juce::Colour (0xFFB4B9C0));
        g.setFont (countFont);
        g.drawText (countText, countBox, juce::Justification::centredRight, false);
        rest.removeFromRight (10);
    }

    g.setColour (juce::Colour (0xFFE6E8EA));
    g.setFont (TonvikLookAndFeel::font (large ? 17.0f : 11.0f, true));
    // Only the name may be shortened with an ellipsis; status and count are measured and placed
    // first.
    g.drawText (name, rest, juce::Justification::centredLeft, true);
}

void ImportFolderRow::paintSmallIcon (juce::Graphics& g, juce::Rectangle<int> area, juce::Colour colour)
{
    paintFolderIcon (g, area, 14.0f, colour);
}
