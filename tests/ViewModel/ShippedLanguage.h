#pragma once

#include "Library/Places/ActiveLanguage.h"

#include <juce_core/juce_core.h>

/** One of the shipped Localization files as the current language, with its code as the active
    one, for as long as it lives. */
struct ShippedLanguage
{
    explicit ShippedLanguage (const char* code)
    {
        const auto file = juce::File (TONVIK_LOCALIZATION_DIR).getChildFile (juce::String (code) + ".txt");
        juce::LocalisedStrings::setCurrentMappings (new juce::LocalisedStrings (file.loadFileAsString(), false));
        TonvikLocalisation::setActiveLanguage (code);
    }
    ~ShippedLanguage()
    {
        juce::LocalisedStrings::setCurrentMappings (nullptr);
        TonvikLocalisation::setActiveLanguage ("en");
    }
    ShippedLanguage (const ShippedLanguage&) = delete;
    ShippedLanguage& operator= (const ShippedLanguage&) = delete;
};
