#include "UI/Theme/InterfaceFont.h"

#include "UI/Theme/FaceHeight.h"
#include "UI/Theme/FamilyCharacters.h"
#include "UI/Theme/TonvikLookAndFeel.h"

namespace InterfaceFont
{
namespace
{
struct Choice
{
    juce::String language { "en" };
    juce::String family;
};

Choice& current()
{
    static Choice choice;
    return choice;
}
} // namespace

juce::String chooseFamily (const juce::String& languageCode, const juce::StringArray& installed)
{
    const auto& preferred = languageCode == "ja" ? japaneseFamilies : latinFamilies;
    for (const auto& name : preferred)
        if (installed.contains (name))
            return name;
    return juce::Font::getDefaultSansSerifFontName();
}

void setLanguage (const juce::String& languageCode)
{
    auto& choice = current();
    if (choice.language != languageCode)
    {
        choice.language = languageCode;
        choice.family.clear();
        // The installed look-and-feel hands the family to the framework's own controls too.
        if (auto* lf = dynamic_cast<TonvikLookAndFeel*> (&juce::LookAndFeel::getDefaultLookAndFeel()))
            lf->setDefaultSansSerifTypefaceName (family());
    }
}

void pinFamily (const juce::String& familyName)
{
    current().family = familyName;
    if (auto* lf = dynamic_cast<TonvikLookAndFeel*> (&juce::LookAndFeel::getDefaultLookAndFeel()))
        lf->setDefaultSansSerifTypefaceName (familyName);
}

juce::String family()
{
    auto& choice = current();
    if (choice.family.isEmpty())
        choice.family = chooseFamily (choice.language, juce::Font::findAllTypefaceNames());
    return choice.family;
}

juce::Font make (float heightInPixels, bool bold)
{
    return juce::Font (family(), bold ? "Bold" : "Regular", heightInPixels);
}

bool familyCovers (const juce::String& familyName, const juce::String& text)
{
    return FamilyCharacters::of (familyName)->hasAll (text);
}

juce::String familyFor (const juce::String& text)
{
    const auto interfaceFamily = family();
    if (familyCovers (interfaceFamily, text))
        return interfaceFamily;
    for (const auto& name : fallbackFamilies)
        if (familyCovers (name, text))
            return name;
    return interfaceFamily;
}

juce::Font makeFor (const juce::String& text, float heightInPixels, bool bold)
{
    return juce::Font (familyFor (text), bold ? "Bold" : "Regular", heightInPixels);
}
} // namespace InterfaceFont

namespace InterfaceFont
{
void drawLine (juce::Graphics& g, const juce::String& text, juce::Rectangle<int> area, const juce::Font& font,
               juce::Colour colour, juce::Justification justification)
{
    g.setColour (colour);
    g.setFont (font);
    const auto primary = font.getTypefaceName() == juce::Font::getDefaultSansSerifFontName() ? family() : font.getTypefaceName();
    if (familyCovers (primary, text))
    {
        g.drawText (text, area, justification, false);
        return;
    }

    juce::AttributedString runs;
    runs.setJustification (justification);
    runs.setWordWrap (juce::AttributedString::none);
    juce::String run;
    juce::String runFamily = primary;
    const bool bold = font.isBold() || font.getTypefaceStyle().containsIgnoreCase ("bold");
    const auto flush = [&]
    {
        // Each family at the height that gives its letters the size of the primary family's.
        if (run.isNotEmpty())
            runs.append (run,
                         juce::Font (runFamily, font.getTypefaceStyle(), font.getHeight() * FaceHeight::scaleBetween (primary, runFamily, bold)),
                         colour);
        run.clear();
    };
    for (auto t = text.getCharPointer(); ! t.isEmpty();)
    {
        const auto character = juce::String::charToString (t.getAndAdvance());
        auto wanted = familyCovers (primary, character) ? primary : familyFor (character);
        if (character == " ")
            wanted = runFamily;
        if (wanted != runFamily)
        {
            flush();
            runFamily = wanted;
        }
        run << character;
    }
    flush();

    juce::Graphics::ScopedSaveState saved (g);
    g.reduceClipRegion (area);
    juce::TextLayout layout;
    layout.createLayout (runs, (float) area.getWidth());
    layout.draw (g, area.toFloat());
}
} // namespace InterfaceFont
