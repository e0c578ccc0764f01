/*
 * Pins the conversions between beats, ticks and seconds at 960 ticks per beat, and the reading of
 * a tempo. Beats and tempos arrive as text, and a result carries its value with a known flag, an
 * origin and a reason. Input that is malformed, out of range or not finite comes back as unknown
 * with the reason "fehler", so callers must look at the flag before the value.
 */
#include "Core/Music/Ticks.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace tonvik;

TEST (Ticks, BeatsToTicks)
{
    const std::pair<const char*, std::int64_t> known[] = {
        { "1", 960 },
        { "0.0005", 0 },                      // 0.48 ticks
        { "0.000520833333333333333", 1 },     // exactly half a tick rounds away from zero
        { "-1.5", -1440 },
        { "-0.000520833333333333333", -1 },
        { "+2", 1920 },
        { "9382499223688", 9007199254740480 }, // the last whole beat inside the exact range
    };
    for (const auto& [beats, ticks] : known)
    {
        const auto v = beatsToTicks (beats);
        EXPECT_TRUE (v.known) << beats;
        EXPECT_EQ (v.value, ticks) << beats;
        EXPECT_EQ (v.origin, Origin::file);
        EXPECT_EQ (v.reason, "");
    }

    // The exact range ends at 2^53 = 9007199254740992: beat 9382499223689 would be tick
    // 9007199254741440, just past it.
    for (const char* beats : { "1e13", "-1e13", "9382499223689", "abc", "", "NaN", "INF", "1e400" })
    {
        const auto v = beatsToTicks (beats);
        EXPECT_FALSE (v.known) << beats;
        EXPECT_EQ (v.reason, "fehler") << beats;
    }
}

TEST (Ticks, TicksAndSecondsAtATempo)
{
    // 960 ticks are one beat, and at 120 beats a minute a beat lasts 60 / 120 = 0.5 seconds.
    const auto oneBeat = ticksToSeconds (960, "120");
    ASSERT_TRUE (oneBeat.known);
    EXPECT_DOUBLE_EQ (oneBeat.value, 0.5);
    EXPECT_DOUBLE_EQ (ticksToSeconds (-1920, "60").value, -2.0);

    const auto back = secondsToTicks (0.5, "120");
    ASSERT_TRUE (back.known);
    EXPECT_DOUBLE_EQ (back.value, 960.0);
    // 0.001 s x 2 beats per second x 960 = 1.92.
    EXPECT_DOUBLE_EQ (secondsToTicks (0.001, "120").value, 1.92); // not rounded

    // The limit itself is already outside, on both the positive and the negative side.
    EXPECT_TRUE (ticksToSeconds (tickLimit - 1, "120").known);
    for (const auto& [ticks, tempo] : { std::pair<std::int64_t, const char*> { tickLimit, "120" },
                                        { -tickLimit, "120" }, { 960, "0" }, { 960, "-120" }, { 960, "x" } })
        EXPECT_EQ (ticksToSeconds (ticks, tempo).reason, "fehler") << ticks << " at " << tempo;

    EXPECT_EQ (secondsToTicks (std::numeric_limits<double>::infinity(), "120").reason, "fehler");
    EXPECT_EQ (secondsToTicks (std::numeric_limits<double>::quiet_NaN(), "120").reason, "fehler");
    EXPECT_EQ (secondsToTicks (1.0, "0").reason, "fehler");
    // Both inputs are finite here, so checking them alone would not catch this; the result has to
    // be checked too.
    EXPECT_EQ (secondsToTicks (1e300, "1e300").reason, "fehler"); // overflows
}

TEST (Ticks, TempoBpm)
{
    EXPECT_EQ (tempoBpm ("120.5"), Value<double>::of (120.5));
    for (const char* text : { "0", "-1", "", "fast", "INF" })
    {
        const auto v = tempoBpm (text);
        EXPECT_FALSE (v.known) << text;
        EXPECT_EQ (v.reason, "fehler");
        EXPECT_EQ (v.value, 0.0);
    }
}
