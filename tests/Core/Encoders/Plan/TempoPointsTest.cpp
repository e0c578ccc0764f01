/*
 * Checks how a list of tempo and signature changes becomes the points a target format is given.
 * The changes go into tempoPointsForTarget with a base tempo and the ramp shape of the target: a
 * ramp of that shape passes through, one of the other shape comes back as steps, and one that
 * cannot be worked out is dropped with a problem text. The result is read by index, with records
 * in point and numbers in beats and tempos. tempoSecondsAtBeat, tested last, also supplies
 * expected tempos for the split.
 */
#include "Core/Encoders/Plan/TempoPoints.h"
#include "Core/Bytes/NumberText.h"
#include "Core/Encoders/PlanFixtures.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

namespace
{
namespace ex = tonvikExport;
using tonvik::TempoChange;
using tonvik::test::signatureChangeAt;
using tonvik::test::tempoChangeAt;

/** The change of every point, in order. */
std::vector<TempoChange> pointsOf (const ex::TempoRampSplitResult& result)
{
    std::vector<TempoChange> points;
    for (std::size_t i = 0; i < result.size(); ++i)
        points.push_back (result.point (i));
    return points;
}

// REAPER ramps run evenly over seconds and Ableton ramps evenly over beats, so each is paired here
// with the target of the other shape. The 16 beats are cut every half beat: the start, 31 steps
// and the end make 33 points.
TEST (TempoPoints, ARampOfTheOtherShapeIsSplitIntoSteps)
{
    for (const auto& [origin, target] : { std::pair { "reaper", ex::TempoRampTarget::linearInBeats },
                                          std::pair { "ableton", ex::TempoRampTarget::linearInTime } })
    {
        const std::vector<TempoChange> changes = { tempoChangeAt ("0", "120", "ramp", origin), tempoChangeAt ("16", "180", "jump", origin) };
        const auto result = ex::tempoPointsForTarget (changes, 120, target);
        EXPECT_EQ (result.splitOrigins, std::vector<std::string> { origin });
        EXPECT_TRUE (result.problems.empty());
        EXPECT_TRUE (result.uncertainOrigins.empty());
        ASSERT_EQ (result.size(), 33u) << origin;
        EXPECT_EQ (result.point (0), changes[0]);
        EXPECT_EQ (pointsOf (result).back(), changes[1]);

        // This plan keeps the unsplit ramp, so the seconds read from it describe the source course
        // the steps have to follow.
        ex::Plan plan;
        plan.baseTempo = 120;
        plan.tempoChanges = changes;
        const double s0 = ex::tempoSecondsAtBeat (plan, 0);
        const double s1 = ex::tempoSecondsAtBeat (plan, 16);
        for (int l = 1; l < 32; ++l)
        {
            const auto i = (std::size_t) l;
            const auto& step = result.point (i);
            // Multiples of one half are exact in a double, so the beats are compared without a
            // tolerance; the tempos below need one.
            EXPECT_EQ (result.beats[i], l * 0.5) << origin;
            EXPECT_EQ (step.form, "ramp");
            EXPECT_EQ (step.kind, "tempo");
            EXPECT_EQ (step.origin, origin);
            EXPECT_EQ (step.numerator, 0);
            // origin is a character pointer, so it is made a string to compare the text and not
            // the address. For Ableton, step 16 has to be 120 + 60 * 16 / 32 = 150; for REAPER the
            // share of the ramp comes from the seconds passed at that beat.
            const double expected = std::string (origin) == "reaper"
                                        ? 120 + 60 * (ex::tempoSecondsAtBeat (plan, l * 0.5) - s0) / (s1 - s0)
                                        : 120 + 60 * l / 32.0;
            EXPECT_NEAR (*result.tempos[i], expected, 1e-9) << origin << " step " << l;
            // Its texts are those of its numbers.
            EXPECT_FALSE (step.time || step.tempo) << origin << " step " << l;
            EXPECT_EQ (ex::timeText (result, i), tonvik::plainNumberText (l * 0.5));
            EXPECT_EQ (ex::tempoText (result, i), tonvik::plainNumberText (*result.tempos[i]));
        }
        if (std::string (origin) == "reaper")
        {
            // With the tempo even over seconds, its square is even over beats: at beat 8 that is
            // the root of (120 * 120 + 180 * 180) / 2 = 23400, about 153.
            EXPECT_GT (*result.tempos[16], 150) << "even over seconds, the middle beat is past the middle tempo";
        }
    }
}

// Two tempo changes share beat 16, and the ramp must aim at the first, 180. Aimed at the 60 behind
// it, the tempos would fall.
TEST (TempoPoints, ARampThatEndsInAStepIsSplitUpToItsEnd)
{
    // The ramp's end and the step come at one beat, the end first.
    for (const auto& [origin, target] : { std::pair { "reaper", ex::TempoRampTarget::linearInBeats },
                                          std::pair { "ableton", ex::TempoRampTarget::linearInTime } })
    {
        const std::vector<TempoChange> changes = { tempoChangeAt ("0", "120", "ramp", origin), tempoChangeAt ("16", "180", "jump", origin),
                                                   tempoChangeAt ("16", "60", "jump", origin) };
        const auto result = ex::tempoPointsForTarget (changes, 120, target);
        // Point 0 is the start, 1 to 31 are the steps, 32 is the end of the ramp and 33 the jump
        // at the same beat.
        ASSERT_EQ (result.size(), 34u) << origin;
        EXPECT_EQ (result.point (32), changes[1]) << origin;
        EXPECT_EQ (result.point (33), changes[2]) << origin;
        for (std::size_t i = 2; i < 32; ++i)
            EXPECT_GT (*result.tempos[i], *result.tempos[i - 1]) << origin << " step " << i;
        // Beat 15.5 gives 120 + 60 * 31 / 32 = 178.1 over beats and about 178.4 over seconds, so
        // one bound serves both shapes.
        EXPECT_GT (*result.tempos[31], 176) << origin;
    }
}

// Two reasons leave a ramp unsplit: it already has the target's shape, or its shape cannot be told
// from its origins. In the second case uncertainOrigins names them, and the ramp is passed on as
// it is, without a problem.
TEST (TempoPoints, RampsOfTheTargetsShapeOrOfUncertainShapeStay)
{
    struct Case
    {
        const char* what;
        std::string startOrigin, endOrigin;
        ex::TempoRampTarget target;
        std::vector<std::string> uncertain;
    };
    // The uncertain origins are expected in alphabetical order, not in the order of the ends:
    // reaper starts the ramp, but ableton is listed first. Cubase agrees at both ends and is still
    // uncertain, so agreement alone does not settle the shape.
    const Case cases[] = {
        { "ableton over beats", "ableton", "ableton", ex::TempoRampTarget::linearInBeats, {} },
        { "bitwig over beats", "bitwig", "bitwig", ex::TempoRampTarget::linearInBeats, {} },
        { "dawproject over beats", "dawproject", "dawproject", ex::TempoRampTarget::linearInBeats, {} },
        { "reaper over seconds", "reaper", "reaper", ex::TempoRampTarget::linearInTime, {} },
        { "ends disagree", "reaper", "ableton", ex::TempoRampTarget::linearInBeats, { "ableton", "reaper" } },
        { "another DAW", "cubase", "cubase", ex::TempoRampTarget::linearInTime, { "cubase" } },
        { "no origins", "", "", ex::TempoRampTarget::linearInBeats, { "unknown" } },
        { "one origin", "", "logic", ex::TempoRampTarget::linearInBeats, { "logic" } },
    };
    for (const auto& c : cases)
    {
        // The signature change at beat 4 stands between the ends and must be passed over when the
        // end of the ramp is looked up.
        const std::vector<TempoChange> changes = { tempoChangeAt ("0", "120", "ramp", c.startOrigin), signatureChangeAt ("4", 3, 4),
                                                   tempoChangeAt ("16", "180", "jump", c.endOrigin) };
        const auto result = ex::tempoPointsForTarget (changes, 120, c.target);
        EXPECT_EQ (pointsOf (result), changes) << c.what;
        EXPECT_EQ (result.uncertainOrigins, c.uncertain) << c.what;
        EXPECT_TRUE (result.splitOrigins.empty()) << c.what;
        EXPECT_TRUE (result.problems.empty()) << c.what;
    }
}

TEST (TempoPoints, RampsThatCannotBeCarriedAreDroppedWithTheirProblem)
{
    struct Case
    {
        const char* what;
        std::vector<TempoChange> changes;
        std::vector<TempoChange> points;
        std::string problem;
    };
    const auto bar = signatureChangeAt ("8", 6, 8);
    // Start and end are paired in the order of the input. Sorted first, the ramp at 16 would be
    // the last tempo point and would be kept without a problem, as the next test shows. In the
    // last case both ends are usable, but the change at -4 spoils the tempo map, which gives the
    // other problem text.
    const Case cases[] = {
        { "end tempo 0", { tempoChangeAt ("4", "120", "ramp", "reaper"), bar, tempoChangeAt ("16", "0", "jump", "reaper") },
          { bar, tempoChangeAt ("16", "0", "jump", "reaper") }, "Tempo ramp has a missing or invalid endpoint" },
        { "end before start", { tempoChangeAt ("16", "120", "ramp", "reaper"), tempoChangeAt ("4", "140", "jump", "reaper") },
          { tempoChangeAt ("4", "140", "jump", "reaper") }, "Tempo ramp has a missing or invalid endpoint" },
        { "no start time", { tempoChangeAt ("", "120", "ramp", "reaper"), tempoChangeAt ("4", "140", "jump", "reaper") },
          { tempoChangeAt ("4", "140", "jump", "reaper") }, "Tempo ramp has a missing or invalid endpoint" },
        { "tempo map not valid", { tempoChangeAt ("0", "120", "ramp", "reaper"), bar, tempoChangeAt ("16", "180", "jump", "reaper"),
                                   tempoChangeAt ("-4", "100", "jump", "") },
          { tempoChangeAt ("-4", "100", "jump", ""), bar, tempoChangeAt ("16", "180", "jump", "reaper") }, "Tempo ramp timing is invalid" },
    };
    for (const auto& c : cases)
    {
        const auto result = ex::tempoPointsForTarget (c.changes, 120, ex::TempoRampTarget::linearInBeats);
        EXPECT_EQ (pointsOf (result), c.points) << c.what;
        EXPECT_EQ (result.problems, std::vector<std::string> { c.problem }) << c.what;
        EXPECT_TRUE (result.splitOrigins.empty()) << c.what;
    }
}

TEST (TempoPoints, TheLastPointOfACourseIsKeptWhateverItsForm)
{
    // A REAPER course whose points all ramp: the last one has no end to ramp to, and sets the
    // tempo from there on.
    const auto bar = signatureChangeAt ("8", 6, 8);
    const std::vector<TempoChange> changes = { tempoChangeAt ("0", "146", "ramp", "reaper"), tempoChangeAt ("4", "103", "ramp", "reaper"), bar };
    // The first ramp stays whole for one target and is split for the other, so the number of
    // points differs and the checks count from the back.
    for (const auto target : { ex::TempoRampTarget::linearInTime, ex::TempoRampTarget::linearInBeats })
    {
        const auto result = ex::tempoPointsForTarget (changes, 120, target);
        EXPECT_TRUE (result.problems.empty());
        // With a single point, size() - 2 would wrap around, since it is unsigned.
        ASSERT_GE (result.size(), 3u);
        EXPECT_EQ (result.point (result.size() - 2), changes[1]);
        EXPECT_EQ (pointsOf (result).back(), bar);
    }
    const auto alone = ex::tempoPointsForTarget ({ tempoChangeAt ("8", "120", "ramp", "ableton") }, 120, ex::TempoRampTarget::linearInBeats);
    EXPECT_EQ (pointsOf (alone), (std::vector<TempoChange> { tempoChangeAt ("8", "120", "ramp", "ableton") }));
    EXPECT_TRUE (alone.problems.empty());
}

TEST (TempoPoints, ChangesInsideASplitRampKeepTheirPlaceAmongTheSteps)
{
    // Signature changes between a split ramp's ends stand where a stable sort by time puts
    // them: after a step at the same beat, before the next one.
    const std::vector<TempoChange> changes = { tempoChangeAt ("0", "120", "ramp", "reaper"), signatureChangeAt ("0", 3, 4),
                                               signatureChangeAt ("4", 6, 8), signatureChangeAt ("2.25", 5, 4),
                                               tempoChangeAt ("16", "180", "jump", "reaper") };
    const auto result = ex::tempoPointsForTarget (changes, 120, ex::TempoRampTarget::linearInBeats);
    std::vector<std::string> order;
    for (std::size_t i = 0; i < result.size(); ++i)
        order.push_back (*result.point (i).kind + "@" + *ex::timeText (result, i));
    // A missing entry gives the size, 36, so a pair that is missing altogether fails as well: 36
    // is not 36 + 1.
    const auto at = [&] (const std::string& entry) { return std::find (order.begin(), order.end(), entry) - order.begin(); };
    ASSERT_EQ (order.size(), 36u);
    EXPECT_EQ (at ("tempo@0"), 0);
    EXPECT_EQ (at ("signature@0"), 1);
    EXPECT_EQ (at ("signature@4"), at ("tempo@4") + 1);
    // Steps stand at 2 and 2.5, so 2.25 belongs right after the step at 2.
    EXPECT_EQ (at ("signature@2.25"), at ("tempo@2") + 1) << "out of order among the changes, in order among the steps";
    EXPECT_EQ (order.back(), "tempo@16");
    EXPECT_TRUE (std::is_sorted (result.beats.begin(), result.beats.end()));
}

TEST (TempoPoints, PointsAreSortedStablyByTime)
{
    const std::vector<TempoChange> changes = { signatureChangeAt ("8", 3, 4), tempoChangeAt ("4", "130", "jump", ""), signatureChangeAt ("x", 5, 4),
                                               tempoChangeAt ("4", "140", "jump", ""), signatureChangeAt ("0", 4, 4) };
    // The times read 8, 4, x, 4, 0. The x counts as 0 and stands before the real 0 in the input,
    // so it comes first, and the two changes at 4 keep 130 before 140.
    const auto result = ex::tempoPointsForTarget (changes, 120, ex::TempoRampTarget::linearInTime);
    EXPECT_EQ (pointsOf (result), (std::vector<TempoChange> { changes[2], changes[4], changes[1], changes[3], changes[0] }))
        << "an unreadable time sorts as 0";
}

TEST (TempoPoints, EveryPointComesWithItsNumbers)
{
    // Kept, moved by the sort or unreadable: each change's numbers are those of its texts; a
    // step's texts are those of its numbers.
    const std::vector<TempoChange> changes = { signatureChangeAt ("8", 3, 4), tempoChangeAt ("0", "120", "ramp", "reaper"),
                                               signatureChangeAt ("x", 5, 4), tempoChangeAt ("16", "180", "ramp", "ableton"),
                                               tempoChangeAt ("20", "fast", "jump", ""), tempoChangeAt ("24", "90", "jump", "") };
    for (const auto target : { ex::TempoRampTarget::linearInTime, ex::TempoRampTarget::linearInBeats })
    {
        const auto result = ex::tempoPointsForTarget (changes, 120, target);
        ASSERT_EQ (result.beats.size(), result.size());
        ASSERT_EQ (result.tempos.size(), result.size());
        for (std::size_t i = 0; i < result.size(); ++i)
        {
            const auto time = ex::timeText (result, i);
            const auto tempo = ex::tempoText (result, i);
            // The unreadable time x must show as no number here, although the sort treats it as 0.
            // A change without a text has no number either.
            EXPECT_EQ (result.beats[i], time ? tonvik::readFiniteDouble (*time) : std::nullopt) << i;
            EXPECT_EQ (result.tempos[i], tempo ? tonvik::readFiniteDouble (*tempo) : std::nullopt) << i;
        }
    }
}

TEST (TempoPoints, SecondsAtBeatFollowThePlansTempo)
{
    ex::Plan plan;
    plan.baseTempo = 120;
    EXPECT_EQ (ex::tempoSecondsAtBeat (plan, 8), 4);
    plan.tempoChanges = { tempoChangeAt ("4", "60", "jump", "") };
    // 4 beats at 120 BPM take 2 seconds and 4 beats at 60 take 4.
    EXPECT_EQ (ex::tempoSecondsAtBeat (plan, 8), 6);
    plan.baseTempo = 0;
    // The change to 60 at beat 4 is still in the plan, but it does not make up for a base tempo of
    // 0. NaN is unequal to itself, hence isnan instead of EXPECT_EQ.
    EXPECT_TRUE (std::isnan (ex::tempoSecondsAtBeat (plan, 8))) << "no map without a usable tempo";
}
} // namespace
