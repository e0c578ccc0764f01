/*
 * Translates the report texts and reads counts in the language a report was written in, which may
 * differ from the active one. ofTitle picks that language from the first line; translate and
 * countDigits then work with its strings and number form.
 */
#include "Export/Report/ReportLanguage.h"

#include "Library/Places/ActiveLanguage.h"
#include "UI/Theme/EmbeddedTranslations.h"

namespace tonvik
{
ReportLanguage::ReportLanguage() : form (ShownNumber::current()), languageCode (TonvikLocalisation::activeLanguage()) {}

// A null `shipped` means English: translate then returns the keys unchanged.
ReportLanguage::ReportLanguage (const juce::String& code, const juce::LocalisedStrings* shipped)
    : strings (shipped),
      installed (false),
      form (ShownNumber::formOf (shipped != nullptr ? shipped->getLanguageName() : "English")),
      languageCode (code)
{
}

ReportLanguage ReportLanguage::ofTitle (const juce::String& firstLine, const char* titleKey)
{
    ReportLanguage active;
    // The active language is tried first, so it wins if several languages share a title.
    if (active.translate (titleKey) == firstLine)
        return active;
    if (firstLine == titleKey)
        return ReportLanguage ("en", nullptr);
    for (const auto& code : EmbeddedTranslations::languageCodes)
        if (const auto* shipped = EmbeddedTranslations::strings (code); shipped != nullptr && code != "en"
                                                                        && shipped->translate (titleKey) == firstLine)
            return ReportLanguage (code, shipped);
    // No language knows this title, so the active one is used.
    return active;
}

juce::String ReportLanguage::translate (const juce::String& key) const
{
    if (installed)
        return juce::translate (key);
    return strings != nullptr ? strings->translate (key) : key;
}

juce::String ReportLanguage::countDigits (const juce::String& shown) const
{
    if (shown.isEmpty())
        return {};
    juce::String digits;
    // Stays -1 until the first group mark, then counts the digits since the latest one. With a
    // point as mark, "1.204" gives "1204", while "12.04" and "1234.567" are refused.
    int sinceMark = -1;
    for (auto p = shown.getCharPointer(); ! p.isEmpty(); ++p)
    {
        const auto c = *p;
        if (c >= '0' && c <= '9')
        {
            digits << juce::String::charToString (c);
            if (sinceMark >= 0)
                ++sinceMark;
            continue;
        }
        // A group mark stands after one to three digits and before each three.
        if (c != form.groupMark || digits.isEmpty() || (sinceMark >= 0 && sinceMark != 3) || (sinceMark < 0 && digits.length() > 3))
            return {};
        sinceMark = 0;
    }
    // The last group has no mark after it, so its three digits are checked here.
    if (sinceMark >= 0 && sinceMark != 3)
        return {};
    return digits;
}
} // namespace tonvik
