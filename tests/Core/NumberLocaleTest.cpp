/*
 * Reads and writes numbers through the program's text functions while a locale with a decimal
 * comma is in force, and expects dot-based texts and values throughout.
 */
#include "Core/Music/MidiValues.h"
#include "Core/Bytes/NumberText.h"
#include "Core/Music/Ticks.h"

#include "CommaDecimalLocale.h"

#include <gtest/gtest.h>

#include <cstdlib>

using namespace tonvik;

// Users with a decimal comma must get the same texts and values as everyone else.
TEST (NumberLocale, NumberTextsIgnoreAGermanLocale)
{
    tonvik::test::CommaDecimalLocale german;
    if (! german.active())
        GTEST_SKIP() << "no German locale here and localedef could not make one";
    // strtod returns 1.5 here only if the comma counts as the decimal sign; otherwise it stops at
    // the comma with 1, and the checks below would pass without proving anything.
    ASSERT_EQ (std::strtod ("1,5", nullptr), 1.5) << "the C library does not read a decimal comma yet";

    EXPECT_EQ (readFiniteDouble ("1.5"), 1.5);
    EXPECT_EQ (readFiniteDouble ("1,5"), std::nullopt);
    EXPECT_EQ (shortestNumberText (0.1, false), "0.1");
    EXPECT_EQ (shortestNumberText (1.0 / 3.0, false), "0.3333333333333333");
    EXPECT_EQ (shortestNumberText (1e20, false), "100000000000000000000");
    EXPECT_EQ (shortestNumberText (1e21, false), std::nullopt);
    EXPECT_EQ (shortestNumberText (1e21, true), "1e+21");
    EXPECT_EQ (shortestNumberText (-1.5e-7, true), "-1.5e-7");
    EXPECT_EQ (plainNumberText (-1.5e-7), "-0.00000015");
    EXPECT_EQ (tempoText ("120.0005"), "120.001");
    EXPECT_EQ (withoutTrailingZeros ("120.500"), "120.5");
    // One beat is 960 ticks, so 1.5 beats give 1440.
    EXPECT_EQ (beatsToTicks ("1").value, 960);
    EXPECT_EQ (beatsToTicks ("1.5").value, 1440);
    EXPECT_EQ (beatsToTicks ("1e13").reason, "fehler");
    // 0.5 * 127 is 63.5 and rounds up to 64, so the way back two lines below gives 64 / 127 and
    // not 0.5.
    EXPECT_EQ (velocityToMidi ("0.5").value, 64);
    EXPECT_EQ (midi14ToNormalized (16383), "1");
    EXPECT_EQ (midi7ToNormalized (64), "0.5039370078740157");
    EXPECT_DOUBLE_EQ (ticksToSeconds (960, "120.5").value, 60.0 / 120.5);
}
