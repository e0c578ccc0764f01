/*
 * Builds tempo clips and time signature markers for FL Studio from small plans and checks the
 * bytes that come out. A plan passes through tempoPlan and clipOf to the clip builder, and
 * pointsOf decodes the automation event of the result back into points, so most tests compare
 * numbers and not raw payloads. What the builders cannot write comes back through an omitted list
 * that the caller passes in, and the tests check that list as closely as the events. One test
 * compares the clip's link with a saved project, and another asks the same questions of a whole
 * project before any plan exists.
 */
#include "Core/Encoders/FlStudio/FlStudioSignatureMarkers.h"
#include "Core/Encoders/FlStudio/FlStudioTempoClip.h"
#include "FlStudioFixtures.h"
#include "PlanFixtures.h"
#include "Support/TestSupport.h"

#include <gtest/gtest.h>

namespace
{
namespace ex = tonvikExport;
using namespace tonvik::test;
using tonvik::TempoChange;

// Defaults to a jump from an Ableton project. The origin matters for ramps: those from "ableton"
// stay one ramp, those from "reaper" are cut into steps.
TempoChange tempoAt (std::string time, std::string bpm, std::string form = "jump", std::string origin = "ableton")
{
    return tempoChangeAt (std::move (time), std::move (bpm), std::move (form), std::move (origin));
}

// The base tempo of 120 lies in the middle of the 60 to 180 BPM range, so the clip's first point
// has the value (120 - 60) / 120 = 0.5.
ex::Plan tempoPlan (std::vector<TempoChange> changes, double base = 120)
{
    auto plan = flPlan();
    plan.baseTempo = base;
    plan.tempoAutomated = true;
    plan.tempoChanges = std::move (changes);
    return plan;
}

// One automation point as read from the payload. The delta counts beats from the point before, not
// from the start of the clip, and the shape describes the way to this point from the one before.
struct Point
{
    double delta = 0;
    double value = 0;
    int shape = 0;
    int last = 0;
};

// Reads the count at byte 17 and then records of 24 bytes from byte 21. Events other than 234 are
// passed over, so a build without such an event gives an empty list.
std::vector<Point> pointsOf (const ex::FlTempoClipBuild& build)
{
    std::vector<Point> points;
    for (const auto& event : build.events)
    {
        if (event.id != 234)
            continue;
        const auto count = u32At (event.payload, 17);
        for (std::uint32_t p = 0; p < count; ++p)
        {
            // The second record starts at 21 + 24 = 45, so its delta is at 45, its value at 53,
            // its shape at 65 and its last byte at 68.
            const auto at = 21 + 24 * p;
            points.push_back ({ doubleAt (event.payload, at), doubleAt (event.payload, at + 8), event.payload[at + 20],
                                event.payload[at + 23] });
        }
    }
    return points;
}

// Fixes what the tests count with: 96 ticks a beat, channel 4 and a bar of 384 ticks, which is
// four beats. Only the row varies, for the test of the highest track index.
ex::FlTempoClipBuild clipOf (const ex::Plan& plan, std::vector<ex::Omitted>& omitted, int row = 2)
{
    return ex::buildFlTempoClip (plan, flTemplates().tempo, 96, 4, row, 384, omitted);
}

TEST (FlStudioTempoClip, AJumpBecomesTwoPoints)
{
    std::vector<ex::Omitted> omitted;
    const auto build = clipOf (tempoPlan ({ tempoAt ("8", "140") }), omitted);
    ASSERT_TRUE (build.built);
    EXPECT_TRUE (omitted.empty());
    const auto points = pointsOf (build);
    // A jump needs no point of its own just before it: the start point holds 0.5 and the point at
    // beat 8 has shape 2, which keeps the old tempo up to it.
    ASSERT_EQ (points.size(), 2u);
    EXPECT_EQ (points[0].delta, 0.0);
    EXPECT_EQ (points[0].value, 0.5);
    EXPECT_EQ (points[0].shape, 2);
    EXPECT_EQ (points[0].last, 0);
    EXPECT_EQ (points[1].delta, 8.0);
    EXPECT_DOUBLE_EQ (points[1].value, (140.0 - 60) / 120);
    EXPECT_EQ (points[1].shape, 2);
    EXPECT_EQ (points[1].last, 2);

    EXPECT_EQ (build.channel, 4);
    EXPECT_EQ (build.link.id, 227);
    EXPECT_EQ (build.link.payload.size(), 20u);
    // The link names the clip's channel in two bytes, low byte first. It must be the same channel
    // that the first event and the playlist item state, or the link would belong to another
    // channel.
    EXPECT_EQ (build.link.payload[2] | (build.link.payload[3] << 8), 4);
    EXPECT_EQ (build.events.front().payload, (Bytes { 4, 0 }));
    EXPECT_EQ (std::find_if (build.events.begin(), build.events.end(), [] (const ex::FlEvent& e) { return e.id == 203; })->payload,
               utf16 ("Tempo"));

    // The template's bytes behind its own two points come along: 112 of them.
    const auto& payload = std::find_if (build.events.begin(), build.events.end(), [] (const ex::FlEvent& e) { return e.id == 234; })->payload;
    // 21 bytes of header, two records of 24 and the 112 bytes that follow them make 181. A clip
    // with more points grows by 24 for each.
    EXPECT_EQ (payload.size(), 21u + 2 * 24 + 112);

    // The item: tempo variant, one bar or up to the last point, whichever is longer.
    const auto& record = build.playlist;
    ASSERT_EQ (record.size(), 32u);
    EXPECT_EQ (u32At (record, 0), 0u);
    EXPECT_EQ (record[6] | (record[7] << 8), 4);
    // The last point is at beat 8, and 8 * 96 = 768 ticks is longer than the bar of 384.
    EXPECT_EQ (u32At (record, 8), 768u);
    // Row 2 is stored as 497, so the stored number is not the row index itself.
    EXPECT_EQ (record[12] | (record[13] << 8), 497);
    EXPECT_EQ (floatAt (record, 24), -1.0f);
    EXPECT_EQ (floatAt (record, 28), -1.0f);

    // The base tempo at beat 0 is no second point; another tempo at beat 0 is.
    EXPECT_EQ (pointsOf (clipOf (tempoPlan ({ tempoAt ("0", "120"), tempoAt ("8", "140") }), omitted)).size(), 2u);
    // A base of 120 and a change to 100 at beat 0 give two points at the same place, the second
    // with a delta of 0, and then the one at beat 8.
    const auto atZero = pointsOf (clipOf (tempoPlan ({ tempoAt ("0", "100"), tempoAt ("8", "140") }), omitted));
    ASSERT_EQ (atZero.size(), 3u);
    EXPECT_EQ (atZero[1].delta, 0.0);
    // A change at beat 1 ends at tick 96, which is shorter than a bar, so the item keeps the 384
    // ticks.
    EXPECT_EQ (u32At (clipOf (tempoPlan ({ tempoAt ("1", "140") }), omitted).playlist, 8), 384u);
}

TEST (FlStudioTempoClip, ItsLinkMovesTheTempoAsFlStudioSavesIt)
{
    // Only the bytes that say what is controlled are compared. The channel in bytes 2 and 3
    // depends on the project, so a comparison of all 20 bytes would fail for a correct link.
    TONVIK_REQUIRE_FIXTURES (fl, "flstudio-flp");
    const auto saved = ex::splitFlEvents (readBytes (fl / "dawtool-auto-basic.flp"));
    ASSERT_EQ (saved.error, "");
    const auto link = std::find_if (saved.events.begin(), saved.events.end(), [] (const ex::FlEvent& e) { return e.id == 227; });
    ASSERT_NE (link, saved.events.end());
    ASSERT_EQ (link->payload.size(), 20u);

    std::vector<ex::Omitted> omitted;
    const auto build = clipOf (tempoPlan ({ tempoAt ("8", "140") }), omitted);
    ASSERT_TRUE (build.built);
    // Byte 8 the parameter, 10 and 11 its owner: parameter 0 there is the master volume.
    for (const std::size_t at : { 8u, 10u, 11u })
        EXPECT_EQ (build.link.payload[at], link->payload[at]) << "byte " << at;
}

TEST (FlStudioTempoClip, RampsFollowTheBeatShape)
{
    std::vector<ex::Omitted> omitted;
    // A ramp that runs over beats stays one ramp: the point after it has shape 0, also when the
    // ramp starts at beat 0 from the base tempo, which adds no point of its own.
    auto points = pointsOf (clipOf (tempoPlan ({ tempoAt ("0", "120", "ramp"), tempoAt ("8", "140") }), omitted));
    ASSERT_EQ (points.size(), 2u);
    EXPECT_EQ (points[1].shape, 0);
    EXPECT_DOUBLE_EQ (points[1].value, (140.0 - 60) / 120);
    points = pointsOf (clipOf (tempoPlan ({ tempoAt ("4", "120", "ramp"), tempoAt ("8", "140") }), omitted));
    // The start point, the jump-shaped point at beat 4 where the ramp begins, and the point at
    // beat 8 that the ramp reaches.
    ASSERT_EQ (points.size(), 3u);
    EXPECT_EQ (points[1].shape, 2);
    EXPECT_EQ (points[2].shape, 0);

    // A REAPER course whose last point ramps too keeps that point, which holds its tempo.
    const auto course = pointsOf (clipOf (tempoPlan ({ tempoAt ("0", "146", "ramp", "reaper"), tempoAt ("8", "103", "ramp", "reaper") }, 146),
                                          omitted));
    // The start point and 32 steps. The last change is a ramp with nothing after it, so it adds no
    // steps of its own.
    ASSERT_EQ (course.size(), 33u);
    EXPECT_DOUBLE_EQ (course.back().value, (103.0 - 60) / 120);
    EXPECT_EQ (course.back().shape, 0) << "reached by the last step's ramp";
    EXPECT_TRUE (omitted.empty());

    // One that runs over seconds is cut into 32 steps over beats.
    points = pointsOf (clipOf (tempoPlan ({ tempoAt ("0", "120", "ramp", "reaper"), tempoAt ("8", "140", "jump", "reaper") }), omitted));
    ASSERT_EQ (points.size(), 33u);
    // Eight beats in 32 steps are 0.25 beats each. The second step lies at beat 0.5, so this also
    // shows that a delta is counted from the point before.
    EXPECT_DOUBLE_EQ (points[2].delta, 0.25);
    EXPECT_EQ (points[1].shape, 0);
    // The change at beat 8 is itself a jump, yet its point has shape 0, because the shape comes
    // from the ramp that leads there.
    EXPECT_EQ (points[32].shape, 0);
    EXPECT_TRUE (omitted.empty());
}

TEST (FlStudioTempoClip, Refusals)
{
    // A null reason marks a plan that must still build. A tempo that reads but lies outside the
    // range has its own message, also when only the base tempo does. A negative or unreadable
    // tempo, an unknown form and a time too late get the general one: beat 50000000 is tick
    // 4,800,000,000, more than the item's 32-bit length can hold.
    const std::pair<ex::Plan, const char*> cases[] {
        { tempoPlan ({ tempoAt ("4", "59.9") }), "Tempo changes outside 60 to 180 BPM cannot be written to FL Studio" },
        { tempoPlan ({ tempoAt ("4", "180.1") }), "Tempo changes outside 60 to 180 BPM cannot be written to FL Studio" },
        { tempoPlan ({ tempoAt ("4", "140") }, 200), "Tempo changes outside 60 to 180 BPM cannot be written to FL Studio" },
        { tempoPlan ({ tempoAt ("8", "140"), tempoAt ("4", "130") }), nullptr },
        { tempoPlan ({ tempoAt ("4", "-5") }), "Tempo change cannot be written to FL Studio" },
        { tempoPlan ({ tempoAt ("4", "x") }), "Tempo change cannot be written to FL Studio" },
        { tempoPlan ({ tempoAt ("4", "140", "step") }), "Tempo change cannot be written to FL Studio" },
        // The last point of a course ramps to nothing and holds its tempo.
        { tempoPlan ({ tempoAt ("4", "140", "ramp") }), nullptr },
        { tempoPlan ({ tempoAt ("50000000", "140") }), "Tempo change cannot be written to FL Studio" },
    };
    for (const auto& [plan, reason] : cases)
    {
        // Each case starts with an empty list, so the comparison below also proves that a refusal
        // is listed exactly once.
        std::vector<ex::Omitted> omitted;
        const auto build = clipOf (plan, omitted);
        if (reason == nullptr)
        {
            // Changes out of order are sorted by the ramp split, so they still make a clip.
            EXPECT_TRUE (build.built);
            EXPECT_TRUE (omitted.empty());
            continue;
        }
        EXPECT_FALSE (build.built) << reason;
        EXPECT_EQ (build.channel, -1);
        EXPECT_EQ (omitted, (std::vector<ex::Omitted> { { "Tempo changes", reason, "" } })) << reason;
    }

    std::vector<ex::Omitted> omitted;
    EXPECT_FALSE (clipOf (tempoPlan ({ tempoAt ("8", "140") }), omitted, 500).built);
    EXPECT_EQ (omitted, (std::vector<ex::Omitted> { { "Tempo changes", "Track index cannot be represented in FL Studio", "" } }));

    // A template without the automation channel or its link.
    omitted.clear();
    EXPECT_FALSE (ex::buildFlTempoClip (tempoPlan ({ tempoAt ("8", "140") }), flTemplates().synth, 96, 1, 0, 384, omitted).built);
    EXPECT_EQ (omitted, (std::vector<ex::Omitted> { { "Tempo changes", "Tempo change cannot be written to FL Studio", "" } }));

    // A plan whose tempo does not change makes no clip and says nothing.
    omitted.clear();
    auto steady = tempoPlan ({ tempoAt ("8", "140") });
    // The changes stay in the plan, so this shows that the flag alone decides whether a clip is
    // wanted. Nothing is listed because nothing was lost.
    steady.tempoAutomated = false;
    EXPECT_FALSE (clipOf (steady, omitted).built);
    EXPECT_TRUE (omitted.empty());
}

// The check on a project must agree with what the clip builder later accepts: the same range, the
// same forms and the same rule for a ramp at the end.
TEST (FlStudioTempoClip, TempoFitsOfAProject)
{
    tonvik::Project project;
    // Outside the range, but a tempo that does not change needs no clip, so the limits do not
    // apply.
    project.tempo = "300";
    EXPECT_TRUE (ex::flTempoFits (project));

    project.tempoAutomated = true;
    project.tempoCourseRead = true;
    project.tempo = "120";
    project.tempoChanges = { tempoAt ("8", "140") };
    EXPECT_TRUE (ex::flTempoFits (project));

    auto noText = project;
    noText.tempo.reset();
    auto unknown = project;
    unknown.sourceFormat = "ableton";
    unknown.tempoCourseRead = false;
    auto fast = project;
    fast.tempo = "181";
    auto unknownForm = project;
    // The unknown form is listed last but lies at beat 4, before the change at beat 8, so it is no
    // last point that could simply hold its tempo.
    unknownForm.tempoChanges = { tempoAt ("8", "140"), tempoAt ("4", "150", "unknown") };
    auto manyTracks = project;
    manyTracks.tracks.resize (500);
    auto unendedRamp = project;
    unendedRamp.tempoChanges = { tempoAt ("8", "140", "ramp") };
    EXPECT_TRUE (ex::flTempoFits (unendedRamp)) << "the last point of a course holds its tempo";
    for (const auto* refused : { &noText, &unknown, &fast, &unknownForm, &manyTracks })
        EXPECT_FALSE (ex::flTempoFits (*refused));
    // 499 tracks is the highest count that fits; one more is refused above.
    manyTracks.tracks.resize (499);
    EXPECT_TRUE (ex::flTempoFits (manyTracks));
    auto unmarked = unknown;
    unmarked.sourceFormat = "garageband";
    EXPECT_TRUE (ex::flTempoFits (unmarked)) << "its reader stores changes only from a course it read";
}

TEST (FlStudioSignatureMarkers, ChangesAfterBeatZeroBecomeMarkers)
{
    auto plan = flPlan();
    plan.tempoChanges = { signatureChangeAt ("0", 3, 4), signatureChangeAt ("16", 6, 8), tempoAt ("4", "130"), signatureChangeAt ("16", 7, 8) };
    std::vector<ex::Omitted> omitted;
    const auto events = ex::buildFlSignatureMarkers (plan, 96, omitted);
    EXPECT_TRUE (omitted.empty());
    // Eight events for each marker. The signature at beat 0 and the tempo change at beat 4 add
    // none, while both signatures at beat 16 are kept in the order of the plan.
    ASSERT_EQ (ids (events), (std::vector<std::uint8_t> { 148, 33, 34, 46, 45, 168, 101, 205, 148, 33, 34, 46, 45, 168, 101, 205 }));
    // Beat 16 is tick 16 * 96 = 1536, and the constant is added on top of the tick.
    EXPECT_EQ (valueOf (events[0]), 1536u + 0x08000000u);
    EXPECT_EQ (events[1].payload, Bytes { 6 });
    EXPECT_EQ (events[2].payload, Bytes { 8 });
    EXPECT_EQ (events[5].payload, Bytes (4, 0));
    EXPECT_EQ (events[6].payload, Bytes (2, 0));
    EXPECT_EQ (events[7].payload, utf16 ("6/8"));
    EXPECT_EQ (events[15].payload, utf16 ("7/8"));
}

TEST (FlStudioSignatureMarkers, ChangesThatCannotBeWrittenAreListed)
{
    // Each is named by its signature and, where its time reads, its beat.
    const std::pair<tonvik::TempoChange, ex::Omitted> cases[] = {
        { signatureChangeAt ("4", 7, 1), { "Time signature change 7/1", "", "timeline, beat 4" } },
        { signatureChangeAt ("4", 5, 32), { "Time signature change 5/32", "", "timeline, beat 4" } },
        { signatureChangeAt ("4", 0, 4), { "Time signature change 0/4", "", "timeline, beat 4" } },
        { signatureChangeAt ("4", 256, 4), { "Time signature change 256/4", "", "timeline, beat 4" } },
        { signatureChangeAt (std::nullopt, 3, 4), { "Time signature change 3/4", "", "" } },
        { signatureChangeAt ("-4", 3, 4), { "Time signature change 3/4", "", "timeline, beat -4" } },
        { signatureChangeAt ("four", 3, 4), { "Time signature change 3/4", "", "" } },
        { signatureChangeAt ("174762.6666666667", 3, 4), { "Time signature change 3/4", "", "timeline, beat 174762.7" } },
    };
    // Taken by value, because the reason is the same for all cases and is filled into the expected
    // entry below.
    for (auto [change, expected] : cases)
    {
        auto plan = flPlan();
        plan.tempoChanges = { change };
        std::vector<ex::Omitted> omitted;
        EXPECT_TRUE (ex::buildFlSignatureMarkers (plan, 96, omitted).empty()) << change.time.value_or ("none");
        expected.reason = "Time signature change cannot be written to FL Studio";
        EXPECT_EQ (omitted, (std::vector<ex::Omitted> { expected })) << change.time.value_or ("none");
    }
    // The last tick a marker can hold.
    auto plan = flPlan();
    // 174762.65625 * 96 = 16777215, the largest number of 24 bits. The last case above is one tick
    // later, at 16777216, and is refused.
    plan.tempoChanges = { signatureChangeAt ("174762.65625", 3, 4) };
    std::vector<ex::Omitted> omitted;
    const auto events = ex::buildFlSignatureMarkers (plan, 96, omitted);
    ASSERT_FALSE (events.empty());
    EXPECT_EQ (valueOf (events[0]), 16777215u + 0x08000000u);
}
} // namespace
