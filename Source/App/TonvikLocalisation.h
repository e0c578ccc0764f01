#pragma once

#include "UI/Theme/EmbeddedTranslations.h"

#include <juce_core/juce_core.h>

/** The interface language. Every user text is written in English in the code and passes
    through the framework's translation lookup (TRANS); this installs the embedded translation
    file of the chosen language, and English installs none, so a text without a translation
    shows in English.

    Keys with variable parts carry upper-case placeholder words ("COUNT", "NAME", "PATH",
    ...): callers look the key up first and replace the words afterwards.
*/
namespace TonvikLocalisation
{
/** The language codes with a translation file; "en" is the base and is never installed. */
inline const juce::StringArray& languageCodes = EmbeddedTranslations::languageCodes;

/** The codes the language setting may hold, in the order of the Settings menu. */
inline const juce::StringArray settingCodes { "auto", "en", "de", "es", "fr", "it", "nl", "pl", "ja" };

/** The menu texts of settingCodes, each language in its own words. */
juce::StringArray labels();

/** The code for a setting ("auto", empty meaning the same, or one of the codes) and the
    system's language text: a code is taken as it stands, "auto" follows the system, anything
    else is English. */
juce::String resolve (const juce::String& setting, const juce::String& systemLanguage);

/** The user's language as the system states it for messages (LC_ALL, then LC_MESSAGES, then
    LANG), without its code set or modifier: "de_AT.UTF-8" gives "de_AT". Empty when none is
    set. */
juce::String systemLanguage();

/** Resolves the setting against the system's language and installs that language for this
    run; also tells the interface font, which needs another family for Japanese (the installed
    look-and-feel follows it). */
void applyLanguage (const juce::String& setting);

/** For the command-line tools, which draw nothing: the language setting stored in the library
    at `database` (none when the file is missing or cannot be read) resolved against the
    system's language as the main window resolves it, and its translations installed for this
    run without touching the interface font. Gives the code in use. */
juce::String applyStoredLanguage (const juce::File& database);

/** Removes the installed translations; the current code becomes "en". */
void useEnglish();

/** The embedded translation file of a code; empty for any other code. */
juce::String translationFor (const juce::String& code);

/** The code in use: "en" until a language is applied. From any thread. */
juce::String currentLanguage();
} // namespace TonvikLocalisation
