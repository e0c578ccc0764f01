#include "MusicDna/DnaViewModel.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

TEST (DnaText, NumbersDropTrailingZerosAndRoundHalvesToEven)
{
    struct Case
    {
        double value;
        std::int32_t decimals;
        const char* text;
    };
    const Case cases[] {
        { 64.0, 1, "64" },         { 32.5, 1, "32.5" },      { 120.0, 1, "120" },   { 121.5, 1, "121.5" },
        { 0.50, 2, "0.5" },        { 1.5, 2, "1.5" },        { 2.0, 2, "2" },       { 1.006, 2, "1.01" },
        { 12.5, 0, "12" },         { 37.5, 0, "38" },        { 13.5, 0, "14" },     { -2.5, 0, "-2" },
        { 99.4, 0, "99" },         { 1e20, 1, "100000000000000000000" },            { 0.04, 1, "0" },
        { -0.04, 1, "0" },         { -1.25, 1, "-1.2" },     { 5e9, 0, "2147483647" },
    };
    for (const auto& c : cases)
        EXPECT_EQ (dnatext::number (c.value, c.decimals), juce::String (c.text)) << c.value << " with " << c.decimals;

    EXPECT_EQ (dnatext::number (std::numeric_limits<double>::quiet_NaN(), 1), "0");
    EXPECT_EQ (dnatext::number (std::numeric_limits<double>::max(), 2).length(), 309) << "never in exponent form";
}
