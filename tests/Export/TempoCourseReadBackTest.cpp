// Tempo courses exported to each target that keeps tempo points, then looked for in the
// written bytes and read back as a scan reads the file.
#include "ExportWriterFixtures.h"

#include "Core/Bytes/NumberText.h"
#include "Core/Encoders/Plan/ArrangementPlan.h"
#include "Core/Encoders/FlStudio/FlStudioEvents.h"
#include "Core/Encoders/Plan/TempoPoints.h"
#include "Export/FlStudio/FlStudioProjectWriter.h"
#include "Export/Logic/LogicProjectWriter.h"
#include "Export/Reaper/ReaperProjectWriter.h"
#include "Scan/Road/ProjectFile.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>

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

/** A Live set whose tempo ramps from 100 to 140 BPM over four bars and then steps to 60, written
    as Live writes a step: the ramp's end and the new tempo as two events at one time. One
    track of notes on every fourth beat from 16 to 60, after the ramp. */
juce::File rampIntoStepSet (const juce::File& folder)
{
    std::string notes;
    for (int beat = 0; beat <= 44; beat += 4)
        notes += "<MidiNoteEvent Time=\"" + std::to_string (beat) + "\" Duration=\"1\" Velocity=\"100\" IsEnabled=\"true\"/>";
    const auto text = R"(<?xml version="1.0" encoding="UTF-8"?><Ableton MajorVersion="5" MinorVersion="11.0_433" )"
                      R"(Creator="Ableton Live 11.3.2"><LiveSet><Tracks><MidiTrack Id="1"><TrackGroupId Value="-1"/>)"
                      R"(<Name><EffectiveName Value="Keys"/></Name><DeviceChain><MainSequencer><ClipTimeable><ArrangerAutomation>)"
                      R"(<Events><MidiClip Time="16"><CurrentStart Value="16"/><CurrentEnd Value="64"/><Disabled Value="false"/>)"
                      R"(<Notes><KeyTracks><KeyTrack><MidiKey Value="60"/><Notes>)"
                      + notes
                      + R"(</Notes></KeyTrack></KeyTracks></Notes></MidiClip></Events></ArrangerAutomation></ClipTimeable>)"
                        R"(</MainSequencer></DeviceChain></MidiTrack></Tracks><MasterTrack><AutomationEnvelopes><Envelopes>)"
                        R"(<AutomationEnvelope><EnvelopeTarget><PointeeId Value="8"/></EnvelopeTarget><Automation><Events>)"
                        R"(<FloatEvent Id="0" Time="-63072000" Value="100"/><FloatEvent Id="1" Time="0" Value="100"/>)"
                        R"(<FloatEvent Id="2" Time="16" Value="140"/><FloatEvent Id="3" Time="16" Value="60"/>)"
                        R"(<FloatEvent Id="4" Time="64" Value="60"/></Events></Automation></AutomationEnvelope></Envelopes>)"
                        R"(</AutomationEnvelopes><DeviceChain><Mixer><Tempo><Manual Value="100"/><AutomationTarget Id="8"/></Tempo>)"
                        R"(<TimeSignature><Manual Value="201"/></TimeSignature></Mixer></DeviceChain></MasterTrack></LiveSet></Ableton>)";
    const auto file = folder.getChildFile ("Ramp into step.als");
    juce::FileOutputStream out (file);
    juce::GZIPCompressorOutputStream packed (out, 6, juce::GZIPCompressorOutputStream::windowBitsGZIP);
    packed.write (text.data(), text.size());
    return file;
}

/** The same course as REAPER keeps it: 100 rising to 140 BPM over 8 seconds (16 beats), then a
    step to 60, written as REAPER writes a step: two points at one time, the ramp's end first.
    One track of 61 notes, one on each beat from 0 to 60. */
juce::File reaperStepProject (const juce::File& folder)
{
    std::string events;
    for (int beat = 0; beat <= 60; ++beat)
        events += (beat == 0 ? "E 0" : "E 480") + std::string (" 90 3c 60\nE 480 80 3c 00\n");
    const auto file = folder.getChildFile ("Ramp into step.rpp");
    file.replaceWithText ("<REAPER_PROJECT 0.1 \"7.0/linux-x86_64\" 1700000000\nTEMPO 100 4 4\n"
                          "<TEMPOENVEX\nACT 1 -1\nPT 0 100 0\nPT 8 140 0\nPT 8 60 1\n>\n"
                          "<TRACK\nNAME Keys\n<ITEM\nPOSITION 0\nLENGTH 53\n<SOURCE MIDI\nHASDATA 1 960 QN\n"
                          + events + ">\n>\n>\n>\n");
    return file;
}

/** The plan an export of the file would start from, as a scan reads it. */
tonvikExport::Plan planOfFile (const juce::File& file)
{
    const auto read = ProjectScan::readAnyProjectFile (file, nullptr, nullptr, {});
    EXPECT_EQ (read.error, "") << file.getFileName() << ": " << read.diagnosis;
    return tonvikExport::buildArrangementPlan (read.project, tonvikExport::exportRunSwitches (true));
}

struct Beat
{
    double beat = 0;
    double tempo = 0;
};

std::vector<Beat> tempoChangesOf (const tonvikExport::Plan& plan)
{
    std::vector<Beat> changes;
    for (const auto& change : plan.tempoChanges)
        if (change.kind == "tempo")
            changes.push_back ({ tonvik::readFiniteDouble (change.time.value_or ("")).value_or (-1),
                                 tonvik::readFiniteDouble (change.tempo.value_or ("")).value_or (-1) });
    return changes;
}

std::size_t noteCount (const tonvikExport::Plan& plan)
{
    std::size_t notes = 0;
    for (const auto& track : plan.tracks)
        notes += track.notes.size();
    return notes;
}

double lastNoteBeat (const tonvikExport::Plan& plan)
{
    double last = -1;
    for (const auto& track : plan.tracks)
        for (const auto& note : track.notes)
            last = std::max (last, note.start);
    return last;
}

/** Every expected change is among those read back: the same tempo within 0.01 beat. */
void expectChangesAt (const std::vector<Beat>& changes, const std::vector<Beat>& expected, const char* target)
{
    for (const auto& [beat, tempo] : expected)
    {
        const bool found = std::any_of (changes.begin(), changes.end(), [&] (const Beat& c)
                                        { return std::abs (c.beat - beat) <= 0.01 && std::abs (c.tempo - tempo) < 1e-6; });
        EXPECT_TRUE (found) << target << ": no change to " << tempo << " BPM at beat " << beat;
    }
}

/** The points of the FL Studio project's tempo clip: each gives the beats since the one before
    and its tempo as a share of the 60 to 180 BPM range. */
std::vector<Beat> flTempoClipPoints (const juce::File& file)
{
    juce::MemoryBlock data;
    file.loadFileAsData (data);
    const auto* bytes = static_cast<const std::uint8_t*> (data.getData());
    const auto split = tonvikExport::splitFlEvents ({ bytes, bytes + data.getSize() });
    const auto numberAt = [] (const std::vector<std::uint8_t>& payload, std::size_t at)
    {
        double value = 0;
        std::memcpy (&value, payload.data() + at, sizeof (value));
        return value;
    };
    std::vector<Beat> points;
    for (const auto& event : split.events)
    {
        if (event.id != 234 || event.payload.size() < 21)
            continue;
        std::uint32_t count = 0;
        std::memcpy (&count, event.payload.data() + 17, sizeof (count));
        double beat = 0;
        for (std::size_t p = 0; p < count && 21 + 24 * (p + 1) <= event.payload.size(); ++p)
        {
            beat += numberAt (event.payload, 21 + 24 * p);
            points.push_back ({ beat, 60 + 120 * numberAt (event.payload, 29 + 24 * p) });
        }
    }
    return points;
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

TEST (TempoCourseReadBack, ARampThatEndsInAStepKeepsEveryChangeAtItsBeatInEveryTarget)
{
    const auto folder = freshFolder ("ramp-into-step");
    const auto set = rampIntoStepSet (folder);
    // The same course as a DAWproject: the set's own export, whose points are the set's.
    const auto dawProject = folder.getChildFile ("Source.dawproject");
    ASSERT_EQ (writeDawProject (planOfFile (set), dawProject, DawProjectSampleMode::Reference).error, "");

    // A target that ramps keeps both ends of the ramp; Logic holds its steps at the tempos that
    // keep its time, so the ramp's start is a step of its own.
    const std::vector<Beat> rampEnds { { 0, 100 }, { 16, 140 } }, steps { { 16, 60 }, { 64, 60 } };
    const double lastNoteSeconds = 24.0 * std::log (1.4) + 44.0;

    for (const auto& sourceFile : { set, dawProject })
    {
        SCOPED_TRACE (sourceFile.getFileName().toStdString());
        const auto source = planOfFile (sourceFile);
        ASSERT_TRUE (source.complete);
        ASSERT_TRUE (source.tempoAutomated);
        ASSERT_EQ (lastNoteBeat (source), 60.0);
        // The ramp reaches 140 at beat 16 and 60 holds from there.
        ASSERT_NEAR (tonvikExport::planTempoMap (source).secondsAtBeat (60), lastNoteSeconds, 1e-9);

        const struct
        {
            const char* name;
            std::function<std::string (const juce::File&)> write;
            /** The target ramps between its points, so the ramp's end is a point of its own. */
            bool ramps;
            double secondsWithin;
        } targets[] = {
            { "Song.rpp", [&] (const juce::File& f) { return writeReaperProject (source, f).error; }, true, 0.001 },
            { "Song.dawproject", [&] (const juce::File& f) { return writeDawProject (source, f, DawProjectSampleMode::Reference).error; }, true, 1e-6 },
            { "Song.als", [&] (const juce::File& f) { return writeAbletonSet (source, f, abletonSetTemplateText()).error; }, true, 1e-6 },
            // Logic gets the ramp as 32 steps, each holding its tempo to the ten-thousandth.
            { "Song.logicx", [&] (const juce::File& f) { return writeLogicProject (source, "Song", f).error; }, false, 1e-4 },
        };
        for (const auto& target : targets)
        {
            const auto file = folder.getChildFile (target.name);
            file.deleteRecursively();
            ASSERT_EQ (target.write (file), "") << target.name;
            const auto back = planOfFile (file);
            auto expected = steps;
            if (target.ramps)
                expected.insert (expected.end(), rampEnds.begin(), rampEnds.end());
            expectChangesAt (tempoChangesOf (back), expected, target.name);
            EXPECT_NEAR (lastNoteBeat (back), 60.0, 0.01) << target.name;
            EXPECT_NEAR (tonvikExport::planTempoMap (back).secondsAtBeat (60), lastNoteSeconds, target.secondsWithin) << target.name;
        }

        // FL Studio's tempo is an automation clip, which our reading of its files leaves out:
        // its points are read from the bytes.
        const auto flp = folder.getChildFile ("Song.flp");
        ASSERT_EQ (writeFlStudioProject (source, flp, folder).error, "");
        auto expected = steps;
        expected.insert (expected.end(), rampEnds.begin(), rampEnds.end());
        expectChangesAt (flTempoClipPoints (flp), expected, "Song.flp");
    }
}

TEST (TempoCourseReadBack, AReaperStepAtTheEndOfARampReachesEveryTargetWithItsNotes)
{
    const auto folder = freshFolder ("reaper-step");
    const auto source = planOfFile (reaperStepProject (folder));
    ASSERT_TRUE (source.complete);
    ASSERT_TRUE (source.tempoAutomated);
    ASSERT_EQ (noteCount (source), 61u);
    const std::vector<Beat> course { { 0, 100 }, { 16, 140 }, { 16, 60 } };
    expectChangesAt (tempoChangesOf (source), course, "the source");
    // 16 beats of the ramp in 8 seconds, then 44 beats at 60 BPM.
    ASSERT_NEAR (tonvikExport::planTempoMap (source).secondsAtBeat (60), 52, 1e-9);

    const struct
    {
        const char* name;
        std::function<std::string (const juce::File&)> write;
        bool ramps;
        double secondsWithin;
    } targets[] = {
        { "Song.rpp", [&] (const juce::File& f) { return writeReaperProject (source, f).error; }, true, 0.001 },
        // The targets that ramp over beats get the ramp over seconds in steps.
        { "Song.dawproject", [&] (const juce::File& f) { return writeDawProject (source, f, DawProjectSampleMode::Reference).error; }, true, 0.01 },
        { "Song.als", [&] (const juce::File& f) { return writeAbletonSet (source, f, abletonSetTemplateText()).error; }, true, 0.01 },
        // Logic holds each step at the tempo that keeps its time, so the ramp starts above 100.
        { "Song.logicx", [&] (const juce::File& f) { return writeLogicProject (source, "Song", f).error; }, false, 0.01 },
    };
    for (const auto& target : targets)
    {
        const auto file = folder.getChildFile (target.name);
        ASSERT_EQ (target.write (file), "") << target.name;
        const auto back = planOfFile (file);
        EXPECT_EQ (noteCount (back), 61u) << target.name;
        EXPECT_NEAR (lastNoteBeat (back), 60.0, 0.01) << target.name;
        expectChangesAt (tempoChangesOf (back), target.ramps ? std::vector<Beat> { { 0, 100 }, { 16, 60 } } : std::vector<Beat> { { 16, 60 } },
                         target.name);
        EXPECT_NEAR (tonvikExport::planTempoMap (back).secondsAtBeat (60), 52, target.secondsWithin) << target.name;
    }

    // FL Studio's tempo clip is read from the bytes, as above; its patterns show as scenes too,
    // so the notes are counted in the arrangement.
    const auto flp = folder.getChildFile ("Song.flp");
    ASSERT_EQ (writeFlStudioProject (source, flp, folder).error, "");
    const auto tree = run ({ TONVIK_INSPECT, "--tree", flp.getFullPathName() });
    ASSERT_EQ (tree.exitCode, 0) << tree.output;
    const auto document = juce::parseXML (tree.output);
    ASSERT_NE (document, nullptr);
    auto* arrangement = document->getChildByName ("Arrangement");
    ASSERT_NE (arrangement, nullptr);
    int arrangedNotes = 0;
    for (auto* notes : allNamed (*arrangement, "Notes"))
        arrangedNotes += notes->getNumChildElements();
    EXPECT_EQ (arrangedNotes, 61);
    expectChangesAt (flTempoClipPoints (flp), course, "Song.flp");
}

TEST (TempoCourseReadBack, ALogicExportKeepsTheTimeOfARealSetAfterItsRamp)
{
    TONVIK_REQUIRE_FIXTURES (ableton, "ableton-als");
    // Live 8 ramps from 95.3 to 138.3 BPM over beats 4 to 200, then to 160.
    const auto set = juce::File ((ableton / "dawtool-live8-patch-markers-auto.als").string());
    const auto source = planOfFile (set);
    ASSERT_TRUE (source.tempoAutomated);
    const auto folder = freshFolder ("logic-real-ramp");
    const auto logic = folder.getChildFile ("Song.logicx");
    const auto written = writeLogicProject (source, "Song", logic);
    ASSERT_EQ (written.error, "");
    EXPECT_GE (written.notes.size(), 1u);
    EXPECT_EQ (written.notes.front(), "A tempo ramp was written as 32 steps of even tempo that together last as long as the ramp.");

    const auto back = planOfFile (logic);
    const auto sourceMap = tonvikExport::planTempoMap (source), backMap = tonvikExport::planTempoMap (back);
    for (const double beat : { 100.0, 200.0, 300.0 })
    {
        ASSERT_TRUE (std::isfinite (sourceMap.secondsAtBeat (beat))) << beat;
        EXPECT_NEAR (backMap.secondsAtBeat (beat), sourceMap.secondsAtBeat (beat), 0.010) << "beat " << beat;
    }
}
