/*
 * Looks up built-in translation files by language code and parses each on first request, sharing
 * the result between threads.
 */
#include "UI/Theme/EmbeddedTranslations.h"

#include <TonvikBinaryData.h>

#include <map>
#include <memory>
#include <mutex>

namespace EmbeddedTranslations
{
juce::String text (const juce::String& code)
{
    if (! languageCodes.contains (code))
        return {};

    int size = 0;
    const auto resourceName = code + "_txt";
    if (const char* data = TonvikBinary::getNamedResource (resourceName.toRawUTF8(), size))
        return juce::String::fromUTF8 (data, size);
    return {};
}

const juce::LocalisedStrings* strings (const juce::String& code)
{
    static std::mutex lock;
    static std::map<juce::String, std::unique_ptr<const juce::LocalisedStrings>> read;
    // Held while parsing too, so two threads cannot read the same code twice.
    const std::scoped_lock held (lock);
    if (const auto found = read.find (code); found != read.end())
        return found->second.get();
    const auto file = text (code);
    // The entry is made even without a file, so a null result is remembered as well.
    auto& entry = read[code];
    if (file.isNotEmpty())
        entry = std::make_unique<const juce::LocalisedStrings> (file, false);
    return entry.get();
}
} // namespace EmbeddedTranslations
