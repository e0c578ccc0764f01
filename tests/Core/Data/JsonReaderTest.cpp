/*
 * Feeds JSON text to readJson and checks the resulting value tree or, for refused text, the exact
 * message. Refusals carry a German reason and the offset at which reading stopped, and both are
 * compared literally, so a changed wording or position fails a test. The accepting tests go
 * through valueOf, which also checks that no error was reported, and then look at kinds, decoded
 * text, member order and nesting depth.
 */
#include "Core/Data/JsonReader.h"

#include <gtest/gtest.h>

#include <string>

using tonvik::JsonRead;
using tonvik::JsonValue;
using tonvik::readJson;
using Kind = tonvik::JsonValue::Kind;

namespace
{
// Passes the length along with the pointer, so the end of the text is set by its size and not by a
// terminating zero.
JsonRead read (const std::string& text)
{
    return readJson (text.data(), text.size());
}

/** The top value of a read that must succeed. */
JsonValue valueOf (const std::string& text)
{
    auto result = read (text);
    // The ASSERT macros return without a value and cannot stand in a function that has a result.
    // The failure is recorded instead, and the default value below lets the caller carry on.
    EXPECT_EQ (result.error, "");
    EXPECT_TRUE (result.value.has_value());
    return result.value.value_or (JsonValue {});
}

std::string repeated (const std::string& part, int times)
{
    std::string text;
    for (int i = 0; i < times; ++i)
        text += part;
    return text;
}
} // namespace

TEST (JsonReader, RefusesWithReasonAndOffset)
{
    struct Case
    {
        std::string input;
        // Offsets count bytes from 0. A wrong word is reported at its first mismatch, so "trUe"
        // gives 2, and malformed UTF-8 at the first byte of its sequence. A lone surrogate is
        // reported behind the escape that exposed it: 7 after one escape, 13 after two. Whatever
        // starts no other kind of value is taken for a number, which is why a byte order mark or
        // the ] in "[1,]" yields "Zahl erwartet".
        std::string error;
    };

    // The nesting rows give the offset of the 257th opening bracket. Arrays take one byte per
    // level, so it sits at 256; {"a": takes five, giving 256 * 5 = 1280; [{"a": opens two levels
    // in six bytes, giving 128 * 6 = 768. A million brackets stop at 256 as well, since the limit
    // applies on the way in and the rest is not reached.
    const Case cases[] = {
        { "", "Text endet vor dem Wert an Stelle 0" },
        { "   ", "Text endet vor dem Wert an Stelle 3" },
        { "[1,", "Text endet vor dem Wert an Stelle 3" },
        { "\xEF\xBB\xBF{}", "Zahl erwartet an Stelle 0" },
        { "01", "Zeichen nach dem Wert an Stelle 1" },
        { "1 2", "Zeichen nach dem Wert an Stelle 2" },
        { "truex", "Zeichen nach dem Wert an Stelle 4" },
        { "-", "Zahl erwartet an Stelle 1" },
        { "+1", "Zahl erwartet an Stelle 0" },
        { ".5", "Zahl erwartet an Stelle 0" },
        { "[1,]", "Zahl erwartet an Stelle 3" },
        { "1.", "Ziffer nach dem Punkt erwartet an Stelle 2" },
        { "1.e5", "Ziffer nach dem Punkt erwartet an Stelle 2" },
        { "1e", "Ziffer im Exponenten erwartet an Stelle 2" },
        { "1E+", "Ziffer im Exponenten erwartet an Stelle 3" },
        { "tru", "unbekanntes Wort an Stelle 3" },
        { "trUe", "unbekanntes Wort an Stelle 2" },
        { "nul1", "unbekanntes Wort an Stelle 3" },
        { "fals", "unbekanntes Wort an Stelle 4" },
        { "[1 2]", "Komma oder ] erwartet an Stelle 3" },
        { "[1", "Komma oder ] erwartet an Stelle 2" },
        { "{1:2}", "Schluessel erwartet an Stelle 1" },
        { "{\"a\":1,}", "Schluessel erwartet an Stelle 7" },
        { "{\"a\":1,", "Schluessel erwartet an Stelle 7" },
        { "{\"a\" 1}", "Doppelpunkt erwartet an Stelle 5" },
        { "{\"a\"", "Doppelpunkt erwartet an Stelle 4" },
        { "{\"a\":1 \"b\":2}", "Komma oder } erwartet an Stelle 7" },
        { "{\"a\":1", "Komma oder } erwartet an Stelle 6" },
        { "\"abc", "Text endet im Text an Stelle 4" },
        { "\"a\x01\"", "Steuerzeichen im Text an Stelle 2" },
        { "\"a\nb\"", "Steuerzeichen im Text an Stelle 2" },
        { "\"\\", "Text endet im Escape an Stelle 2" },
        { "\"\\x\"", "ungueltiges Escape an Stelle 2" },
        { "\"\\U0041\"", "ungueltiges Escape an Stelle 2" },
        { "\"\\u12", "Text endet im Escape an Stelle 5" },
        { "\"\\u12g4\"", "ungueltiges \\u-Escape an Stelle 5" },
        { "\"\\uDC00\"", "einzelnes Ersatzzeichen an Stelle 7" },
        { "\"\\uD800\"", "einzelnes Ersatzzeichen an Stelle 7" },
        { "\"\\uD800x\"", "einzelnes Ersatzzeichen an Stelle 7" },
        { "\"\\uD800\\u0041\"", "einzelnes Ersatzzeichen an Stelle 13" },
        { "\"\\uD800\\uD800\"", "einzelnes Ersatzzeichen an Stelle 13" },
        { "\"x\xC3\"", "ungueltiges UTF-8 an Stelle 2" },
        { "\"x\xC3", "ungueltiges UTF-8 an Stelle 2" },
        { "\"\x80\"", "ungueltiges UTF-8 an Stelle 1" },
        { "\"\xC1\xBF\"", "ungueltiges UTF-8 an Stelle 1" },
        { "\"\xE0\x81\x81\"", "ungueltiges UTF-8 an Stelle 1" },
        { "\"\xF0\x8F\xBF\xBF\"", "ungueltiges UTF-8 an Stelle 1" },
        { "\"\xED\xA0\x80\"", "ungueltiges UTF-8 an Stelle 1" },
        { "\"\xF4\x90\x80\x80\"", "ungueltiges UTF-8 an Stelle 1" },
        { "\"\xF5\x80\x80\x80\"", "ungueltiges UTF-8 an Stelle 1" },
        { repeated ("[", 257) + repeated ("]", 257), "zu tief geschachtelt an Stelle 256" },
        { repeated ("{\"a\":", 257) + "1" + repeated ("}", 257), "zu tief geschachtelt an Stelle 1280" },
        { repeated ("[{\"a\":", 129), "zu tief geschachtelt an Stelle 768" },
        { repeated ("[", 1000000), "zu tief geschachtelt an Stelle 256" },
    };

    for (const auto& c : cases)
    {
        // Cut to 60 bytes because the longest input has a million and would flood the output of a
        // failure.
        SCOPED_TRACE (c.input.substr (0, 60));
        const auto result = read (c.input);
        // A refused text must leave no partly read value behind.
        EXPECT_FALSE (result.value.has_value());
        EXPECT_EQ (result.error, c.error);
    }
}

TEST (JsonReader, AcceptsTwoHundredFiftySixNestedContainers)
{
    const auto arrays = valueOf (repeated ("[", 256) + repeated ("]", 256));
    // Starts at 1 for the outermost array, and each step to a first item adds one. The innermost
    // array is empty and ends the loop, so 256 brackets count as 256.
    int depth = 1;
    for (const auto* v = &arrays; ! v->items.empty(); v = &v->items.front())
        ++depth;
    EXPECT_EQ (depth, 256);

    // The empty object in the middle is a level of its own: 255 + 1 = 256, exactly the limit.
    const auto objects = read (repeated ("{\"a\":", 255) + "{}" + repeated ("}", 255));
    EXPECT_EQ (objects.error, "");
}

TEST (JsonReader, ReadsTopLevelScalarsAndKeepsNumberTexts)
{
    struct Case
    {
        std::string input;
        Kind kind;
        // For numbers this is the source text, not a normalised form: "1.50e+03" keeps its
        // trailing zero, and thirty digits survive that no 64-bit integer could hold. The literals
        // null, true and false leave it empty, as their kind says everything.
        std::string text;
    };

    const Case cases[] = {
        { "null", Kind::null, "" },
        { " true ", Kind::trueValue, "" },
        { "\tfalse\r\n", Kind::falseValue, "" },
        { "\"x\"", Kind::string, "x" },
        { "0", Kind::number, "0" },
        { "-0", Kind::number, "-0" },
        { "1.50e+03", Kind::number, "1.50e+03" },
        { "-12.5E-3", Kind::number, "-12.5E-3" },
        { "120.000", Kind::number, "120.000" },
        { "123456789012345678901234567890", Kind::number, "123456789012345678901234567890" },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.input);
        const auto value = valueOf (c.input);
        EXPECT_EQ (value.kind, c.kind);
        EXPECT_EQ (value.text, c.text);
    }
}

TEST (JsonReader, DecodesStrings)
{
    struct Case
    {
        std::string input;
        std::string text;
    };

    const Case cases[] = {
        { R"("\"\/\\\b\f\n\r\t")", "\"/\\\b\f\n\r\t" },
        { R"("\u0000")", std::string (1, '\0') },
        { R"("\u0041\u00e9\u20AC")", "A\xC3\xA9\xE2\x82\xAC" },
        { R"("\uD83D\uDE00")", "\xF0\x9F\x98\x80" },
        { R"("\uDBFF\uDFFF")", "\xF4\x8F\xBF\xBF" },
        { "\"\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80\x7F\"", "\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80\x7F" },
        { "\"plain \\n and \xC3\xA9 mixed\"", "plain \n and \xC3\xA9 mixed" },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.input);
        const auto value = valueOf (c.input);
        EXPECT_EQ (value.kind, Kind::string);
        EXPECT_EQ (value.text, c.text);
    }
}

TEST (JsonReader, KeepsMembersAndItemsInOrder)
{
    const auto value = valueOf (R"( { "b" : [1, "two", null, [], {}], "a": true, "b": false, "": 3 } )");
    ASSERT_EQ (value.kind, Kind::object);
    // Both members named "b" are kept, so callers that walk the list see the duplicates.
    ASSERT_EQ (value.members.size(), 4u);
    EXPECT_EQ (value.members[0].first, "b");
    EXPECT_EQ (value.members[1].first, "a");
    EXPECT_EQ (value.members[2].first, "b");
    EXPECT_EQ (value.members[3].first, "");

    const auto& items = value.members[0].second.items;
    ASSERT_EQ (items.size(), 5u);
    EXPECT_EQ (items[0].text, "1");
    EXPECT_EQ (items[1].text, "two");
    EXPECT_EQ (items[2].kind, Kind::null);
    EXPECT_EQ (items[3].kind, Kind::array);
    EXPECT_EQ (items[4].kind, Kind::object);

    // A repeated name is ambiguous and gives nothing; a name that occurs once still works.
    EXPECT_EQ (value.member ("b"), nullptr);
    // Stops the test before the pointer is dereferenced on the following line.
    ASSERT_NE (value.member ("a"), nullptr);
    EXPECT_EQ (value.member ("a")->kind, Kind::trueValue);
    // The empty string is a name like others and must not be mistaken for an absent member.
    EXPECT_NE (value.member (""), nullptr);
    EXPECT_EQ (value.member ("c"), nullptr);
    // Asking a number for a member is allowed and answers nullptr, so callers need not check the
    // kind first.
    EXPECT_EQ (items[0].member ("b"), nullptr);
}

TEST (JsonReader, NullTextIsEmpty)
{
    EXPECT_EQ (readJson (nullptr, 0).error, "Text endet vor dem Wert an Stelle 0");
    // With a null pointer the stated size is ignored; trusting the 10 would read through null.
    EXPECT_EQ (readJson (nullptr, 10).error, "Text endet vor dem Wert an Stelle 0");
}
