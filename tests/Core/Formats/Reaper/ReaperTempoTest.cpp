/*
 * Reads tempo lines and tempo envelopes out of small REAPER projects and checks the resulting
 * TempoMap. readTempoOf() wraps a body into a project, tokenizes it and hands it to readTempo(),
 * keeping success flag, map and error together. The first tests compare the points and error texts
 * of that reading; the later ones ask the map for beats (qn), tempo (bpmAt) and whether the tempo
 * holds over a range (fixed). Expected beats are tempo times seconds divided by 60, with the mean
 * of both ends for a ramp.
 */
#include "Core/Formats/Reaper/ReaperTempo.h"
#include "ReaperFixtures.h"

#include <gtest/gtest.h>

namespace
{
using namespace tonvik::reaper;
using tonvik::test::reaperProject;

// `ok` starts as false, so a project that could not be tokenized counts as a failed read with an
// empty map.
struct TempoRead
{
    bool ok = false;
    TempoMap map;
    std::string error;
};

TempoRead readTempoOf (const std::string& body)
{
    const auto tokens = tokenize (reaperProject (body));
    // A function that returns a value cannot use a fatal ASSERT, so the failure is recorded here
    // and the check below keeps a missing token from being dereferenced.
    EXPECT_TRUE (tokens.token) << tokens.error;
    TempoRead read;
    if (tokens.token)
        read.ok = readTempo (*tokens.token, read.map, read.error);
    return read;
}

std::string envelope (const std::string& points)
{
    return "<TEMPOENVEX\n" + points + ">\n";
}

TEST (ReaperTempo, TheTempoLineAndItsEnvelopeGiveSortedPoints)
{
    using Points = std::vector<TempoPoint>;
    // A signature is packed into one number as denominator * 65536 + numerator: 262147 is 4 *
    // 65536 + 3, so 3/4, and 524294 is 6/8. Points without one inherit the signature before them.
    // The last flag is expected on the first point and on points that bring their own signature.
    // Shape 0 ramps to the next point, shape 1 holds.
    const struct
    {
        const char* label;
        std::string body;
        Points points;
    } cases[] = {
        { "no tempo line", "", {} },
        { "tempo and signature", "TEMPO 120 4 4\n", { { 0, 120, 1, 4, 4, true } } },
        { "tempo alone", "TEMPO 120\n" + envelope ("PT 2 130 1\n"), { { 0, 120, 1, 0, 0, true }, { 2, 130, 1, 0, 0 } } },
        { "a point at 0 takes the line's place and signature", "TEMPO 120 3 4\n" + envelope ("PT 0 100 0\n"),
          { { 0, 100, 0, 3, 4, true } } },
        { "a point at 0 with a signature", "TEMPO 120 4 4\n" + envelope ("PT 0 100 1 524294\n"), { { 0, 100, 1, 6, 8, true } } },
        { "points are sorted and carry signatures on", "TEMPO 120 4 4\n" + envelope ("PT 4 90 1 262147\nPT 2 100 1 0\nPT 6 80 1\n"),
          { { 0, 120, 1, 4, 4, true }, { 2, 100, 1, 4, 4 }, { 4, 90, 1, 3, 4, true }, { 6, 80, 1, 3, 4 } } },
        { "shapes truncate toward zero", "TEMPO 120 4 4\n" + envelope ("PT 1 120 1.9\nPT 2 120 -0.5\n"),
          { { 0, 120, 1, 4, 4, true }, { 1, 120, 1, 4, 4 }, { 2, 120, 0, 4, 4 } } },
        // A step: the ramp ends at the first point at a time, which then ramps over no time.
        { "points at one time keep their order", "TEMPO 120 4 4\n" + envelope ("PT 0 100 0\nPT 8 60 0 262147\nPT 4 70 0\nPT 8 140 1\n"),
          { { 0, 100, 0, 4, 4, true }, { 4, 70, 0, 4, 4 }, { 8, 60, 1, 3, 4, true }, { 8, 140, 1, 3, 4 } } },
        { "switched on", "TEMPO 140 4 4\n" + envelope ("ACT 1 -1\nPT 0 120 1\n"), { { 0, 120, 1, 4, 4, true } } },
        { "switched off", "TEMPO 140 4 4\n" + envelope ("ACT 0 -1\nPT 0 120 1\nPT 2 90 1 262147\n"), { { 0, 140, 1, 4, 4, true } } },
        { "switched off in the older form", "TEMPO 140 3 4\n" + envelope ("ACT 0\nPT 2 90 1\n"), { { 0, 140, 1, 3, 4, true } } },
        { "a switched-off envelope's points are not read", "TEMPO 140 4 4\n" + envelope ("ACT 0 -1\nPT 2 90 2\n"), { { 0, 140, 1, 4, 4, true } } },
        { "an unreadable switch leaves the envelope on", "TEMPO 140 4 4\n" + envelope ("ACT x\nPT 0 120 1\n"), { { 0, 120, 1, 4, 4, true } } },
    };
    for (const auto& c : cases)
    {
        const auto read = readTempoOf (c.body);
        EXPECT_TRUE (read.ok) << c.label << ": " << read.error;
        EXPECT_EQ (read.map.points, c.points) << c.label;
    }
}

TEST (ReaperTempo, UnusableValuesFailWithTheirLine)
{
    const struct
    {
        std::string body;
        std::string error;
    } cases[] = {
        { "TEMPO 0 4 4\n", "line 2: tempo is invalid" },
        { "TEMPO -5\n", "line 2: tempo is invalid" },
        { "TEMPO x 4 4\n", "Zeile 2: keine Zahl: x" },
        { "TEMPO\n", "Zeile 2: Zahl fehlt" },
        { "TEMPO 120 4 y\n", "Zeile 2: keine Zahl: y" },
        { "TEMPO 120 4 4\n" + envelope ("PT 1 120 2\n"), "line 4: tempo point is invalid" },
        { "TEMPO 120 4 4\n" + envelope ("PT -1 120 1\n"), "line 4: tempo point is invalid" },
        { "TEMPO 120 4 4\n" + envelope ("PT 1 0 1\n"), "line 4: tempo point is invalid" },
        { "TEMPO 120 4 4\n" + envelope ("PT 1 120\n"), "Zeile 4: Zahl fehlt" },
        { "TEMPO 120 4 4\n" + envelope ("PT 1 120 1 z\n"), "Zeile 4: keine Zahl: z" },
    };
    for (const auto& c : cases)
    {
        const auto read = readTempoOf (c.body);
        EXPECT_FALSE (read.ok) << c.body;
        EXPECT_EQ (read.error, c.error) << c.body;
    }
}

TEST (ReaperTempo, RampsRunLinearlyInTime)
{
    const auto read = readTempoOf ("TEMPO 120 4 4\n" + envelope ("PT 0 120 0\nPT 2 240 1\n"));
    ASSERT_TRUE (read.ok) << read.error;
    const auto& map = read.map;
    // The tempo rises from 120 to 240 in two seconds and is 180 after one. The mean of that first
    // second is 150, which gives 150 / 60 = 2.5 beats; both seconds together give 180 * 2 / 60 =
    // 6.
    EXPECT_DOUBLE_EQ (map.qn (1), 2.5);
    EXPECT_DOUBLE_EQ (map.qn (2), 6);
    EXPECT_DOUBLE_EQ (map.qn (3), 10);
    // Times before 0 give no negative beats, and further down a range that starts before 0 or runs
    // backwards does not count as fixed.
    EXPECT_EQ (map.qn (-1), 0);
    EXPECT_DOUBLE_EQ (map.bpmAt (1), 180);
    EXPECT_DOUBLE_EQ (map.bpmAt (5), 240);
    EXPECT_FALSE (map.fixed (0, 1));
    EXPECT_FALSE (map.fixed (1, 1)) << "a real ramp runs across the moment";
    EXPECT_TRUE (map.fixed (2, 5));
    EXPECT_FALSE (map.fixed (-1, 5));
    EXPECT_FALSE (map.fixed (5, 2));
    EXPECT_TRUE (map.changingTempo());
    EXPECT_FALSE (map.changingSignature());
}

TEST (ReaperTempo, PointsAtOneTimeAreAStepAtTheEndOfARamp)
{
    // 100 rising to 140 over 8 seconds, then 60; at 12 seconds three points: the ramp from 60
    // arrives at 80, 90 is passed over, and a ramp from 50 to 70 runs to 14 seconds.
    const auto read = readTempoOf ("TEMPO 120 4 4\n" + envelope ("PT 0 100 0\nPT 8 140 0\nPT 8 60 0\nPT 12 80 1\nPT 12 90 0\n"
                                                                "PT 12 50 0\nPT 14 70 1\n"));
    ASSERT_TRUE (read.ok) << read.error;
    auto walked = read.map;
    // Without the stored sums the copy must reach the same beats from its points, so the loop
    // checks both ways with one set of figures.
    walked.pointQn.clear();
    // The list type is spelled out because the two addresses differ in constness, and a plain
    // braced list could not settle on one type.
    for (const auto* map : std::initializer_list<const TempoMap*> { &read.map, &walked })
    {
        // A ramp from 100 to 140 has a mean of 120, which over 8 seconds makes 16 beats. Two
        // seconds later the tempo has risen from 60 to 70, adding 65 * 2 / 60.
        EXPECT_DOUBLE_EQ (map->qn (8), 16);
        EXPECT_DOUBLE_EQ (map->qn (10), 16 + (60 + 70) / 60.0);
        EXPECT_DOUBLE_EQ (map->qn (12), 16 + (60 + 80) / 30.0);
        EXPECT_DOUBLE_EQ (map->qn (15), 16 + (60 + 80) / 30.0 + (50 + 70) / 60.0 + 70 / 60.0);
    }
    const auto& map = read.map;
    EXPECT_DOUBLE_EQ (map.bpmAt (4), 120);
    EXPECT_DOUBLE_EQ (map.bpmAt (8), 60) << "the last point at a time holds from there";
    EXPECT_DOUBLE_EQ (map.bpmAt (12), 50);
    EXPECT_DOUBLE_EQ (map.bpmAt (13), 60);
    EXPECT_FALSE (map.fixed (7, 9));
    EXPECT_FALSE (map.fixed (0, 8)) << "the ramp runs up to the step";
    EXPECT_FALSE (map.fixed (8, 8.5));
    EXPECT_TRUE (map.fixed (14, 20));

    const auto steady = readTempoOf ("TEMPO 120 4 4\n" + envelope ("PT 8 90 0\nPT 8 90 1\n")).map;
    EXPECT_TRUE (steady.fixed (8, 20)) << "two points at one time with one tempo change nothing after them";
    EXPECT_TRUE (steady.fixed (0, 8));
    // The first 8 seconds at 120 give 16 beats, and 2 seconds at 90 give 3 more.
    EXPECT_DOUBLE_EQ (steady.qn (10), 16 + 3);
}

TEST (ReaperTempo, LookUpsThroughTheSumsAgreeWithAWalkOverThePoints)
{
    std::string points;
    // The integer division i / 4 gives up to four neighbouring points one tempo, so many ramps are
    // flat and the tempo changes only between groups. As each third point holds instead of
    // ramping, some of those changes are jumps and others real ramps.
    for (int i = 1; i < 40; ++i)
        points += "PT " + std::to_string (i * 0.75) + " " + std::to_string (70 + (i / 4 * 29) % 90) + (i % 3 == 0 ? " 1" : " 0") + "\n";
    const auto read = readTempoOf ("TEMPO 120 4 4\n" + envelope (points));
    ASSERT_TRUE (read.ok) << read.error;
    ASSERT_EQ (read.map.pointQn.size(), read.map.points.size());
    auto walked = read.map;
    walked.pointQn.clear();

    // A range is fixed unless a point inside it changes the tempo or a real ramp overlaps it,
    // whichever point that is.
    const auto& course = read.map.points;
    // A plain reference for fixed() that looks at all points. The strict comparisons matter at the
    // edges: a jump exactly at either end of the range does not count, and a range of no length at
    // the very start of a ramp is still fixed.
    const auto fixedByEveryPoint = [&] (double from, double to)
    {
        const double start = read.map.bpmAt (from);
        for (std::size_t k = 0; k < course.size(); ++k)
        {
            if (from < course[k].time && course[k].time < to && course[k].bpm != start)
                return false;
            if (course[k].shape == 0 && course[k].time < to && k + 1 < course.size() && course[k + 1].time > from
                && course[k].bpm != course[k + 1].bpm)
                return false;
        }
        return true;
    };

    int fixedRanges = 0;
    // Steps of 0.125 are exact in binary and hit the points at multiples of 0.75 exactly. The
    // range runs from before 0 to well past the last point at 29.25.
    for (double seconds = -1; seconds < 35; seconds += 0.125)
    {
        // To the bit: the beats of every position a reading gives stay what they were.
        EXPECT_EQ (read.map.qn (seconds), walked.qn (seconds)) << seconds;
        // The reference does not cover the rule that ranges starting before 0 are never fixed, so
        // these positions check the beats alone.
        if (seconds < 0)
            continue;
        for (const double length : { 0.0, 0.3, 0.75, 4.0 })
        {
            const bool fixed = fixedByEveryPoint (seconds, seconds + length);
            EXPECT_EQ (read.map.fixed (seconds, seconds + length), fixed) << seconds << " + " << length;
            fixedRanges += fixed ? 1 : 0;
        }
    }
    // Guards the comparison itself: if nearly no range were fixed, the agreement above would say
    // little.
    EXPECT_GT (fixedRanges, 20) << "the course holds its tempo in places";
}

TEST (ReaperTempo, SteadyAndEmptyMaps)
{
    const auto steady = readTempoOf ("TEMPO 120 4 4\n").map;
    EXPECT_DOUBLE_EQ (steady.qn (1), 2);
    EXPECT_EQ (steady.bpmAt (100), 120);
    EXPECT_TRUE (steady.fixed (0, 100));
    EXPECT_FALSE (steady.changingTempo());

    const auto jumps = readTempoOf ("TEMPO 120 4 4\n" + envelope ("PT 10 60 1 262147\n")).map;
    // Ten seconds at 120 give 20 beats and two at 60 give 2. The point also brings 3/4 after 4/4,
    // so tempo and signature both change.
    EXPECT_DOUBLE_EQ (jumps.qn (12), 22);
    EXPECT_FALSE (jumps.fixed (9, 11));
    EXPECT_TRUE (jumps.fixed (0, 10)) << "a jump at the end of the range does not sound in it";
    EXPECT_TRUE (jumps.changingTempo());
    EXPECT_TRUE (jumps.changingSignature());

    // The extra point repeats 120 and, with 262148, the signature 4/4. A point counts as a change
    // only if its values differ, and its ramp shape has no next point to run to.
    const auto repeated = readTempoOf ("TEMPO 120 4 4\n" + envelope ("PT 10 120 0 262148\n")).map;
    EXPECT_FALSE (repeated.changingTempo());
    EXPECT_FALSE (repeated.changingSignature());

    // A map without points has to answer too: no beats, and no tempo change in any range.
    const TempoMap empty;
    EXPECT_EQ (empty.qn (5), 0);
    EXPECT_TRUE (empty.fixed (0, 5));
    EXPECT_FALSE (empty.changingTempo());
    EXPECT_FALSE (empty.changingSignature());
}
} // namespace
