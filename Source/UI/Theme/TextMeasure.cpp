/*
 * Measures and draws text in whole pixels. Wrapped measuring and wrapped drawing both go through
 * wrappedLayout, so a height reserved for a font and width matches the lines drawn later with the
 * same two.
 */
#include "UI/Theme/TextMeasure.h"

#include "UI/Theme/TextWrap.h"

#include <cmath>

namespace TextMeasure
{
juce::TextLayout wrappedLayout (const juce::String& text, const juce::Font& font, juce::Colour colour, int wrapWidth)
{
    juce::AttributedString attributed (text);
    attributed.setFont (font);
    attributed.setColour (colour);
    attributed.setWordWrap (juce::AttributedString::byWord);
    juce::TextLayout layout;
    TextWrap::layOut (layout, attributed, (float) wrapWidth);
    return layout;
}

int width (const juce::String& text, const juce::Font& font)
{
    return text.isEmpty() ? 0 : (int) std::ceil (font.getStringWidthFloat (text));
}

int wrappedHeight (const juce::String& text, const juce::Font& font, int wrapWidth)
{
    if (text.isEmpty() || wrapWidth <= 0)
        return 0;
    // The colour does not affect the height, so a default one will do.
    return (int) std::ceil (wrappedLayout (text, font, {}, wrapWidth).getHeight());
}

void drawWrapped (juce::Graphics& g, const juce::String& text, const juce::Font& font, juce::Colour colour,
                  juce::Rectangle<int> area)
{
    if (text.isEmpty() || area.isEmpty())
        return;
    const auto layout = wrappedLayout (text, font, colour, area.getWidth());
    const juce::Graphics::ScopedSaveState saved (g);
    g.reduceClipRegion (area);
    // The rectangle grows to the layout's height and the clip does the cutting: 45 px of text in a
    // 30 px area starts at the top and loses its lowest 15.
    layout.draw (g, area.toFloat().withHeight (juce::jmax ((float) area.getHeight(), layout.getHeight())));
}
} // namespace TextMeasure
