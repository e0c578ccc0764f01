/*
 * Decodes the literals explicitly as UTF-8, so characters beyond ASCII survive.
 */
#include "UI/Import/ImportText.h"

juce::String ImportText::separator()
{
    return juce::String::fromUTF8 (" \xc2\xb7 ");
}

juce::String ImportText::translatedUtf8 (const char* key)
{
    return juce::translate (juce::String::fromUTF8 (key));
}
