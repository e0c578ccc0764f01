/*
 * Builds small Live sets as XML text, runs them through convertAbletonStructure and compares the
 * tempo and time signature parts of the result as exact strings. mainTrack and the envelope
 * builders are tied together by parameter id: an envelope for 8 drives the tempo, one for 10 the
 * time signature. readWith does the conversion and hands back a Read with the two project nodes
 * and the matching findings. The tests go from fixed values to curves, to curves kept inside the
 * parameter, and to damaged events, which empty both automation lanes while a start value is kept
 * where it can still be read.
 */
#include "Core/Formats/Ableton/LiveTempo.h"
#include "LiveSetFixtures.h"

namespace tonvik::test
{
namespace
{
/** A main track with tempo and time signature parameters (ids 8 and 10) and the envelopes. */
std::string mainTrack (const std::string& tempoManual, const std::string& signatureManual, const std::string& envelopes)
{
    // An empty value leaves the whole Manual element out, so passing "" gives a parameter without
    // a fixed value, not one with an empty attribute.
    const auto manual = [] (const std::string& value) { return value.empty() ? std::string() : "<Manual Value=\"" + value + "\"/>"; };
    return "<MasterTrack><AutomationEnvelopes><Envelopes>" + envelopes + "</Envelopes></AutomationEnvelopes>"
           "<DeviceChain><Mixer><Tempo>" + manual (tempoManual) + "<AutomationTarget Id=\"8\"/></Tempo>"
           "<TimeSignature>" + manual (signatureManual) + "<AutomationTarget Id=\"10\"/></TimeSignature></Mixer></DeviceChain></MasterTrack>";
}

// The target has to equal the AutomationTarget Id of the parameter meant. Events are written in
// the order given, so tests can hand over unsorted times. An empty time or value drops just that
// attribute: { "", "120" } gives a FloatEvent with a Value and no Time.
std::string envelope (const std::string& target, const std::string& kind, const std::vector<std::pair<std::string, std::string>>& events)
{
    std::string out = "<AutomationEnvelope><EnvelopeTarget><PointeeId Value=\"" + target + "\"/></EnvelopeTarget><Automation><Events>";
    for (const auto& [time, value] : events)
        out += "<" + kind + (time.empty() ? "" : " Time=\"" + time + "\"") + (value.empty() ? "" : " Value=\"" + value + "\"") + "/>";
    return out + "</Events></Automation></AutomationEnvelope>";
}

// The 8 must match the tempo target id in mainTrack, or the curve no longer points at the tempo.
// The same holds for 10 and the time signature below.
std::string tempoEnvelope (const std::vector<std::pair<std::string, std::string>>& events)
{
    return envelope ("8", "FloatEvent", events);
}

std::string signatureEnvelope (const std::vector<std::pair<std::string, std::string>>& events)
{
    return envelope ("10", "EnumEvent", events);
}

// The two strings stay empty when the project has no such node, which is how tests tell "no
// Arrangement at all" from an Arrangement with empty lanes.
struct Read
{
    std::string transport;
    std::string arrangement;
    std::vector<ImportFinding> findings;
};

// Meant for sets that convert: an error fails the test, and the project is then read directly. The
// text in more is placed behind the main track.
Read readWith (const std::string& main, const std::string& more = {})
{
    const auto conversion = convertAbletonStructure (liveSet (main + more));
    EXPECT_EQ (conversion.error, "");
    Read read;
    for (const auto& node : conversion.project->children)
    {
        if (node.name == "Transport")
            read.transport = xml (node);
        if (node.name == "Arrangement")
            read.arrangement = xml (node);
    }
    // Findings about other parts of the set are left out, so tests can compare the whole list or
    // its first and last entry. The order of the conversion is kept.
    for (const auto& finding : conversion.findings)
        if (finding.code.find ("tempo") != std::string::npos || finding.code.find ("taktart") != std::string::npos)
            read.findings.push_back (finding);
    return read;
}

// Compared as a whole, so code, detail text and the absent count must all agree.
const ImportFinding unreadableCurve { "tempo_nicht_lesbar", "An automation event is invalid; project tempo is left unknown", std::nullopt };
// Both lanes appear even if only one of the two curves was damaged. An empty Arrangement string
// means something else: nothing changes over time.
const std::string emptyAutomation = "<Arrangement><TempoAutomation/><TimeSignatureAutomation/></Arrangement>";
// The empty curves only say that the tempo changes; this says that the changes were lost.
const ImportFinding courseDropped { "tempoverlauf_nicht_lesbar", "", std::nullopt };

// The text "120.50" keeps its trailing zero, so the fixed value is carried as text rather than
// printed again from a number. Without events no Arrangement node is made.
TEST (LiveTempo, FixedTempoIsCopiedAsWritten)
{
    const auto read = readWith (mainTrack ("120.50", "201", ""));
    EXPECT_EQ (read.transport, R"(<Transport><Tempo unit="bpm" value="120.50"/><TimeSignature numerator="4" denominator="4"/></Transport>)");
    EXPECT_EQ (read.arrangement, "");
    EXPECT_TRUE (read.findings.empty());
}

// The events arrive unsorted and come out by time, while the two at beat 16 keep their order and
// form a step. The start event at -63072000 moves to beat 0, and its 120 replaces the fixed 99. A
// point is linear only if a later point with another value follows: 140 at 16 runs to 90 at 32,
// but 120 at 0 holds because the next value is also 120, and the last point has nothing to run to.
TEST (LiveTempo, TempoCurveBecomesPoints)
{
    const auto read = readWith (mainTrack ("99", "201", tempoEnvelope ({ { "32", "90" }, { "-63072000", "120" }, { "16", "120" }, { "16", "140.0" } })));
    EXPECT_EQ (read.transport, R"(<Transport><Tempo unit="bpm" value="120"/><TimeSignature numerator="4" denominator="4"/></Transport>)");
    EXPECT_EQ (read.arrangement, "<Arrangement><TempoAutomation timeUnit=\"beats\">"
                                 R"(<RealPoint time="0" value="120" interpolation="hold"/>)"
                                 R"(<RealPoint time="16" value="120" interpolation="hold"/>)"
                                 R"(<RealPoint time="16" value="140" interpolation="linear"/>)"
                                 R"(<RealPoint time="32" value="90" interpolation="hold"/>)"
                                 "</TempoAutomation></Arrangement>");
}

TEST (LiveTempo, TimesTooSmallForShortDigitsAreWrittenInFull)
{
    // Tree numbers carry no exponent; a point without its time would be lost by the check.
    const auto read = readWith (mainTrack ("99", "201", tempoEnvelope ({ { "-63072000", "120" }, { "1e-7", "130" } })));
    EXPECT_NE (read.arrangement.find (R"(<RealPoint time="0.0000001" value="130" interpolation="hold"/>)"), std::string::npos)
        << read.arrangement;
}

TEST (LiveTempo, TheBaseTempoIsTheOneThatPlaysFromBeatZero)
{
    // With no event at or before beat 0 the earliest one counts: 4 comes before 8, so 130.25 wins.
    // Otherwise the last event in force at beat 0 counts, so 180 at 0 beats 139.18 from the start,
    // wherever the start event stands in the list. The fixed 99 is not used in these cases.
    const std::pair<std::vector<std::pair<std::string, std::string>>, std::string> cases[] {
        { { { "8", "100" }, { "4", "130.25" } }, "130.25" },
        { { { "-63072000", "139.18" }, { "0", "139.18" }, { "0", "180" } }, "180" },
        { { { "0", "139.18" }, { "0", "180" }, { "-63072000", "139.18" } }, "180" },
        { { { "-63072000", "139.18" }, { "0", "180" }, { "8", "90" } }, "180" },
        // A bad event drops the curve, but the start event still tells what plays first.
        { { { "-63072000", "139.18" }, { "0", "180" }, { "8", "0" } }, "180" },
    };
    for (const auto& [events, tempo] : cases)
    {
        const auto read = readWith (mainTrack ("99", "201", tempoEnvelope (events)));
        EXPECT_TRUE (read.transport.starts_with (R"(<Transport><Tempo unit="bpm" value=")" + tempo + "\"/>")) << read.transport;
    }
}

// One unusable event is enough to empty the lanes, because a curve with a gap would play
// differently from the stored one.
TEST (LiveTempo, AnInvalidTempoEventDropsTheWholeCurve)
{
    // A number out of range (tempo 0, or beat -4, which is before zero but not the start time)
    // still leaves the 120 from the start as base tempo. A value that is no number, or an event
    // without a time, makes the base tempo unknown too, even though 120 stands at beat 0 in the
    // third case. The time signature has no fixed value here, so the transport can end up without
    // children.
    const std::pair<std::vector<std::pair<std::string, std::string>>, std::string> cases[] {
        { { { "-63072000", "120" }, { "4", "0" } }, R"(<Transport><Tempo unit="bpm" value="120"/></Transport>)" },
        { { { "-63072000", "120" }, { "-4", "100" } }, R"(<Transport><Tempo unit="bpm" value="120"/></Transport>)" },
        { { { "0", "120" }, { "4", "x" } }, "<Transport/>" },
        { { { "", "120" } }, "<Transport/>" },
    };
    for (const auto& [events, transport] : cases)
    {
        auto read = readWith (mainTrack ("99", "", tempoEnvelope (events)));
        EXPECT_EQ (read.arrangement, emptyAutomation);
        // The transport is only added with a child.
        EXPECT_EQ (read.transport.empty() ? "<Transport/>" : read.transport, transport);
        // Stops here on an empty list, since the next checks read its first and last entry.
        ASSERT_FALSE (read.findings.empty());
        // The unknown base tempo is reported first and only where the transport lost its tempo;
        // the lost course is reported last in each case.
        EXPECT_EQ (read.findings[0] == unreadableCurve, transport == "<Transport/>") << transport;
        EXPECT_EQ (read.findings.back(), courseDropped) << transport;
    }
}

TEST (LiveTempo, OlderSetsKeepTheCurveInsideTheParameter)
{
    // Live 8 and 9 save a parameter's curve as its own events; Live 8 without a fixed value and
    // with the mixer in the master chain.
    const auto events = [] (const char* kind, const std::vector<std::pair<std::string, std::string>>& list)
    {
        // Unlike envelope, this nests the events in the parameter itself, so no target id is
        // needed to find them.
        std::string out = "<ArrangerAutomation><Events>";
        for (const auto& [time, value] : list)
            out += std::string ("<") + kind + " Time=\"" + time + "\" Value=\"" + value + "\"/>";
        return out + "</Events></ArrangerAutomation>";
    };
    // The chain argument names the element around the mixer and tempoManual is raw XML placed
    // before the events. The time signature has a single start event, and the Volume with an empty
    // event list stands there as a neighbour that must not disturb the result.
    const auto olderTrack = [&] (const std::string& chain, const std::string& tempoManual,
                                 const std::vector<std::pair<std::string, std::string>>& tempo)
    {
        return "<MasterTrack><" + chain + "><Mixer><Tempo>" + tempoManual + events ("FloatEvent", tempo)
             + "<ModulationTarget Id=\"3\"/></Tempo><TimeSignature>" + events ("EnumEvent", { { "-63072000", "201" } })
             + "</TimeSignature><Volume>" + events ("FloatEvent", {}) + "</Volume></Mixer></" + chain + "></MasterTrack>";
    };
    const auto fourFour = std::string (R"(<TimeSignature numerator="4" denominator="4"/>)");
    // One start event is enough for a lane with a point at beat 0, whereas a signature given only
    // as a fixed value produces no lane.
    const auto signatureLane = std::string ("<TimeSignatureAutomation timeUnit=\"beats\">"
                                            R"(<TimeSignaturePoint time="0" numerator="4" denominator="4"/></TimeSignatureAutomation>)");

    // The start event moves to beat 0, where another event already stands, and both are kept as
    // two points at 0. The first holds because the next is at the same beat; the second runs
    // linearly to 138.3 at beat 4.
    const auto live8 = readWith (olderTrack ("MasterChain", "", { { "-63072000", "95.3" }, { "0", "95.3" }, { "4", "138.3" }, { "200", "160" } }));
    EXPECT_EQ (live8.transport, R"(<Transport><Tempo unit="bpm" value="95.3"/>)" + fourFour + "</Transport>");
    EXPECT_EQ (live8.arrangement, "<Arrangement><TempoAutomation timeUnit=\"beats\">"
                                  R"(<RealPoint time="0" value="95.3" interpolation="hold"/>)"
                                  R"(<RealPoint time="0" value="95.3" interpolation="linear"/>)"
                                  R"(<RealPoint time="4" value="138.3" interpolation="linear"/>)"
                                  R"(<RealPoint time="200" value="160" interpolation="hold"/>)"
                                  "</TempoAutomation>" + signatureLane + "</Arrangement>");
    EXPECT_TRUE (live8.findings.empty());

    const auto live9 = readWith (olderTrack ("DeviceChain", R"(<Manual Value="135"/><AutomationTarget Id="8"/>)",
                                             { { "-63072000", "135" }, { "4", "135" }, { "4", "175" } }));
    EXPECT_EQ (live9.transport, R"(<Transport><Tempo unit="bpm" value="135"/>)" + fourFour + "</Transport>");
    EXPECT_NE (live9.arrangement.find (R"(<RealPoint time="4" value="175" interpolation="hold"/>)"), std::string::npos)
        << live9.arrangement;
    EXPECT_TRUE (live9.findings.empty());

    // An empty event list does not count as a curve, so the fixed 128 is neither overridden nor
    // reported as unreadable.
    const auto fixed = readWith (olderTrack ("DeviceChain", R"(<Manual Value="128"/>)", {}));
    EXPECT_EQ (fixed.transport, R"(<Transport><Tempo unit="bpm" value="128"/>)" + fourFour + "</Transport>")
        << "a parameter without events keeps its fixed value";
}

// Zero, a negative number, a word and a missing Manual are treated alike: the tempo is left out of
// the transport, the time signature stays, and the lanes are written empty to mark the tempo as
// unknown.
TEST (LiveTempo, UnusableFixedTempo)
{
    for (const auto* manual : { "0", "-5", "fast", "" })
    {
        const auto read = readWith (mainTrack (manual, "201", ""));
        EXPECT_EQ (read.transport, R"(<Transport><TimeSignature numerator="4" denominator="4"/></Transport>)") << manual;
        EXPECT_EQ (read.arrangement, emptyAutomation);
        ASSERT_FALSE (read.findings.empty());
        EXPECT_EQ (read.findings[0], unreadableCurve);
    }
}

// A code is 99 times the position of the denominator in 1, 2, 4, 8, 16 plus the numerator less
// one. So 201 = 2 * 99 + 3 gives 4/4, 99 = 1 * 99 + 0 gives 1/2, and 494 = 4 * 99 + 98 gives
// 99/16, the highest code; 495 would need a sixth denominator. The text must be plain digits, so a
// sign, a decimal point or a leading blank is refused.
TEST (LiveTempo, TimeSignatureCodes)
{
    const std::pair<const char*, std::optional<std::pair<int, int>>> cases[] {
        { "201", std::pair { 4, 4 } }, { "0", std::pair { 1, 1 } }, { "494", std::pair { 99, 16 } }, { "200", std::pair { 3, 4 } },
        { "99", std::pair { 1, 2 } }, { "495", std::nullopt }, { "-1", std::nullopt }, { "2.0", std::nullopt }, { " 201", std::nullopt },
    };
    for (const auto& [code, signature] : cases)
        EXPECT_EQ (timeSignatureOfCode (code), signature) << code;

    // The finding quotes the raw text, and comparing the whole list shows that a bad signature
    // does not add a tempo finding.
    const auto read = readWith (mainTrack ("120", "7x", ""));
    EXPECT_EQ (read.findings, (std::vector<ImportFinding> { { "taktart_kodierung_unbekannt",
                                                              "Projekt-Taktart 7x nicht uebernommen: passt nicht zu ableton-taktart@1",
                                                              std::nullopt } }));
}

TEST (LiveTempo, TimeSignatureChanges)
{
    // The fixed code 200 means 3/4, but the start event 201 decides, so the set begins in 4/4 and
    // 3/4 only follows at beat 64.
    const auto read = readWith (mainTrack ("120", "200", signatureEnvelope ({ { "64", "200" }, { "-63072000", "201" } })));
    EXPECT_EQ (read.transport, R"(<Transport><Tempo unit="bpm" value="120"/><TimeSignature numerator="4" denominator="4"/></Transport>)");
    EXPECT_EQ (read.arrangement, "<Arrangement><TimeSignatureAutomation timeUnit=\"beats\">"
                                 R"(<TimeSignaturePoint time="0" numerator="4" denominator="4"/>)"
                                 R"(<TimeSignaturePoint time="64" numerator="3" denominator="4"/>)"
                                 "</TimeSignatureAutomation></Arrangement>");
    EXPECT_TRUE (read.findings.empty()) << "the change is carried as a point, so nothing is left out";

    // A course that cannot be read keeps only the start: its changes are left out.
    const auto unread = readWith (mainTrack ("120", "200", tempoEnvelope ({ { "-63072000", "120" }, { "4", "0" } })
                                                               + signatureEnvelope ({ { "64", "200" }, { "-63072000", "201" } })));
    EXPECT_EQ (unread.arrangement, emptyAutomation);
    EXPECT_EQ (codes (unread.findings), (std::vector<std::string> { "taktart_wechsel_nicht_uebernommen", courseDropped.code }))
        << unread.transport;
}

TEST (LiveTempo, TheSetStartsInTheSignatureInForceAtBeatZero)
{
    // Events at one beat are a step: only the last plays, so the others are no change left out.
    // The changes are counted as left out only where the course cannot be read (a bad tempo event).
    const struct
    {
        // The count covers beats whose last event differs from the start signature, not each
        // switch. In the case with 204 at 16 and 201 at 32, the set starts in 4/4, so 7/4 at 16
        // counts and the return to 4/4 at 32 does not: 1. In the case with 200 and 201 both at 16,
        // the 4/4 that plays equals the start: 0.
        std::vector<std::pair<std::string, std::string>> events;
        const char* start;
        std::int64_t changes;
    } cases[] {
        { { { "-63072000", "201" }, { "0", "200" } }, "3/4", 0 },
        { { { "0", "200" }, { "-63072000", "201" } }, "3/4", 0 },
        { { { "-63072000", "201" }, { "0", "200" }, { "0", "204" } }, "7/4", 0 },
        { { { "-63072000", "201" }, { "0", "200" }, { "8", "201" } }, "3/4", 1 },
        { { { "-63072000", "201" }, { "16", "200" }, { "16", "201" } }, "4/4", 0 },
        { { { "-63072000", "201" }, { "16", "200" }, { "16", "204" }, { "32", "201" } }, "4/4", 1 },
        { { { "8", "200" }, { "4", "204" } }, "7/4", 1 },
    };
    for (const auto& c : cases)
    {
        // With a readable tempo the same events are carried as points, so there is nothing to
        // report.
        const auto carried = readWith (mainTrack ("120", "201", signatureEnvelope (c.events)));
        EXPECT_TRUE (carried.findings.empty()) << c.start << " " << c.events.size();

        // The start is written as "3/4", so the numerator is one character and the denominator
        // begins at index 2; a two-digit numerator would need another split.
        const auto read = readWith (mainTrack ("120", "201", tempoEnvelope ({ { "-63072000", "120" }, { "4", "0" } }) + signatureEnvelope (c.events)));
        const auto signature = std::string (c.start);
        EXPECT_EQ (read.transport, R"(<Transport><Tempo unit="bpm" value="120"/><TimeSignature numerator=")" + signature.substr (0, 1)
                                       + R"(" denominator=")" + signature.substr (2) + "\"/></Transport>")
            << c.start;
        std::vector<ImportFinding> findings;
        if (c.changes > 0)
            findings.push_back ({ "taktart_wechsel_nicht_uebernommen", "Die Taktart wechselt im Verlauf; nicht uebernommen: " + std::to_string (c.changes), c.changes });
        // The damaged tempo adds its own finding, so only the signature findings are compared.
        std::vector<ImportFinding> signatureFindings;
        for (const auto& finding : read.findings)
            if (finding.code == "taktart_wechsel_nicht_uebernommen")
                signatureFindings.push_back (finding);
        EXPECT_EQ (signatureFindings, findings) << c.start << " " << c.events.size();
    }
}

// Events without times give no order, so none can be taken as the start. The fixed 201 is not used
// as a fallback, and the readable tempo curve loses its lane as well, though its start value 120
// remains.
TEST (LiveTempo, ATimeSignatureCurveWithoutTimesOverridesTheFixedValue)
{
    const auto read = readWith (mainTrack ("120", "201", tempoEnvelope ({ { "-63072000", "120" }, { "4", "130" } })
                                                             + signatureEnvelope ({ { "", "201" }, { "", "200" } })));
    EXPECT_EQ (read.transport, R"(<Transport><Tempo unit="bpm" value="120"/></Transport>)");
    EXPECT_EQ (read.arrangement, emptyAutomation);
    EXPECT_EQ (codes (read.findings), (std::vector<std::string> { "taktart_nicht_lesbar", courseDropped.code }));
}

// 999 lies above the highest code, 494. The good event at beat 4 does not step in for it, because
// the set would then seem to start in a signature that only comes later.
TEST (LiveTempo, TheEarliestSignatureEventDecidesEvenWhenItIsNoCode)
{
    const auto read = readWith (mainTrack ("120", "201", signatureEnvelope ({ { "4", "201" }, { "0", "999" } })));
    EXPECT_EQ (codes (read.findings), (std::vector<std::string> { "taktart_kodierung_unbekannt", courseDropped.code }));
    EXPECT_EQ (read.arrangement, emptyAutomation);
}
} // namespace
} // namespace tonvik::test
