/*
 * Holds the geometry and drawing the settings pages share. Pages cut their area from top to bottom
 * with take(), which shrinks the rectangle passed in, and draw the title and section headers into
 * the bands obtained that way.
 */
#include "App/Settings/SettingsLayout.h"

#include "Library/Places/UpperCase.h"
#include "UI/Theme/Palette.h"
#include "UI/Theme/TextMeasure.h"
#include "UI/Theme/TonvikLookAndFeel.h"

namespace SettingsLayout
{
juce::Rectangle<int> contentArea (juce::Rectangle<int> pageBounds)
{
    // Insets are capped at half the size: a page 30 wide is inset by 15 instead of 24 and ends up
    // empty, not negative.
    return pageBounds.reduced (juce::jmin (sideInset, pageBounds.getWidth() / 2), juce::jmin (topInset, pageBounds.getHeight() / 2));
}

juce::Rectangle<int> take (juce::Rectangle<int>& area, int height)
{
    return area.removeFromTop (juce::jmin (height, area.getHeight()));
}

juce::Rectangle<int> drawTitle (juce::Graphics& g, juce::Rectangle<int> area, const juce::String& title,
                                const juce::String& summary)
{
    const auto titleFont = TonvikLookAndFeel::font (19.0f, false);
    const int titleWidth = juce::jmin (area.getWidth(), TextMeasure::width (title, titleFont) + 1);
    g.setColour (Palette::text);
    g.setFont (titleFont);
    g.drawText (title, area.getX(), area.getY(), titleWidth, 26, juce::Justification::bottomLeft, false);

    // The gap shrinks to nothing when the title fills the line, and the summary then gets zero
    // width.
    const int gap = juce::jmin (12, juce::jmax (0, area.getWidth() - titleWidth));
    const int summaryX = area.getX() + titleWidth + gap;
    g.setColour (Palette::textMuted);
    g.setFont (TonvikLookAndFeel::font (11.0f, false));
    g.drawText (summary, summaryX, area.getY(), juce::jmax (0, area.getRight() - summaryX), 24,
                juce::Justification::bottomLeft, true);

    // Together 38 pixels, the same as titleBlock, which pages take in resized(). Both must change
    // together, or the returned area no longer matches the layout.
    take (area, 32);
    take (area, 6);
    return area;
}

void drawSectionHeader (juce::Graphics& g, juce::Rectangle<int> area, const juce::String& text)
{
    g.setColour (Palette::textMuted);
    g.setFont (TonvikLookAndFeel::font (11.0f, true));
    // The text stays 6 pixels above the band's bottom, clear of the rule.
    g.drawText (TonvikLocalisation::upperCase (text), area.withTrimmedBottom (juce::jmin (6, area.getHeight())), juce::Justification::bottomLeft,
                false);
    g.setColour (Palette::outline);
    g.fillRect (area.getX(), area.getBottom() - 1, area.getWidth(), 1);
}
} // namespace SettingsLayout
