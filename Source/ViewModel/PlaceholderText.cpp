#include "ViewModel/PlaceholderText.h"

#include <cstring>

juce::String withPlaceholders (const juce::String& text,
                               std::initializer_list<std::pair<const char*, juce::String>> values)
{
    juce::String result;
    result.preallocateBytes (text.getNumBytesAsUTF8() + 16);

    auto rest = text.getCharPointer();
    while (! rest.isEmpty())
    {
        const std::pair<const char*, juce::String>* best = nullptr;
        size_t bestLength = 0;
        for (const auto& value : values)
        {
            const auto length = std::strlen (value.first);
            if (length > bestLength && rest.compareUpTo (juce::CharPointer_ASCII (value.first), (int) length) == 0)
            {
                best = &value;
                bestLength = length;
            }
        }

        if (best != nullptr)
        {
            result += best->second;
            rest += (int) bestLength;
        }
        else
        {
            result += juce::String::charToString (rest.getAndAdvance());
        }
    }
    return result;
}
