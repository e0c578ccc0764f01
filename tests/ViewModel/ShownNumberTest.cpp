/*
 * Checks how numbers are shown in each language: the marks of a form, decimals given as text,
 * grouped counts and byte sizes. The first three tests look forms up by name or pass them in, so
 * they need no installed language. The size test reads shared state instead, the JUCE mappings and
 * the active language code, which ShippedLanguage sets and resets by scope.
 */
#include "ShippedLanguage.h"

#include "ViewModel/ShownNumber.h"

#include <gtest/gtest.h>

#include <limits>

namespace
{
const ShownNumber::Form english = ShownNumber::formOf ("English");
const ShownNumber::Form german = ShownNumber::formOf ("German");
const ShownNumber::Form spanish = ShownNumber::formOf ("Spanish");
const ShownNumber::Form french = ShownNumber::formOf ("French");
const ShownNumber::Form polish = ShownNumber::formOf ("Polish");

// The French and Polish texts hold bytes beyond ASCII, which have to be decoded as UTF-8 before
// they are compared.
juce::String utf8 (const char* text) { return juce::String::fromUTF8 (text); }
} // namespace

TEST (ShownNumber, EachLanguageHasItsMarks)
{
    EXPECT_EQ (english, ShownNumber::Form {});
    EXPECT_EQ (ShownNumber::formOf ("Japanese"), english);
    EXPECT_EQ (ShownNumber::formOf ("Klingon"), english);
    EXPECT_EQ (ShownNumber::formOf ("german"), english) << "the name as the translation file writes it";
    for (const char* name : { "German", "Italian", "Dutch" })
        EXPECT_EQ (ShownNumber::formOf (name), (ShownNumber::Form { ',', '.', 4 })) << name;
    // The third value is the fewest digits that get grouped: with 5, 4720 stays "4720" and 14720
    // becomes "14.720"; with 4, German already shows 1001 as "1.001".
    EXPECT_EQ (spanish, (ShownNumber::Form { ',', '.', 5 }));
    EXPECT_EQ (french, (ShownNumber::Form { ',', 0x202f, 4 }));
    EXPECT_EQ (polish, (ShownNumber::Form { ',', 0x00a0, 5 }));
}

TEST (ShownNumber, DecimalsTakeTheLanguagesMarkAndOtherTextsStay)
{
    const struct
    {
        const char* plain;
        const char* inGerman;
    } cases[] = {
        { "141.3", "141,3" }, { "0.80", "0,80" }, { "-2.5", "-2,5" }, { "120", "120" }, { "1234.5", "1234,5" },
        // Not plain numbers: versions, dates, signatures, words and half numbers stay as they are.
        { "10.0.2", "10.0.2" }, { "30.12.2026", "30.12.2026" }, { "4/4", "4/4" }, { "fast", "fast" }, { "", "" },
        { ".5", ".5" }, { "5.", "5." }, { "-", "-" }, { "1e5", "1e5" }, { "1,5", "1,5" }, { " 1.5", " 1.5" },
    };
    for (const auto& c : cases)
    {
        // Only the decimal mark changes and thousands stay ungrouped: "1234.5" gives "1234,5", not
        // "1.234,5".
        EXPECT_EQ (ShownNumber::decimal (c.plain, german), c.inGerman) << c.plain;
        EXPECT_EQ (ShownNumber::decimal (c.plain, english), c.plain);
    }
}

TEST (ShownNumber, CountsGroupTheirThousands)
{
    const struct
    {
        std::int64_t n;
        const ShownNumber::Form& form;
        // The French and Polish literals are split after the hex escape, since the digits behind
        // it would otherwise be read as part of it.
        const char* shown;
    } cases[] = {
        { 0, english, "0" },
        { 999, english, "999" },
        { 4720, english, "4,720" },
        { 1001, german, "1.001" },
        { -1234567, german, "-1.234.567" },
        { 4720, spanish, "4720" },
        { 14720, spanish, "14.720" },
        { 4720, french, "4\xe2\x80\xaf" "720" },
        { 4720, polish, "4720" },
        { 14720, polish, "14\xc2\xa0" "720" },
        { std::numeric_limits<std::int64_t>::min(), english, "-9,223,372,036,854,775,808" },
    };
    // The smallest 64-bit value has no positive counterpart in its type, so count cannot simply
    // negate n to get the digits.
    for (const auto& c : cases)
        EXPECT_EQ (ShownNumber::count (c.n, c.form), utf8 (c.shown)) << c.n;
}

TEST (ShownNumber, SizesInTheInstalledLanguage)
{
    const struct
    {
        std::int64_t bytes;
        // Units step at 1024 and keep one decimal: 378163 / 1024 = 369.299, shown as "369.3 KB".
        // Plain bytes are not grouped, hence "1023 bytes".
        const char* inEnglish;
        const char* inGerman;
        const char* inFrench;
    } cases[] = {
        { 1, "1 byte", "1 Byte", "1 octet" },
        { 1023, "1023 bytes", "1023 Bytes", "1023 octets" },
        { 1024, "1.0 KB", "1,0 KB", "1,0 Ko" },
        { 378163, "369.3 KB", "369,3 KB", "369,3 Ko" },
        { 5 * 1024 * 1024 + 1024 * 1024 / 2, "5.5 MB", "5,5 MB", "5,5 Mo" },
        { 3LL * 1024 * 1024 * 1024, "3.0 GB", "3,0 GB", "3,0 Go" },
    };
    for (const auto& c : cases)
        EXPECT_EQ (ShownNumber::size (c.bytes), c.inEnglish) << c.bytes;
    {
        // The inner scope ends this language before the next one starts. The destructor goes back
        // to no mappings and "en", not to the previous language, so two of these must not overlap.
        const ShippedLanguage shipped ("de");
        EXPECT_EQ (ShownNumber::current(), german);
        for (const auto& c : cases)
            EXPECT_EQ (ShownNumber::size (c.bytes), utf8 (c.inGerman)) << c.bytes;
        EXPECT_EQ (ShownNumber::decimal ("95.3"), "95,3") << "the installed language's form by default";
    }
    {
        const ShippedLanguage shipped ("fr");
        for (const auto& c : cases)
            EXPECT_EQ (ShownNumber::size (c.bytes), utf8 (c.inFrench)) << c.bytes;
    }
    EXPECT_EQ (ShownNumber::current(), english) << "no translations installed";
}
