/*
 * Checks how a clip's curves, and the track automation that runs over it, are cut and moved to
 * what the clip plays. Most tests write a clip or project as XML, parse it with dawTree and ask
 * either for the clip's curves alone, through curvesOf, or for one use in a project, through
 * usedNotes, usedNotesSwitchedOn or TreeUses. Points come back in ticks from the start of the
 * clip, 960 to a beat, with their values as text. A result is either known or carries a reason,
 * and curves can be refused while the notes of the same use stay known. The tests near the end
 * bound the work done and call the point helpers directly.
 */
#include "Core/Analysis/Notes/UsedCurves.h"
#include "Core/Analysis/Notes/UsedNotes.h"
#include "Core/Analysis/DawTreeFixtures.h"
#include "Support/WorkGrowth.h"

#include <gtest/gtest.h>


namespace tonvik
{
namespace
{
    using namespace test;

    /** Points as (time, value, interpolation or "-"). */
    struct P
    {
        std::int64_t time;
        std::string value;
        std::string interpolation;

        // Compares the value as text, so "0.5" and "0.50" differ; that is how the tests tell a
        // copied value from a computed one.
        bool operator== (const P&) const = default;
    };

    // GoogleTest uses this to print points when a comparison fails.
    std::ostream& operator<< (std::ostream& out, const P& p)
    {
        return out << "(" << p.time << ", " << p.value << ", " << p.interpolation << ")";
    }

    std::vector<P> pointsOf (const UsedClipCurve& curve)
    {
        std::vector<P> out;
        // A missing interpolation becomes "-", which keeps it apart from an explicit "hold" or
        // "linear".
        for (const auto& p : curve.points)
            out.push_back ({ p.time, p.value, p.interpolation.value_or ("-") });
        return out;
    }

    // Reads the clip with beats as the unit from outside, which holds until the clip or a list in
    // it names another. switchedOn evaluates a disabled clip as if it were enabled.
    Value<std::vector<UsedClipCurve>> curvesOf (const std::string& clipXml, bool switchedOn = false)
    {
        return asused::curveValueForClip (dawTree (clipXml), "beats", switchedOn);
    }

    // Fails the test if the curves are known after all, and names the XML, since the reason alone
    // would not show which case it was.
    std::string curveReason (const std::string& clipXml)
    {
        const auto curves = curvesOf (clipXml);
        EXPECT_FALSE (curves.known) << clipXml;
        return curves.reason;
    }

    const std::string pitchBend = R"(expression="pitchBend")";

    UsedClipCurve curve (std::vector<UsedPoint> points)
    {
        UsedClipCurve c;
        c.expression = "pitchBend";
        c.points = std::move (points);
        return c;
    }
} // namespace

TEST (UsedCurves, ACurveCutToThePlayRangeStartsAndEndsAtTheValuesItReaches)
{
    const auto ramp = curvesOf (R"(<Clip duration="4" playStart="2">)"
                                + curveXml (pitchBend, pointXml ("0", "0", "linear") + pointXml ("8", "1")) + "</Clip>");
    ASSERT_TRUE (ramp.known) << ramp.reason;
    EXPECT_EQ (ramp.origin, Origin::computed);
    ASSERT_EQ (ramp.value.size(), 1u);
    EXPECT_EQ (ramp.value[0].expression, "pitchBend");
    // The clip plays content beats 2 to 6 of a ramp that rises from 0 to 1 over 8 beats, so it
    // starts at 2 / 8 and closes at 6 / 8. The closing point lies at 4 * 960 = 3840 and holds,
    // because no further point follows it.
    EXPECT_EQ (pointsOf (ramp.value[0]), (std::vector<P> { { 0, "0.25", "linear" }, { 3840, "0.75", "hold" } }));

    const auto held = curvesOf (R"(<Clip duration="4" playStart="2">)"
                                + curveXml (pitchBend, pointXml ("0", "0", "hold") + pointXml ("8", "1")) + "</Clip>");
    ASSERT_TRUE (held.known);
    // A held value needs no closing point: it stays as it is to the end of the clip.
    EXPECT_EQ (pointsOf (held.value.at (0)), (std::vector<P> { { 0, "0", "hold" } }));

    // Points inside the range are copied as written; one exactly at the start is represented by
    // the start point, one exactly at the end is cut off.
    const auto inside = curvesOf (R"(<Clip duration="2" playStart="1">)"
                                  + curveXml (R"(expression="channelController" controller="7" channel="1")",
                                              pointXml ("1", "0.20", "hold") + pointXml ("1.5", "0.500") + pointXml ("3", "0.9"),
                                              R"(unit="normalized")")
                                  + "</Clip>");
    ASSERT_TRUE (inside.known) << inside.reason;
    const auto& controller = inside.value.at (0);
    EXPECT_EQ (controller.controller, "7");
    EXPECT_EQ (controller.channel, "1");
    EXPECT_EQ (controller.unit, "normalized");
    EXPECT_FALSE (controller.key.has_value());
    // The start point is written anew, which turns "0.20" into "0.2", while "0.500" is copied with
    // its zeros. Its tick is (1.5 - 1) * 960 = 480.
    EXPECT_EQ (pointsOf (controller), (std::vector<P> { { 0, "0.2", "hold" }, { 480, "0.500", "-" } }));
}

TEST (UsedCurves, LoopPassesJoinIntoOneCurve)
{
    const auto looped = curvesOf (R"(<Clip duration="6" loopStart="0" loopEnd="2">)"
                                  + curveXml (pitchBend, pointXml ("0", "0", "linear") + pointXml ("4", "1")) + "</Clip>");
    ASSERT_TRUE (looped.known) << looped.reason;
    ASSERT_EQ (looped.value.size(), 1u);
    // The loop plays content beats 0 to 2 three times, and the ramp has reached 2 / 4 = 0.5 where
    // each pass ends. Two points then share a tick: the end of one pass must come before the start
    // of the next, or the jump back to 0 would be lost.
    EXPECT_EQ (pointsOf (looped.value[0]), (std::vector<P> { { 0, "0", "linear" },
                                                             { 1920, "0.5", "hold" },
                                                             { 1920, "0", "linear" },
                                                             { 3840, "0.5", "hold" },
                                                             { 3840, "0", "linear" },
                                                             { 5760, "0.5", "hold" } }));
}

TEST (UsedCurves, WhatCurvesAreReadAndWhatRefusesThem)
{
    const auto transpose = curvesOf (R"(<Clip duration="4"><Lanes>)" + curveXml (R"(expression="transpose")", pointXml ("0", "12"))
                                     + curveXml (R"(parameter="volume")", pointXml ("0", "1")) + "</Lanes></Clip>");
    ASSERT_TRUE (transpose.known) << transpose.reason;
    // Transpose and parameter curves are passed over, which is no refusal: the result is known and
    // empty.
    EXPECT_TRUE (transpose.value.empty());

    // Notes are never searched: a curve inside one belongs to that note's expressions.
    const auto inNote = curvesOf (R"(<Clip duration="4"><Notes><Note time="0" duration="1" key="60">)"
                                  + curveXml (pitchBend, pointXml ("0", "1")) + "</Note></Notes></Clip>");
    ASSERT_TRUE (inNote.known);
    EXPECT_TRUE (inNote.value.empty());

    struct Case
    {
        std::string content;
        const char* reason;
    };
    // The unit is checked before anything else, so seconds refuse even a transpose curve that
    // would be passed over and a curve without points. For a point, both attributes must be
    // present before the time is parsed: with time "abc" and no value, the missing value is
    // reported. The value at beat 0 is needed for the start point, so it has to be a number there.
    const Case cases[] = {
        { curveXml (pitchBend, pointXml ("0", "0"), R"(timeUnit="seconds")"), "nicht_unterstuetzt: Zeiten in Sekunden" },
        { curveXml (R"(expression="transpose")", "", R"(timeUnit="seconds")"), "nicht_unterstuetzt: Zeiten in Sekunden" },
        { "<Lanes timeUnit=\"seconds\">" + curveXml (pitchBend, "") + "</Lanes>", "nicht_unterstuetzt: Zeiten in Sekunden" },
        { curveXml (pitchBend, "<RealPoint/>"), "fehler: Kurvenzeit fehlt" },
        { curveXml (pitchBend, R"(<RealPoint time="abc"/>)"), "fehler: Kurvenwert fehlt" },
        { curveXml (pitchBend, R"(<RealPoint time="abc" value="0"/>)"), "fehler: Kurvenzeit \"abc\" ist keine endliche Zahl" },
        { curveXml (pitchBend, pointXml ("0", "abc")), "fehler: Kurvenwert ist keine endliche Zahl" },
        { curveXml (pitchBend, pointXml ("0", "1e-300")), "fehler: Kurvenwert kann nicht geschrieben werden" },
    };
    for (const auto& c : cases)
        EXPECT_EQ (curveReason (R"(<Clip duration="4">)" + c.content + "</Clip>"), c.reason) << c.content;

    // A value strictly inside the range is copied unread; it refuses only where it is used.
    const auto unreadInside = curvesOf (R"(<Clip duration="4">)" + curveXml (pitchBend, pointXml ("0", "0") + pointXml ("1", "abc")) + "</Clip>");
    ASSERT_TRUE (unreadInside.known) << unreadInside.reason;
    EXPECT_EQ (pointsOf (unreadInside.value.at (0)), (std::vector<P> { { 0, "0", "-" }, { 960, "abc", "-" } }));
    // The clip ends at beat 4, halfway along the ramp to beat 8, so the closing value cannot be
    // found without the unreadable one.
    EXPECT_EQ (curveReason (R"(<Clip duration="4">)" + curveXml (pitchBend, pointXml ("0", "0", "linear") + pointXml ("8", "abc")) + "</Clip>"),
               "fehler: Kurvenwert ist keine endliche Zahl");

    // The clip's own refusals come first, also without any curve.
    EXPECT_EQ (curveReason (R"(<Clip playStart="1"/>)"), "nicht_unterstuetzt: Clip ohne duration und ohne playStop");
    EXPECT_EQ (curveReason (R"(<Clip duration="4" loopStart="1"/>)"), "nicht_unterstuetzt: Schleife mit nur einer Grenze");
}

TEST (UsedCurves, InnerClips)
{
    // An empty duration leaves the attribute out, which gives an inner clip with no end of its
    // own. The point at its start has no interpolation, so no closing points appear in the
    // results.
    const auto inner = [] (const std::string& start, const std::string& duration, const std::string& extra = {})
    {
        return R"(<Clip time=")" + start + "\"" + (duration.empty() ? "" : " duration=\"" + duration + "\"") + " " + extra + ">"
               + curveXml (pitchBend, pointXml ("0", "0.5")) + "</Clip>";
    };

    const auto touching = curvesOf (R"(<Clip duration="8"><Clips>)" + inner ("0", "4") + inner ("4", "4") + "</Clips></Clip>");
    ASSERT_TRUE (touching.known) << touching.reason;
    ASSERT_EQ (touching.value.size(), 1u);
    // The first clip ends on the tick where the second starts. The end is exclusive, so they do
    // not overlap and their points join in one curve.
    EXPECT_EQ (pointsOf (touching.value[0]), (std::vector<P> { { 0, "0.5", "-" }, { 3840, "0.5", "-" } }));

    const char* overlap = "nicht_unterstuetzt: gleiche Kurve aus ueberlappenden inneren Clips";
    // The four cases differ in which clips meet. The second and third have an inner clip without a
    // duration, which reaches into a later one wherever it stands in the list. In the fourth the
    // last clip, beats 1 to 4, meets the first, 0 to 2, and not its neighbour in the list, so
    // comparing neighbours would miss it.
    EXPECT_EQ (curveReason (R"(<Clip duration="8"><Clips>)" + inner ("0", "4") + inner ("3", "5") + "</Clips></Clip>"), overlap);
    EXPECT_EQ (curveReason (R"(<Clip duration="8"><Clips>)" + inner ("4", "4") + inner ("0", "") + "</Clips></Clip>"), overlap);
    EXPECT_EQ (curveReason (R"(<Clip duration="8"><Clips>)" + inner ("0", "2") + inner ("6", "1") + inner ("3", "") + "</Clips></Clip>"), overlap);
    EXPECT_EQ (curveReason (R"(<Clip duration="8"><Clips>)" + inner ("0", "2") + inner ("5", "2") + inner ("1", "3") + "</Clips></Clip>"), overlap);

    // Different targets may overlap. A switched-off inner clip still counts for the overlap,
    // though it plays nothing.
    const auto different = curvesOf (R"(<Clip duration="8"><Clips>)" + inner ("0", "4") + R"(<Clip time="2" duration="4">)"
                                     + curveXml (R"(expression="pitchBend" channel="1")", pointXml ("0", "0.25")) + "</Clip></Clips></Clip>");
    ASSERT_TRUE (different.known) << different.reason;
    // A channel is part of the target, so pitch bend with channel 1 and without a channel are two
    // curves.
    EXPECT_EQ (different.value.size(), 2u);
    EXPECT_EQ (curveReason (R"(<Clip duration="8"><Clips>)" + inner ("0", "4", R"(enable="false")") + inner ("2", "4") + "</Clips></Clip>"), overlap);

    // An inner clip's curve is cut by its own envelope, moved by its position and then cut by
    // the outer clip; a switched-off inner clip contributes nothing even in the switched-on variant.
    const auto nested = curvesOf (R"(<Clip duration="3" playStart="1"><Clips>)"
                                  R"(<Clip time="2" duration="2" playStart="1">)" + curveXml (pitchBend, pointXml ("0", "0", "linear") + pointXml ("4", "1")) + "</Clip>"
                                  R"(<Clip time="0" duration="1" enable="0">)" + curveXml (R"(expression="channelPressure")", pointXml ("0", "1")) + "</Clip>"
                                  "</Clips></Clip>", true);
    ASSERT_TRUE (nested.known) << nested.reason;
    ASSERT_EQ (nested.value.size(), 1u);
    // Inner: content 1..3 beats plays at 2..4 of the outer content, which plays from 1 for 3
    // beats; before the inner clip's first point its value holds.
    EXPECT_EQ (pointsOf (nested.value[0]), (std::vector<P> { { 0, "0.25", "linear" }, { 960, "0.25", "linear" }, { 2880, "0.75", "hold" } }));

    // An inner clip is checked even when it holds no curve.
    EXPECT_EQ (curveReason (R"(<Clip duration="8"><Clips><Clip duration="1"/></Clips></Clip>)"), "fehler: inner clip time fehlt");
    EXPECT_EQ (curveReason (R"(<Clip duration="8"><Clips><Clip time="0" duration="x"/></Clips></Clip>)"),
               "fehler: inner clip duration \"x\" ist keine endliche Zahl");
}

TEST (UsedCurves, TheTimeUnitOfAnInnerClipListGovernsItsClips)
{
    // As for their notes: clips of a list in seconds are not read as beats, and a list in
    // beats is not read as seconds.
    const auto clip = R"(<Clip duration="8"><Clips timeUnit="seconds"><Clip time="0" duration="4">)"
                      + curveXml (pitchBend, pointXml ("0", "0.5")) + "</Clip></Clips></Clip>";
    EXPECT_EQ (curveReason (clip), "nicht_unterstuetzt: Zeiten in Sekunden");

    const auto back = asused::curveValueForClip (dawTree (R"(<Clip duration="8" contentTimeUnit="seconds"><Clips timeUnit="beats"><Clip time="1" duration="4">)"
                                                          + curveXml (pitchBend, pointXml ("0", "0.5")) + "</Clip></Clips></Clip>"),
                                                 "beats", false);
    ASSERT_TRUE (back.known) << back.reason;
    // The inner clip starts at beat 1, so its point lies at 960, and the value is carried back to
    // the start of the outer clip.
    EXPECT_EQ (pointsOf (back.value.at (0)), (std::vector<P> { { 0, "0.5", "-" }, { 960, "0.5", "-" } }));
}

TEST (UsedCurves, SwitchedOffClipsGiveTheirCurvesOnlyWhenSwitchedOn)
{
    const auto project = laneProject (R"(<Clip time="0" duration="4" enable="0"><Lanes>)" + curveXml (pitchBend, pointXml ("0", "0.5"))
                                      + "<Notes>" + noteXml ("0", "1", 60) + "</Notes></Lanes></Clip>");
    // A switched-off clip is no error: the use is known and its curve list is empty.
    const auto off = usedNotes (project, laneUse());
    ASSERT_TRUE (off.known && off.value.curves.known);
    EXPECT_TRUE (off.value.curves.value.empty());

    const auto on = usedNotesSwitchedOn (project, laneUse());
    ASSERT_TRUE (on.known && on.value.curves.known) << on.value.curves.reason;
    ASSERT_EQ (on.value.curves.value.size(), 1u);
    EXPECT_EQ (pointsOf (on.value.curves.value[0]), (std::vector<P> { { 0, "0.5", "-" } }));
}

// A use's evaluation hands its clip's envelope to the curves instead of reading it again: what
// it gives must be what the clip's curves give on their own.
TEST (UsedCurves, AUseGivesTheCurvesItsClipGivesOnItsOwn)
{
    const auto notesXml = "<Notes>" + noteXml ("0", "1", 60) + noteXml ("1", "1", 62) + "</Notes>";
    const auto bend = curveXml (pitchBend, pointXml ("0", "0", "linear") + pointXml ("4", "1"));
    // The clips cover a plain cut, a loop, a moved start, a range set by playStart and playStop,
    // notes without a curve, a switched-off clip and a refused value. A refusal must have the same
    // reason on both ways too.
    const std::string clips[] {
        R"(<Clip time="0" duration="4"><Lanes>)" + bend + notesXml + "</Lanes></Clip>",
        R"(<Clip time="0" duration="6" loopStart="0" loopEnd="2"><Lanes>)" + bend + notesXml + "</Lanes></Clip>",
        R"(<Clip time="0" duration="3" playStart="1"><Lanes>)" + bend + notesXml + "</Lanes></Clip>",
        R"(<Clip time="0" playStart="1" playStop="3"><Lanes>)" + bend + notesXml + "</Lanes></Clip>",
        R"(<Clip time="0" duration="6" loopStart="0" loopEnd="2"><Lanes>)" + notesXml + "</Lanes></Clip>",
        R"(<Clip time="0" duration="4" enable="false"><Lanes>)" + bend + notesXml + "</Lanes></Clip>",
        R"(<Clip time="0" duration="4"><Lanes>)" + curveXml (pitchBend, pointXml ("0", "x")) + notesXml + "</Lanes></Clip>",
    };

    for (const auto& clip : clips)
    {
        for (const bool switchedOn : { false, true })
        {
            const auto project = laneProject (clip);
            const auto used = switchedOn ? usedNotesSwitchedOn (project, laneUse()) : usedNotes (project, laneUse());
            ASSERT_TRUE (used.known) << used.reason << clip;
            const auto alone = curvesOf (clip, switchedOn);
            EXPECT_EQ (used.value.curves.known, alone.known) << clip << switchedOn;
            EXPECT_EQ (used.value.curves.reason, alone.reason) << clip << switchedOn;
            // The sizes have to match before the loop reads both lists by one index.
            ASSERT_EQ (used.value.curves.value.size(), alone.value.size()) << clip << switchedOn;
            for (std::size_t c = 0; c < alone.value.size(); ++c)
                EXPECT_EQ (pointsOf (used.value.curves.value[c]), pointsOf (alone.value[c])) << clip << switchedOn;
        }
    }
}

TEST (UsedCurves, TrackAutomationIsCutToTheClip)
{
    // Puts the automation beside the clip list on track t1. Track t2 has a curve of its own, with
    // another target, which must never turn up among the curves of a use on t1.
    const auto withTrackCurves = [] (const std::string& automation, const std::string& clip)
    {
        return dawTree (R"(<Project><Arrangement><Lanes timeUnit="beats"><Lanes track="t1">)" + automation + "<Clips>" + clip
                        + R"(</Clips></Lanes><Lanes track="t2">)" + curveXml (R"(expression="channelPressure")", pointXml ("0", "1"))
                        + "</Lanes></Lanes></Arrangement></Project>");
    };
    const auto clipAt4 = R"(<Clip time="4" duration="4"><Notes>)" + noteXml ("0", "1", 60) + "</Notes></Clip>";

    const auto project = withTrackCurves (curveXml (pitchBend, pointXml ("2", "0.1", "hold") + pointXml ("5", "0.3", "hold")), clipAt4);
    const auto used = usedNotes (project, laneUse());
    ASSERT_TRUE (used.known && used.value.curves.known) << used.reason << used.value.curves.reason;
    ASSERT_EQ (used.value.curves.value.size(), 1u);
    // The clip starts at beat 4, where the value set at beat 2 still holds, and beat 5 becomes (5
    // - 4) * 960 = 960. Both points hold, so nothing closes the curve at the end.
    EXPECT_EQ (pointsOf (used.value.curves.value[0]), (std::vector<P> { { 0, "0.1", "hold" }, { 960, "0.3", "hold" } }));
    EXPECT_EQ (used.value.hiddenTrackCurves, 0);

    // A ramp over the clip's end closes at the value reached; a point exactly at the start stands
    // for itself; a track curve with the target of one of the clip's own curves stays hidden.
    const auto ramps = withTrackCurves (curveXml (pitchBend, pointXml ("4", "0", "linear") + pointXml ("12", "1"))
                                            + curveXml (R"(expression="channelController" controller="1")", pointXml ("0", "0.5")),
                                        R"(<Clip time="4" duration="4"><Lanes>)" + curveXml (R"(expression="channelController" controller="1")", pointXml ("0", "0.9"))
                                            + "<Notes>" + noteXml ("0", "1", 60) + "</Notes></Lanes></Clip>");
    const auto cut = usedNotes (ramps, laneUse());
    ASSERT_TRUE (cut.value.curves.known) << cut.value.curves.reason;
    ASSERT_EQ (cut.value.curves.value.size(), 2u);
    // The clip's own curves come first and the track's follow.
    EXPECT_EQ (cut.value.curves.value[0].controller, "1");
    EXPECT_EQ (pointsOf (cut.value.curves.value[0]), (std::vector<P> { { 0, "0.9", "-" } }));
    // The ramp rises by 1 over the beats 4 to 12, and the clip ends at beat 8, halfway along it.
    EXPECT_EQ (pointsOf (cut.value.curves.value[1]), (std::vector<P> { { 0, "0", "linear" }, { 3840, "0.5", "hold" } }));
    EXPECT_EQ (cut.value.hiddenTrackCurves, 1);

    // Track automation after the clip leaves nothing to add.
    const auto after = usedNotes (withTrackCurves (curveXml (pitchBend, pointXml ("9", "1")), clipAt4), laneUse());
    ASSERT_TRUE (after.value.curves.known);
    EXPECT_TRUE (after.value.curves.value.empty());

    struct Case
    {
        std::string automation;
        std::string clip;
        const char* reason;
    };
    // Each case spoils only the curves: the loop below expects the use to stay known with its one
    // note. The first case also shows that automation in a nested lane belongs to the track, since
    // its curve collides with the one outside. In the last the clip has a playStop but no
    // duration, which is enough for its notes but not for cutting a track curve.
    const Case cases[] = {
        { curveXml (pitchBend, pointXml ("0", "0.5")) + "<Lanes>" + curveXml (pitchBend, pointXml ("1", "0.5")) + "</Lanes>", clipAt4,
          "nicht_unterstuetzt: zwei Spur-Kurven mit demselben Ziel" },
        { curveXml (pitchBend, pointXml ("6", "0.5") + pointXml ("5", "0.5")), clipAt4, "nicht_unterstuetzt: Spur-Kurve nicht zeitlich geordnet" },
        { curveXml (pitchBend, pointXml ("6", "abc")), clipAt4, "fehler: Kurvenwert ist keine endliche Zahl" },
        { curveXml (pitchBend, pointXml ("0", "0.5"), R"(timeUnit="seconds")"), clipAt4, "nicht_unterstuetzt: Zeiten in Sekunden" },
        { curveXml (pitchBend, pointXml ("0", "0.5")), R"(<Clip time="4" playStop="4"><Notes>)" + noteXml ("0", "1", 60) + "</Notes></Clip>",
          "nicht_unterstuetzt: Clip ohne duration, Spur-Kurve nicht zuschneidbar" },
    };
    for (const auto& c : cases)
    {
        const auto refused = usedNotes (withTrackCurves (c.automation, c.clip), laneUse());
        ASSERT_TRUE (refused.known) << refused.reason;
        EXPECT_FALSE (refused.value.curves.known) << c.automation;
        EXPECT_EQ (refused.value.curves.reason, c.reason) << c.automation;
        EXPECT_EQ (refused.value.notes.size(), 1u);
    }

    // Empty track curves are passed over before the target is compared.
    const auto empty = usedNotes (withTrackCurves (curveXml (pitchBend, "") + curveXml (pitchBend, pointXml ("5", "0.2")), clipAt4), laneUse());
    ASSERT_TRUE (empty.value.curves.known) << empty.value.curves.reason;
    // If the empty curve were compared, the two would count as a doubled target and be refused.
    // The point at beat 5 lies 960 ticks into the clip, and here nothing is added at tick 0 before
    // it.
    EXPECT_EQ (pointsOf (empty.value.curves.value.at (0)), (std::vector<P> { { 960, "0.2", "-" } }));
}

TEST (UsedCurves, EveryUseOfALargeProjectIsEvaluatedFromOneLookUp)
{
    // Each track's clips split over two clip lists and its own automation: a use is found by
    // its number across the lists and takes only its own track's curve. Looking every use up
    // by walking the whole tree again made this quadratic in the clips.
    constexpr int clipsPerList = 5000;
    const auto projectOf = [] (int perList)
    {
        // Each clip has one note, and its pitch differs from list to list, so the key of a note
        // tells which list a use was found in.
        const auto clipList = [perList] (int key)
        {
            std::string clips = "<Clips>";
            for (int i = 0; i < perList; ++i)
                clips += R"(<Clip time=")" + std::to_string (i) + R"(" duration="1"><Notes>)" + noteXml ("0", "1", key) + "</Notes></Clip>";
            return clips + "</Clips>";
        };
        return dawTree (R"(<Project><Arrangement><Lanes timeUnit="beats"><Lanes track="t1">)"
                        + curveXml (pitchBend, pointXml ("0", "0.25")) + clipList (60) + clipList (61)
                        + R"(</Lanes><Lanes track="t2">)" + curveXml (R"(expression="channelPressure")", pointXml ("0", "0.75"))
                        + clipList (70) + clipList (71) + "</Lanes></Lanes></Arrangement></Project>");
    };
    const auto everyUseKnown = [] (const DawNode& project, int perList)
    {
        // The look-up is built inside the measured work, so its cost counts as well.
        const TreeUses tree (project);
        bool known = true;
        for (int track = 1; track <= 2; ++track)
            for (int i = 0; i < 2 * perList; ++i)
                known = tree.usedNotes (laneUse (i, "t" + std::to_string (track))).known && known;
        return known;
    };
    const auto project = projectOf (clipsPerList);
    const auto eighth = projectOf (clipsPerList / 8);

    const TreeUses tree (project);
    struct Expected
    {
        std::string track;
        int index;
        int key;
        const char* expression;
        const char* value;
    };
    // Indexes run on from a track's first list into its second: 4999 is the last clip with key 60,
    // 5000 the first with key 61, and 9999 the last on t2. The automation has its one point at
    // beat 0, so later clips show its value carried to their own start.
    const Expected expected[] = {
        { "t1", 0, 60, "pitchBend", "0.25" },
        { "t1", clipsPerList - 1, 60, "pitchBend", "0.25" },
        { "t1", clipsPerList, 61, "pitchBend", "0.25" },
        { "t2", 2 * clipsPerList - 1, 71, "channelPressure", "0.75" },
    };
    for (int track = 1; track <= 2; ++track)
        for (int i = 0; i < 2 * clipsPerList; ++i)
            ASSERT_TRUE (tree.usedNotes (laneUse (i, "t" + std::to_string (track))).known) << track << "/" << i;

    for (const auto& e : expected)
    {
        const auto used = tree.usedNotes (laneUse (e.index, e.track));
        ASSERT_TRUE (used.known && used.value.curves.known) << e.track << "/" << e.index << used.reason;
        ASSERT_EQ (used.value.notes.size(), 1u);
        EXPECT_EQ (used.value.notes[0].key, e.key) << e.track << "/" << e.index;
        ASSERT_EQ (used.value.curves.value.size(), 1u) << e.track << "/" << e.index;
        EXPECT_EQ (used.value.curves.value[0].expression, e.expression);
        EXPECT_EQ (pointsOf (used.value.curves.value[0]), (std::vector<P> { { 0, e.value, "-" } }));
    }
    // Each track has 10000 uses, numbered from 0, so 10000 is the first number past the end.
    EXPECT_EQ (tree.usedNotes (laneUse (2 * clipsPerList, "t2")).reason, "fehler: keine Verwendung t2/10000");

    // Each use also looks for automation outside its clip, in every clip list on its way.
    const auto growth = workGrowth ([&] (long long perList)
                                    { EXPECT_TRUE (everyUseKnown (perList == clipsPerList ? project : eighth, (int) perList)); },
                                    clipsPerList / 8, clipsPerList);
    EXPECT_LT (growth, 24.0) << "eight times the clips; a quadratic look-up takes 64 times as long";
}

TEST (UsedCurves, TrackAutomationIsLeftAloneWhereItDoesNotApply)
{
    const auto automation = curveXml (pitchBend, pointXml ("0", "0.5"));
    struct Case
    {
        const char* what;
        std::string clip;
        bool switchedOn;
    };
    // The second case is used again below, where cases[1].clip is evaluated as switched on; keep
    // its place when adding cases.
    const Case cases[] = {
        { "no notes", R"(<Clip time="0" duration="4"/>)", false },
        { "switched off", R"(<Clip time="0" duration="4" enable="false"><Notes>)" + noteXml ("0", "1", 60) + "</Notes></Clip>", false },
        { "own curves refused", R"(<Clip time="0" duration="4"><Lanes>)" + curveXml (R"(expression="channelPressure")", pointXml ("0", "abc"))
                                     + "<Notes>" + noteXml ("0", "1", 60) + "</Notes></Lanes></Clip>", false },
    };
    for (const auto& c : cases)
    {
        const auto used = (c.switchedOn ? usedNotesSwitchedOn : usedNotes) (laneProject (c.clip, automation), laneUse());
        ASSERT_TRUE (used.known) << c.what << ": " << used.reason;
        // Either outcome will do, since a clip whose own curves are refused stays refused; what
        // must not appear is the track's curve.
        EXPECT_TRUE (! used.value.curves.known || used.value.curves.value.empty()) << c.what;
    }

    // A switched-off clip evaluated as switched on takes its track's automation.
    const auto on = usedNotesSwitchedOn (laneProject (cases[1].clip, automation), laneUse());
    ASSERT_TRUE (on.value.curves.known);
    EXPECT_EQ (on.value.curves.value.size(), 1u);

    // A slot use has no track lanes.
    const auto slot = dawTree (R"(<Project><Arrangement><Lanes track="t1">)" + automation + R"(</Lanes></Arrangement>)"
                               R"(<Scenes><Scene><ClipSlot id="s" track="t1"><Clip duration="4"><Notes>)" + noteXml ("0", "1", 60)
                               + "</Notes></Clip></ClipSlot></Scene></Scenes></Project>");
    const auto slotUsed = usedNotes (slot, slotUse ("s"));
    ASSERT_TRUE (slotUsed.known) << slotUsed.reason;
    EXPECT_TRUE (slotUsed.value.curves.known);
    EXPECT_TRUE (slotUsed.value.curves.value.empty());
}

TEST (UsedCurves, DeeplyNestedInnerClipsAreReadOnce)
{
    // Sixty clips inside each other: reading each level's inner clips twice would double the
    // work at every level.
    const auto nestedAround = [] (std::string clip, int levels)
    {
        for (int level = 0; level < levels; ++level)
            clip = R"(<Clip time="0" duration="1"><Clips>)" + clip + "</Clips></Clip>";
        return clip;
    };

    // Twice the depth: reading every level twice would take 2^12 times as long.
    const std::string deep[] = { nestedAround (R"(<Clip time="0" duration="1"/>)", 12), nestedAround (R"(<Clip time="0" duration="1"/>)", 24) };
    // The comparison yields 0 or 1 and picks the matching text, which is built before measuring.
    const auto growth = workGrowth ([&] (long long levels) { EXPECT_TRUE (curvesOf (deep[levels == 24]).known); }, 12, 24, 5);
    // Work in step with the depth would about double, far below 16. The test must stop here on
    // failure: with doubled work at each level, the sixty levels below would not finish in any
    // useful time.
    ASSERT_LT (growth, 16.0);

    const auto curves = curvesOf (nestedAround (R"(<Clip time="0" duration="1">)" + curveXml (pitchBend, pointXml ("0", "0.5")) + "</Clip>", 60));
    const auto none = curvesOf (nestedAround (R"(<Clip time="0" duration="1"/>)", 60));
    ASSERT_TRUE (curves.known) << curves.reason;
    ASSERT_EQ (curves.value.size(), 1u);
    EXPECT_EQ (pointsOf (curves.value[0]), (std::vector<P> { { 0, "0.5", "-" } }));
    ASSERT_TRUE (none.known) << none.reason;
    EXPECT_TRUE (none.value.empty());
}

TEST (UsedCurves, CurvePointsOfOneEvaluationAreLimited)
{
    // Fifty points played 100000 times.
    std::string points;
    for (int i = 0; i < 50; ++i)
        points += pointXml ("0.0" + std::to_string (10 + i), "0.5");

    EXPECT_EQ (curveReason (R"(<Clip duration="100000" loopStart="0" loopEnd="1">)" + curveXml (pitchBend, points) + "</Clip>"),
               "fehler: mehr als 4000000 Kurvenpunkte");

    const auto fewer = curvesOf (R"(<Clip duration="10000" loopStart="0" loopEnd="1">)" + curveXml (pitchBend, points) + "</Clip>");
    ASSERT_TRUE (fewer.known) << fewer.reason;
    // Each pass gives the fifty points and one more for its start: 51 * 10000 = 510000. The
    // refused clip above would need 51 * 100000 = 5100000, over the limit.
    EXPECT_EQ (fewer.value.at (0).points.size(), 510000u);
}

TEST (UsedCurves, ValueAtAndRampsIntoTakePointsInTheOrderGiven)
{
    // Not sorted: the first point after the tick decides, and the point before it in the list governs.
    const auto c = curve ({ { 960, "0.5", "linear" }, { 1920, "1", std::nullopt }, { 0, "0", "linear" } });

    struct Case
    {
        std::int64_t tick;
        double value;
        std::optional<std::string> interpolation;
    };
    // At 1440 the value is halfway from 0.5 to 1, so 0.75. At 1920 the point on that tick is not
    // after it, so the search runs off the list and takes its last entry, the point at tick 0.
    const Case cases[] = {
        { 500, 0.5, "linear" },  // before the first point after it: that first point governs
        { 960, 0.5, "linear" },  // the ramp from 960 to 1920, at its start
        { 1440, 0.75, "linear" },
        { 1920, 0.0, "linear" }, // no point after 1920: the last in the list governs
    };
    for (const auto& k : cases)
    {
        // Starts with a text no point has, so a call that failed to set the interpolation would
        // show.
        std::optional<std::string> interpolation = "untouched";
        EXPECT_EQ (asused::valueAt (c, k.tick, interpolation), k.value) << k.tick;
        EXPECT_EQ (interpolation, k.interpolation) << k.tick;
    }

    std::optional<std::string> interpolation = "kept";
    // Without points there is no value, and the caller's interpolation is left as it was. The next
    // call shows the difference: a point without interpolation clears it.
    EXPECT_FALSE (asused::valueAt (curve ({}), 10, interpolation).has_value());
    EXPECT_EQ (interpolation, "kept");
    EXPECT_EQ (asused::valueAt (curve ({ { 0, "0.5", std::nullopt } }), 10, interpolation), 0.5);
    EXPECT_FALSE (interpolation.has_value());
    // A ramp needs both of its ends: the governing point reads as 0, but the unreadable one after
    // it leaves no value. In the next line the governing point itself cannot be read.
    EXPECT_FALSE (asused::valueAt (curve ({ { 0, "0", "linear" }, { 10, "x", std::nullopt } }), 5, interpolation).has_value());
    EXPECT_FALSE (asused::valueAt (curve ({ { 0, "x", "hold" } }), 5, interpolation).has_value());

    // Looking from the end for the last point before the tick.
    const auto d = curve ({ { 1000, "0", "linear" }, { 0, "0", "hold" } });
    // From the end of the list, the first point before 1500 is the one at 0, which holds. The
    // linear point at 1000 is nearer in time but stands earlier in the list.
    EXPECT_FALSE (asused::rampsInto (d, 1500));
    EXPECT_FALSE (asused::rampsInto (d, 0));
    EXPECT_TRUE (asused::rampsInto (curve ({ { 0, "0", "linear" }, { 10, "1", std::nullopt } }), 5));
    // A point on the tick itself is not before it, so nothing ramps into tick 0.
    EXPECT_FALSE (asused::rampsInto (curve ({ { 0, "0", "linear" }, { 10, "1", std::nullopt } }), 0));
}

TEST (UsedCurves, SameTarget)
{
    UsedClipCurve a;
    a.expression = "channelController";
    a.controller = "1";
    auto b = a;
    EXPECT_TRUE (asused::sameTarget (a, b));

    // Target fields are compared as text, not as numbers, so "1" and "01" are different
    // controllers.
    b.controller = "01";
    EXPECT_FALSE (asused::sameTarget (a, b));
    b = a;
    b.unit = "normalized";
    EXPECT_FALSE (asused::sameTarget (a, b));
    b = a;
    // An empty channel is not the same as a missing one.
    b.channel = "";
    EXPECT_FALSE (asused::sameTarget (a, b));
    b = a;
    b.expression = "pitchBend";
    EXPECT_FALSE (asused::sameTarget (a, b));
    b = a;
    // The points are no part of the target, so curves with different points can still collide.
    b.points.push_back ({ 0, "1", std::nullopt });
    EXPECT_TRUE (asused::sameTarget (a, b));
}
} // namespace tonvik
