/*
 * Checks the accessors that turn a JsonValue into an integer, a double, a bool or a string, and
 * the writer that turns text into a JSON string literal. The accessors take a pointer and answer
 * "nothing" for null, for another kind and for a number they cannot represent, so a lookup result
 * can be passed on directly. Most values are put together by hand, while the member lookup and the
 * round trip at the end go through readJson.
 */
#include "Core/Data/JsonReader.h"
#include "Core/Data/JsonValue.h"

#include "Core/CommaDecimalLocale.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <type_traits>

using tonvik::JsonValue;
using Kind = tonvik::JsonValue::Kind;

namespace
{
// Sets the fields directly instead of reading JSON, so texts that readJson refuses, such as "+1",
// "01" or an empty one, can reach the accessors too.
JsonValue number (std::string text)
{
    JsonValue value;
    value.kind = Kind::number;
    value.text = std::move (text);
    return value;
}

JsonValue ofKind (Kind kind, std::string text = {})
{
    JsonValue value;
    value.kind = kind;
    value.text = std::move (text);
    return value;
}
} // namespace

// A fraction or exponent rules a number out even where its value is whole: "1.0" and "1e3" both
// give nothing.
TEST (JsonValue, IntegerReadsOnlyPlainDigitsWithinSixtyFourBits)
{
    struct Case
    {
        std::string text;
        std::optional<std::int64_t> expected;
    };

    // The negative range reaches one further than the positive, so 9223372036854775808 is valid
    // only with a minus sign. 18446744073709551616 is 2^64 and would wrap to 0 in unsigned 64-bit
    // arithmetic. 18 nines stay below 2^63 while 19 digits may not. Leading zeros lengthen the run
    // without raising the value, so length alone must not refuse a number.
    const Case cases[] = {
        { "0", 0 },
        { "-0", 0 },
        { "42", 42 },
        { "-17", -17 },
        { "9223372036854775807", std::numeric_limits<std::int64_t>::max() },
        { "-9223372036854775808", std::numeric_limits<std::int64_t>::min() },
        { "9223372036854775808", std::nullopt },
        { "-9223372036854775809", std::nullopt },
        { "18446744073709551616", std::nullopt },
        // Around the longest digit run that needs no overflow check.
        { "999999999999999999", 999999999999999999 },
        { "-999999999999999999", -999999999999999999 },
        { "1000000000000000000", 1000000000000000000 },
        { "-1000000000000000000", -1000000000000000000 },
        { "12a", std::nullopt },
        { "0000000000000000000042", 42 },
        { "1.0", std::nullopt },
        { "1e3", std::nullopt },
        { "1.50e+03", std::nullopt },
        { "", std::nullopt },
        { "-", std::nullopt },
        { "+1", std::nullopt },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.text);
        const auto value = number (c.text);
        EXPECT_EQ (tonvik::jsonInteger (&value), c.expected);
    }

    // Digits inside a JSON string are not converted; the kind decides before the text is looked
    // at.
    const auto digitsAsString = ofKind (Kind::string, "5");
    EXPECT_EQ (tonvik::jsonInteger (&digitsAsString), std::nullopt);
    EXPECT_EQ (tonvik::jsonInteger (nullptr), std::nullopt);
}

TEST (JsonValue, MemberTellsApartNamesOfOneLengthAndFirstByte)
{
    // "note" and "nota" differ only in the last byte, as do "notes" and "note2". A comparison that
    // stopped at length and first byte would return the wrong member, or find "nate" and "note3",
    // which are absent.
    const std::string text = R"({"note":1,"nota":2,"n":3,"":4,"notes":5,"note2":6})";
    const auto read = tonvik::readJson (text.data(), text.size());
    ASSERT_TRUE (read.value);
    // Hides the helper of the same name for the rest of this test: here the argument is a member's
    // name, not the text of a number.
    const auto number = [&] (std::string_view name)
    {
        const auto* member = read.value->member (name);
        return member != nullptr ? tonvik::jsonInteger (member) : std::nullopt;
    };
    EXPECT_EQ (number ("note"), 1);
    EXPECT_EQ (number ("nota"), 2);
    EXPECT_EQ (number ("n"), 3);
    EXPECT_EQ (number (""), 4);
    EXPECT_EQ (number ("notes"), 5);
    EXPECT_EQ (number ("note2"), 6);
    EXPECT_EQ (number ("nate"), std::nullopt);
    EXPECT_EQ (number ("note3"), std::nullopt);
}

TEST (JsonValue, NumberReadsFiniteValuesOnly)
{
    struct Case
    {
        std::string text;
        std::optional<double> expected;
    };

    // The two ends of the range differ: "1e-400" is too small for a double and becomes 0, while
    // "1e400" is too large and gives nothing instead of infinity.
    const Case cases[] = {
        { "1.50e+03", 1500.0 },
        { "-0.25", -0.25 },
        { "7", 7.0 },
        { "1e-400", 0.0 },
        { "1e400", std::nullopt },
        { "-1e400", std::nullopt },
        // Texts the C library would read but that are not decimal numbers.
        { " 1", std::nullopt },
        { "1 ", std::nullopt },
        { "0x10", std::nullopt },
        { "inf", std::nullopt },
        { "nan", std::nullopt },
        { "", std::nullopt },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.text);
        const auto value = number (c.text);
        EXPECT_EQ (tonvik::jsonNumber (&value), c.expected);
    }

    const auto minusZero = number ("-0");
    ASSERT_TRUE (tonvik::jsonNumber (&minusZero).has_value());
    // -0.0 == 0.0 holds, so an equality check could not notice a lost sign; signbit can.
    EXPECT_TRUE (std::signbit (*tonvik::jsonNumber (&minusZero)));

    const auto numberAsString = ofKind (Kind::string, "1.5");
    EXPECT_EQ (tonvik::jsonNumber (&numberAsString), std::nullopt);
    EXPECT_EQ (tonvik::jsonNumber (nullptr), std::nullopt);
}

TEST (JsonValue, NumberIgnoresTheUsersLocale)
{
    // Must be in force before jsonNumber runs. Under a decimal comma, a conversion that follows
    // the C locale would stop at the point and turn "1.5" into 1.
    tonvik::test::CommaDecimalLocale german;
    if (! german.active())
        GTEST_SKIP() << "no German locale can be made on this machine";

    const auto value = number ("1.5");
    EXPECT_EQ (tonvik::jsonNumber (&value), 1.5);
}

TEST (JsonValue, BoolAndStringAnswerOnlyForTheirKinds)
{
    const auto yes = ofKind (Kind::trueValue);
    const auto no = ofKind (Kind::falseValue);
    const auto none = ofKind (Kind::null);
    const auto text = ofKind (Kind::string, "abc");
    const auto digits = number ("12");

    EXPECT_EQ (tonvik::jsonBool (&yes), true);
    EXPECT_EQ (tonvik::jsonBool (&no), false);
    // JSON null is not false: it gives no answer, so callers can tell an unset value from a real
    // one.
    EXPECT_EQ (tonvik::jsonBool (&none), std::nullopt);
    EXPECT_EQ (tonvik::jsonBool (&text), std::nullopt);
    EXPECT_EQ (tonvik::jsonBool (nullptr), std::nullopt);

    // The text comes back as a pointer, so nullptr can mean "not a string" while an empty string
    // remains a valid answer.
    ASSERT_NE (tonvik::jsonString (&text), nullptr);
    EXPECT_EQ (*tonvik::jsonString (&text), "abc");
    EXPECT_EQ (tonvik::jsonString (&digits), nullptr);
    EXPECT_EQ (tonvik::jsonString (&yes), nullptr);
}

TEST (JsonValue, NullArgumentPicksTheAccessor)
{
    // Two overloads share this name: one reads the text of a value, the other writes a literal. A
    // bare nullptr could also convert to a string type, and making a string from null is
    // undefined, so the choice is pinned at compile time.
    static_assert (std::is_same_v<decltype (tonvik::jsonString (nullptr)), const std::string*>);
    static_assert (std::is_same_v<decltype (tonvik::jsonString ("text")), std::string>);
    static_assert (std::is_same_v<decltype (tonvik::jsonString (std::string ("text"))), std::string>);

    EXPECT_EQ (tonvik::jsonString (nullptr), nullptr);
    const JsonValue* absent = nullptr;
    EXPECT_EQ (tonvik::jsonString (absent), nullptr);
}

TEST (JsonValue, WritesStringLiterals)
{
    struct Case
    {
        std::string text;
        std::string literal;
    };

    const Case cases[] = {
        { "", R"("")" },
        { "Bass", R"("Bass")" },
        { "say \"hi\"", R"("say \"hi\"")" },
        { "C:\\x", R"("C:\\x")" },
        { "\b\t\n\f\r", R"("\b\t\n\f\r")" },
        { std::string ("\x00\x01\x1F", 3), R"("\u0000\u0001\u001f")" },
        { "\x7F/", "\"\x7F/\"" },
        { "\xC3\xA9\xF0\x9F\x98\x80", "\"\xC3\xA9\xF0\x9F\x98\x80\"" },
        // Raw bytes of a file name or a file: shown as text, so the literal stays UTF-8.
        { "Gr\xFC\xDF.als", R"("Gr\\xFC\\xDF.als")" },
        { "cut \xC3", R"("cut \\xC3")" },
        { "\xC0\xAF \xED\xA0\x80 \xC3\xA9", "\"\\\\xC0\\\\xAF \\\\xED\\\\xA0\\\\x80 \xC3\xA9\"" },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.literal);
        EXPECT_EQ (tonvik::jsonString (c.text), c.literal);
    }
}

TEST (JsonValue, WrittenLiteralsReadBackUnchanged)
{
    std::string everyAsciiByte;
    // Ends before 0x80 because single bytes from there on are not valid UTF-8 and would be written
    // as visible text, which does not read back as the same byte. The sequences appended below
    // cover two, three and four bytes.
    for (int b = 0; b < 0x80; ++b)
        everyAsciiByte += (char) b;
    everyAsciiByte += "\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80";

    const auto literal = tonvik::jsonString (everyAsciiByte);
    // The text starts with a zero byte, which the literal carries as an escape; reading must
    // restore it along with the others.
    const auto read = tonvik::readJson (literal.data(), literal.size());
    ASSERT_EQ (read.error, "");
    EXPECT_EQ (read.value->text, everyAsciiByte);
}
