/*
 * Checks the conversion between beats and seconds over a base tempo and a list of tempo changes.
 * Changes arrive as texts, and the map turns them into sorted points that both conversions walk,
 * so each direction can be tested against the other. Between points the tempo is steady or a ramp,
 * and the origin of a change decides whether that ramp is linear in beats or in time. Expected
 * times are worked out from closed forms. The last tests cover the list of beats where the tempo
 * changes and its size limit.
 */
#include "Core/Music/TempoMap.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace tonvik;

namespace
{
constexpr double inf = std::numeric_limits<double>::infinity();
constexpr double notANumber = std::numeric_limits<double>::quiet_NaN();

// Without a form the field stays unset, which the map treats as a steady tempo from that beat on.
// The default origin gives ramps that are linear in beats.
TempoChange tempoAt (const char* time, const char* tempo, const char* form = nullptr, const char* origin = "dawproject")
{
    TempoChange change;
    change.kind = "tempo";
    change.time = time;
    change.tempo = tempo;
    if (form != nullptr)
        change.form = form;
    change.origin = origin;
    return change;
}

std::vector<double> beatsOf (const TempoMap& map)
{
    std::vector<double> beats;
    for (const auto& p : map.points())
        beats.push_back (p.beat);
    return beats;
}
} // namespace

TEST (TempoMap, SteadyTempo)
{
    const TempoMap map (120.0, {});
    ASSERT_TRUE (map.valid());
    // At 120 beats a minute a beat lasts half a second, so 4 beats take 2 seconds.
    EXPECT_DOUBLE_EQ (map.secondsAtBeat (4.0), 2.0);
    EXPECT_DOUBLE_EQ (map.beatAtSeconds (2.0), 4.0);
    EXPECT_EQ (map.secondsAtBeat (0.0), 0.0);
    EXPECT_EQ (map.secondsAtBeat (-0.0), 0.0);
    EXPECT_EQ (map.beatAtSeconds (0.0), 0.0);

    // Input outside the song gives NaN rather than a clamped value. NaN compares unequal to
    // itself, hence the check with isnan.
    for (const double bad : { -1.0, inf, -inf, notANumber })
    {
        EXPECT_TRUE (std::isnan (map.secondsAtBeat (bad))) << bad;
        EXPECT_TRUE (std::isnan (map.beatAtSeconds (bad))) << bad;
    }
}

TEST (TempoMap, InvalidInputMakesTheWholeMapInvalid)
{
    for (const double base : { 0.0, -5.0, inf, notANumber })
    {
        const TempoMap map (base, {});
        EXPECT_FALSE (map.valid()) << base;
        EXPECT_TRUE (std::isnan (map.secondsAtBeat (1.0)));
        EXPECT_TRUE (std::isnan (map.beatAtSeconds (1.0)));
        EXPECT_TRUE (map.changesBetween (0.0, 10.0).empty());
    }

    TempoChange noTime = tempoAt ("4", "90");
    noTime.time.reset();
    TempoChange noTempo = tempoAt ("4", "90");
    noTempo.tempo.reset();

    // The ways a tempo change can be unusable: a part absent, unreadable, not finite, a time below
    // zero, or a tempo that is zero or negative.
    const TempoChange bad[] = { noTime, noTempo, tempoAt ("four", "90"), tempoAt ("4", "fast"),
                                tempoAt ("-1", "90"), tempoAt ("4", "0"), tempoAt ("4", "-90"), tempoAt ("INF", "90") };
    for (const auto& change : bad)
    {
        // The bad change sits between two good ones. Skipping it would give plausible but wrong
        // times for all that follows, so the whole map is refused and has no points.
        const TempoMap map (120.0, { tempoAt ("2", "100"), change, tempoAt ("8", "140") });
        EXPECT_FALSE (map.valid()) << change.time.value_or ("(none)") << " / " << change.tempo.value_or ("(none)");
        EXPECT_TRUE (map.points().empty());
    }

    TempoChange signature;
    signature.kind = "signature";
    signature.time = "4";
    signature.numerator = 3;
    signature.denominator = 4;
    // This change has no tempo either. It would make the map invalid if it counted as a tempo
    // change, so a valid map proves that changes of no kind are passed over.
    TempoChange noKind = noTempo;
    noKind.kind.reset();
    const TempoMap skipping (120.0, { signature, noKind });
    EXPECT_TRUE (skipping.valid());
    EXPECT_EQ (skipping.points().size(), 1u);
}

TEST (TempoMap, ChangesReplaceSortAndJump)
{
    // A change at beat 0 takes the place of the base tempo: 3 beats at 90 last 3 * 60 / 90 = 2
    // seconds.
    const TempoMap replaced (120.0, { tempoAt ("0", "90") });
    ASSERT_TRUE (replaced.valid());
    EXPECT_DOUBLE_EQ (replaced.secondsAtBeat (3.0), 2.0);
    EXPECT_EQ (replaced.points().size(), 1u);
    EXPECT_EQ (replaced.points()[0].origin, "dawproject");

    // Two steps at one beat leave a single point, and the later entry sets its tempo. The other
    // point is the base at beat 0.
    const TempoMap twice (120.0, { tempoAt ("4", "60"), tempoAt ("4", "240") });
    ASSERT_EQ (twice.points().size(), 2u);
    EXPECT_EQ (twice.points()[1].bpm, 240.0);

    const TempoMap unordered (120.0, { tempoAt ("8", "60"), tempoAt ("4", "240") });
    EXPECT_EQ (beatsOf (unordered), (std::vector<double> { 0.0, 4.0, 8.0 }));
    // 4 beats at 120, 4 at 240, then 60.
    EXPECT_DOUBLE_EQ (unordered.secondsAtBeat (8.0), 3.0);
    // The stretches add up: 4 beats at 120 take 2 seconds, 4 at 240 take 1, and 2 at 60 take 2.
    EXPECT_DOUBLE_EQ (unordered.secondsAtBeat (10.0), 5.0);
    EXPECT_DOUBLE_EQ (unordered.secondsAtBeat (6.0), 2.5);
    EXPECT_DOUBLE_EQ (unordered.beatAtSeconds (2.5), 6.0);
    EXPECT_DOUBLE_EQ (unordered.beatAtSeconds (5.0), 10.0);

    // "-0" lands on the base point rather than beside it.
    const TempoMap negativeZero (120.0, { tempoAt ("-0", "60") });
    EXPECT_EQ (negativeZero.points().size(), 1u);
    EXPECT_DOUBLE_EQ (negativeZero.secondsAtBeat (1.0), 1.0);
}

TEST (TempoMap, RampsLinearInBeatsAndInTime)
{
    const TempoMap beats (100.0, { tempoAt ("0", "60", "ramp", "dawproject"), tempoAt ("4", "120") });
    ASSERT_TRUE (beats.valid());
    // Linear in beats from 60 to 120 over 4 beats: 60 * 4 * ln(2) / 60, about 2.77 seconds.
    EXPECT_NEAR (beats.secondsAtBeat (4.0), 4.0 * std::log (2.0), 1e-12);
    EXPECT_NEAR (beats.secondsAtBeat (8.0), 4.0 * std::log (2.0) + 2.0, 1e-12);
    EXPECT_NEAR (beats.beatAtSeconds (4.0 * std::log (2.0)), 4.0, 1e-12);

    // The same tempos and beats with another origin. Linear in time, the mean tempo is 90, so the
    // 4 beats last 4 * 60 / 90 = 8 / 3 seconds, a little less than above.
    const TempoMap time (100.0, { tempoAt ("0", "60", "ramp", "reaper"), tempoAt ("4", "120") });
    ASSERT_TRUE (time.valid());
    EXPECT_NEAR (time.secondsAtBeat (4.0), 8.0 / 3.0, 1e-12);
    EXPECT_NEAR (time.beatAtSeconds (8.0 / 3.0), 4.0, 1e-12);

    // A ramp between two equal tempos is a steady stretch.
    const TempoMap flat (120.0, { tempoAt ("0", "90", "ramp"), tempoAt ("4", "90") });
    EXPECT_DOUBLE_EQ (flat.secondsAtBeat (4.0), 4.0 * 60.0 / 90.0);
    EXPECT_DOUBLE_EQ (flat.beatAtSeconds (2.0), 3.0);

    // A ramp on the last point has nothing to move to and holds its tempo.
    const TempoMap open (120.0, { tempoAt ("4", "60", "ramp") });
    // 4 beats at 120 and 2 at 60, each stretch 2 seconds long.
    EXPECT_DOUBLE_EQ (open.secondsAtBeat (6.0), 4.0);
}

TEST (TempoMap, ARampThatEndsInAStepKeepsBothTempos)
{
    // Seconds at each beat from the closed forms: a ramp over beats from e to h across n beats
    // lasts 60 n ln(h / e) / (h - e), one over time 120 n / (e + h).
    const double beatsRamp = 60.0 * 16.0 * std::log (140.0 / 100.0) / 40.0;
    const struct
    {
        const char* label;
        std::vector<TempoChange> changes;
        std::vector<std::pair<double, double>> secondsAt;
    } cases[] = {
        { "a ramp into a step",
          { tempoAt ("0", "100", "ramp", "ableton"), tempoAt ("16", "140", "jump", "ableton"), tempoAt ("16", "60", "jump", "ableton"),
            tempoAt ("64", "60", "jump", "ableton") },
          { { 8.0, 60.0 * 16.0 * std::log (1.2) / 40.0 }, { 16.0, beatsRamp }, { 64.0, beatsRamp + 48.0 }, { 70.0, beatsRamp + 54.0 } } },
        { "a step then a ramp",
          { tempoAt ("16", "140", "jump"), tempoAt ("16", "60", "ramp"), tempoAt ("32", "120", "jump") },
          { { 16.0, 9.6 }, { 32.0, 9.6 + 16.0 * std::log (2.0) }, { 36.0, 9.6 + 16.0 * std::log (2.0) + 2.0 } } },
        { "two steps at one beat, the last holding",
          { tempoAt ("16", "140", "jump"), tempoAt ("16", "60", "jump") },
          { { 16.0, 9.6 }, { 20.0, 13.6 } } },
        { "a ramp over time into a step",
          { tempoAt ("0", "100", "ramp", "reaper"), tempoAt ("16", "140", "jump", "reaper"), tempoAt ("16", "60", "jump", "reaper") },
          { { 16.0, 8.0 }, { 20.0, 12.0 } } },
    };
    for (const auto& c : cases)
    {
        const TempoMap map (100.0, c.changes);
        ASSERT_TRUE (map.valid()) << c.label;
        for (const auto& [beat, seconds] : c.secondsAt)
        {
            EXPECT_NEAR (map.secondsAtBeat (beat), seconds, 1e-9) << c.label << " at beat " << beat;
            // Both directions are checked at the same places, since the inverse needs the arrival
            // tempo as well.
            EXPECT_NEAR (map.beatAtSeconds (seconds), beat, 1e-9) << c.label << " at " << seconds << " s";
        }
    }

    // The point at the step holds the tempo after it and keeps the ramp's end beside it.
    const TempoMap map (100.0, cases[0].changes);
    // The two changes at beat 16 share one point.
    EXPECT_EQ (beatsOf (map), (std::vector<double> { 0.0, 16.0, 64.0 }));
    EXPECT_EQ (map.points()[1].bpm, 60.0);
    EXPECT_EQ (map.points()[1].arrivalBpm, 140.0);
}

TEST (TempoMap, BeatAtSecondsInvertsSecondsAtBeat)
{
    // Mixes rising, falling and flat ramps of both kinds with steady stretches, and starts with
    // the base tempo before the first change.
    const TempoMap map (110.0, { tempoAt ("2", "80", "ramp", "dawproject"), tempoAt ("6", "150", "ramp", "reaper"),
                                 tempoAt ("9.5", "70", "ramp", "reaper"), tempoAt ("12", "70", "ramp"),
                                 tempoAt ("13", "95"), tempoAt ("20", "130", "jump") });
    ASSERT_TRUE (map.valid());
    // Steps of 0.37 land mostly between points, and the last beats lie past the final change at
    // 20.
    for (double beat = 0.0; beat < 30.0; beat += 0.37)
        EXPECT_NEAR (map.beatAtSeconds (map.secondsAtBeat (beat)), beat, 1e-9) << beat;
}

TEST (TempoMap, ChangesBetween)
{
    const TempoMap map (120.0, { tempoAt ("0", "60", "ramp"), tempoAt ("3.5", "120") });
    // Both ends of the range are left out, so beat 0 is absent though the ramp starts there.
    // Inside a ramp each whole beat counts as a change, and the point at 3.5 comes in addition.
    EXPECT_EQ (map.changesBetween (0.0, 8.0), (std::vector<double> { 1.0, 2.0, 3.0, 3.5 }));
    EXPECT_TRUE (map.changesBetween (3.5, 8.0).empty());
    // Beat 3 is the end of the range and therefore not listed.
    EXPECT_EQ (map.changesBetween (1.5, 3.0), (std::vector<double> { 2.0 }));

    const TempoMap jumps (120.0, { tempoAt ("4", "100"), tempoAt ("8", "90", "ramp", "reaper"), tempoAt ("10", "80") });
    // The steps at 4 and 10 appear once each, while the ramp from 8 to 10 adds beat 9.
    EXPECT_EQ (jumps.changesBetween (0.0, 20.0), (std::vector<double> { 4.0, 8.0, 9.0, 10.0 }));
    EXPECT_EQ (jumps.changesBetween (4.0, 9.5), (std::vector<double> { 8.0, 9.0 }));
}

TEST (TempoMap, RampsFarOutEndInsteadOfHanging)
{
    // Beyond 2^53 a whole beat no longer moves a double: the walk must end.
    const TempoMap far (120.0, { tempoAt ("1e17", "60", "ramp"), tempoAt ("2e17", "120") });
    ASSERT_TRUE (far.valid());
    const auto beats = far.changesBetween (0.0, 3e17);
    EXPECT_LE (beats.size(), TempoMap::maxChanges);
    EXPECT_EQ (beats.front(), 1e17);

    // A ramp over an absurd range stops at the limit instead of exhausting memory.
    const TempoMap wide (120.0, { tempoAt ("0", "60", "ramp"), tempoAt ("1e12", "120") });
    // One entry per whole beat would need 1e12 doubles, about 8 terabytes, so the list is cut off
    // at exactly maxChanges.
    EXPECT_EQ (wide.changesBetween (0.0, 1e12).size(), TempoMap::maxChanges);
}
