// A REAPER tempo course whose every point ramps, exported to each target that keeps tempo
// points, then looked for in the written bytes and read back as a scan reads the file.
#include "ExportWriterFixtures.h"

#include "Export/Logic/LogicProjectWriter.h"
#include "Export/Reaper/ReaperProjectWriter.h"

#include <gtest/gtest.h>

using namespace writerTest;

namespace
{
tonvik::TempoChange reaperPoint (const char* time, const char* bpm)
{
    auto change = tempoPoint (time, bpm, "ramp");
    change.origin = "reaper";
    return change;
}

/** 146 BPM falling to 103 over two bars, where it stays: the last point has nothing to ramp to. */
tonvikExport::Plan linearCourse()
{
    auto p = plan();
    p.baseTempo = 146;
    p.tempoAutomated = true;
    p.tempoChanges = { reaperPoint ("0", "146"), reaperPoint ("8", "103") };
    auto keys = track ("Keys", "k");
    for (int i = 0; i < 16; ++i)
        keys.notes.push_back (note (i, 0.5, 60 + i % 12));
    p.tracks = { keys };
    return p;
}

/** The events of the Live set's tempo envelope, found through the tempo's automation target. */
std::vector<juce::XmlElement*> liveTempoEvents (juce::XmlElement& set)
{
    auto* master = set.getChildByName ("LiveSet")->getChildByName ("MasterTrack");
    const auto* target = master->getChildByName ("DeviceChain")->getChildByName ("Mixer")->getChildByName ("Tempo")->getChildByName ("AutomationTarget");
    for (auto* envelope : allNamed (*master, "AutomationEnvelope"))
        for (auto* pointee : allNamed (*envelope, "PointeeId"))
            if (pointee->getStringAttribute ("Value") == target->getStringAttribute ("Id"))
                return allNamed (*envelope, "FloatEvent");
    return {};
}

/** The last tempo change of the file as tonvik-inspect reads it: its beat and tempo. */
std::pair<double, double> lastTempoReadBack (const juce::File& file)
{
    const auto read = run ({ TONVIK_INSPECT, file.getFullPathName() });
    EXPECT_EQ (read.exitCode, 0) << read.output;
    const auto summary = juce::JSON::parse (read.output);
    std::pair<double, double> last { -1, -1 };
    if (const auto* changes = summary["tempoChanges"].getArray())
        for (const auto& change : *changes)
            if (change["kind"].toString() == "tempo")
                last = { change["time"].toString().getDoubleValue(), change["tempo"].toString().getDoubleValue() };
    return last;
}
} // namespace

TEST (TempoCourseReadBack, TheLastPointOfALinearCourseReachesEveryTarget)
{
    const auto folder = freshFolder ("tempo-course");
    const auto p = linearCourse();

    // REAPER ramps over seconds itself: both points are written as they are, the last as a ramp.
    const auto reaper = folder.getChildFile ("Song.rpp");
    const auto reaperWritten = writeReaperProject (p, reaper);
    ASSERT_EQ (reaperWritten.error, "");
    juce::StringArray points;
    for (const auto& line : juce::StringArray::fromLines (reaper.loadFileAsString()))
        if (line.trim().startsWith ("PT "))
            points.add (line.trim());
    ASSERT_EQ (points.size(), 2) << points.joinIntoString ("\n");
    EXPECT_TRUE (points[0].startsWith ("PT 0 146 0")) << points[0];
    // 8 beats from 146 to 103, even over time: 120 * 8 / (146 + 103) seconds.
    const auto last = juce::StringArray::fromTokens (points[1], " ", "");
    EXPECT_NEAR (last[1].getDoubleValue(), 960.0 / 249, 1e-9) << points[1];
    EXPECT_EQ (last[2], "103") << points[1];
    EXPECT_EQ (last[3], "0") << points[1];

    // The targets that ramp over beats get the ramp in 32 steps and the last point after them.
    const auto dawProject = folder.getChildFile ("Song.dawproject");
    ASSERT_EQ (writeDawProject (p, dawProject, DawProjectSampleMode::Reference).error, "");
    const auto document = projectDocument (dawProject);
    ASSERT_NE (document, nullptr);
    const auto tempoPoints = allNamed (*document, "RealPoint");
    ASSERT_EQ (tempoPoints.size(), 33u);
    EXPECT_EQ (tempoPoints.back()->getStringAttribute ("time"), "8");
    EXPECT_EQ (tempoPoints.back()->getStringAttribute ("value"), "103");

    const auto live = folder.getChildFile ("Song.als");
    ASSERT_EQ (writeAbletonSet (p, live, abletonSetTemplateText()).error, "");
    const auto set = liveSetDocument (live);
    ASSERT_NE (set, nullptr);
    const auto tempoEvents = liveTempoEvents (*set);
    ASSERT_EQ (tempoEvents.size(), 33u);
    EXPECT_EQ (tempoEvents.back()->getStringAttribute ("Time"), "8");
    EXPECT_EQ (tempoEvents.back()->getStringAttribute ("Value"), "103");

    const auto logic = folder.getChildFile ("Song.logicx");
    const auto logicWritten = writeLogicProject (p, "Song", logic);
    ASSERT_EQ (logicWritten.error, "");
    EXPECT_TRUE (logicWritten.omitted.empty()) << texts (logicWritten.omitted).front();

    // Read back, each holds the source's tempo from the last point on.
    for (const auto& file : { reaper, dawProject, live, logic })
    {
        const auto [beat, tempo] = lastTempoReadBack (file);
        EXPECT_NEAR (beat, 8, 1e-6) << file.getFileName();
        EXPECT_DOUBLE_EQ (tempo, 103) << file.getFileName();
    }
}
