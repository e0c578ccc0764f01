/*
 * Checks how a LUNA session's tempo map and time signatures become transport and arrangement
 * nodes, and how a tick is turned into seconds. transportOf runs the conversion once and keeps its
 * return value, the joined XML and the findings, so a test can look at all results of one call.
 * Tempo and meter are judged apart: when one cannot be used, the other is still written.
 */
#include "Core/Formats/Luna/LunaTempo.h"
#include "Core/Formats/TreeXml.h"
#include "LunaSessions.h"

#include <gtest/gtest.h>

namespace
{
using namespace tonvik::test;
using namespace tonvik::test::luna;

// Nodes are joined without a separator, and no nodes give an empty text, which is how a missing
// automation shows.
std::string joined (const std::vector<tonvik::XmlNode>& nodes)
{
    std::string text;
    for (const auto& node : nodes)
        text += xml (node);
    return text;
}

struct Transport
{
    bool usable = false;
    std::string transport, arrangement;
    tonvik::FindingTally tally;
};

Transport transportOf (const tonvik::LunaSession& session)
{
    Transport out;
    std::vector<tonvik::XmlNode> transport, arrangement;
    out.usable = tonvik::luna::transportNodes (session, out.tally, transport, arrangement);
    out.transport = joined (transport);
    out.arrangement = joined (arrangement);
    return out;
}

TEST (LunaTempo, TempoAndMeterWithTheirAutomations)
{
    auto session = session120();
    auto read = transportOf (session);
    EXPECT_TRUE (read.usable);
    EXPECT_EQ (read.transport, "<Tempo unit=\"bpm\" value=\"120\"/><TimeSignature numerator=\"4\" denominator=\"4\"/>");
    EXPECT_EQ (read.arrangement, "");
    EXPECT_TRUE (read.tally.empty());

    // A second entry in each map is what brings in the automations, which then also hold the value
    // at time 0. The position in seconds agrees with the first tempo: 4 beats at 120 take 2
    // seconds.
    session.tempoMap.push_back ({ 4 * beat, 2 * second, "90.5" });
    session.timeSignatures.push_back ({ 8 * beat, 7, 8 });
    read = transportOf (session);
    EXPECT_EQ (read.arrangement, "<TempoAutomation timeUnit=\"beats\"><RealPoint time=\"0\" value=\"120\" interpolation=\"hold\"/>"
                                 "<RealPoint time=\"4\" value=\"90.5\" interpolation=\"hold\"/></TempoAutomation>"
                                 "<TimeSignatureAutomation timeUnit=\"beats\"><TimeSignaturePoint time=\"0\" numerator=\"4\" denominator=\"4\"/>"
                                 "<TimeSignaturePoint time=\"8\" numerator=\"7\" denominator=\"8\"/></TimeSignatureAutomation>");
}

TEST (LunaTempo, AnUnusableMapGivesNothingAndOneFinding)
{
    // In turn: no entry, a first entry that is not at tick 0, a tempo that is zero, negative, not
    // a number or infinite, two entries on one tick, and two bad entries, which still make only
    // one finding.
    const std::vector<std::vector<tonvik::LunaTempo>> maps {
        {},
        { { 10, 0, "120" } },
        { { 0, 0, "0" } },
        { { 0, 0, "-3" } },
        { { 0, 0, "fast" } },
        { { 0, 0, "INF" } },
        { { 0, 0, "120" }, { 0, 0, "100" } },
        { { 0, 0, "120" }, { beat, 0, "x" }, { 2 * beat, 0, "y" } },
    };
    for (const auto& map : maps)
    {
        auto session = session120();
        session.tempoMap = map;
        const auto read = transportOf (session);
        EXPECT_FALSE (read.usable);
        EXPECT_EQ (read.transport, "<TimeSignature numerator=\"4\" denominator=\"4\"/>") << "the meter does not need the tempo";
        EXPECT_EQ (read.tally, (tonvik::FindingTally { { "luna_tempo_unknown", 1 } }));
    }
    auto session = session120();
    // The first signature could be used, but the zero denominator in the second drops the meter as
    // a whole.
    session.timeSignatures = { { 0, 4, 4 }, { beat, 7, 0 } };
    const auto read = transportOf (session);
    EXPECT_TRUE (read.usable);
    EXPECT_EQ (read.transport, "<Tempo unit=\"bpm\" value=\"120\"/>");
    EXPECT_EQ (read.tally, (tonvik::FindingTally { { "luna_signature_unknown", 1 } }));
}

TEST (LunaTempo, SecondsAtATickThroughTheMap)
{
    auto session = session120();
    // Beat 3 is one second for two beats at 120 plus one second for a beat at 60. The expected
    // values are exact in binary, so EXPECT_EQ can compare them.
    session.tempoMap = { { 0, 0, "120" }, { 2 * beat, second, "60" } };
    EXPECT_EQ (tonvik::luna::secondsAtTick (session, beat), 0.5);
    EXPECT_EQ (tonvik::luna::secondsAtTick (session, 2 * beat), 1.0);
    EXPECT_EQ (tonvik::luna::secondsAtTick (session, 3 * beat), 2.0);
    EXPECT_FALSE (tonvik::luna::secondsAtTick (session, -1));
    session.tempoMap = { { 0, 0, "0" } };
    EXPECT_FALSE (tonvik::luna::secondsAtTick (session, beat));
}
} // namespace
