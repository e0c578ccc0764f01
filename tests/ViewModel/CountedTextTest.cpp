/*
 * Checks how a count becomes text: which plural form a language takes for a number, how the number
 * is written into that form, and how a text with two counts picks one of four. The first test asks
 * the plural rule directly by language name and needs no translation. The others go through JUCE's
 * current translation, which is one setting for the whole process, so each has to leave it as
 * English for the tests that run after it.
 */
#include "ShippedLanguage.h"

#include "ViewModel/CountedText.h"

#include <gtest/gtest.h>

// Which form each language gives a count: English and its like one and many, French 0 and 1
// in the singular, Japanese one form, Polish the singular, 2 to 4 and 5 and more apart.
TEST (CountedText, EachLanguageHasItsPluralRule)
{
    // The expected form is an index from 0. In Polish the last digits decide: 1502 ends in 2 and
    // takes form 1, while 112 ends in 12 and takes form 2. A negative count goes by its digits, so
    // -3 is like 3. The smallest 64-bit value has no positive counterpart to negate to; its last
    // digit, 8, gives form 2.
    const struct
    {
        const char* language;
        std::vector<std::pair<std::int64_t, int>> forms;
    } cases[] = {
        { "English", { { 0, 1 }, { 1, 0 }, { 2, 1 }, { 1501, 1 }, { -1, 0 } } },
        { "German", { { 0, 1 }, { 1, 0 }, { 2, 1 }, { 1501, 1 } } },
        { "French", { { 0, 0 }, { 1, 0 }, { 2, 1 }, { 1501, 1 } } },
        { "Japanese", { { 0, 1 }, { 1, 1 }, { 2, 1 }, { 1501, 1 } } },
        { "Polish", { { 0, 2 }, { 1, 0 }, { 2, 1 }, { 4, 1 }, { 5, 2 }, { 12, 2 }, { 14, 2 }, { 21, 2 }, { 22, 1 }, { 112, 2 },
                      { 1501, 2 }, { 1502, 1 }, { -3, 1 }, { std::numeric_limits<std::int64_t>::min(), 2 } } },
        { "Klingon", { { 1, 0 }, { 2, 1 } } },
    };
    for (const auto& c : cases)
        for (const auto& [n, form] : c.forms)
            EXPECT_EQ (CountedText::formOf (c.language, n), form) << c.language << " " << n;
}

TEST (CountedText, TheFormOfTheCountWithItsNumberInTheLanguagesForm)
{
    const struct
    {
        const char* code;
        std::vector<const char*> shown; // for 1, 2, 1501
    } cases[] = {
        { "en", { "1 project", "2 projects", "1,501 projects" } },
        { "de", { "1 Projekt", "2 Projekte", "1.501 Projekte" } },
        { "ja", { "1 件のプロジェクト", "2 件のプロジェクト", "1,501 件のプロジェクト" } },
    };
    for (const auto& c : cases)
    {
        // Stays empty for English, whose texts are the keys themselves; otherwise it lives until
        // the end of the round, past the last check.
        std::optional<ShippedLanguage> language;
        if (juce::String (c.code) != "en")
            language.emplace (c.code);
        const std::int64_t counts[] = { 1, 2, 1501 };
        for (std::size_t i = 0; i < std::size (counts); ++i)
            EXPECT_EQ (countedText (counts[i], "COUNT project", "COUNT projects"), juce::String::fromUTF8 (c.shown[i])) << c.code;
    }
}

// Polish gives its two plural forms in one translation; a singular that spells out its 1 is
// used for 1 alone.
TEST (CountedText, FormsOfOneTranslationAndASpelledOutOne)
{
    // JUCE takes ownership of the mapping. The bar separates the form for 2 to 4 from the one for
    // 5 and more.
    juce::LocalisedStrings::setCurrentMappings (new juce::LocalisedStrings (juce::String::fromUTF8 (
        "language: Polish\n"
        "\"COUNT file\" = \"COUNT plik\"\n"
        "\"COUNT files\" = \"COUNT pliki|COUNT plików\"\n"
        "\"COUNT tracks\" = \"Ścieżki: COUNT\"\n"), false));
    // 1501 stays ungrouped while 12502 gets a no-break space; its literal is split so that the hex
    // escape does not swallow the digits 502.
    const std::pair<std::int64_t, const char*> files[] = { { 1, "1 plik" }, { 2, "2 pliki" }, { 5, "5 plików" },
                                                           { 22, "22 pliki" }, { 25, "25 plików" }, { 1501, "1501 plików" }, { 12502, "12\xc2\xa0" "502 pliki" } };
    for (const auto& [n, shown] : files)
        EXPECT_EQ (countedText (n, "COUNT file", "COUNT files"), juce::String::fromUTF8 (shown)) << n;
    EXPECT_EQ (countedText (5, "COUNT track", "COUNT tracks"), juce::String::fromUTF8 ("Ścieżki: 5")) << "one form for all plurals";
    EXPECT_EQ (countedText (3, "COUNT track", "COUNT tracks"), juce::String::fromUTF8 ("Ścieżki: 3"));

    juce::LocalisedStrings::setCurrentMappings (new juce::LocalisedStrings ("language: French\n", false));
    // French puts 0 in the singular, but a singular without COUNT would claim 1, so the plural is
    // taken; with COUNT the singular stays.
    EXPECT_EQ (countedText (0, "1 project", "COUNT projects"), "0 projects") << "no 1 for a French 0";
    EXPECT_EQ (countedText (0, "COUNT project", "COUNT projects"), "0 project");
    const CountedText::Pairs spelled ("1 plugin in 1 project", "1 plugin in TOTAL projects", "COUNT plugins in 1 project",
                                      "COUNT plugins in TOTAL projects");
    EXPECT_EQ (spelled.of (0, 0), "COUNT plugins in TOTAL projects") << "no 1 for a French 0 of either count";
    EXPECT_EQ (spelled.of (1, 0), "1 plugin in TOTAL projects");
    EXPECT_EQ (spelled.of (0, 1), "COUNT plugins in 1 project");
    const CountedText::Pairs placeholders ("MISSING of TOTAL sample is missing", "MISSING of TOTAL samples is missing",
                                           "MISSING of TOTAL samples missing", "MISSING of TOTAL samples missing");
    EXPECT_EQ (placeholders.of (0, 0), "MISSING of TOTAL sample is missing");
    juce::LocalisedStrings::setCurrentMappings (nullptr);
    EXPECT_EQ (countedText (1, "1 project", "COUNT projects"), "1 project");
}
