#include "ViewModel/KeyNameText.h"

#include "Core/Analysis/Notes/KeyNames.h"

juce::String shownKeyName (const juce::String& storedKey)
{
    // Each of the 24 names is a key of its own: languages name the tonic too, not only the mode.
    if (! tonvik::parseKeyName (storedKey.toStdString()))
        return storedKey;
    return juce::translate (storedKey);
}
