#include "Core/Formats/Tracktion/TracktionNumbers.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <random>
#include <string>

namespace tonvik::test::tracktion
{
namespace
{
std::uint64_t bitsOf (double x)
{
    // Every NaN counts as one, since only "unread" is meant by it.
    return x != x ? 0x7ff8000000000000u : std::bit_cast<std::uint64_t> (x);
}

/** The text as an attribute value with the rest of a tag behind it, where the scan reads
    whole words; what it reads, or NaN where it refuses the value or stops inside it. */
double scannedInTag (const std::string& text)
{
    const auto tag = text + "\" c=\"0\"/>\n        <NOTE";
    const auto* begin = reinterpret_cast<const unsigned char*> (tag.data());
    double value = 0;
    const auto* stop = scanTracktionDecimal (begin, begin + tag.size(), value);
    return stop == begin + text.size() ? value : tracktionUnread;
}

void expectSameAsGeneral (const std::string& text)
{
    SCOPED_TRACE (text);
    const auto general = bitsOf (readFiniteDouble (text).value_or (tracktionUnread));
    EXPECT_EQ (bitsOf (tracktionNumber (text)), general);
    if (const auto scanned = scannedInTag (text); scanned == scanned)
    {
        EXPECT_EQ (bitsOf (scanned), general);
    }
}
} // namespace

TEST (TracktionNumbers, ReadEveryTextToTheBitAsTheGeneralParser)
{
    const char* texts[] {
        // The plain forms the quick scan takes.
        "0", "-0", "-0.0", "0.000", "60", "0.08", "0.0625", "-1.5", "5.", "-.5", ".5", "000123", "0.1", "0.3", "2.675",
        "123456789012345", "0.00000000000001", "-99999999999999.9", "9007199254740.993",
        // Sixteen digits and more, which it leaves to the general parser.
        "1234567890123456", "0.7408182206817179", "9007199254740993", "12345678901234567890123", "0.30000000000000004",
        "4.9406564584124654e-324",
        // Exponents, signs and the very large and small.
        "1e3", "1E-3", "-2.5e+2", "1e22", "1e23", "1e308", "1e309", "1e400", "1e-400", "-1e-400", "2.2250738585072011e-308",
        "1.7976931348623157e308", "+1", "+0.5", "1e0000000001",
        // Texts that are no numbers.
        "", "-", ".", "-.", "+", "1e", "1e+", "1.2.3", "--1", "1-", " 1", "1 ", "0x10", "INF", "-INF", "NaN", "inf", "1,5", "١" };
    for (const std::string text : texts)
        expectSameAsGeneral (text);
}

TEST (TracktionNumbers, EveryRunOfDigitsEitherSideOfThePointReadsAsTheGeneralParser)
{
    // The word-wise scan takes up to seven digits a side; these cross both of its limits.
    const std::string digits = "9073741824999999";
    for (std::size_t whole = 0; whole <= digits.size(); ++whole)
        for (std::size_t part = 0; whole + part <= digits.size(); ++part)
            for (const std::string sign : { "", "-" })
            {
                const auto text = sign + digits.substr (0, whole) + (part > 0 || whole == 0 ? "." : "") + digits.substr (whole, part);
                expectSameAsGeneral (text);
                expectSameAsGeneral (sign + "0" + text.substr (sign.size()));
                // Always taken with 1 to 15 digits; with 16 to 19 where told cheaply; never with none.
                if (whole + part == 0 || whole + part <= 15)
                {
                    EXPECT_EQ (scannedInTag (text) == scannedInTag (text), whole + part >= 1) << text;
                }
            }
}

TEST (TracktionNumbers, LongDecimalsReadToTheBitAsTheGeneralParser)
{
    const char* texts[] {
        // Shortest texts of sums that miss their decimal, as edits write them.
        "0.30000000000000004", "0.24000000000000002", "3.9200000000000004", "0.7408182206817179", "1.0000000000000002",
        "0.9999999999999999", "0.99999999999999994", "0.99999999999999995", "9999999999999999.5", "9999999999999999999",
        // Exact midpoints of two doubles, which round to the even one.
        "9007199254740993", "18014398509481986", "9007199254740993.0", "4503599627370496.5", "-4503599627370497.5",
        // Nineteen digits whose extended quotient lands on a midpoint while the value does not.
        "619.0106819462668568", "4738.544764576086436", "903.6327188933074126", "2908.001236712167838",
        "298.0067902299932996", "1570.736537736787227",
        // Leading zeros count as digits; twenty digits are left to the general parser.
        "0.000000000000000001", "0.0000000000000000001", "000000000000000001.5", "0.0000000000000000000",
        "-0.0000000000000000000", "12345678901234567890", "0.12345678901234567890" };
    for (const std::string text : texts)
        expectSameAsGeneral (text);
}

TEST (TracktionNumbers, SixteenToNineteenDigitsOfAnyDoubleReadAsTheGeneralParser)
{
    std::mt19937_64 random (20261229);
    std::uniform_real_distribution<double> spread (-2.0, 6.0);
    for (int i = 0; i < 60000; ++i)
    {
        const auto x = std::pow (10.0, spread (random)) * (i % 2 == 0 ? 1 : -1);
        for (const int precision : { 16, 17, 18, 19 })
        {
            char text[64];
            std::snprintf (text, sizeof text, "%.*f", precision - 1 - static_cast<int> (std::floor (std::log10 (std::abs (x)))), x);
            expectSameAsGeneral (text);
        }
    }
}

TEST (TracktionNumbers, TheScanStopsAfterTheDecimalAndRefusesWhatItCannotTake)
{
    const struct
    {
        std::string text;
        std::ptrdiff_t stop; // -1: refused
        double value;
    } cases[] {
        { "60\"", 2, 60 },     { "-0.5\" ", 4, -0.5 }, { "7e2\"", 1, 7 },      { "1.5.2", 3, 1.5 },
        { "\"", -1, 0 },       { "-\"", -1, 0 },       { ".\"", -1, 0 },       { "1234567890123456\"", 16, 1234567890123456 },
        { "12345678901234567890\"", -1, 0 }, { "9007199254740993\"", -1, 0 },
        { "0.25", 4, 0.25 },   { "", -1, 0 },         { "12.5\" b=\"0\" l=\"1\"/>", 4, 12.5 },
        { "1234567.1234567\" c=\"0\"", 15, 1234567.1234567 }, { "12345678\" c=\"0\"/>\n    ", 8, 12345678 },
    };
    for (const auto& test : cases)
    {
        SCOPED_TRACE (test.text);
        const auto* begin = reinterpret_cast<const unsigned char*> (test.text.data());
        double value = 0;
        const auto* stop = scanTracktionDecimal (begin, begin + test.text.size(), value);
        EXPECT_EQ (stop == nullptr ? -1 : stop - begin, test.stop);
        if (stop != nullptr)
        {
            EXPECT_EQ (value, test.value);
        }
    }
}
} // namespace tonvik::test::tracktion
