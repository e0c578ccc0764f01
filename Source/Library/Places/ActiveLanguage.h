#pragma once

#include <juce_core/juce_core.h>

/** The code of the interface language in use, kept below the layers that write pages and
    files in it; the application shell sets it whenever it installs a language. */
namespace TonvikLocalisation
{
/** "en" until a language is set. From any thread. */
juce::String activeLanguage();

void setActiveLanguage (const juce::String& code);
} // namespace TonvikLocalisation
