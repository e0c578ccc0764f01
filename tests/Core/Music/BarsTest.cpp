/*
 * Checks the arithmetic of the bar and second grid on whole ticks, 960 to a quarter note. Bar
 * lengths come from a time signature given as text, and the tests for bar starts and bar positions
 * take such a length as a number. Second marks are derived either from a fixed number of ticks per
 * second or from a course of tempo changes. Limits on size and count are tested on both sides,
 * because results must stay exact and lists must stay bounded.
 */
#include "Core/Music/Bars.h"

#include <gtest/gtest.h>

#include <limits>

using namespace tonvik;

TEST (Bars, BarLength)
{
    // The length is numerator * 3840 / denominator, so 7/16 gives 1680. The last row gives
    // 9007199254740480, just under 2 to the power of 53; one more in the numerator goes past it
    // and is refused below.
    const std::tuple<const char*, const char*, std::int64_t> known[] = {
        { "4", "4", 3840 }, { "6", "8", 2880 }, { "7", "16", 1680 }, { "+4", "+4", 3840 }, { "3", "2", 5760 },
        { "2345624805922", "1", 2345624805922 * 3840 },
    };
    for (const auto& [numerator, denominator, ticks] : known)
        EXPECT_EQ (barLength (numerator, denominator), Value<std::int64_t>::of (ticks, Origin::computed))
            << numerator << "/" << denominator;

    // 1/7680 would be half a tick, so the signature is readable but has no whole length. Signs
    // other than plus, decimals and spaces make it unreadable instead.
    const std::tuple<const char*, const char*, const char*> refused[] = {
        { "5", "7", "nicht_ganzzahlig" },        { "1", "7680", "nicht_ganzzahlig" },
        { "-4", "4", "keine_taktart" },          { "4.0", "4", "keine_taktart" },
        { "0", "4", "keine_taktart" },           { "4", "", "keine_taktart" },
        { "4", "0", "keine_taktart" },           { "+", "4", "keine_taktart" },
        { " 4", "4", "keine_taktart" },          { "2345624805923", "1", "keine_taktart" },
        { "4", "9007199254740992", "keine_taktart" }, { "4", "99999999999999999999999", "keine_taktart" },
    };
    for (const auto& [numerator, denominator, reason] : refused)
        EXPECT_EQ (barLength (numerator, denominator), Value<std::int64_t>::none (reason))
            << numerator << "/" << denominator;

    // The largest denominator that is read at all.
    EXPECT_EQ (barLength ("4", "9007199254740991").reason, "nicht_ganzzahlig");
}

TEST (Bars, BarStarts)
{
    // Each entry holds a start tick and a bar number counted from 1. A start must lie before the
    // end, so a total of 3840 has one bar and 3841 has two.
    EXPECT_EQ (barStarts (3840, 3840).value, (std::vector<BarStart> { { 0, 1 } }));
    EXPECT_EQ (barStarts (3840, 3841).value, (std::vector<BarStart> { { 0, 1 }, { 3840, 2 } }));

    // No length is a valid answer with an empty list, not an error, and a small negative total is
    // accepted too.
    const auto empty = barStarts (3840, 0);
    EXPECT_TRUE (empty.known);
    EXPECT_TRUE (empty.value.empty());
    EXPECT_EQ (empty.origin, Origin::computed);
    EXPECT_TRUE (barStarts (3840, -5).known);

    constexpr std::int64_t limit = 9007199254740992;
    for (const auto& [bar, total] : { std::pair<std::int64_t, std::int64_t> { 0, 100 }, { -1, 100 },
                                      { limit, 100 }, { 3840, limit }, { 3840, -limit } })
        EXPECT_EQ (barStarts (bar, total).reason, "fehler") << bar << " " << total;

    // One tick per bar makes the count equal the total, which puts 200000 on the limit. The call
    // with nearly 2 to the power of 53 bars has to be refused before a list is filled.
    const auto most = barStarts (1, 200000);
    ASSERT_TRUE (most.known);
    EXPECT_EQ (most.value.size(), 200000u);
    EXPECT_EQ (most.value.back(), (BarStart { 199999, 200000 }));
    EXPECT_EQ (barStarts (1, 200001).reason, "zu_viele_taktanfaenge");
    EXPECT_EQ (barStarts (1, limit - 1).reason, "zu_viele_taktanfaenge");
}

TEST (Bars, BarAt)
{
    // The index rounds down, not towards zero as integer division in C++ does: tick -1 lies in bar
    // -1, and -3841 in bar -2. The position pairs this index with index + 1.
    const std::tuple<std::int64_t, std::int64_t, std::int64_t> cases[] = {
        { -1, 3840, -1 }, { 3840, 3840, 1 }, { 3839, 3840, 0 }, { 0, 3840, 0 }, { -3840, 3840, -1 }, { -3841, 3840, -2 },
    };
    for (const auto& [tick, bar, index] : cases)
        EXPECT_EQ (barAt (tick, bar), Value<BarPosition>::of ({ index, index + 1 }, Origin::computed)) << tick;

    EXPECT_EQ (barAt (10, 0).reason, "fehler");
    EXPECT_EQ (barAt (9007199254740992, 3840).reason, "fehler");
}

TEST (Bars, SecondMarks)
{
    EXPECT_EQ (secondMarks (1920.0, 4000).value, (std::vector<std::int64_t> { 0, 1920, 3840 }));
    EXPECT_EQ (secondMarks (1920.0, 3840).value, (std::vector<std::int64_t> { 0, 1920 }));
    // Each mark is rounded from its own multiple: 2 * 1000.5 is 2001, whereas adding up rounded
    // steps would give 2002.
    EXPECT_EQ (secondMarks (1000.5, 3000).value, (std::vector<std::int64_t> { 0, 1001, 2001 }));
    EXPECT_EQ (secondMarks (1920.0, 1).value, (std::vector<std::int64_t> { 0 }));

    for (const double bad : { 0.0, -1.0, std::numeric_limits<double>::infinity(), std::numeric_limits<double>::quiet_NaN() })
        EXPECT_EQ (secondMarks (bad, 100).reason, "kein_tempo") << bad;
    EXPECT_EQ (secondMarks (1920.0, 0).reason, "keine_laenge");
    // At half a tick per second, 100000 ticks hold exactly 200000 marks, and one more tick exceeds
    // the limit.
    EXPECT_EQ (secondMarks (0.5, 100001).reason, "zu_viele_sekunden");
    EXPECT_TRUE (secondMarks (0.5, 100000).known);
}

TEST (Bars, SecondMarksAlongATempoCourse)
{
    const auto tempo = [] (const char* time, const char* bpm)
    {
        TempoChange change;
        change.time = time;
        change.kind = "tempo";
        change.tempo = bpm;
        change.form = "jump";
        return change;
    };
    // 60 BPM for the first two beats (a second each), then 120 (half a second each).
    const TempoMap course (60.0, { tempo ("2", "120") });
    // After two seconds at 960 ticks each, the step grows to 1920, so the marks continue at 3840.
    // The next would be 5760, past the end at 4800.
    EXPECT_EQ (secondMarks (course, 5 * 960).value, (std::vector<std::int64_t> { 0, 960, 1920, 3840 }));
    EXPECT_EQ (secondMarks (course, 3840).value, (std::vector<std::int64_t> { 0, 960, 1920 })) << "the end itself is no mark";

    // A ramp over time from 100 to 140 BPM ends in a step to 60 at beat 16: its 16 beats take
    // 8 seconds, and from there each second is a beat.
    auto ramp = tempo ("0", "100");
    ramp.form = "ramp";
    ramp.origin = "reaper";
    // Two changes share beat 16, and their order matters: 140 is the target of the ramp, and 60
    // holds from there on.
    const TempoMap stepped (100.0, { ramp, tempo ("16", "140"), tempo ("16", "60") });
    const auto marks = secondMarks (stepped, 18 * 960 + 480).value;
    // Eight marks, for seconds 0 to 7, fall inside the ramp, and seconds 8, 9 and 10 fall on beats
    // 16, 17 and 18. The end at beat 18.5 leaves no room for another.
    ASSERT_EQ (marks.size(), 11u);
    EXPECT_EQ (std::vector<std::int64_t> (marks.end() - 3, marks.end()), (std::vector<std::int64_t> { 16 * 960, 17 * 960, 18 * 960 }));

    // Without changes the course gives the marks of its one tempo.
    EXPECT_EQ (secondMarks (TempoMap (120.0, {}), 4000).value, secondMarks (1920.0, 4000).value);

    EXPECT_EQ (secondMarks (TempoMap (0.0, {}), 100).reason, "kein_tempo");
    EXPECT_EQ (secondMarks (course, 0).reason, "keine_laenge");
    // 200,000 seconds at 60 BPM are 200,000 beats; one tick more is past the limit.
    const TempoMap slow (60.0, {});
    EXPECT_TRUE (secondMarks (slow, maxGridEntries * 960).known);
    EXPECT_EQ (secondMarks (slow, maxGridEntries * 960 + 1).reason, "zu_viele_sekunden");
}
