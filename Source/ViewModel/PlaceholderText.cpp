/*
 * Fills placeholder words in translated texts with one forward scan that copies untouched
 * stretches whole, and fits a name into German compounds. Both public overloads share the same
 * template, so they follow the same matching rules.
 */
#include "ViewModel/PlaceholderText.h"

#include <cstring>

namespace
{
template <typename Values>
juce::String replaced (const juce::String& text, const Values& values)
{
    // Error texts and list cells fill templates by the thousand: lengths are measured once
    // and the text between placeholders is copied in runs.
    constexpr size_t maxValues = 16;
    // Lengths of the first 16 words are kept here; those of later words are measured again at each
    // candidate position, so longer lists still work.
    size_t lengths[maxValues] = {};
    size_t index = 0;
    bool starts[128] = {};
    bool startsBeyondAscii = false;
    for (const auto& value : values)
    {
        if (index < maxValues)
            lengths[index++] = std::strlen (value.first);
        const auto first = (unsigned char) value.first[0];
        if (first < 128)
            starts[first] = true;
        else
            startsBeyondAscii = true;
    }

    juce::String result;
    result.preallocateBytes (std::strlen (text.toRawUTF8()) + 16);

    auto rest = text.getCharPointer();
    auto run = rest;
    while (! rest.isEmpty())
    {
        const auto first = *rest;
        // Most characters cannot begin a placeholder, and this table look-up skips them without
        // trying each word.
        if (first < 128 ? ! starts[first] : ! startsBeyondAscii)
        {
            ++rest;
            continue;
        }

        const std::pair<const char*, juce::String>* best = nullptr;
        size_t bestLength = 0;
        index = 0;
        for (const auto& value : values)
        {
            const auto length = index < maxValues ? lengths[index] : std::strlen (value.first);
            ++index;
            // Only a strictly longer match replaces the best one, so of two equal words the
            // earlier wins, and an empty word, with length 0, never matches.
            if (length > bestLength && (juce::juce_wchar) (unsigned char) value.first[0] == first
                && rest.compareUpTo (juce::CharPointer_ASCII (value.first), (int) length) == 0)
            {
                best = &value;
                bestLength = length;
            }
        }

        if (best != nullptr)
        {
            // First the text since the last placeholder, then the value. Both pointers then move
            // past the word, so the inserted value is never scanned.
            result.appendCharPointer (run, rest);
            result += best->second;
            rest += (int) bestLength;
            run = rest;
        }
        else
        {
            ++rest;
        }
    }
    // The tail after the last placeholder, or the whole text when nothing matched.
    result.appendCharPointer (run, rest);
    return result;
}
} // namespace

juce::String withPlaceholders (const juce::String& text,
                               std::initializer_list<std::pair<const char*, juce::String>> values)
{
    return replaced (text, values);
}

juce::String withPlaceholders (const juce::String& text, const std::vector<std::pair<const char*, juce::String>>& values)
{
    return replaced (text, values);
}

juce::String nameInCompound (const juce::String& text, const char* placeholder, const juce::String& name)
{
    // Dutch writes "FL Studio-bestand": only German couples every part.
    const auto* installed = juce::LocalisedStrings::getCurrentMappings();
    // A hyphen right after the placeholder marks the compound: "DAW-Datei" contains "DAW-", while
    // "DAW Datei" leaves the name as it is.
    if (installed == nullptr || installed->getLanguageName() != "German" || ! text.contains (juce::String (placeholder) + "-"))
        return name;
    return name.replaceCharacter (' ', '-');
}
