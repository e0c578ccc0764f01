/*
 * Checks how search::parse cuts typed text into terms: which kind each gets, what a quoted phrase
 * keeps, and how bytes beyond ASCII are taken. Each row of a table pairs a text with the terms it
 * should give, and describe turns both lists into strings, so a mismatch prints the terms
 * themselves.
 */
#include "FilterStudio/WordSearchParser.h"

#include <gtest/gtest.h>

namespace tonvik::test
{
namespace
{
using search::Kind;
using search::Term;

Term optional (std::string text) { return { std::move (text), false, Kind::optional }; }
Term must (std::string text) { return { std::move (text), false, Kind::must }; }
Term excluded (std::string text) { return { std::move (text), false, Kind::excluded }; }
Term phrase (std::string text, Kind kind = Kind::optional) { return { std::move (text), true, kind }; }

// Puts the text, the phrase flag, the kind as its enum number and the order of the terms into one
// string, so a single comparison covers them all.
std::string describe (const std::vector<Term>& terms)
{
    std::string out;
    for (const auto& t : terms)
        out += "[" + t.text + (t.phrase ? " phrase" : "") + " " + std::to_string ((int) t.kind) + "]";
    return out;
}

struct Case
{
    const char* text;
    std::vector<Term> terms;
};

TEST (WordSearchParser, SignsAndTheWordAndDecideEachTermsKind)
{
    // AND makes the terms on both sides must-terms, but a minus is stronger: "-kick AND snare"
    // keeps kick excluded. It joins only in capitals, without a sign or quotes, and has no effect
    // when a neighbour is missing.
    const std::vector<Case> cases {
        { "", {} },
        { " \t\r\n\v\f", {} },
        { "kick snare", { optional ("kick"), optional ("snare") } },
        { "+kick -snare", { must ("kick"), excluded ("snare") } },
        { "kick AND snare", { must ("kick"), must ("snare") } },
        { "-kick AND snare", { excluded ("kick"), must ("snare") } },
        { "kick AND -snare", { must ("kick"), excluded ("snare") } },
        { "AND kick", { optional ("kick") } },
        { "kick AND", { optional ("kick") } },
        { "kick and snare", { optional ("kick"), optional ("and"), optional ("snare") } },
        { "+AND", { must ("AND") } },
        { "\"AND\"", { phrase ("AND") } },
        { "a AND b AND c", { must ("a"), must ("b"), must ("c") } },
        // The dropped token leaves the pending AND in force.
        { "kick AND !!! snare", { must ("kick"), must ("snare") } },
        { "- kick", { optional ("kick") } },
        { "+ -", {} },
    };
    for (const auto& c : cases)
        EXPECT_EQ (describe (search::parse (c.text)), describe (c.terms)) << '"' << c.text << '"';
}

TEST (WordSearchParser, PhrasesKeepTheirInsideAndWordsKeepStrayQuotes)
{
    // A quote opens a phrase at the start of a piece or after its sign; inside a word it is a
    // plain character. The closing quote ends the term even without a blank, so "a"b gives two
    // terms.
    const std::vector<Case> cases {
        { "\"deep bass\"", { phrase ("deep bass") } },
        { "-\"deep  bass\" kick", { phrase ("deep  bass", Kind::excluded), optional ("kick") } },
        { "\"never closed kick", { phrase ("never closed kick") } },
        { "\"\" kick", { optional ("kick") } },
        { "\"a\"b", { phrase ("a"), optional ("b") } },
        { "12\"vinyl", { optional ("12\"vinyl") } },
        { "kick-drum +x+y", { optional ("kick-drum"), must ("x+y") } },
        { "!!! ... ---", {} },
    };
    for (const auto& c : cases)
        EXPECT_EQ (describe (search::parse (c.text)), describe (c.terms)) << '"' << c.text << '"';
}

TEST (WordSearchParser, BytesAboveAsciiAreWordsAndNeverWhiteSpace)
{
    // "ドラム" and a no-break space (C2 A0), which the C locale does not call white space.
    const std::string japanese = "\xe3\x83\x89\xe3\x83\xa9\xe3\x83\xa0";
    EXPECT_EQ (describe (search::parse (japanese)), describe ({ optional (japanese) }));
    // The literal is split because a hex escape takes in every hex digit after it, and b is one.
    EXPECT_EQ (describe (search::parse ("a\xc2\xa0" "b")), describe ({ optional ("a\xc2\xa0" "b") }));
    EXPECT_EQ (describe (search::parse ("\xc2\xa0")), describe ({ optional ("\xc2\xa0") }));
}
} // namespace
} // namespace tonvik::test
