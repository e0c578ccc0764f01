#include "UI/MusicDna/MusicDnaUndatedList.h"

bool MusicDnaUndatedList::validYear (const juce::String& text)
{
    if (text.length() != 4 || ! text.containsOnly ("0123456789"))
        return false;
    const auto year = text.getIntValue();
    return year >= 1950 && year <= juce::Time::getCurrentTime().getYear() + 1;
}
