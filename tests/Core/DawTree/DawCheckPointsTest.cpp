// What becomes of automation: tempo and time-signature curves, expressions and transposition.

#include "Core/DawTree/DawProjectCheck.h"

#include "Core/DawCheckFixtures.h"

#include <gtest/gtest.h>

namespace tonvik
{
namespace
{
using test::check;
using test::countNamed;
using test::findFirst;
using test::joined;
using test::projectXml;
using test::withTrack;
using Texts = std::vector<std::string>;

// The surrounding project has a fixed tempo of 120 with the id "tempo" and a 4/4 signature with
// the id "sig". Targets in the cases refer to these ids, and the fixed tempo decides whether a
// curve changes anything.
std::string arrangement (const std::string& inner)
{
    return withTrack ("<Arrangement>" + inner + "</Arrangement>");
}

// Times and values are texts written out as they stand and in the order given, so a case can hold
// a time of "x", a step back or a value such as "120.0".
std::string realPoints (std::initializer_list<std::pair<const char*, const char*>> points)
{
    std::string out;
    for (const auto& [time, value] : points)
        out += std::string ("<RealPoint time=\"") + time + "\" value=\"" + value + "\"/>";
    return out;
}

// Takes texts for the same reason as realPoints: a case can pass "+3" or a numerator of 0.
std::string signaturePoint (const char* time, const char* numerator, const char* denominator)
{
    return std::string ("<TimeSignaturePoint time=\"") + time + "\" numerator=\"" + numerator + "\" denominator=\""
           + denominator + "\"/>";
}

// Two points share time 4, so the tempo steps from 120 to 90 there. Inside TempoAutomation all
// three points are allowed; inside Points that target the tempo, the second point at 4 is left
// out.
const std::string jumpPoints = realPoints ({ { "0", "120" }, { "4", "120" }, { "4", "90" } });

// One curve with the expected state of the project's root after the check.
struct CurveCase
{
    const char* what;
    std::string xml;
    const char* container;   // element whose kept copies are counted
    // Counts container elements, not points: a curve that loses some points but stays still counts
    // as 1.
    int kept;
    // Names what the project contains beyond a fixed tempo and signature. It can be filled
    // although the curve itself was kept.
    Texts rootUnsupported;
    Texts rootFindings;
    bool tempoMapComplete;
};

// The inner Lanes names the track, the outer one does not, so the clip belongs to "t1" through its
// lanes.
std::string inClip (const std::string& content)
{
    return withTrack (R"(<Arrangement><Lanes><Lanes track="t1"><Clips><Clip time="0">)" + content
                      + "</Clip></Clips></Lanes></Lanes></Arrangement>");
}

// Builds on inClip, so the content has a Note as its parent and a Clip further up. The cases show
// that the nearer Note decides which expressions may stay.
std::string inNote (const std::string& content)
{
    return inClip (R"(<Notes><Note time="0" duration="1" key="60">)" + content + "</Note></Notes>");
}

// Puts the content straight into the lanes of track "t1", outside a clip. This is the place in the
// arrangement where an expression curve has a track to belong to.
std::string onTrackLanes (const std::string& content)
{
    return withTrack (R"(<Arrangement><Lanes><Lanes track="t1">)" + content + "</Lanes></Lanes></Arrangement>");
}

// These lanes name no track and hang under a Scene instead of the Arrangement.
std::string inSceneLanes (const std::string& content)
{
    return withTrack (R"(<Scenes><Scene id="s1"><Lanes>)" + content + "</Lanes></Scene></Scenes>");
}

// The target is written first because a Points element whose first child is something else is
// malformed, as MalformedPointsAreErrors shows.
std::string points (const std::string& target, const std::string& kids)
{
    return "<Points>" + target + kids + "</Points>";
}

// One expression or parameter curve, with what must be recorded on the element around it.
struct ExpressionCase
{
    const char* what;
    std::string xml;
    const char* holder;   // the element that holds the Points
    // Counted over the whole project, so 0 means that the curve did not move elsewhere either.
    int keptPoints;
    Texts findings;       // on the holder
    Texts unsupported;    // on the holder
};
} // namespace

// Curves in beats are kept and, when they target a change, noted as unsupported on the root. A
// tempo curve that is lost usually clears tempoMapComplete as well, since the project's course is
// then unknown. Two cases keep it set: a curve that merely repeats the fixed tempo, and Points on
// the signature that are not in beats.
TEST (DawCheckPoints, TempoAndSignatureCurves)
{
    // This is a plain character pointer, so the cases wrap it in std::string before joining it to
    // a literal; two pointers cannot be added.
    const auto tempoTarget = R"(<Target parameter="tempo"/>)";

    // The number in "DAWproject-Teil" counts what was left out. For the times -1, 4 and 2, the
    // first is negative and the last falls behind 4, which gives 2, and the curve stays with its
    // point at 4. In the repeated fixed tempo "120.0" counts as 120, so that curve goes without a
    // finding. Reading order matters as well: the same repetition placed before the Transport has
    // nothing to be compared with and is reported.
    const CurveCase cases[] = {
        { "tempo jump in beats is kept", arrangement (R"(<TempoAutomation timeUnit="beats">)" + jumpPoints + "</TempoAutomation>"),
          "TempoAutomation", 1, { "Tempo-Automation" }, {}, true },
        { "the same points targeting the tempo may not jump",
          arrangement (R"(<Lanes><Points timeUnit="beats">)" + std::string (tempoTarget) + jumpPoints + "</Points></Lanes>"),
          "Points", 1, { "Tempo-Automation" }, { "DAWproject-Teil: 1" }, true },
        { "a tempo of 0", arrangement (R"(<TempoAutomation timeUnit="beats">)" + realPoints ({ { "0", "0" } }) + "</TempoAutomation>"),
          "TempoAutomation", 0, { "Tempo-Automation" }, { "DAWproject-Teil: 1" }, false },
        { "a negative time and a step back leave out only themselves",
          arrangement (R"(<TempoAutomation timeUnit="beats">)"
                       + realPoints ({ { "-1", "120" }, { "4", "100" }, { "2", "90" } }) + "</TempoAutomation>"),
          "TempoAutomation", 1, { "Tempo-Automation" }, { "DAWproject-Teil: 2" }, true },
        { "the fixed tempo repeated, no time unit", arrangement ("<TempoAutomation>" + realPoints ({ { "0", "120" }, { "8", "120.0" } }) + "</TempoAutomation>"),
          "TempoAutomation", 0, {}, {}, true },
        { "a changing tempo, no time unit", arrangement ("<TempoAutomation>" + realPoints ({ { "0", "120" }, { "8", "90" } }) + "</TempoAutomation>"),
          "TempoAutomation", 0, { "Tempo-Automation" }, { "DAWproject-Teil: 1" }, false },
        { "a changing tempo in seconds",
          arrangement (R"(<TempoAutomation timeUnit="seconds">)" + realPoints ({ { "0", "100" } }) + "</TempoAutomation>"),
          "TempoAutomation", 0, { "Tempo-Automation" }, { "DAWproject-Teil: 1" }, false },
        { "the fixed tempo before the Transport is not known yet",
          projectXml ("<Arrangement><TempoAutomation>" + realPoints ({ { "0", "120" } })
                      + R"(</TempoAutomation></Arrangement><Transport><Tempo unit="bpm" value="120"/></Transport>)"),
          "TempoAutomation", 0, { "Tempo-Automation" }, { "DAWproject-Teil: 1" }, false },
        { "a fixed curve targeting the tempo in beats is kept",
          arrangement (R"(<Lanes><Points timeUnit="beats">)" + std::string (tempoTarget)
                       + realPoints ({ { "0", "120" }, { "4", "120" } }) + "</Points></Lanes>"),
          "Points", 1, {}, {}, true },
        { "two Targets on a tempo curve",
          arrangement (R"(<TempoAutomation timeUnit="beats">)" + std::string (tempoTarget) + tempoTarget
                       + realPoints ({ { "0", "100" } }) + "</TempoAutomation>"),
          "TempoAutomation", 0, { "Tempo-Automation" }, {}, false },
        { "empty tempo automation only says that the tempo changes", arrangement ("<TempoAutomation/>"),
          "TempoAutomation", 0, { "Tempo-Automation" }, {}, false },
        // A Target and no points is as empty as no children at all, whatever the time unit.
        { "a tempo Target with no points", arrangement (R"(<TempoAutomation timeUnit="beats"><Target/></TempoAutomation>)"),
          "TempoAutomation", 0, { "Tempo-Automation" }, {}, false },
        { "a tempo Target with no points and no time unit",
          arrangement (R"(<TempoAutomation><Target parameter="tempo"/></TempoAutomation>)"),
          "TempoAutomation", 0, { "Tempo-Automation" }, {}, false },
        { "a signature Target with no points",
          arrangement (R"(<TimeSignatureAutomation timeUnit="beats"><Target parameter="sig"/></TimeSignatureAutomation>)"),
          "TimeSignatureAutomation", 0, { "Taktart-Automation" }, {}, false },
        { "empty signature automation only says that the signature changes", arrangement ("<TimeSignatureAutomation/>"),
          "TimeSignatureAutomation", 0, { "Taktart-Automation" }, {}, false },
        { "both empty", arrangement ("<TempoAutomation/><TimeSignatureAutomation/>"),
          "TimeSignatureAutomation", 0, { "Tempo-Automation", "Taktart-Automation" }, {}, false },
        { "signature curve in beats is kept",
          arrangement (R"(<TimeSignatureAutomation timeUnit="beats">)" + signaturePoint ("0", "4", "4")
                       + signaturePoint ("8", "+3", "4") + "</TimeSignatureAutomation>"),
          "TimeSignatureAutomation", 1, { "Taktart-Automation" }, {}, true },
        { "numerator 0",
          arrangement (R"(<TimeSignatureAutomation timeUnit="beats">)" + signaturePoint ("0", "0", "4") + "</TimeSignatureAutomation>"),
          "TimeSignatureAutomation", 0, { "Taktart-Automation" }, { "DAWproject-Teil: 1" }, false },
        { "signature changes at one time are a step",
          arrangement (R"(<TimeSignatureAutomation timeUnit="beats">)" + signaturePoint ("0", "4", "4")
                       + signaturePoint ("8", "8", "8") + signaturePoint ("8", "4", "4") + "</TimeSignatureAutomation>"),
          "TimeSignatureAutomation", 1, { "Taktart-Automation" }, {}, true },
        { "Points targeting the signature may not share a time",
          arrangement (R"(<Lanes><Points timeUnit="beats"><Target parameter="sig"/>)" + signaturePoint ("0", "4", "4")
                       + signaturePoint ("0", "3", "4") + "</Points></Lanes>"),
          "Points", 1, { "Taktart-Automation" }, { "DAWproject-Teil: 1" }, true },
        { "a signature curve not in beats",
          arrangement ("<TimeSignatureAutomation>" + signaturePoint ("0", "3", "4") + "</TimeSignatureAutomation>"),
          "TimeSignatureAutomation", 0, { "Taktart-Automation" }, { "DAWproject-Teil: 1" }, false },
        { "Points targeting the signature, not in beats, go in silence but mark it",
          arrangement (R"(<Lanes><Points><Target parameter="sig"/>)" + signaturePoint ("0", "3", "4") + "</Points></Lanes>"),
          "Points", 0, { "Taktart-Automation" }, {}, true },
    };

    for (const auto& c : cases)
    {
        const auto result = check (c.xml);
        ASSERT_TRUE (result.project) << c.what << "\n" << joined (result.errors);
        const auto& root = *result.project;

        EXPECT_EQ (countNamed (root, c.container), c.kept) << c.what;
        // Whole lists are compared, so an extra entry or another order fails: with both curves
        // empty, the tempo comes before the signature.
        EXPECT_EQ (root.unsupported, c.rootUnsupported) << c.what;
        EXPECT_EQ (root.findings, c.rootFindings) << c.what;
        // This is separate from the lists above: an empty TempoAutomation yields no finding and
        // still makes the map incomplete.
        EXPECT_EQ (result.tempoMapComplete, c.tempoMapComplete) << c.what;
    }
}

// Looks at the points inside a kept curve, where the test above counts curves. A bad point must
// not take its neighbours with it.
TEST (DawCheckPoints, ABadPointLeavesOutOnlyItself)
{
    // In the second case 5 and 6 both go: 6 is later than 5, but it is measured against 100, the
    // last point kept. 200 is later than 100 and stays.
    struct
    {
        const char* what;
        std::string curve;
        Texts keptTimes;
        // One text for the whole curve; two lost points give a count of 2, not two findings.
        const char* omitted;
    } cases[] = {
        { "a tempo of 0 amid a course",
          R"(<TempoAutomation timeUnit="beats">)" + realPoints ({ { "0", "120" }, { "8", "0" }, { "16", "90" } }) + "</TempoAutomation>",
          { "0", "16" }, "DAWproject-Teil: 1" },
        // What is kept stays in time order: a point that falls behind the last one kept goes,
        // also when it follows another bad point.
        { "points behind the last one kept",
          R"(<TempoAutomation timeUnit="beats">)" + realPoints ({ { "0", "120" }, { "100", "130" }, { "5", "90" }, { "6", "95" }, { "200", "100" } })
              + "</TempoAutomation>",
          { "0", "100", "200" }, "DAWproject-Teil: 2" },
        { "a time that is no number, and a point of another kind",
          R"(<TempoAutomation timeUnit="beats">)" + realPoints ({ { "0", "120" }, { "x", "100" } })
              + R"(<BoolPoint time="4" value="true"/>)" + realPoints ({ { "8", "90" } }) + "</TempoAutomation>",
          { "0", "8" }, "DAWproject-Teil: 2" },
        { "a signature of 0 beats",
          R"(<TimeSignatureAutomation timeUnit="beats">)" + signaturePoint ("0", "4", "4") + signaturePoint ("4", "0", "4")
              + signaturePoint ("8", "3", "4") + "</TimeSignatureAutomation>",
          { "0", "8" }, "DAWproject-Teil: 1" },
    };

    for (const auto& c : cases)
    {
        const auto result = check (arrangement (c.curve));
        ASSERT_TRUE (result.project) << c.what << "\n" << joined (result.errors);
        const auto* arrangementNode = findFirst (*result.project, "Arrangement");
        ASSERT_NE (arrangementNode, nullptr) << c.what;
        // With exactly one child, front() below exists and is the curve itself, so its children
        // are the points.
        ASSERT_EQ (arrangementNode->children.size(), 1u) << c.what;
        Texts times;
        // Each kept child adds an entry whatever its kind, so a BoolPoint that slipped through
        // would show up as an extra "4".
        for (const auto& point : arrangementNode->children.front().children)
            times.push_back (test::attributeText (&point, "time"));
        EXPECT_EQ (times, c.keptTimes) << c.what;
        EXPECT_EQ (result.project->findings, Texts { c.omitted }) << c.what;
        // The course that is left is the project's course.
        EXPECT_TRUE (result.tempoMapComplete) << c.what;
    }
}

// Being kept does not mean that each attribute was examined: what a point carries beyond the
// needed parts passes through as written.
TEST (DawCheckPoints, KeptPointsCarryTheirValuesUnchecked)
{
    const auto result = check (inClip (R"(<Points><Target expression="pitchBend"/>)"
                                       R"(<RealPoint time="0" value="0.5" interpolation="cubic"/></Points>)"));
    ASSERT_TRUE (result.project) << joined (result.errors);
    // The attribute has to come out with the same text it went in with.
    EXPECT_EQ (test::attributeText (findFirst (*result.project, "RealPoint"), "interpolation"), "cubic");

    // Transposition asks only for RealPoints, so one without a value is kept as it is.
    const auto transposed = check (inClip (R"(<Points><Target expression="transpose"/><RealPoint time="1"/></Points>)"));
    // Pitch bend differs here: in ExpressionsAndTransposition a RealPoint without a value drops
    // the whole curve.
    ASSERT_TRUE (transposed.project) << joined (transposed.errors);
    const auto* point = findFirst (*transposed.project, "RealPoint");
    ASSERT_NE (point, nullptr);
    // Comparing the full attribute list also proves that no default value was filled in.
    EXPECT_EQ (point->attributes, (AttributeList { { "time", "1" } }));
}

// Whether an expression curve stays depends on its kind, its points and its place. Losses are
// recorded on the element that held the curve, either as a finding or as unsupported, and the same
// fault can land in different lists: a channelController curve with BoolPoints is a finding on a
// track but unsupported in a clip.
TEST (DawCheckPoints, ExpressionsAndTransposition)
{
    const auto point = realPoints ({ { "0", "0.5" } });
    // The wrong kind of point for the expressions tested here, which ask for RealPoints.
    const auto boolPoint = std::string (R"(<BoolPoint time="0" value="true"/>)");
    const auto pitchBend = std::string (R"(<Target expression="pitchBend"/>)");
    const auto controller = std::string (R"(<Target expression="channelController" controller="7"/>)");

    // A track must come from the lanes or the curve itself; the track named by a neighbouring
    // Clips does not count, and in scene lanes even the curve's own track does not help. Pressure
    // stays in a note while pitch bend does not. An unknown expression, a parameter curve and
    // channel pressure in a note go without an entry in either list. Transposition stays if it
    // applies to the whole clip; limiting it to a channel and key drops it, and the entry names
    // both attributes.
    const ExpressionCase cases[] = {
        { "pitch bend in a clip", inClip (points (pitchBend, point)), "Clip", 1, {}, {} },
        { "pitch bend on a track of the arrangement", onTrackLanes (points (pitchBend, point)), "Lanes", 1, {}, {} },
        { "pitch bend naming its track itself",
          withTrack ("<Arrangement><Lanes><Points track=\"t1\">" + pitchBend + point + "</Points></Lanes></Arrangement>"),
          "Lanes", 1, {}, {} },
        { "pitch bend in scene lanes, even naming a track",
          inSceneLanes ("<Points track=\"t1\">" + pitchBend + point + "</Points>"), "Lanes", 0, { "Automation pitchBend" }, {} },
        { "pitch bend in lanes of no track",
          withTrack ("<Arrangement><Lanes>" + points (pitchBend, point) + "</Lanes></Arrangement>"), "Lanes", 0,
          { "Automation pitchBend" }, {} },
        { "pitch bend in lanes of no track, after clips of a track",
          withTrack (R"(<Arrangement><Lanes><Clips track="t1"/>)" + points (pitchBend, point) + "</Lanes></Arrangement>"),
          "Lanes", 0, { "Automation pitchBend" }, {} },
        { "a controller curve with other points on a track", onTrackLanes (points (controller, boolPoint)), "Lanes", 0,
          { "Automation channelController" }, {} },
        { "a controller curve with other points in a clip", inClip (points (controller, boolPoint)), "Clip", 0, {},
          { "Ausdruck mit <BoolPoint>" } },
        { "a point without value in a clip", inClip (points (pitchBend, R"(<RealPoint time="0"/>)")), "Clip", 0,
          { "Automation pitchBend" }, {} },
        { "gain outside a note", inClip (points (R"(<Target expression="gain"/>)", point)), "Clip", 0,
          { "Automation gain" }, {} },
        { "pressure in a note", inNote (points (R"(<Target expression="pressure"/>)", point)), "Note", 1, {}, {} },
        { "transpose in a note", inNote (points (R"(<Target expression="transpose"/>)", point)), "Note", 1, {}, {} },
        { "pitch bend in a note", inNote (points (pitchBend, point)), "Note", 0, {}, { "Automation pitchBend" } },
        { "timbre in a note with other points", inNote (points (R"(<Target expression="timbre"/>)", boolPoint)), "Note", 0,
          {}, { "Ausdruck mit <BoolPoint>" } },
        { "channel pressure in a note", inNote (points (R"(<Target expression="channelPressure"/>)", point)), "Note", 0,
          {}, {} },
        { "an unknown expression", inClip (points (R"(<Target expression="wobble"/>)", point)), "Clip", 0, {}, {} },
        { "a parameter curve", onTrackLanes (points (R"(<Target parameter="somewhere"/>)", point)), "Lanes", 0, {}, {} },
        { "plain transposition", inClip (points (R"(<Target expression="transpose"/>)", point)), "Clip", 1, {}, {} },
        { "transposition of one key",
          inClip (points (R"(<Target expression="transpose" channel="1" key="60"/>)", point)), "Clip", 0, {},
          { "Transponierung mit channel, key" } },
        { "transposition with other points", inClip (points (R"(<Target expression="transpose"/>)", boolPoint)), "Clip",
          0, {}, { "Transponierung mit <BoolPoint>" } },
    };

    for (const auto& c : cases)
    {
        const auto result = check (c.xml);
        ASSERT_TRUE (result.project) << c.what << "\n" << joined (result.errors);
        const auto& root = *result.project;
        // findFirst goes depth first and so returns the outermost match. For Lanes the loop below
        // steps down as long as the first child is itself a Lanes, which leads from the outer
        // lanes to those of "t1". Where the outer lanes hold the Points directly, or start with
        // Clips, it stops at the outer ones.
        const auto* holder = findFirst (root, c.holder);

        // In the lane cases the holder is the innermost Lanes, the one that holds the Points.
        if (std::string_view (c.holder) == "Lanes")
            while (holder != nullptr && ! holder->children.empty() && holder->children.front().name == "Lanes")
                holder = &holder->children.front();

        // The holder must survive even when its curve was dropped, since the lists checked below
        // hang on it.
        ASSERT_NE (holder, nullptr) << c.what;
        EXPECT_EQ (countNamed (root, "Points"), c.keptPoints) << c.what;
        EXPECT_EQ (holder->findings, c.findings) << c.what;
        EXPECT_EQ (holder->unsupported, c.unsupported) << c.what;
        // A lost expression belongs to its holder and must not be reported a second time on the
        // project.
        EXPECT_TRUE (root.findings.empty()) << c.what << ": " << joined (root.findings);
        // Losing an expression or parameter curve leaves the tempo map untouched, unlike losing a
        // tempo curve.
        EXPECT_TRUE (result.tempoMapComplete) << c.what;
    }
}

// A curve that is merely not carried is dropped with a note, but a Points element of the wrong
// shape directly on a track's lanes is an error for the whole read. The position decides: within a
// clip the damage stays limited to that clip.
TEST (DawCheckPoints, MalformedPointsAreErrors)
{
    const auto point = realPoints ({ { "0", "0.5" } });
    const struct
    {
        const char* what;
        std::string xml;
        // The full list of errors, so one fault must give exactly one message. An empty Points
        // gets the same message as one that starts with a point, because both lack a Target in
        // first place.
        Texts errors;
    } cases[] = {
        { "first child a point", onTrackLanes ("<Points>" + point + "</Points>"), { "<Points>: first child must be <Target>" } },
        { "no children", onTrackLanes ("<Points/>"), { "<Points>: first child must be <Target>" } },
        { "two Targets",
          onTrackLanes (R"(<Points><Target parameter="a"/>)" + point + R"(<Target parameter="b"/></Points>)"),
          { "<Points>: <Target> appears more than once" } },
    };

    for (const auto& c : cases)
        EXPECT_EQ (check (c.xml).errors, c.errors) << c.what;

    // Inside a clip the same fault drops the clip instead.
    const auto inside = check (inClip ("<Points>" + point + "</Points>"));
    // The project is still returned here, although the markup inside the clip is the same as in
    // the first case above.
    ASSERT_TRUE (inside.project) << joined (inside.errors);
    EXPECT_EQ (countNamed (*inside.project, "Clip"), 0);
    // The clip counts as one part left out; the Points inside it are not counted on top.
    EXPECT_EQ (inside.project->findings, Texts { "DAWproject-Teil: 1" });
}
} // namespace tonvik
