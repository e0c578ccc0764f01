#include "FilterStudio/StudioWordSearch.h"

#include <gtest/gtest.h>

namespace tonvik::test
{
namespace
{
using Ids = std::set<std::int64_t>;

TEST (StudioWordSearch, TermsWithoutALetterOrDigitAreNoSearch)
{
    EXPECT_TRUE (parseStudioSearch ("").empty());
    EXPECT_TRUE (parseStudioSearch ("   ").empty());
    // A no-break space passes the parser as a word but holds nothing the index can find.
    EXPECT_TRUE (parseStudioSearch (juce::String::fromUTF8 ("\xc2\xa0 !!")).empty());

    const auto terms = parseStudioSearch (juce::String::fromUTF8 ("kick \xc2\xa0 -\xc3\xa9t\xc3\xa9 \"deep bass\""));
    ASSERT_EQ (terms.size(), 3u);
    EXPECT_EQ (terms[0].text, "kick");
    EXPECT_EQ (terms[1].text, "\xc3\xa9t\xc3\xa9");
    EXPECT_EQ (terms[1].kind, search::Kind::excluded);
    EXPECT_EQ (terms[2].text, "deep bass");
    EXPECT_TRUE (terms[2].phrase);
}

TEST (StudioWordSearch, TermsCombineByTheirKinds)
{
    const Ids all { 1, 2, 3, 4, 5, 6 };
    struct Case
    {
        const char* text;
        std::vector<Ids> hits;
        Ids expected;
    };
    const std::vector<Case> cases {
        { "+bass +sunset", { { 1, 2, 3 }, { 2, 3, 4 } }, { 2, 3 } },
        { "bass sub", { { 1, 2 }, { 2, 5 } }, { 1, 2, 5 } },
        { "kick -808", { { 1, 2, 3 }, { 3 } }, { 1, 2 } },
        { "-808", { { 3, 9 } }, { 1, 2, 4, 5, 6 } },
        // A must-term with optional ones keeps what has it and at least one of the others.
        { "+bass kick snare", { { 1, 2, 3, 4 }, { 1 }, { 4, 6 } }, { 1, 4 } },
        { "+bass kick", { { 1, 2 }, {} }, {} },
        { "+bass +kick -snare hat", { { 1, 2, 3, 4 }, { 2, 3, 4 }, { 4 }, { 3, 4, 5 } }, { 3 } },
        { "bass -bass", { { 1, 2 }, { 2 } }, { 1 } },
    };
    for (const auto& c : cases)
        EXPECT_EQ (matchStudioTerms (parseStudioSearch (c.text), c.hits, all), c.expected) << c.text;

    EXPECT_EQ (matchStudioTerms ({}, {}, all), all) << "no terms let everything pass";
}
} // namespace
} // namespace tonvik::test
