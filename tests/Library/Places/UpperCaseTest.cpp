/*
 * Compares upperCase with the expected heading for texts in seven languages. The language is not
 * an argument: setActiveLanguage sets it beforehand and it stays set until the next call, so the
 * test ends by choosing English.
 */
#include "Library/Places/ActiveLanguage.h"
#include "Library/Places/UpperCase.h"

#include <gtest/gtest.h>

TEST (UpperCase, HeadingsKeepEveryLetterOfTheirLanguage)
{
    // The result may be longer than the text: Maße has four letters and becomes MASSE with five.
    // Japanese characters have no case and stay, while the Latin word beside them changes.
    const struct
    {
        const char* language;
        const char* text;
        const char* upper;
    } cases[] = {
        { "de", "Gerät", "GERÄT" },
        { "de", "Lautstärke und Test", "LAUTSTÄRKE UND TEST" },
        { "de", "Empfohlen für Fehlerberichte", "EMPFOHLEN FÜR FEHLERBERICHTE" },
        { "de", "Maße", "MASSE" },
        { "fr", "Élément sélectionné", "ÉLÉMENT SÉLECTIONNÉ" },
        { "es", "Señal", "SEÑAL" },
        { "pl", "Źródło dźwięku", "ŹRÓDŁO DŹWIĘKU" },
        { "nl", "Één", "ÉÉN" },
        { "ja", "書き出し Beta", "書き出し BETA" },
        { "en", "Export report", "EXPORT REPORT" },
    };
    for (const auto& c : cases)
    {
        TonvikLocalisation::setActiveLanguage (c.language);
        EXPECT_EQ (TonvikLocalisation::upperCase (juce::String::fromUTF8 (c.text)), juce::String::fromUTF8 (c.upper))
            << c.language << ": " << c.text;
    }
    TonvikLocalisation::setActiveLanguage ("en");
    EXPECT_EQ (TonvikLocalisation::upperCase ({}), juce::String());
}
