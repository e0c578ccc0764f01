#pragma once

#include <juce_core/juce_core.h>

/** One of the shipped Localization files as the current language, for as long as it lives. */
struct ShippedLanguage
{
    explicit ShippedLanguage (const char* code)
    {
        const auto file = juce::File (TONVIK_LOCALIZATION_DIR).getChildFile (juce::String (code) + ".txt");
        juce::LocalisedStrings::setCurrentMappings (new juce::LocalisedStrings (file.loadFileAsString(), false));
    }
    ~ShippedLanguage() { juce::LocalisedStrings::setCurrentMappings (nullptr); }
    ShippedLanguage (const ShippedLanguage&) = delete;
    ShippedLanguage& operator= (const ShippedLanguage&) = delete;
};
