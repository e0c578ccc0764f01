/*
 * Checks the conversion of automation curves into raw MIDI events, from fixed small cases up to
 * ramps compared with an independent slow sampler. Each curve is walked in stored order: points
 * inside the length become events, linear segments add samples between them, and a value equal to
 * the last one emitted by that curve is dropped. The events of all curves are then merged by tick.
 * Points and curves that yield nothing are tallied in counters, so the tests check these beside
 * the events.
 */
#include "Core/Analysis/Notes/CurvesToMidi.h"
#include "Core/Music/MidiValues.h"
#include "Core/Bytes/NumberText.h"
#include "Support/WorkGrowth.h"

#include <gtest/gtest.h>

#include <random>

namespace tonvik
{
namespace
{
    // The number goes to the key for polyPressure and to the controller for other kinds. Left out,
    // it stays unset, which is how the tests build curves that lack a required number.
    UsedClipCurve curveOf (std::string expression, std::vector<UsedPoint> points, std::optional<std::string> channel = std::nullopt,
                           std::optional<std::string> number = std::nullopt)
    {
        UsedClipCurve c;
        c.expression = std::move (expression);
        c.channel = std::move (channel);
        // Tests the member because the parameter was moved from above and no longer has a
        // dependable value.
        if (c.expression == "polyPressure")
            c.key = number;
        else
            c.controller = number;
        c.points = std::move (points);
        return c;
    }

    UsedPoint at (std::int64_t tick, std::string value, std::optional<std::string> interpolation = std::nullopt)
    {
        return { tick, std::move (value), std::move (interpolation) };
    }

} // namespace

// In tonvik itself, where the test framework's printing of failed comparisons looks for it.
static std::ostream& operator<< (std::ostream& out, const RawMidiEvent& e)
{
    // The bytes are widened to int because a stream would print std::uint8_t as a character.
    return out << "(" << e.tick << ", " << int (e.status) << ", " << int (e.data1) << ", " << int (e.data2) << ")";
}

namespace
{
    /** The ramp samples of one linear segment, one by one, as the oracle for the quick walk. */
    std::vector<RawMidiEvent> sampledOneByOne (std::int64_t t0, double y0, std::int64_t t1, double y1, std::int64_t length,
                                               bool pitchBend, std::int32_t last)
    {
        std::vector<RawMidiEvent> out;
        // The end is exclusive: the point at t1 is emitted by the caller as a plain point, and
        // nothing may lie at or past the length.
        const auto end = std::min (t1, length);
        // The grid counts from the segment's start and not from tick 0, so a start at -5 gives
        // samples at 5, 15, 25 and so on.
        for (auto t = t0 + 10; t < end; t += 10)
        {
            if (t < 0)
                continue;
            // The fraction uses the full segment even when the length cuts it short; otherwise a
            // shorter length would make the ramp steeper.
            const double x = y0 + (y1 - y0) * (static_cast<double> (t - t0) / static_cast<double> (t1 - t0));
            // The value goes through its text form because the MIDI conversions take text.
            // Skipping this step could round a value near a step's edge differently.
            const auto text = shortestNumberText (x, false);
            if (! text)
                continue;
            const auto v = pitchBend ? normalizedToMidi14 (*text) : normalizedToMidi7 (*text);
            // Compares MIDI values, not the exact ones: a slow ramp gives an event only where the
            // rounded value moves on.
            if (! v || *v == last)
                continue;
            last = *v;
            if (pitchBend)
                out.push_back ({ t, 0xE0, std::uint8_t (*v & 0x7F), std::uint8_t ((*v >> 7) & 0x7F) });
            else
                out.push_back ({ t, 0xD0, std::uint8_t (*v), 0 });
        }
        return out;
    }
} // namespace

TEST (CurvesToMidi, KindsAndTheirBytes)
{
    // The channel is the low half of the status byte, so channel 3 turns 0xE0 into 0xE3. Pitch
    // bend sends its low seven bits first: 0.5 becomes 8192, which is 0 and 64. The others have
    // seven bits, where 0.5 is 63.5 and rounds up to 64.
    const auto result = curvesToMidi ({ curveOf ("pitchBend", { at (0, "0.5"), at (10, "1"), at (20, "0") }, "3"),
                                        curveOf ("channelController", { at (0, "0.5") }, std::nullopt, "74"),
                                        curveOf ("channelPressure", { at (5, "1") }, "15"),
                                        curveOf ("polyPressure", { at (5, "0") }, "0", "60") },
                                      100);
    EXPECT_EQ (result.events, (std::vector<RawMidiEvent> { { 0, 0xE3, 0, 64 },
                                                           { 0, 0xB0, 74, 64 },
                                                           { 5, 0xDF, 127, 0 },
                                                           { 5, 0xA0, 60, 0 },
                                                           { 10, 0xE3, 127, 127 },
                                                           { 20, 0xE3, 0, 0 } }));
    EXPECT_EQ (result.skippedCurves, 0);
    EXPECT_EQ (result.unreadableValues, 0);
    EXPECT_EQ (result.pointsOutside, 0);

    EXPECT_EQ (curvesToMidi ({}, 100), CurveToMidiResult {});
}

TEST (CurvesToMidi, CurvesThatCannotBecomeMessagesAreCounted)
{
    struct Case
    {
        UsedClipCurve curve;
        bool skipped;
    };
    // A channel must be plain digits in the range 0 to 15, though a leading zero is accepted.
    // Controllers and polyPressure also need a number. An unknown expression counts as skipped
    // even with no points, while a known one with no points is converted and merely gives no
    // events.
    const Case cases[] = {
        { curveOf ("channelPressure", { at (0, "1") }, "16"), true },
        { curveOf ("channelPressure", { at (0, "1") }, "-1"), true },
        { curveOf ("channelPressure", { at (0, "1") }, "1.0"), true },
        { curveOf ("channelPressure", { at (0, "1") }, " 1"), true },
        { curveOf ("channelPressure", { at (0, "1") }, "+1"), true },
        { curveOf ("channelPressure", { at (0, "1") }, ""), true },
        { curveOf ("channelPressure", { at (0, "1") }, "99999999999"), true },
        { curveOf ("channelPressure", { at (0, "1") }, "015"), false },
        { curveOf ("channelController", { at (0, "1") }), true },
        { curveOf ("channelController", { at (0, "1") }, std::nullopt, "128"), true },
        { curveOf ("channelController", { at (0, "1") }, std::nullopt, "127"), false },
        { curveOf ("polyPressure", { at (0, "1") }), true },
        { curveOf ("transpose", { at (0, "1") }), true },
        { curveOf ("transpose", {}), true },
        { curveOf ("pitchBend", {}), false },
    };
    for (const auto& c : cases)
    {
        const auto result = curvesToMidi ({ c.curve }, 100);
        EXPECT_EQ (result.skippedCurves, c.skipped ? 1 : 0) << c.curve.expression << " " << c.curve.channel.value_or ("-");
        if (c.skipped)
        {
            EXPECT_TRUE (result.events.empty());
        }
    }

    // Without a channel the events go to channel 0.
    EXPECT_EQ (curvesToMidi ({ curveOf ("channelPressure", { at (0, "1") }) }, 100).events.at (0).status, 0xD0);
}

TEST (CurvesToMidi, HeldPointsGiveOneEventPerChange)
{
    // The point at 960 repeats the value 0 and is dropped, leaving two events for three points.
    const auto result = curvesToMidi ({ curveOf ("channelController", { at (0, "0", "hold"), at (960, "0", "hold"), at (1920, "1", "hold") },
                                                 std::nullopt, "7") },
                                      3840);
    EXPECT_EQ (result.events, (std::vector<RawMidiEvent> { { 0, 0xB0, 7, 0 }, { 1920, 0xB0, 7, 127 } }));

    // Values that give no MIDI value and points outside the length are counted, not emitted.
    const auto counted = curvesToMidi ({ curveOf ("channelPressure", { at (-1, "0.5"), at (0, "abc"), at (10, "1.5"), at (20, "-0.1"),
                                                                       at (30, "0.5"), at (100, "0.5"), at (200, "1") }) },
                                       100);
    EXPECT_EQ (counted.events, (std::vector<RawMidiEvent> { { 30, 0xD0, 64, 0 } }));
    EXPECT_EQ (counted.unreadableValues, 3);
    EXPECT_EQ (counted.pointsOutside, 3);

    // Repeats are dropped per curve, and each curve starts afresh.
    const auto two = curvesToMidi ({ curveOf ("channelPressure", { at (0, "0.5") }), curveOf ("channelPressure", { at (0, "0.5"), at (5, "0.5") }) }, 100);
    EXPECT_EQ (two.events, (std::vector<RawMidiEvent> { { 0, 0xD0, 64, 0 }, { 0, 0xD0, 64, 0 } }));

    // Points are taken in the order stored; the events come out sorted by tick, curve order kept.
    const auto unsorted = curvesToMidi ({ curveOf ("channelPressure", { at (50, "1"), at (10, "0") }),
                                          curveOf ("pitchBend", { at (10, "1") }) },
                                        100);
    // At tick 10 both curves have an event, and the pressure comes first because its curve does.
    // This needs a stable sort.
    EXPECT_EQ (unsorted.events, (std::vector<RawMidiEvent> { { 10, 0xD0, 0, 0 }, { 10, 0xE0, 127, 127 }, { 50, 0xD0, 127, 0 } }));
}

TEST (CurvesToMidi, RampsAreSampledEveryTenTicksWhereTheValueChanges)
{
    // The end point at 1280 is past the length and counted as outside, yet it still sets the slope
    // of the ramp.
    const auto ramp = curvesToMidi ({ curveOf ("channelPressure", { at (0, "0", "linear"), at (1280, "1") }) }, 1000);
    EXPECT_EQ (ramp.pointsOutside, 1);
    EXPECT_EQ (ramp.unreadableValues, 0);
    ASSERT_FALSE (ramp.events.empty());
    EXPECT_EQ (ramp.events.front(), (RawMidiEvent { 0, 0xD0, 0, 0 }));
    EXPECT_EQ (ramp.events.back().tick, 990);
    // At tick 990 the value is 0.7734375 * 127 = 98.23, so 98; at 980 it is 97.23, so this last
    // sample brings a new value.
    EXPECT_EQ (ramp.events.back().data1, 98); // 0.7734375 of the way
    for (std::size_t i = 1; i < ramp.events.size(); ++i)
    {
        EXPECT_EQ (ramp.events[i].tick % 10, 0);
        // Ten ticks move the value by 127 / 128, less than one step, so no value is skipped. Some
        // samples repeat: tick 640 gives 63.5, rounded to 64, and tick 650 gives 64.49, again 64
        // and thus no event.
        EXPECT_EQ (ramp.events[i].data1, ramp.events[i - 1].data1 + 1);
    }
    EXPECT_EQ (std::vector<RawMidiEvent> (ramp.events.begin() + 1, ramp.events.end()),
               sampledOneByOne (0, 0.0, 1280, 1.0, 1000, false, 0));

    // An end value outside 0..1 makes no ramp: the start is a plain point, the end unreadable.
    const auto noRamp = curvesToMidi ({ curveOf ("channelPressure", { at (0, "0", "linear"), at (100, "2") }) }, 1000);
    EXPECT_EQ (noRamp.events, (std::vector<RawMidiEvent> { { 0, 0xD0, 0, 0 } }));
    EXPECT_EQ (noRamp.unreadableValues, 1);

    // A start before 0 is outside; its first sample lies at 5.
    const auto early = curvesToMidi ({ curveOf ("channelPressure", { at (-5, "0", "linear"), at (95, "1") }) }, 1000);
    EXPECT_EQ (early.pointsOutside, 1);
    ASSERT_FALSE (early.events.empty());
    // Tick 5 is a tenth of the way from -5 to 95, and 0.1 * 127 = 12.7 rounds to 13.
    EXPECT_EQ (early.events.front(), (RawMidiEvent { 5, 0xD0, 13, 0 }));
    EXPECT_EQ (early.events.back(), (RawMidiEvent { 95, 0xD0, 127, 0 }));

    // The end of one ramp that starts the next is emitted once; a ramp backwards has no samples.
    const auto chained = curvesToMidi ({ curveOf ("channelPressure", { at (0, "0", "linear"), at (20, "0.5", "linear"), at (40, "0.5"),
                                                                       at (60, "1", "linear"), at (50, "0") }) },
                                       1000);
    // Tick 10 is halfway to 0.5, so 31.75 rounds to 32. The flat ramp from 20 to 40 repeats 64 and
    // adds nothing, and the point at 40 has no interpolation, so nothing lies between it and 60.
    // The point at 50 is stored after 60 and sorted before it.
    EXPECT_EQ (chained.events, (std::vector<RawMidiEvent> { { 0, 0xD0, 0, 0 }, { 10, 0xD0, 32, 0 }, { 20, 0xD0, 64, 0 },
                                                            { 50, 0xD0, 0, 0 }, { 60, 0xD0, 127, 0 } }));
}

TEST (CurvesToMidi, TheQuickRampWalkGivesWhatSamplingOneByOneGives)
{
    // A fixed seed repeats the same rounds on each run with one standard library; the
    // distribution's results may differ between libraries.
    std::mt19937_64 random (20240611);
    const auto pick = [&] (std::int64_t low, std::int64_t high)
    { return std::uniform_int_distribution<std::int64_t> (low, high) (random); };
    const char* values[] = { "0", "1", "0.5", "0.25", "0.0000005", "0.000001", "0.00390625", "0.99", "0.1", "0.7" };

    for (int round = 0; round < 3000; ++round)
    {
        const auto t0 = pick (-3000, 3000);
        // The end may lie up to 20 ticks before the start or on it, which covers backward and
        // empty ramps. The length may be zero or negative, and then no event is expected.
        const auto t1 = t0 + pick (-20, 8000);
        const auto length = pick (-10, 9000);
        const std::string y0 = values[pick (0, 9)];
        const std::string y1 = values[pick (0, 9)];
        const bool pitchBend = pick (0, 1) == 1;

        const auto result = curvesToMidi ({ curveOf (pitchBend ? "pitchBend" : "channelPressure", { at (t0, y0, "linear"), at (t1, y1) }) }, length);

        // The oracle: the start point as a plain point, the samples, then the end point.
        std::vector<RawMidiEvent> expected;
        // No MIDI value is -1, so the first event inside the length is kept whatever its value.
        std::int32_t last = -1;
        // Mirrors the rule for single points: one outside the length leaves the last value
        // untouched, so a later equal value is still emitted. The results are dereferenced
        // unchecked because the ten texts in values all lie within 0 to 1.
        const auto plain = [&] (std::int64_t t, const std::string& text)
        {
            if (t < 0 || t >= length)
                return;
            const auto v = pitchBend ? *normalizedToMidi14 (text) : *normalizedToMidi7 (text);
            if (v == last)
                return;
            last = v;
            expected.push_back (pitchBend ? RawMidiEvent { t, 0xE0, std::uint8_t (v & 0x7F), std::uint8_t (v >> 7) }
                                          : RawMidiEvent { t, 0xD0, std::uint8_t (v), 0 });
        };
        plain (t0, y0);
        if (t1 > t0)
            for (const auto& e : sampledOneByOne (t0, *readFiniteDouble (y0), t1, *readFiniteDouble (y1), length, pitchBend, last))
            {
                expected.push_back (e);
                // The sampler gets its last value by copy, so it is carried on here, for pitch
                // bend rebuilt from the two seven-bit halves. Without this an end point that
                // repeats the last sample would be expected as an extra event.
                last = pitchBend ? e.data1 | (e.data2 << 7) : e.data1;
            }
        plain (t1, y1);
        // A backward ramp puts the end point's event before the start's. Stability keeps start
        // before end when both share a tick.
        std::stable_sort (expected.begin(), expected.end(), [] (const auto& a, const auto& b) { return a.tick < b.tick; });

        ASSERT_EQ (result.events, expected) << "ramp " << t0 << "/" << y0 << " to " << t1 << "/" << y1 << " length " << length
                                            << (pitchBend ? " pitch bend" : " pressure");
    }
}

TEST (CurvesToMidi, ARampOverAHugeSpanEndsQuickly)
{
    // A double holds integers exactly up to 2^53, so this span converts without loss. Sampling it
    // every ten ticks would take about 4.5e14 steps.
    const std::int64_t huge = std::int64_t { 1 } << 52;
    const auto rampOver = [] (std::int64_t span)
    { return curvesToMidi ({ curveOf ("pitchBend", { at (0, "0", "linear"), at (span, "1") }) }, span + 1); };

    const auto result = rampOver (huge);
    // Each of the 2^14 pitch bend values appears once, from 0 to 16383.
    ASSERT_EQ (result.events.size(), 16384u);
    EXPECT_EQ (result.events.front(), (RawMidiEvent { 0, 0xE0, 0, 0 }));
    EXPECT_EQ (result.events.back().data1, 127);
    EXPECT_EQ (result.events.back().data2, 127);
    // The top value is reached early, once the ramp passes 16382.5 / 16383 of the way. The end
    // point then repeats it and is dropped, although the length of span + 1 keeps that point
    // inside.
    EXPECT_LT (result.events.back().tick, huge);
    for (std::size_t i = 1; i < result.events.size(); ++i)
        ASSERT_LT (result.events[i - 1].tick, result.events[i].tick);

    // The work follows the events, which the pitch bend steps bound, never the span's ticks:
    // 4096 times the span costs about what finding each step in a longer span costs.
    const auto growth = tonvik::test::workGrowth ([&] (long long span) { EXPECT_EQ (rampOver (span).events.size(), 16384u); },
                                                  std::int64_t { 1 } << 40, huge, 5);
    // The spans differ by 2^52 / 2^40 = 4096, so work in proportion to ticks would overshoot this
    // bound by far, while the bound leaves room for timing noise and a longer search per step.
    EXPECT_LT (growth, 8.0);
}
} // namespace tonvik
