#include "ViewModel/KeyNameText.h"

#include "Core/Analysis/Notes/KeyNames.h"
#include "ViewModel/ListMark.h"

juce::String shownKeyName (const juce::String& storedKey)
{
    // Each of the 24 names is a key of its own: languages name the tonic too, not only the mode.
    if (! tonvik::parseKeyName (storedKey.toStdString()))
        return storedKey;
    return juce::translate (storedKey);
}

juce::String shownKeyNames (const std::vector<tonvik::KeyName>& keys)
{
    juce::StringArray names;
    for (const auto& key : keys)
        names.add (shownKeyName (juce::String (tonvik::keyNameText (key))));
    return ListMark::joined (names);
}
