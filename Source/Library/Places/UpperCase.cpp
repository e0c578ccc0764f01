/*
 * Converts through ICU, from UTF-8 to its own string and back, because capitals depend on the
 * language: Turkish "i" gives "İ", not "I".
 */
#include "Library/Places/UpperCase.h"

#include "Library/Places/ActiveLanguage.h"

#include <unicode/locid.h>
#include <unicode/unistr.h>

namespace TonvikLocalisation
{
juce::String upperCase (const juce::String& text)
{
    if (text.isEmpty())
        return text;
    std::string upper;
    icu::UnicodeString::fromUTF8 (text.toRawUTF8()).toUpper (icu::Locale (activeLanguage().toRawUTF8())).toUTF8String (upper);
    return juce::String::fromUTF8 (upper.data(), (int) upper.size());
}
} // namespace TonvikLocalisation
