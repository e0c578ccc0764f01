#include "UI/Import/ImportText.h"

#include <cstring>

juce::String ImportText::fill (const juce::String& translated,
                               std::initializer_list<std::pair<const char*, juce::String>> values)
{
    juce::String result;
    result.preallocateBytes (translated.getNumBytesAsUTF8() + 16);
    auto rest = translated.getCharPointer();
    while (! rest.isEmpty())
    {
        const std::pair<const char*, juce::String>* best = nullptr;
        int bestLength = 0;
        for (const auto& value : values)
        {
            const auto length = (int) std::strlen (value.first);
            if (length > bestLength && rest.compareUpTo (juce::CharPointer_ASCII (value.first), length) == 0)
            {
                best = &value;
                bestLength = length;
            }
        }
        if (best != nullptr)
        {
            result << best->second;
            rest += bestLength;
        }
        else
        {
            result << juce::String::charToString (rest.getAndAdvance());
        }
    }
    return result;
}

juce::String ImportText::separator()
{
    return juce::String::fromUTF8 (" \xc2\xb7 ");
}

juce::String ImportText::translatedUtf8 (const char* key)
{
    return juce::translate (juce::String::fromUTF8 (key));
}
