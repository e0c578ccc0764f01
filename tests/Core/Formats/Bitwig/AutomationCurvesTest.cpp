/*
 * Encodes automation curves as bytes, parses them with documentOf and checks the three steps that
 * turn them into XML: curveTarget names what is automated, curvePoints reads the values and
 * pointsNode joins both in one element. Each step returns nothing when its input cannot be
 * represented exactly, so one bad point costs the whole curve and no partial curve comes out. The
 * tests are tables whose rows sit on or just past the accepted limits.
 */
#include "Core/Formats/Bitwig/AutomationCurves.h"

#include "Core/Formats/Bitwig/CurveFixtures.h"
#include "Core/Formats/Bitwig/DocumentOf.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{
using namespace tonvik::test::bitwig;
using tonvik::AttributeList;
using tonvik::BwDocument;
using tonvik::bitwig::CurvePoint;
using tonvik::bitwig::curvePoints;
using tonvik::bitwig::curveTarget;
using tonvik::bitwig::pointsNode;

// Hands a refusal on as nullopt and checks the element name here, so the cases need to list only
// attributes.
std::optional<AttributeList> targetOf (const Bytes& head)
{
    const auto d = documentOf (head);
    const auto target = curveTarget (d, d.objects[1]);
    if (! target)
        return std::nullopt;
    EXPECT_EQ (target->name, "Target");
    return target->attributes;
}

// The kind selects the expression: 0 is pitch bend, 1 channel pressure, 2 a controller. Channels
// run from 0 to 15 and controllers from 0 to 127, and a controller number is required for kind 2
// alone.
TEST (BitwigCurves, TargetsNameTheExpressionAndChannel)
{
    using A = AttributeList;
    struct Case
    {
        const char* what;
        Bytes head;
        std::optional<A> attributes;
    };

    // Each head gives kind, channel and controller in that order. A kind stored as the boolean
    // true is read as 1, while the floating-point 0 is refused and not taken for pitch bend.
    const std::vector<Case> cases {
        { "controller", curveHead (2, 0, 7), A { { "expression", "channelController" }, { "channel", "0" }, { "controller", "7" } } },
        { "controller 127", curveHead (2, 15, 127), A { { "expression", "channelController" }, { "channel", "15" }, { "controller", "127" } } },
        { "controller 128", curveHead (2, 0, 128), std::nullopt },
        { "controller missing", curveHead (2, 0), std::nullopt },
        { "controller negative", curveHead (2, 0, -1), std::nullopt },
        { "pitch bend ignores a controller", curveHead (0, 3, 7), A { { "expression", "pitchBend" }, { "channel", "3" } } },
        { "channel pressure", curveHead (1, 9), A { { "expression", "channelPressure" }, { "channel", "9" } } },
        { "kind as a boolean", W::obj (676, { { 3064, W::boolean (true) }, { 9989, W::int8 (2) } }),
          A { { "expression", "channelPressure" }, { "channel", "2" } } },
        { "channel 16", curveHead (0, 16), std::nullopt },
        { "channel negative", curveHead (0, -1), std::nullopt },
        { "channel missing", curveHead (0, std::nullopt), std::nullopt },
        { "kind 3", curveHead (3, 0, 7), std::nullopt },
        { "kind missing", curveHead (std::nullopt, 0, 7), std::nullopt },
        { "kind as a number", W::obj (676, { { 3064, W::float64 (0) }, { 9989, W::int8 (2) } }), std::nullopt },
    };

    for (const auto& c : cases)
        EXPECT_EQ (targetOf (c.head), c.attributes) << c.what;
}

// pitchBend chooses the value range: stored values run from -1 to 1 with it and from 0 to 1
// without.
std::optional<std::vector<CurvePoint>> pointsOf (const std::vector<Bytes>& points, bool pitchBend)
{
    const auto d = documentOf (pointHolder (500, points));
    return curvePoints (d, d.objects[1], pitchBend);
}

TEST (BitwigCurves, PointsAreTakenOverWholeOrNotAtAll)
{
    using P = std::vector<CurvePoint>;
    struct Case
    {
        const char* what;
        std::vector<Bytes> points;
        bool pitchBend;
        std::optional<P> expected;
    };

    // Pitch bend is moved into 0 to 1 by (value + 1) / 2, so -1, 0 and 1 become 0, 0.5 and 1.
    // Points keep their list order even when times run backwards, as in 2 before 1. The shape is
    // ignored for a hold but must be 0 for a ramp, and without a segment kind only a stored shape
    // of 0 makes the point linear.
    const std::vector<Case> cases {
        { "empty list", {}, false, P {} },
        { "hold and ramp in list order", { linear (2, 0.5), hold (1, 0.25) }, false, P { { 2, 0.5, false }, { 1, 0.25, true } } },
        { "pitch bend mapped", { hold (0, -1), hold (1, 0), linear (2, 1) }, true, P { { 0, 0, true }, { 1, 0.5, true }, { 2, 1, false } } },
        { "pitch bend below -1", { hold (0, -1.5) }, true, std::nullopt },
        { "value below 0", { hold (0, -0.1) }, false, std::nullopt },
        { "value 1", { hold (0, 1) }, false, P { { 0, 1, true } } },
        { "value above 1", { hold (0, 1.0001) }, false, std::nullopt },
        { "curved ramp", { point (0, 0.5, 1, 0.3) }, false, std::nullopt },
        { "hold of any shape", { point (0, 0.5, 0, 0.3) }, false, P { { 0, 0.5, true } } },
        { "no segment kind, straight", { point (0, 0.5, std::nullopt, 0.0) }, false, P { { 0, 0.5, false } } },
        { "no segment kind, no shape", { point (0, 0.5, std::nullopt, std::nullopt) }, false, std::nullopt },
        { "segment kind 2", { point (0, 0.5, 2) }, false, std::nullopt },
        { "time below 0", { hold (-0.5, 0.5) }, false, std::nullopt },
        { "time missing", { point (std::nullopt, 0.5, 0) }, false, std::nullopt },
        { "value missing", { point (0, std::nullopt, 0) }, false, std::nullopt },
        { "point without fields", { W::obj (264) }, false, std::nullopt },
        { "other classes passed over", { hold (0, 0.1), W::obj (265), hold (1, 0.2) }, false, P { { 0, 0.1, true }, { 1, 0.2, true } } },
    };

    for (const auto& c : cases)
        EXPECT_EQ (pointsOf (c.points, c.pitchBend), c.expected) << c.what;

    // A list entry that names no object is passed over too.
    auto d = documentOf (pointHolder (500, { hold (0, 0.1), W::obj (265), hold (1, 0.2) }));
    // Index 1 is the middle entry, which now names no object. Both neighbours must survive,
    // whereas an unreadable point would have voided the list.
    d.objectIds[1] = 0;
    EXPECT_EQ (curvePoints (d, d.objects[1], false), (P { { 0, 0.1, true }, { 1, 0.2, true } }));
}

TEST (BitwigCurves, PointsElementFollowsItsTarget)
{
    tonvik::XmlNode target;
    target.name = "Target";

    // The target always comes first, so the first point is child 1 and two points make three
    // children.
    const auto node = pointsNode (target, { { 0, 0.1, true }, { 1.5, 1, false } });
    ASSERT_TRUE (node);
    EXPECT_EQ (node->name, "Points");
    EXPECT_TRUE (node->attributes.empty());
    ASSERT_EQ (node->children.size(), 3u);
    EXPECT_EQ (node->children[0].name, "Target");
    EXPECT_EQ (node->children[1].name, "RealPoint");
    EXPECT_EQ (node->children[1].attributes, (AttributeList { { "time", "0" }, { "value", "0.1" }, { "interpolation", "hold" } }));
    EXPECT_EQ (node->children[2].attributes, (AttributeList { { "time", "1.5" }, { "value", "1" }, { "interpolation", "linear" } }));

    // No points is not a failure: the element is still made, with the target as its only child.
    EXPECT_EQ (pointsNode (target, {})->children.size(), 1u);
    // A number that is refused, here NaN as value or 1e21 as time, takes the whole element with
    // it.
    EXPECT_FALSE (pointsNode (target, { { 0, std::nan (""), true } }));
    EXPECT_FALSE (pointsNode (target, { { 1e21, 0.5, true } }));
    // Small numbers are written out in full, without an exponent.
    EXPECT_EQ (pointsNode (target, { { 1e-7, 0.5, true } })->children[1].attributes[0].second, "0.0000001");
}
} // namespace
