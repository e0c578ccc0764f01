#pragma once

#include <juce_core/juce_core.h>

/** The translation files built into the program, one per language of the interface. */
namespace EmbeddedTranslations
{
/** The language codes with a translation file; "en" is the base, which maps every key to
    itself. */
inline const juce::StringArray languageCodes { "en", "de", "es", "fr", "it", "nl", "pl", "ja" };

/** The translation file of a code; empty for any other code. */
juce::String text (const juce::String& code);

/** That file's translations, read once per code and kept for the run; null for a code
    without a file. Any thread. */
const juce::LocalisedStrings* strings (const juce::String& code);
} // namespace EmbeddedTranslations
