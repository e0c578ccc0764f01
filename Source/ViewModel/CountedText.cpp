/*
 * Picks the grammatical form of a counted text for the installed language and puts the count in.
 * `formOf` holds the language rules, and the other functions ask it with the language name of
 * JUCE's current mappings at each call. `Pairs` differs in that it translates its patterns once,
 * when it is built.
 */
#include "ViewModel/CountedText.h"

#include "ViewModel/PlaceholderText.h"
#include "ViewModel/ShownNumber.h"

#include <cstring>

namespace
{
juce::String installedLanguage()
{
    if (const auto* installed = juce::LocalisedStrings::getCurrentMappings())
        return installed->getLanguageName();
    return "English";
}
} // namespace

namespace CountedText
{
int formOf (const juce::String& languageName, std::int64_t n)
{
    // Through unsigned digits: the most negative number has no positive counterpart.
    const auto size = n < 0 ? 0 - (std::uint64_t) n : (std::uint64_t) n;
    if (languageName == "Japanese")
        return 1;
    if (languageName == "French")
        return size <= 1 ? 0 : 1;
    if (languageName == "Polish")
    {
        if (size == 1)
            return 0;
        const auto ones = size % 10, tens = size % 100;
        // 22 ends in 2 and takes form 1. 12 ends in 2 as well but falls in the exception from 12
        // to 14, so it takes form 2, as do 0, 5 and 20.
        return ones >= 2 && ones <= 4 && ! (tens >= 12 && tens <= 14) ? 1 : 2;
    }
    return size == 1 ? 0 : 1;
}

bool isSingular (std::int64_t n)
{
    return formOf (installedLanguage(), n) == 0;
}

// The "1" is looked for in the untranslated keys. Each flag reads the key where the other count is
// plural, since a "1" in `oneOne` could belong to either count.
Pairs::Pairs (const char* oneOne, const char* oneMany, const char* manyOne, const char* manyMany)
    : patterns { juce::translate (oneOne), juce::translate (oneMany), juce::translate (manyOne), juce::translate (manyMany) },
      firstSpelledOut (std::strchr (oneMany, '1') != nullptr), secondSpelledOut (std::strchr (manyOne, '1') != nullptr)
{
}

const juce::String& Pairs::of (std::int64_t first, std::int64_t second) const
{
    // As with one count: a singular that spells out its "1" fits no other count, such as a French 0.
    const bool firstOne = isSingular (first) && (first == 1 || ! firstSpelledOut);
    const bool secondOne = isSingular (second) && (second == 1 || ! secondSpelledOut);
    // In English, 1 and 5 give 0 + 1, the `oneMany` pattern; 3 and 1 give 2 + 0, `manyOne`.
    return patterns[(firstOne ? 0 : 2) + (secondOne ? 0 : 1)];
}

juce::String form (std::int64_t n, const char* one, const char* many)
{
    const auto index = formOf (installedLanguage(), n);
    if (index == 0)
    {
        // A singular that spells out its "1" ("1 project") fits no other count, such as a
        // French 0.
        if (n == 1 || std::strchr (one, '1') == nullptr)
            return juce::translate (one);
    }

    const auto plural = juce::translate (many);
    if (! plural.containsChar ('|'))
        return plural;
    juce::StringArray forms;
    forms.addTokens (plural, "|", {});
    // Form 1 is the first part. The limit gives the last part when a translation has fewer than
    // the rule asks for, and the first when a French 0 arrives here with index 0.
    return forms[juce::jlimit (0, forms.size() - 1, index - 1)];
}
} // namespace CountedText

juce::String countedText (std::int64_t n, const char* one, const char* many)
{
    return CountedText::form (n, one, many).replace ("COUNT", ShownNumber::count (n));
}

juce::String countedText (std::int64_t n, const char* one, const char* many,
                          std::initializer_list<std::pair<const char*, juce::String>> others)
{
    std::vector<std::pair<const char*, juce::String>> values (others);
    values.emplace_back ("COUNT", ShownNumber::count (n));
    return withPlaceholders (CountedText::form (n, one, many), values);
}

void addCountedLine (juce::StringArray& lines, std::int64_t count, const char* one, const char* many)
{
    if (count <= 0)
        return;
    // Without `many` no form is chosen, so a "|" in the translation would be shown as it stands.
    lines.add (many == nullptr ? juce::translate (one).replace ("COUNT", ShownNumber::count (count)) : countedText (count, one, many));
}
