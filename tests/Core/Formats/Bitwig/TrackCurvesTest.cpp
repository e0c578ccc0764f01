/*
 * Writes tracks with automation lanes into a stream, reads it, and checks the point curves that
 * readTrackCurves makes of them. A lane has its own curve and may have clips with curves on top:
 * inside a clip the clip's points count, outside it the lane's. A lane whose combined curve cannot
 * be written exactly gives no element and raises the leftOut count by one. The helpers go from a
 * lane's parts to a track, to a stream, to the resulting elements, and realPoints turns an element
 * into short texts.
 */
#include "Core/Formats/Bitwig/TrackCurves.h"

#include "Core/Formats/Bitwig/CurveFixtures.h"

#include <gtest/gtest.h>

#include <limits>

namespace
{
using namespace tonvik::test::bitwig;
using tonvik::XmlNode;

// Curves that were written, and the number of lanes that had to be dropped.
struct Curves
{
    std::vector<XmlNode> elements;
    std::int32_t leftOut = 0;
};

// The track is the stream's root and therefore object 1. If reading fails, the expectation reports
// it and empty curves are returned, so that the test goes on without touching a missing document.
Curves curvesOf (const Bytes& trackObject)
{
    const auto result = read (StreamWriter {}.file (trackObject));
    EXPECT_EQ (result.error, "");
    Curves curves;
    if (result.document)
        curves.elements = tonvik::bitwig::readTrackCurves (*result.document, result.document->objects[1], curves.leftOut);
    return curves;
}

Curves laneCurves (const LaneParts& parts) { return curvesOf (track ({ laneContainer ({ lane (parts) }) })); }

/** "time value interpolation" of each RealPoint, after checking that the target comes first. */
std::vector<std::string> realPoints (const XmlNode& points)
{
    EXPECT_EQ (points.name, "Points");
    std::vector<std::string> out;
    if (points.children.empty() || points.children.front().name != "Target")
    {
        ADD_FAILURE() << "no target first";
        return out;
    }
    // Starts at 1 to pass over the target. The attributes are taken by position, so their order of
    // time, value and interpolation is checked along with the values.
    for (std::size_t i = 1; i < points.children.size(); ++i)
    {
        const auto& a = points.children[i].attributes;
        out.push_back (a.at (0).second + " " + a.at (1).second + " " + a.at (2).second);
    }
    return out;
}

using Texts = std::vector<std::string>;
using List = std::vector<Bytes>;

// Times count from the start of the clip. The point at 2 holds its value, which lets the curve be
// cut anywhere between 2 and 5 without a new value.
const std::vector<Bytes> clipCurve { linear (0, 0.2), hold (2, 0.6), linear (5, 0.9) };

TEST (BitwigTrackCurves, ClipCurvesAreSetIntoTheLaneCurve)
{
    // The clip's point at 5 lies past its length of 4; after the clip the lane's 0.1 comes back.
    const auto merged = laneCurves ({ .entries = List { clipEntry (4, 4, clipCurve) }, .laneCurve = List { hold (0, 0.1) } });
    EXPECT_EQ (merged.leftOut, 0);
    ASSERT_EQ (merged.elements.size(), 1u);
    // The clip starts at 4, so its points at 0 and 2 land at 4 and 6. The one at 5 would land at
    // 9, behind the clip's end at 8, and is dropped.
    EXPECT_EQ (realPoints (merged.elements[0]), (Texts { "0 0.1 hold", "4 0.2 linear", "6 0.6 hold", "8 0.1 hold" }));
    EXPECT_EQ (merged.elements[0].children[0].attributes,
               (tonvik::AttributeList { { "expression", "channelController" }, { "channel", "0" }, { "controller", "1" } }));

    // Cut at the clip's end while ramping, the clip's curve would need a value it does not store.
    const auto ramping = laneCurves ({ .entries = List { clipEntry (4, 4, { linear (0, 0.2), linear (2, 0.6), linear (5, 0.9) }) },
                                       .laneCurve = List { hold (0, 0.1) } });
    // The ramp from 0.6 at 2 to 0.9 at 5 would stand at 0.8 where the clip ends at 4. No stored
    // point has that value, so the whole lane is left out.
    EXPECT_TRUE (ramping.elements.empty());
    EXPECT_EQ (ramping.leftOut, 1);
}

TEST (BitwigTrackCurves, TheLaneValueAfterAClipFollowsTheLaneCurve)
{
    // The lane ramps from 0.25 at 5 (inside the clip, so not written) to 0.75 at 9; at the
    // clip's end at 6 it stands at 0.375 and goes on ramping.
    const auto ramp = laneCurves ({ .entries = List { clipEntry (4, 2, { hold (0, 0.9) }) },
                                    .laneCurve = List { hold (0, 0.5), linear (5, 0.25), hold (9, 0.75) } });
    ASSERT_EQ (ramp.elements.size(), 1u);
    // At 6 the lane has covered one of the four beats from 5 to 9: 0.25 + 0.5 * 1/4 = 0.375. The
    // new point is linear so that the ramp runs on to 9.
    EXPECT_EQ (realPoints (ramp.elements[0]), (Texts { "0 0.5 hold", "4 0.9 hold", "6 0.375 linear", "9 0.75 hold" }));

    // Clips that meet: only the last end gets a point; a lane point right at an end needs none.
    const auto meeting = laneCurves ({ .entries = List { clipEntry (4, 4, { hold (0, 0.3), hold (0, 0.4) }), clipEntry (0, 4, { hold (0, 0.6) }) },
                                       .laneCurve = List { hold (2, 0.1), hold (8, 0.7), hold (9, 0.5) } });
    ASSERT_EQ (meeting.elements.size(), 1u);
    // The clips are stored out of order but written by time. Both clip points at 4 stay, in their
    // stored order, as a jump. The lane's point at 2 lies inside the first clip and is dropped,
    // and its point at 8 sits right at the second clip's end, so no extra one is added.
    EXPECT_EQ (realPoints (meeting.elements[0]), (Texts { "0 0.6 hold", "4 0.3 hold", "4 0.4 hold", "8 0.7 hold", "9 0.5 hold" }));
}

TEST (BitwigTrackCurves, LanesThatCannotBeCarriedOverCountOnce)
{
    const auto laneHold = List { hold (0, 0.1) };
    // Comparisons of order with this value are false, so it can slip through a check that only
    // looks for times going backwards.
    const auto nan = std::numeric_limits<double>::quiet_NaN();
    // Puts the fields into an object under key 9 of the clip entry, the same place the loop
    // settings take.
    const auto timing = [] (std::vector<Field> fields) { return Field { 9, W::object (W::obj (615, fields)) }; };
    const auto playStart = [] (double at) { return Field { 1, W::object (W::obj (617, { { 687, W::float64 (at) } })) }; };

    struct Case
    {
        const char* what;
        LaneParts parts;
    };

    // Some cases in numbers: the first clip runs from 0 to 4 and the second starts at 3, so they
    // overlap. A lane curve that starts at 9 has no value to return to at the clip's end at 8. A
    // lane ramp from 0 to 5 is cut by the clip at 4 and would need a value there that is not
    // stored. Cases that do not name `entries` rely on the default of LaneParts, while
    // std::nullopt removes the clip holder altogether.
    const std::vector<Case> cases {
        { "overlapping clips", { .entries = List { clipEntry (0, 4, { hold (0, 0.5) }), clipEntry (3, 4, { hold (0, 0.5) }) }, .laneCurve = laneHold } },
        { "clip curve starting at 0.5", { .entries = List { clipEntry (4, 4, { hold (0.5, 0.5) }) }, .laneCurve = laneHold } },
        { "clip curve going back", { .entries = List { clipEntry (4, 4, { hold (0, 0.5), hold (2, 0.5), hold (1, 0.5) }) }, .laneCurve = laneHold } },
        { "loop shorter than the entry", { .entries = List { clipEntry (4, 4, { hold (0, 0.5) }, { { 9, W::object (loopSettings (true, 0, 2)) } }) }, .laneCurve = laneHold } },
        { "loop without a region", { .entries = List { clipEntry (4, 4, { hold (0, 0.5) }, { timing ({ { 2449, W::int8 (1) } }) }) }, .laneCurve = laneHold } },
        { "played from later on", { .entries = List { clipEntry (4, 4, { hold (0, 0.5) }, { timing ({ playStart (1) }) }) }, .laneCurve = laneHold } },
        { "entry flag set", { .entries = List { clipEntry (4, 4, { hold (0, 0.5) }, { { 4344, W::int8 (1) } }) }, .laneCurve = laneHold } },
        { "entry of length 0", { .entries = List { clipEntry (4, 0, { hold (0, 0.5) }) }, .laneCurve = laneHold } },
        { "entry without content", { .entries = List { W::obj (3472, { { 687, W::float64 (0) }, { 38, W::float64 (1) } }) }, .laneCurve = laneHold } },
        { "clip curve refused", { .entries = List { clipEntry (4, 4, { hold (0, 1.5) }) }, .laneCurve = laneHold } },
        { "empty clip curve", { .entries = List { clipEntry (4, 4, {}) }, .laneCurve = laneHold } },
        { "clips without a lane curve", { .entries = List { clipEntry (4, 4, { hold (0, 0.5) }) }, .laneCurve = std::nullopt } },
        { "lane curve starting after the clip", { .entries = List { clipEntry (4, 4, { hold (0, 0.5) }) }, .laneCurve = List { hold (9, 0.1) } } },
        { "lane ramping into a clip", { .entries = List { clipEntry (4, 4, { hold (0, 0.5) }) }, .laneCurve = List { linear (0, 0.1), hold (5, 0.1) } } },
        { "last lane point ramping on into a clip", { .entries = List { clipEntry (4, 4, { hold (0, 0.5) }) }, .laneCurve = List { linear (0, 0.1) } } },
        { "lane curve going back", { .laneCurve = List { hold (2, 0.1), hold (1, 0.1) } } },
        { "lane curve refused", { .laneCurve = List { hold (-1, 0.1) } } },
        { "nothing to write", { .laneCurve = std::vector<Bytes> {} } },
        { "clip start that is no number", { .entries = List { clipEntry (nan, 4, { hold (0, 0.5) }), clipEntry (0, 4, { hold (0, 0.5) }) }, .laneCurve = laneHold } },
        { "lane time that is no number", { .entries = List { clipEntry (4, 4, { hold (0, 0.5) }) }, .laneCurve = List { hold (0, 0.1), hold (nan, 0.2), hold (9, 0.3) } } },
        { "no clip holder", { .entries = std::nullopt, .laneCurve = laneHold } },
        { "no target", { .head = curveHead (7, 0), .laneCurve = laneHold } },
    };

    for (const auto& c : cases)
    {
        const auto curves = laneCurves (c.parts);
        EXPECT_TRUE (curves.elements.empty()) << c.what;
        // The count is per lane, so a case with two clips still gives 1.
        EXPECT_EQ (curves.leftOut, 1) << c.what;
    }
}

TEST (BitwigTrackCurves, ClipTimingThatPlaysTheCurveAsItLiesPasses)
{
    const auto laneHold = List { hold (0, 0.1) };
    // Counterparts to the refused cases above: the same clip of length 4 passes with loop values 1
    // and 3 where 0 and 2 were refused, with a short loop that is switched off, with a play start
    // of 0 instead of 1, and with the entry flag stored as false.
    const std::vector<std::pair<const char*, std::vector<Field>>> cases {
        { "loop covering the entry", { { 9, W::object (loopSettings (true, 1, 3)) } } },
        { "loop switched off", { { 9, W::object (loopSettings (false, 0, 1)) } } },
        { "played from its start", { { 9, W::object (W::obj (615, { { 1, W::object (W::obj (617, { { 687, W::int8 (0) } })) } })) } } },
        { "flag 0", { { 4344, W::boolean (false) } } },
    };

    for (const auto& [what, more] : cases)
    {
        const auto curves = laneCurves ({ .entries = List { clipEntry (4, 4, { hold (0, 0.5) }, more) }, .laneCurve = laneHold });
        ASSERT_EQ (curves.elements.size(), 1u) << what;
        // The timing fields leave no trace: each case gives the same three points as a clip
        // without them.
        EXPECT_EQ (realPoints (curves.elements[0]), (Texts { "0 0.1 hold", "4 0.5 hold", "8 0.1 hold" })) << what;
    }

    // The content may sit one wrapper down.
    const auto content = W::obj (60, { { 1, W::object (pointHolder (110, { hold (0, 0.5) })) } });
    // Built by hand because the content has to sit one object deeper than usual. One of the two
    // times is stored as a small integer, which has to be read like a floating-point number.
    const auto wrapped = W::obj (3472, { { 687, W::float64 (4) }, { 38, W::int8 (4) }, { 3, W::object (W::obj (3772, { { 1, W::object (content) } })) } });
    const auto curves = laneCurves ({ .entries = List { wrapped }, .laneCurve = laneHold });
    ASSERT_EQ (curves.elements.size(), 1u);
    EXPECT_EQ (realPoints (curves.elements[0]), (Texts { "0 0.1 hold", "4 0.5 hold", "8 0.1 hold" }));
}

TEST (BitwigTrackCurves, LanesContainersAndSources)
{
    // A lane curve alone comes out as it is, ramps included.
    const auto alone = laneCurves ({ .laneCurve = List { linear (0, 0.25), hold (3, 1) } });
    ASSERT_EQ (alone.elements.size(), 1u);
    EXPECT_EQ (realPoints (alone.elements[0]), (Texts { "0 0.25 linear", "3 1 hold" }));

    // Pitch bend values arrive in 0 to 1, from the lane and the clips alike.
    const auto bend = laneCurves ({ .head = curveHead (0, 2), .entries = List { clipEntry (1, 1, { hold (0, 1) }) },
                                    .laneCurve = List { hold (0, -1) } });
    ASSERT_EQ (bend.elements.size(), 1u);
    // Bend values from -1 to 1 are mapped by (v + 1) / 2, so -1 becomes 0 and 1 stays 1. At 2,
    // where the clip ends, the lane's mapped value comes back.
    EXPECT_EQ (realPoints (bend.elements[0]), (Texts { "0 0 hold", "1 1 hold", "2 0 hold" }));

    // Other sources are passed over without counting; containers and lanes keep their order.
    const StreamWriter w;
    const auto audio = lane ({ .source = "Audio", .laneCurve = List { hold (0, 0.1) } });
    const auto first = lane ({ .head = curveHead (1, 1), .laneCurve = List { hold (0, 0.1) } });
    const auto second = lane ({ .head = curveHead (1, 2), .laneCurve = List { hold (0, 0.2) } });
    const auto broken = lane ({ .laneCurve = List { hold (0, 7) } });
    const auto noSource = W::obj (573, { { 13740, W::object (pointHolder (500, { hold (0, 0.1) })) } });
    // Only the lane with the value 7 is counted as left out. The audio lane, the object of class
    // 574 and the lane without a source are not lanes this reader would carry over, so they lose
    // nothing.
    const auto all = curvesOf (track ({ laneContainer ({ audio, first, W::obj (574), broken }), laneContainer ({ noSource, second }) }));
    EXPECT_EQ (all.leftOut, 1);
    ASSERT_EQ (all.elements.size(), 2u);
    // The channels 1 and 2 tell the two good lanes apart and show that the first container comes
    // before the second.
    EXPECT_EQ (*all.elements[0].children[0].findAttribute ("channel"), "1");
    EXPECT_EQ (*all.elements[1].children[0].findAttribute ("channel"), "2");

    // The containers may be one object instead of a list; a track without them has no curves.
    const auto single = curvesOf (W::obj (42, { { 11721, W::object (laneContainer ({ first })) } }));
    EXPECT_EQ (single.elements.size(), 1u);
    // The container is a good one but sits under key 11720 instead of 11721, so it is not found,
    // and nothing is counted as left out.
    const auto none = curvesOf (W::obj (42, { { 11720, W::objects ({ laneContainer ({ first }) }) } }));
    EXPECT_TRUE (none.elements.empty());
    EXPECT_EQ (none.leftOut, 0);
}
} // namespace
