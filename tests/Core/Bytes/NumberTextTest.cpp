/*
 * Checks the conversions between doubles and decimal text in both directions: which texts count as
 * numbers, which value they give, and how a value is written with or without an exponent. Tables
 * pin the edge cases, and long runs of generated input are compared with a reference, which is
 * strtod_l in the "C" locale, std::to_chars or another of the tested functions. The generators
 * have fixed seeds, so a failure comes back on the next run. Where the sign of zero matters, bits
 * are compared, because == holds 0.0 and -0.0 equal. Functions that can fail return an empty
 * optional, or false in the appending form.
 */
#include "Core/Bytes/NumberText.h"

#include "Core/CommaDecimalLocale.h"

#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>
#include <locale.h>
#include <random>
#include <vector>

using namespace tonvik;

namespace
{
// The missing result, typed so that it can stand in a table beside real texts.
const std::optional<std::string> absent;
}

TEST (NumberText, XsDoubleAcceptsOnlyTheSchemaForms)
{
    for (const char* text : { "1", "-1.5E-3", "+.5", "5.", ".5", "-0.25", "INF", "-INF", "NaN", "1e+5", "007" })
        EXPECT_TRUE (isXsDouble (text)) << text;

    // The C library's strtod would read several of these, such as "0x10", " 1" and "inf", so the
    // schema check cannot be replaced by a call to it.
    for (const char* text : { "", "+", ".", "-.", "1e", "1e+", "1.2.3", " 1", "1 ", "0x10", "+INF", "-NaN",
                              "inf", "1,5", "e5", "1e5.0", "--1" })
        EXPECT_FALSE (isXsDouble (text)) << '"' << text << '"';

    // The check goes by form and not by size: 1e400 is written as a finite number, though
    // readFiniteDouble finds no double for it.
    EXPECT_TRUE (isFiniteXsDouble ("1e400"));
    for (const char* text : { "INF", "-INF", "NaN" })
        EXPECT_FALSE (isFiniteXsDouble (text)) << text;

    // The view may point into a longer buffer; only its own bytes count.
    const std::string_view inside = std::string_view ("12x").substr (0, 2);
    EXPECT_TRUE (isXsDouble (inside));
    EXPECT_EQ (readFiniteDouble (inside), 12.0);
}

TEST (NumberText, ReadFiniteDouble)
{
    EXPECT_EQ (readFiniteDouble ("+3"), 3.0);
    EXPECT_EQ (readFiniteDouble ("-1.5E-3"), -0.0015);
    EXPECT_EQ (readFiniteDouble ("5."), 5.0);
    // Too small is not an error: the value rounds to zero, while 1e400 below is too large and
    // gives nothing.
    EXPECT_EQ (readFiniteDouble ("1e-400"), 0.0);

    const auto negativeZero = readFiniteDouble ("-0");
    ASSERT_TRUE (negativeZero);
    EXPECT_EQ (*negativeZero, 0.0);
    // The comparison above passes for either zero, so the sign needs a check of its own.
    EXPECT_TRUE (std::signbit (*negativeZero));

    for (const char* text : { "NaN", "INF", "-INF", "1e400", "-1e400", "", "abc", "1,5", "0x1p3", "infinity" })
        EXPECT_EQ (readFiniteDouble (text), std::nullopt) << text;

    // The last digit adds 1e-301, far less than half the gap of about 2.2e-16 between 1.0 and the
    // next double, so the value is 1.0 exactly. The text has 303 characters, which a fixed buffer
    // in the reader might not hold.
    const std::string longText = "1." + std::string (300, '0') + "1";
    EXPECT_EQ (readFiniteDouble (longText), 1.0);
}

TEST (NumberText, ReadFiniteDoubleAgreesWithTheCLibraryToTheLastBit)
{
    // Short texts take a quicker way than the C library; the value must be the very same.
    const auto cLocale = newlocale (LC_ALL_MASK, "C", static_cast<locale_t> (nullptr));
    const auto same = [cLocale] (const std::string& text)
    {
        const auto ours = readFiniteDouble (text);
        const auto theirs = strtod_l (text.c_str(), nullptr, cLocale);
        // No value counts as a difference, since each text given to this lambda is a finite
        // number.
        return ours && std::memcmp (&*ours, &theirs, sizeof (double)) == 0;
    };

    // The first entries lie around 2^53, up to which a double holds each integer: 9007199254740993
    // falls halfway between two doubles and goes to the even one, 9007199254740992. 1e22 is the
    // largest power of ten a double holds exactly and 1e23 the first it does not, so scaling by a
    // power of ten in one step stops being exact there.
    for (const char* text : { "9007199254740992", "9007199254740993", "18014398509481985", "1e22", "1e23", "-1e-22", "1e-23",
                              "0.1", "0.787402", "4.35", "-0.0", "+.5e-22", "123456789012345.6", "1234567890123456.7",
                              "0.0000000000000000000000000000001", "100000000000000000000000", "5e-324", "1.7976931348623157e308" })
        EXPECT_TRUE (same (text)) << text;

    std::mt19937_64 random (104);
    for (int i = 0; i < 20000; ++i)
    {
        std::string text = random() % 4 == 0 ? "-" : "";
        const auto digitCount = 1 + random() % 18;
        // May equal digitCount, which the loop below never reaches; the text then has no point.
        // With three digits, 0 gives ".123", 1 gives "1.23" and 3 gives "123".
        const auto point = random() % (digitCount + 1);
        for (std::uint64_t d = 0; d < digitCount; ++d)
        {
            if (d == point)
                text += '.';
            text += static_cast<char> ('0' + random() % 10);
        }
        // Exponents run from -30 to 30, across the exact powers of ten on both sides. The cast
        // comes before the subtraction, which would wrap around in unsigned arithmetic.
        if (random() % 3 == 0)
            text += "e" + std::to_string (static_cast<int> (random() % 61) - 30);
        ASSERT_TRUE (same (text)) << text;
    }
    freelocale (cLocale);
}

TEST (NumberText, ReadFiniteDoubleTakesExactlyTheFiniteSchemaFormsAtTheCLibrarysValue)
{
    // The reference is the schema check followed by strtod: the one reading must keep both its
    // decisions and its values, also for long digit runs, big exponents and subnormal results.
    const auto cLocale = newlocale (LC_ALL_MASK, "C", static_cast<locale_t> (nullptr));
    const auto agrees = [cLocale] (const std::string& text)
    {
        std::optional<double> expected;
        // Texts that fail the schema check leave expected empty, so readFiniteDouble must refuse
        // them too. An empty text stops here, which the call to front() below relies on.
        if (isFiniteXsDouble (text))
        {
            const auto unsigned_ = text.front() == '+' ? text.substr (1) : text;
            const double value = strtod_l (unsigned_.c_str(), nullptr, cLocale);
            // A text of valid form can still overflow, as 1e1000 does; the reference then has no
            // value either.
            if (std::isfinite (value))
                expected = value;
        }
        const auto ours = readFiniteDouble (text);
        if (ours.has_value() != expected.has_value())
            return false;
        // Both sides have a value here or neither has; two missing ones agree.
        return ! ours || std::memcmp (&*ours, &*expected, sizeof (double)) == 0;
    };

    // The pair near 2.47e-324 lies on either side of half the smallest subnormal: the first rounds
    // to zero, the second up to about 4.9e-324. The exponents with many leading zeros are worth
    // just 1 and -400, so their length must not be taken for their size.
    for (const char* text : { "1e308", "1.8e308", "-1.8e308", "2.4703282292062327e-324", "2.4703282292062328e-324",
                              "1e-320", "-4.9e-324", "1e0000000000000000000000000001", "1e-0000000000000000000000000400",
                              "+123456789012345678901234567890", "-.12345678901234567891", "12345678901234567890.",
                              "0.000000000000000000000000000000000000000000000000000000000001e60", "1e+", " 1e5", "1e5 ",
                              "0x1p3", "1e1000", "+-1", "1.5e+22", "1.5e+23", "9007199254740993e-22" })
        EXPECT_TRUE (agrees (text)) << text;

    std::mt19937_64 random (119);
    // Repeated characters come up more often: 16 of the 30 are digits, and the point is there
    // twice. That lets valid numbers turn up among the malformed texts. Lengths go from 0 to 29,
    // so the empty text is tried as well.
    constexpr std::string_view alphabet = "0123456789999000+-..eE xXinfaN";
    for (int i = 0; i < 50000; ++i)
    {
        std::string text;
        const auto length = random() % 30;
        for (std::uint64_t c = 0; c < length; ++c)
            text += alphabet[random() % alphabet.size()];
        ASSERT_TRUE (agrees (text)) << '"' << text << '"';
    }

    for (int i = 0; i < 20000; ++i)
    {
        std::string text = random() % 3 == 0 ? "-" : random() % 5 == 0 ? "+" : "";
        const auto digitCount = 1 + random() % 40;
        for (std::uint64_t d = 0; d < digitCount; ++d)
            text += static_cast<char> ('0' + random() % 10);
        // Counts back from the end by less than digitCount, so the point lands after the first
        // digit at the earliest and never before the sign. "-123" can become "-1.23", "-12.3" or
        // "-123.".
        if (random() % 2 == 0)
            text.insert (text.size() - random() % digitCount, ".");
        // From -400 to 400, past both ends of the range of a double, so overflow and results that
        // vanish to zero are both met.
        text += "e" + std::to_string (static_cast<int> (random() % 801) - 400);
        ASSERT_TRUE (agrees (text)) << text;
    }
    freelocale (cLocale);
}

TEST (NumberText, ShortestNumberText)
{
    struct Case
    {
        double x;
        bool allowExponent;
        std::optional<std::string> expected;
    };

    // Without an exponent the span starts at 1e-6 and ends below 1e21: 0.000001 and 1e20 are
    // written out, 1e-7 and 1e21 give nothing. With the exponent allowed, those two become "1e-7"
    // and "1e+21". Negative zero loses its sign, and infinities and NaN have no text in either
    // mode.
    const Case cases[] = {
        { 0.1, false, "0.1" },
        { 1.0 / 3.0, false, "0.3333333333333333" },
        { 100.0, false, "100" },
        { 1e20, false, "100000000000000000000" },
        { 1e21, false, absent },
        { 0.000001, false, "0.000001" },
        { 1e-7, false, absent },
        { -0.0, false, "0" },
        { 0.0, true, "0" },
        { 9007199254740992.0, false, "9007199254740992" },
        { -2.5, false, "-2.5" },
        { 123.456, false, "123.456" },
        { 1e21, true, "1e+21" },
        { 1e-7, true, "1e-7" },
        { -1.5e-7, true, "-1.5e-7" },
        { 1.25e22, true, "1.25e+22" },
        { std::numeric_limits<double>::max(), true, "1.7976931348623157e+308" },
        { std::numeric_limits<double>::denorm_min(), true, "5e-324" },
        { 0.1 + 0.2, false, "0.30000000000000004" },
        { std::numeric_limits<double>::infinity(), true, absent },
        { -std::numeric_limits<double>::infinity(), true, absent },
        { std::numeric_limits<double>::quiet_NaN(), true, absent },
    };

    for (const auto& c : cases)
        EXPECT_EQ (shortestNumberText (c.x, c.allowExponent), c.expected) << c.x << " exponent " << c.allowExponent;
}

TEST (NumberText, ShortestNumberTextReadsBackExactly)
{
    // A spread of awkward values: each text must read back to the very same double.
    double x = 1.0e-6;
    // Grows from 1e-6 to about 7.8e8. Early values of x / 3, such as 3.3e-7, lie below the plain
    // span and so test the form with an exponent too.
    for (int i = 0; i < 2000; ++i, x *= 1.0173)
    {
        for (const double value : { x, -x, std::nextafter (x, 0.0), x / 3.0 })
        {
            const auto text = shortestNumberText (value, true);
            ASSERT_TRUE (text) << value;
            EXPECT_EQ (readFiniteDouble (*text), value) << *text;

            // The library's shortest digits, in the same order, with the point or zeros where
            // the exponent puts them.
            char scientific[40] {};
            // std::to_chars writes no closing zero; the string made from the buffer depends on its
            // having been filled with zeros.
            std::to_chars (scientific, scientific + sizeof (scientific), std::fabs (value), std::chars_format::scientific);
            const std::string library (scientific);
            std::string digits, written;
            for (const auto c : library.substr (0, library.find ('e')))
                if (c != '.')
                    digits += c;
            for (const auto c : text->substr (0, text->find ('e')))
                if (c >= '0' && c <= '9')
                    written += c;
            const auto exponent = std::stoi (library.substr (library.find ('e') + 1));
            // Drops the zeros in front: 0.00123 was collected as "000123" and becomes "123". If no
            // other digit were found, the minimum turns npos into the length and the result is
            // empty.
            const auto significant = written.substr (std::min (written.find_first_not_of ('0'), written.size()));
            // Just the start is compared, since a plain text may need zeros at its end: 1200 is
            // written with four digits where the library's shortest ones are "12".
            EXPECT_EQ (significant.substr (0, digits.size()), digits) << *text;
            // The exponent must appear exactly when the decimal exponent lies outside -6 to 20,
            // the same span as in the table of the test above.
            EXPECT_EQ (text->find ('e') == std::string::npos, exponent >= -6 && exponent <= 20) << *text;
        }
    }
}

TEST (NumberText, PlainNumberText)
{
    EXPECT_EQ (plainNumberText (1e21), "1" + std::string (21, '0'));
    EXPECT_EQ (plainNumberText (-1.5e-7), "-0.00000015");
    EXPECT_EQ (plainNumberText (1.25e22), "125" + std::string (20, '0'));
    EXPECT_EQ (plainNumberText (0.25), "0.25");
    // The 5 stands in the 324th decimal place, after 323 zeros, so the length of a plain text is
    // not bounded by the 17 digits a double can need.
    EXPECT_EQ (plainNumberText (5e-324), "0." + std::string (323, '0') + "5");
    EXPECT_EQ (plainNumberText (std::numeric_limits<double>::quiet_NaN()), absent);
    EXPECT_EQ (plainNumberText (std::numeric_limits<double>::infinity()), absent);

    // Made in one step where the shortest text has no exponent, the text is the same as the
    // shortest one: at random values, at the edges of that span and at every power of two in it.
    std::mt19937_64 random (11);
    std::vector<double> values { 1e-5, std::nextafter (1e-5, 0.0), std::nextafter (1e15, 0.0), 1e15, 0.1, 1.0 / 3, 123.45678901234567 };
    for (int k = -17; k < 50; ++k)
        values.push_back (std::ldexp (1.0, k));
    // Numbers of few binary places, which have a quicker way of their own: grid positions,
    // steps of split ramps, and ones whose exact decimal is too long to be their text.
    for (int i = 0; i < 70000; ++i)
        values.push_back (std::ldexp ((double) (random() % (std::uint64_t { 1 } << (10 + i % 32))), -(int) (random() % 12)));
    // 2147483647.5 and 2147483648.0 stand on either side of 2^31. The exact decimal of
    // 1234567890.0009765625 has 20 digits, more than the shortest text that reads back to the same
    // double.
    for (const auto value : { 1234567890.0009765625, 2147483647.5, 2147483648.0, 999999.999, 0.0009765625, 16.0, 4.125, 91.90625 })
        values.push_back (value);
    // Integers of up to 53 bits, the full precision of a double, scaled by 2^-103 to 2^-4. The
    // largest stay below 2^49, well inside the span without exponent; the tiny ones are passed
    // over in the loop below.
    for (int i = 0; i < 20000; ++i)
        values.push_back (std::ldexp ((double) (random() >> 11), (int) (random() % 100) - 103));
    // Values under 1e-6 other than zero are left out, because shortestNumberText has no text for
    // them without an exponent and there would be nothing to compare.
    for (const auto value : values)
        for (const auto x : { value, -value })
            if (std::fabs (x) >= 1e-6 || x == 0)
            {
                EXPECT_EQ (plainNumberText (x), shortestNumberText (x, false)) << std::hexfloat << x;
            }
}

TEST (NumberText, PlainNumberTextAppended)
{
    // After what the text holds, by each of its ways of being made; nothing for no number.
    for (const auto x : { 0.0, -0.0, 4.125, -1234567890.0009765625, 0.07406249999999999, 1e-7, 1.25e22, -5e-324 })
    {
        // Starts with text already in it, so that a function which overwrites or clears its target
        // fails here.
        std::string text = "time=";
        EXPECT_TRUE (appendPlainNumberText (text, x)) << x;
        EXPECT_EQ (text, "time=" + *plainNumberText (x)) << x;
    }
    for (const auto x : { std::numeric_limits<double>::quiet_NaN(), -std::numeric_limits<double>::infinity() })
    {
        std::string text = "time=";
        EXPECT_FALSE (appendPlainNumberText (text, x));
        // On failure the target must be exactly as before, without a stray sign or digit.
        EXPECT_EQ (text, "time=");
    }
}

// A true answer promises that reading the text and writing the value gives the same text again, so
// the text can be kept as it is. False promises nothing: "-2.5" is refused although its value is
// written that way.
TEST (NumberText, AShortPlainTextIsWhatItsValueGivesBack)
{
    // The longest entries have 15 significant digits, the most that any decimal is sure to keep
    // through a double; the 16 digits of "1234567890123456" are refused below.
    for (const auto* text : { "120", "91.90625", "0.5", "0.000001", "0.0000001", "123456789012345", "1.23456789012345" })
    {
        EXPECT_TRUE (isShortPlainNumberText (text)) << text;
        EXPECT_EQ (plainNumberText (*readFiniteDouble (text)), text);
    }
    // Not in the written form, or too long to be sure of: the value is written again.
    for (const auto* text : { "", "0", "00.5", "120.0", "120.", ".5", "-2.5", "+1", "1e3", "1234567890123456", "0.30000000000000004",
                              "1.5 ", "0.000" })
        EXPECT_FALSE (isShortPlainNumberText (text)) << text;

    // Any short decimal that passes reads back to a value whose text it is.
    std::mt19937 random (7);
    for (int i = 0; i < 20000; ++i)
    {
        const auto digits = std::to_string (random() % 1000000000000000ULL);
        // For the digits "4125", 0 gives "0.4125" once the zero is put in front, 1 gives "4.125",
        // and 4 leaves them whole.
        const auto point = random() % (digits.size() + 1);
        auto text = point == digits.size() ? digits : digits.substr (0, point) + "." + digits.substr (point);
        if (text.front() == '.')
            text = "0" + text;
        // Texts such as "12.50" come up as well and are not in the written form, so the check is
        // needed before asking for the same text back.
        if (isShortPlainNumberText (text))
        {
            EXPECT_EQ (plainNumberText (*readFiniteDouble (text)), text);
        }
    }
}

TEST (NumberText, WithoutTrailingZeros)
{
    // Zeros go only after a point with a digit before it, and the point goes too when nothing is
    // left behind it. The zero of "120" belongs to the number and stays. Texts with an exponent,
    // without a leading digit or that are no number come back unchanged.
    const std::pair<const char*, const char*> cases[] = {
        { "120.500", "120.5" }, { "120.000", "120" }, { "120.", "120" }, { "120", "120" },
        { "-0.50", "-0.5" },    { ".50", ".50" },     { "-.50", "-.50" }, { "1.50e3", "1.50e3" },
        { "1.50E3", "1.50E3" }, { "INF", "INF" },     { "NaN", "NaN" },   { "abc", "abc" },
        { "10.0100", "10.01" },
    };
    for (const auto& [text, expected] : cases)
        EXPECT_EQ (withoutTrailingZeros (text), expected) << text;
}

TEST (NumberText, TempoText)
{
    // Values are rounded to three places, halves away from zero, and then lose their trailing
    // zeros: 120.00049 becomes 120.000 and so "120", while 120.0005 becomes "120.001". A leading
    // plus is dropped; "abc" and "1e25" come back as they were.
    const std::pair<const char*, const char*> cases[] = {
        { "120.00049", "120" }, { "120.0005", "120.001" }, { "-0.0005", "-0.001" }, { "abc", "abc" },
        { "128", "128" },       { "+99.5", "99.5" },       { "1e25", "1e25" },      { "140.000", "140" },
    };
    for (const auto& [text, expected] : cases)
        EXPECT_EQ (tempoText (text), expected) << text;
}

TEST (NumberText, RoundHalfAway)
{
    // 2.5 and -2.5 tell this rule from rounding halves to even, which would give 2 and -2.
    const std::pair<double, double> cases[] = {
        { 0.5, 1.0 }, { -0.5, -1.0 }, { 1.49, 1.0 }, { 2.5, 3.0 }, { -2.5, -3.0 }, { 1e300, 1e300 },
    };
    for (const auto& [x, expected] : cases)
        EXPECT_EQ (roundHalfAway (x), expected) << x;

    const auto zero = roundHalfAway (-0.4);
    ASSERT_TRUE (zero);
    // -0.4 rounds to zero, and that zero must be the positive one.
    EXPECT_FALSE (std::signbit (*zero));

    EXPECT_EQ (roundHalfAway (std::numeric_limits<double>::infinity()), std::nullopt);
    EXPECT_EQ (roundHalfAway (std::numeric_limits<double>::quiet_NaN()), std::nullopt);
}
