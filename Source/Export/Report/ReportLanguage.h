#pragma once

#include "ViewModel/ShownNumber.h"

#include <juce_core/juce_core.h>

/** The language a report was written in, with its words and its way of writing numbers. A
    report's lines are found again by the texts of the language that wrote them, so a report
    reads back whichever language the user has chosen since. */
namespace tonvik
{
class ReportLanguage
{
public:
    /** The installed language, in which the reports are written. */
    ReportLanguage();

    /** The language whose translation of `titleKey` is the report's first line: the installed
        one when it is, else the first shipped language whose title it is, else the installed
        one. */
    static ReportLanguage ofTitle (const juce::String& firstLine, const char* titleKey);

    /** `key` in this language; a key without a translation comes back unchanged. */
    juce::String translate (const juce::String& key) const;

    const ShownNumber::Form& numbers() const noexcept { return form; }

    /** The language's code ("de"), for the page's lang attribute. */
    const juce::String& code() const noexcept { return languageCode; }

    /** The text of a count as this language writes it ("4.419"), back to its plain digits;
        empty when it is not such a count. */
    juce::String countDigits (const juce::String& shown) const;

private:
    ReportLanguage (const juce::String& code, const juce::LocalisedStrings* strings);

    /** Null: the installed translations, or English without any. */
    const juce::LocalisedStrings* strings = nullptr;
    bool installed = true;
    ShownNumber::Form form;
    juce::String languageCode;
};
} // namespace tonvik
