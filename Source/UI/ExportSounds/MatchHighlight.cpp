/*
 * Shortens a name to its width first and then looks for the query in the shortened text, so the
 * highlight sits on what is really drawn. Without a query the shortening is left to drawText.
 */
#include "UI/ExportSounds/MatchHighlight.h"

#include "UI/Theme/Palette.h"

juce::String pluginSoundShortened (const juce::String& text, const juce::Font& font, int width)
{
    if (font.getStringWidthFloat (text) <= (float) width)
        return text;
    const auto ellipsis = juce::String::charToString ((juce::juce_wchar) 0x2026);
    auto kept = text;
    // Each pass drops one character and measures again with the ellipsis. If even the ellipsis is
    // too wide, the loop ends on empty text and the ellipsis alone is returned.
    while (kept.isNotEmpty() && font.getStringWidthFloat (kept + ellipsis) > (float) width)
        kept = kept.dropLastCharacters (1);
    return kept + ellipsis;
}

void drawPluginSoundMatch (juce::Graphics& g, const juce::String& text, const juce::String& query, juce::Rectangle<int> area,
                           const juce::Font& font, juce::Colour colour)
{
    const auto match = query.trim();
    g.setFont (font);
    g.setColour (colour);
    if (area.getWidth() < 1 || match.isEmpty())
    {
        g.drawText (text, area, juce::Justification::centredLeft, true);
        return;
    }

    const auto shown = pluginSoundShortened (text, font, area.getWidth());
    const int at = shown.indexOfIgnoreCase (match);
    if (at < 0 || at + match.length() > shown.length())
    {
        g.drawText (shown, area, juce::Justification::centredLeft, false);
        return;
    }

    juce::AttributedString line;
    line.setJustification (juce::Justification::centredLeft);
    line.setWordWrap (juce::AttributedString::none);
    // For "Warm Bass" and "bass", at is 5: the pieces are "Warm ", "Bass" and an empty rest. They
    // are cut from the name, so its own case is kept.
    line.append (shown.substring (0, at), font, colour);
    line.append (shown.substring (at, at + match.length()), font, Palette::accentBright);
    line.append (shown.substring (at + match.length()), font, colour);
    line.draw (g, area.toFloat());
}
