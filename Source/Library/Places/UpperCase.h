#pragma once

#include <juce_core/juce_core.h>

namespace TonvikLocalisation
{
/** The text in capitals by the rules of the interface language in use, as headings are drawn:
    every letter with its accents and umlauts ("Gerät" gives "GERÄT"), "ß" as "SS". Unlike
    juce::String::toUpperCase it does not depend on the process's C locale, which leaves all
    but ASCII letters as they are. From any thread. */
juce::String upperCase (const juce::String& text);
} // namespace TonvikLocalisation
