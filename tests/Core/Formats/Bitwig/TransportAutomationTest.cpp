/*
 * Checks how tempo and time signature holders with their lists of points become XML automation
 * curves. The tests add holders to a DocumentBuilder and convert the whole document; no track tree
 * or link from another object is needed for the holders to be found. Points come out in time
 * order, and those that share a time keep the order in which they were listed. The two flags are
 * raised as soon as a list has entries, even if the curve stays bare, which tells unusable
 * automation from none.
 */
#include "Core/Formats/Bitwig/TransportAutomation.h"

#include "Core/Formats/Bitwig/BitwigIds.h"
#include "Core/Formats/Bitwig/DocumentBuilder.h"

#include <gtest/gtest.h>

namespace
{
using namespace tonvik::test::bitwig;
using namespace tonvik::bitwig;
using tonvik::AttributeList;
using tonvik::XmlNode;

struct TempoPoint
{
    // A Val and not a double, so that a case can store the time as a number, an integer or a text.
    Val time;
    double bpm;
    // Empty leaves the field out, which ramps just as 1 does. 0 holds, and 2 makes the point
    // unusable.
    std::optional<std::int64_t> segment;
};

std::int32_t tempoHolder (DocumentBuilder& b, const std::vector<TempoPoint>& points)
{
    std::vector<std::int32_t> ids;
    for (const auto& p : points)
    {
        Fields fields { { key::position, p.time }, { key::tempoPointValue, number (p.bpm) } };
        if (p.segment)
            fields.push_back ({ key::segmentKind, integer (*p.segment) });
        ids.push_back (b.add (cls::tempoPoint, fields));
    }
    return b.add (cls::tempoAutomation, { { key::items, list (ids) } });
}

std::int32_t signatureHolder (DocumentBuilder& b, const std::vector<std::pair<double, std::int64_t>>& points)
{
    std::vector<std::int32_t> ids;
    for (const auto& [time, packed] : points)
        ids.push_back (b.add (cls::timeSignaturePoint, { { key::position, number (time) }, { key::timeSignaturePointValue, integer (packed) } }));
    return b.add (cls::timeSignatureAutomation, { { key::items, list (ids) } });
}

struct Automation
{
    std::vector<XmlNode> nodes;
    bool tempo = false;
    bool signature = false;
};

// The flags have to start as false, because the conversion raises them but does not set them back.
Automation automationOf (DocumentBuilder& b)
{
    Automation a;
    a.nodes = transportAutomation (b.document, a.tempo, a.signature);
    return a;
}

// Keeps the attributes in document order, so one comparison covers the values, the order and the
// number of points.
std::vector<AttributeList> pointsOf (const XmlNode& node)
{
    std::vector<AttributeList> points;
    for (const auto& point : node.children)
        points.push_back (point.attributes);
    return points;
}

TEST (BitwigTransportAutomation, TempoPointsAreSortedAndRampToDifferentTempi)
{
    struct Case
    {
        const char* what;
        std::vector<std::vector<TempoPoint>> holders;
        std::vector<AttributeList> points;
    };
    const auto point = [] (const char* time, const char* value, const char* interpolation)
    { return AttributeList { { "time", time }, { "value", value }, { "interpolation", interpolation } }; };
    // A point is linear only if its segment allows a ramp and the next point has both another time
    // and another tempo. In the first case 8, 0, 4 are sorted: 0 ramps from 120 to 90, 4 ramps
    // back to 120, and 8 holds because nothing follows. In "two holders" the points of both
    // objects merge into one curve before sorting.
    const Case cases[] = {
        { "stored out of order", { { { number (8), 120, {} }, { number (0), 120, {} }, { integer (4), 90, {} } } },
          { point ("0", "120", "linear"), point ("4", "90", "linear"), point ("8", "120", "hold") } },
        { "a held first point", { { { number (8), 120, {} }, { number (0), 120, 0 }, { number (4), 90, {} } } },
          { point ("0", "120", "hold"), point ("4", "90", "linear"), point ("8", "120", "hold") } },
        { "equal tempi hold", { { { number (0), 100, 1 }, { number (2), 100, 1 } } }, { point ("0", "100", "hold"), point ("2", "100", "hold") } },
        { "two holders", { { { number (4), 90.5, {} } }, { { number (0), 120, {} } } },
          { point ("0", "120", "linear"), point ("4", "90.5", "hold") } },
        // A step: the ramp ends at the first point listed at a time, the last holds from there.
        { "two at one time", { { { number (4), 140, {} }, { number (0), 100, {} }, { number (4), 60, {} }, { number (8), 60, {} } } },
          { point ("0", "100", "linear"), point ("4", "140", "hold"), point ("4", "60", "hold"), point ("8", "60", "hold") } },
        { "two at one time that ramp on", { { { number (0), 100, 0 }, { number (4), 100, {} }, { number (4), 60, 1 }, { number (8), 90, {} } } },
          { point ("0", "100", "hold"), point ("4", "100", "hold"), point ("4", "60", "linear"), point ("8", "90", "hold") } },
    };

    for (const auto& c : cases)
    {
        DocumentBuilder b;
        for (const auto& holder : c.holders)
            tempoHolder (b, holder);
        const auto a = automationOf (b);
        ASSERT_EQ (a.nodes.size(), 1u) << c.what;
        EXPECT_EQ (a.nodes[0].attributes, (AttributeList { { "unit", "bpm" }, { "timeUnit", "beats" } })) << c.what;
        EXPECT_EQ (pointsOf (a.nodes[0]), c.points) << c.what;
        EXPECT_TRUE (a.tempo && ! a.signature) << c.what;
    }
}

TEST (BitwigTransportAutomation, UnusableTempoPointsLeaveABareElement)
{
    struct Case
    {
        const char* what;
        std::vector<TempoPoint> points;
    };
    // Each point fails for one reason. What remains is an element without unit or points, while
    // the flag still says that tempo automation is there.
    const Case cases[] = {
        { "no tempo", { { number (0), 0, {} } } },
        { "before the start", { { number (-1), 120, {} } } },
        { "unknown segment", { { number (0), 120, 2 } } },
        { "time a text", { { text ("0"), 120, {} } } },
    };

    for (const auto& c : cases)
    {
        DocumentBuilder b;
        tempoHolder (b, c.points);
        const auto a = automationOf (b);
        ASSERT_EQ (a.nodes.size(), 1u) << c.what;
        EXPECT_EQ (a.nodes[0].name, "TempoAutomation") << c.what;
        EXPECT_TRUE (a.nodes[0].attributes.empty() && a.nodes[0].children.empty()) << c.what;
        EXPECT_TRUE (a.tempo) << c.what;
    }

    // An entry of another class ends the search, so later holders are not read.
    DocumentBuilder b;
    b.add (cls::tempoAutomation, { { key::items, list ({ b.add (5) }) } });
    tempoHolder (b, { { number (0), 120, {} } });
    // at() throws if no node came back, so a missing element fails the test instead of reading
    // past the end.
    EXPECT_TRUE (automationOf (b).nodes.at (0).children.empty());
}

TEST (BitwigTransportAutomation, TimeSignaturesFollowTheTempo)
{
    // The numerator is counted in units of 2^26, so 4 * n + 2 * 16 reads as 4/4 and 3 * n + 2 * 16
    // as 3/4. The 2 in the part counted in sixteens gives the denominator 4.
    constexpr std::int64_t n = std::int64_t { 1 } << 26;
    DocumentBuilder b;
    // Added ahead of the tempo and with its points out of order. The tempo node still comes first,
    // and the meter at 0 comes before the one at 4.
    signatureHolder (b, { { 4, 3 * n + 2 * 16 }, { 0, 4 * n + 2 * 16 } });
    tempoHolder (b, { { number (0), 120, {} } });
    const auto a = automationOf (b);
    ASSERT_EQ (a.nodes.size(), 2u);
    EXPECT_EQ (a.nodes[0].name, "TempoAutomation");
    EXPECT_EQ (a.nodes[1].attributes, (AttributeList { { "timeUnit", "beats" } }));
    EXPECT_EQ (pointsOf (a.nodes[1]), (std::vector<AttributeList> { { { "time", "0" }, { "numerator", "4" }, { "denominator", "4" } },
                                                                   { { "time", "4" }, { "numerator", "3" }, { "denominator", "4" } } }));
    EXPECT_TRUE (a.tempo && a.signature);

    // Two meters at one time are a step, in the order listed: the last holds.
    DocumentBuilder twice;
    // Sorting has to be stable: of the two points at 8, 4/4 is listed before 3/4, and swapping
    // them would leave 4/4 in force.
    signatureHolder (twice, { { 8, 4 * n + 2 * 16 }, { 0, 4 * n + 2 * 16 }, { 8, 3 * n + 2 * 16 } });
    EXPECT_EQ (pointsOf (automationOf (twice).nodes.at (0)),
               (std::vector<AttributeList> { { { "time", "0" }, { "numerator", "4" }, { "denominator", "4" } },
                                             { { "time", "8" }, { "numerator", "4" }, { "denominator", "4" } },
                                             { { "time", "8" }, { "numerator", "3" }, { "denominator", "4" } } }));

    // A meter that does not read keeps what it holds, for the check to leave out alone.
    DocumentBuilder bad;
    // Unlike an unusable tempo point, these do not empty the curve. The point at 4 keeps its time
    // and loses numerator and denominator; the one at -1 is written whole and sorts to the front.
    signatureHolder (bad, { { 0, 4 * n + 2 * 16 }, { 4, 6 * n + 7 * 16 }, { -1, 3 * n + 2 * 16 } });
    tempoHolder (bad, { { number (0), 120, {} } });
    const auto kept = automationOf (bad);
    ASSERT_EQ (kept.nodes.size(), 2u);
    EXPECT_EQ (kept.nodes[0].children.size(), 1u) << "the tempo automation is its own";
    EXPECT_EQ (pointsOf (kept.nodes[1]), (std::vector<AttributeList> { { { "time", "-1" }, { "numerator", "3" }, { "denominator", "4" } },
                                                                      { { "time", "0" }, { "numerator", "4" }, { "denominator", "4" } },
                                                                      { { "time", "4" } } }));

    // An entry of another class still leaves the curve bare.
    DocumentBuilder other;
    other.add (cls::timeSignatureAutomation, { { key::items, list ({ other.add (5) }) } });
    const auto bare = automationOf (other);
    // No tempo holder exists here, so the signature curve is the only node and stands at index 0.
    ASSERT_EQ (bare.nodes.size(), 1u);
    EXPECT_TRUE (bare.nodes[0].attributes.empty() && bare.nodes[0].children.empty());
    EXPECT_TRUE (bare.signature);
}

TEST (BitwigTransportAutomation, HoldersWithoutPointsGiveNothing)
{
    DocumentBuilder b;
    // An empty list and, in the next holder, a missing one count alike: no node and no flag. A
    // list whose points cannot be used is different, as it leaves a bare node behind.
    b.add (cls::tempoAutomation, { { key::items, list ({}) } });
    b.add (cls::timeSignatureAutomation);
    // Starts as true to show that the call leaves an earlier result alone.
    bool tempo = true;
    bool signature = false;
    EXPECT_TRUE (transportAutomation (b.document, tempo, signature).empty());
    EXPECT_TRUE (tempo) << "a flag is never set back";
    EXPECT_FALSE (signature);
}
} // namespace
