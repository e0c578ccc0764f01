/*
 * Checks the conversions from stored Bitwig values to text or numbers: plain decimals, hex colours
 * and packed time signatures. The colour cases build a small document with DocumentBuilder and
 * look a field up by object and id, while the others call the converter directly. Input that
 * cannot be expressed is expected to give an empty text or nullopt, not an error.
 */
#include "Core/Formats/Bitwig/ValueTexts.h"

#include "Core/Formats/Bitwig/DocumentBuilder.h"
#include "Core/Bytes/NumberText.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace
{
using namespace tonvik::test::bitwig;
using tonvik::readBitwigTimeSignature;
using tonvik::bitwig::colourText;
using tonvik::bitwig::numberText;

TEST (BitwigValueTexts, NumbersArePlainDecimalsHoweverSmall)
{
    const double inf = std::numeric_limits<double>::infinity();
    // Negative zero loses its sign, and 1e20 is still written out in full while 1e21 already gives
    // an empty text, as do infinity and NaN.
    const std::vector<std::pair<double, std::string>> cases {
        { 0.1, "0.1" },        { -0.0, "0" },     { 0.000001, "0.000001" }, { -2.5, "-2.5" },
        { 1e20, "100000000000000000000" },         { 1e-7, "0.0000001" },    { -2.5e-9, "-0.0000000025" },
        { 1e21, "" },          { -1e22, "" },     { inf, "" },              { std::nan (""), "" },
    };

    for (const auto& [value, text] : cases)
        EXPECT_EQ (numberText (value), text) << value;

    // Texts are kept for values met again; far more values than are kept, asked twice in
    // turn, must each keep their own text.
    std::vector<double> values;
    // The values run from -2.0 to 2.999 in steps of 0.001, all distinct, so a text kept for one
    // value and returned for another shows up as a mismatch.
    for (int i = 0; i < 5000; ++i)
        values.push_back (i * 0.001 - 2.0);
    for (int round = 0; round < 2; ++round)
        for (const auto value : values)
            ASSERT_EQ (numberText (value), tonvik::shortestNumberText (value, false).value_or ("")) << value;
}

TEST (BitwigValueTexts, ColoursAreHexBytesOfAVisibleColour)
{
    struct Case
    {
        const char* what;
        Val value;
        std::string text;
    };
    // Components are clamped to 0..1, scaled to 255 and rounded: 0.2 gives 51 = 0x33, and 0.5
    // gives 127.5, which becomes 0x80. A NaN component counts as 0, but a NaN alpha makes the
    // whole colour empty.
    const Case cases[] = {
        { "plain", colour (0.2, 0.4, 0.6, 1.0), "#336699" },
        { "clamped", colour (1.7, -0.3, 0.5, 0.5), "#ff0080" },
        { "not a number component", colour (std::nan (""), 1.0, 0.0, 1.0), "#00ff00" },
        { "invisible", colour (0.2, 0.4, 0.6, 0.0), "" },
        { "alpha not a number", colour (0.2, 0.4, 0.6, std::nan ("")), "" },
        { "three values", numbers ({ 0.2, 0.4, 0.6 }), "" },
        { "no list", number (0.5), "" },
    };

    for (const auto& c : cases)
    {
        DocumentBuilder b;
        // The same field id is added twice. The first entry must win even when it yields no text,
        // so white never appears as a fallback.
        const auto id = b.add (5, { { 1356, c.value }, { 1356, colour (1, 1, 1) } });
        EXPECT_EQ (colourText (b.document, b[id], 1356), c.text) << c.what;
        EXPECT_EQ (colourText (b.document, b[id], 99), "") << c.what;
    }
}

TEST (BitwigValueTexts, PackedTimeSignatures)
{
    using Signature = std::optional<std::pair<std::int32_t, std::int32_t>>;
    constexpr std::int64_t n = std::int64_t { 1 } << 26;
    // The numerator sits from bit 26 up and the denominator's power of two in bits 4 to 6: 7 * n +
    // 3 * 16 reads as 7 over 2^3. The low four bits are ignored, while a zero numerator, the
    // exponent 7 or a stray higher bit is refused.
    const std::vector<std::pair<std::int64_t, Signature>> cases {
        { 4 * n + 2 * 16, std::pair { 4, 4 } }, { 7 * n + 3 * 16, std::pair { 7, 8 } }, { 63 * n + 6 * 16 + 15, std::pair { 63, 64 } },
        { 1 * n, std::pair { 1, 1 } },          { 6 * n + 7 * 16, std::nullopt },       { 2 * 16, std::nullopt },
        { 4 * n + 2 * 16 + 256, std::nullopt }, { (std::int64_t { 1 } << 32) + 4 * n, std::nullopt }, { -1, std::nullopt },
    };

    for (const auto& [packed, signature] : cases)
        EXPECT_EQ (readBitwigTimeSignature (packed), signature) << packed;
}
} // namespace
