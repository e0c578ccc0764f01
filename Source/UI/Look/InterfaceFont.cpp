/*
 * Holds the interface language and its resolved family in one function-local static that all
 * functions here share. An empty family means "not resolved yet": setLanguage empties it,
 * pinFamily overwrites it, and family() fills it on demand, which is also how make gets its
 * typeface.
 */
#include "UI/Look/InterfaceFont.h"

#include "UI/Look/TonvikLookAndFeel.h"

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
    // Only the exact code "ja" takes the Japanese list; any other code gets the Latin one.
    const auto& preferred = languageCode == "ja" ? japaneseFamilies : latinFamilies;
    for (const auto& name : preferred)
        if (installed.contains (name))
            return name;
    return juce::Font::getDefaultSansSerifFontName();
}

void setLanguage (const juce::String& languageCode)
{
    auto& choice = current();
    // Setting the same language again changes nothing, so a pinned family survives it.
    if (choice.language != languageCode)
    {
        choice.language = languageCode;
        // Must happen before family() is called below, or the old language's family would be
        // handed on.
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
} // namespace InterfaceFont
