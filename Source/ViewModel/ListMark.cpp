/*
 * joined takes its mark from current, which passes the installed language name to of.
 */
#include "ViewModel/ListMark.h"

namespace ListMark
{
juce::String of (const juce::String& languageName)
{
    // Case matters here: "japanese" would get the comma.
    if (languageName == "Japanese")
        return juce::String::fromUTF8 ("\xe3\x80\x81");
    return ", ";
}

juce::String current()
{
    if (const auto* installed = juce::LocalisedStrings::getCurrentMappings())
        return of (installed->getLanguageName());
    return of ({});
}

juce::String joined (const juce::StringArray& items)
{
    return items.joinIntoString (current());
}
} // namespace ListMark
