/*
 * Tests the two checks on a description that comes back as JSON: parse accepts or rejects its
 * form, and numbersPlausible compares the numbers in the text with those on the page that was
 * sent. Small builders make an answer, a parsed text or a page, so that each table row varies just
 * the part under test.
 */
#include "MusicDna/Summary/DnaSummaryCheck.h"

#include <gtest/gtest.h>

namespace
{
// The arguments are raw JSON and are pasted in unquoted, so a case can pass a wrong type or an
// empty list. The default headline has blanks inside its quotes to show that parse trims it.
juce::String answer (const juce::String& paragraphs, const juce::String& why, const juce::String& headline = "\"  Steady  \"")
{
    return "{\"headline\":" + headline + ",\"paragraphs\":" + paragraphs + ",\"why\":" + why + "}";
}

const char* const three = "[\"a\",\"b\",\"c\"]";

// The other parts hold no digits, so the verdict of numbersPlausible depends on the sentence
// alone.
MusicDnaSummaryText saying (const juce::String& sentence)
{
    MusicDnaSummaryText text;
    text.headline = "H";
    text.paragraphs = { sentence, "p", "q" };
    text.why = { "a", "b", "c" };
    return text;
}

juce::var pageWith (const juce::String& count, const juce::String& myMusic = {})
{
    juce::DynamicObject::Ptr about = new juce::DynamicObject();
    about->setProperty ("my_music", myMusic);
    juce::DynamicObject::Ptr page = new juce::DynamicObject();
    page->setProperty ("count", count);
    page->setProperty ("about_you", juce::var (about.get()));
    return juce::var (page.get());
}
} // namespace

TEST (DnaSummaryCheck, Form)
{
    struct Case
    {
        juce::String body;
        bool passes;
    };
    // The accepted form is exactly three paragraphs and three to five reasons, each a string that
    // is not blank, under a headline that is not blank.
    const Case cases[] {
        { answer (three, three), true },
        { answer (three, "[\"1\",\"2\",\"3\",\"4\",\"5\"]"), true },
        { answer ("[\"a\",\"b\"]", three), false },
        { answer ("[\"a\",\"b\",\"c\",\"d\"]", three), false },
        { answer (three, "[\"1\",\"2\"]"), false },
        { answer (three, "[\"1\",\"2\",\"3\",\"4\",\"5\",\"6\"]"), false },
        { answer ("[\"a\",3,\"c\"]", three), false },
        { answer ("[\"a\",\"  \",\"c\"]", three), false },
        { answer ("[]", three), false },
        { answer (three, three, "\"   \""), false },
        { "not json", false },
        { "{}", false },
    };
    for (const auto& c : cases)
        EXPECT_EQ (DnaSummaryCheck::parse (c.body).has_value(), c.passes) << c.body;

    const auto text = DnaSummaryCheck::parse (answer ("[\" a \",\"b\",\"c\"]", three));
    ASSERT_TRUE (text);
    EXPECT_EQ (text->headline, "Steady");
    EXPECT_EQ (text->paragraphs[0], "a");
    EXPECT_EQ (text->byline, "");
}

TEST (DnaSummaryCheck, NumbersComeFromWhatWasSent)
{
    struct Case
    {
        const char* said;
        const char* sent;
        bool passes;
    };
    // A percentage needs the same percentage on the page, while a plain number may also come from
    // a percentage. A decimal comma equals a point, but 12.0 does not equal 12. The last row
    // passes because 1.234.567 is not held to be one number that the page lacks.
    const Case cases[] {
        { "72 % of your songs", "72 % minor", true },
        { "72% of your songs", "72 songs", false },
        { "72 songs", "72 %", true },
        { "3,5 versions", "3.5 versions", true },
        { "12.0 songs", "12 songs", false },
        { "no digits at all", "", true },
        { "1.234.567", "1.234 and 567", true },
    };
    for (const auto& c : cases)
        EXPECT_EQ (DnaSummaryCheck::numbersPlausible (saying (c.said), pageWith (c.sent)), c.passes) << c.said;

    // What the user wrote about themselves makes no number plausible.
    EXPECT_FALSE (DnaSummaryCheck::numbersPlausible (saying ("118 BPM"), pageWith ("", "I like 118 BPM")));

    const auto fullwidth = juce::String (juce::CharPointer_UTF8 ("\xef\xbc\x91\xef\xbc\x92\xef\xbc\x90\xe2\x80\xaf\xef\xbc\x85"));
    const auto found = DnaSummaryCheck::numbersIn (fullwidth);
    // Full-width digits have to come out as ASCII ones, and a percentage is listed in both sets.
    EXPECT_EQ (found.all, (std::set<juce::String> { "120" }));
    EXPECT_EQ (found.percent, (std::set<juce::String> { "120" }));
}
