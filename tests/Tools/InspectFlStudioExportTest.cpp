/*
 * Writes FL Studio projects from hand-built plans and reads them back through the inspect tool, so
 * that writer and reader are held against each other. A plan goes through ex::writeFlProject with
 * the embedded templates, the resulting bytes are saved as Export.flp, and the tool's JSON line or
 * XML tree is compared with what the plan held. The first test follows clips, notes and markers,
 * the second a single tempo change. The writer's error text must be empty before its bytes are
 * used.
 */
#include "Core/Encoders/FlStudio/FlStudioProject.h"
#include "Core/Data/JsonReader.h"
#include "Core/Data/JsonValue.h"
#include "FlStudioTemplateData.h"
#include "Support/TestSupport.h"
#include "Tools/InspectRun.h"

#include <juce_core/juce_core.h>

#include <gtest/gtest.h>

namespace
{
namespace ex = tonvikExport;
using namespace tonvik::test;

// The two pointers span exactly size bytes, so zero bytes inside the data are kept; read as a C
// string the data would end at the first of them.
std::vector<std::uint8_t> embedded (const char* data, int size)
{
    return { reinterpret_cast<const std::uint8_t*> (data), reinterpret_cast<const std::uint8_t*> (data) + size };
}

// Start and length are in beats. The section is an index into the track's midiSections, or -1 for
// a note outside any section.
ex::Note note (double start, double length, int pitch, int section)
{
    ex::Note n;
    n.start = start;
    n.length = length;
    n.pitch = pitch;
    n.velocity = 100;
    n.section = section;
    return n;
}

ex::Track track (std::string name, std::vector<ex::Note> notes)
{
    ex::Track t;
    // The id is copied before the name is moved from; in the other order the id could come out
    // empty.
    t.id = name;
    t.name = std::move (name);
    t.notes = std::move (notes);
    return t;
}

/** "time/duration" of every arrangement clip on the lane of a track id. */
std::vector<std::string> clipsOn (const juce::XmlElement& arrangement, const juce::String& trackId)
{
    // A clip at 6 that lasts 6 gives "6/6", in the order of the tree. A track id without a lane
    // gives an empty list, which then fails the comparison.
    std::vector<std::string> clips;
    for (const auto* lane : arrangement.getChildByName ("Lanes")->getChildIterator())
        if (lane->getStringAttribute ("track") == trackId)
            for (const auto* clip : lane->getChildIterator())
                clips.push_back ((clip->getStringAttribute ("time") + "/" + clip->getStringAttribute ("duration")).toStdString());
    return clips;
}

ex::FlTemplates shippedTemplates()
{
    // The templates are told apart only by their position. All five are plain byte vectors, so two
    // swapped entries would still compile.
    return {
        embedded (TonvikBinary::FlStudioEmpty_bin, TonvikBinary::FlStudioEmpty_binSize),
        embedded (TonvikBinary::FlStudioAudio_bin, TonvikBinary::FlStudioAudio_binSize),
        embedded (TonvikBinary::FlStudioSampler_bin, TonvikBinary::FlStudioSampler_binSize),
        embedded (TonvikBinary::FlStudioSynth_bin, TonvikBinary::FlStudioSynth_binSize),
        embedded (TonvikBinary::FlStudioTempo_bin, TonvikBinary::FlStudioTempo_binSize),
    };
}

TEST (InspectFlStudioExport, AnExportedProjectReadsBackAsPlanned)
{
    const auto templates = shippedTemplates();

    ex::Plan plan;
    plan.complete = true;
    plan.baseTempo = 128;
    plan.numerator = 3;
    plan.denominator = 4;
    // Bass plays one pattern twice, Keys its notes outside any section.
    plan.tracks = { track ("Bass", { note (0, 1, 36, 0), note (1, 1, 38, 0), note (6, 1, 36, 1), note (7, 1, 38, 1) }),
                    track ("Keys", { note (0, 2, 60, -1), note (2, 2, 64, -1), note (4, 2, 67, -1) }) };
    // Sections of 6 beats are two 3/4 bars each. The Bass notes at 6 and 7 lie 0 and 1 beats into
    // the second section, just as those at 0 and 1 do in the first, with the same pitches 36 and
    // 38, so both sections hold the same pattern.
    plan.tracks[0].midiSections = { { 0, 6, "Riff", {}, false }, { 6, 12, "Riff", {}, false } };
    plan.markers = { { 6, "Verse" }, { 12, "Chorus" } };
    const auto result = ex::writeFlProject (plan, templates, 45000);
    ASSERT_EQ (result.error, "");
    // Four Bass notes and three Keys notes: a repeated pattern counts each time it plays.
    EXPECT_EQ (result.noteCount, 7);

    const auto file = freshFolder ("flexport") / "Export.flp";
    writeBytes (file, result.bytes);
    const auto [output, exitCode] = inspect ({ file.string() });
    ASSERT_EQ (exitCode, 0) << output;
    const auto read = tonvik::readJson (output.data(), output.size());
    ASSERT_TRUE (read.value) << read.error;
    const auto& line = *read.value;
    EXPECT_EQ (*tonvik::jsonString (line.member ("tempo")), "128");
    EXPECT_EQ (*tonvik::jsonString (line.member ("timeSignature")), "3/4");
    EXPECT_EQ (tonvik::jsonInteger (line.member ("markers")), 2);
    std::vector<std::string> names;
    for (const auto& name : line.member ("trackNames")->items)
        names.push_back (*tonvik::jsonString (&name));
    EXPECT_EQ (names, (std::vector<std::string> { "Bass", "Keys" }));

    const auto [treeText, treeExit] = inspect ({ "--tree", file.string() });
    ASSERT_EQ (treeExit, 0);
    const auto tree = juce::parseXML (treeText);
    ASSERT_NE (tree, nullptr);
    const auto* arrangement = tree->getChildByName ("Arrangement");
    ASSERT_NE (arrangement, nullptr);
    // One clip per playlist item; the notes outside sections fill whole 3/4 bars from the start.
    EXPECT_EQ (clipsOn (*arrangement, "fl_track_0"), (std::vector<std::string> { "0/6", "6/6" }));
    // The last Keys note starts at 4 and lasts 2, so it ends at 6, exactly two bars of 3 beats.
    EXPECT_EQ (clipsOn (*arrangement, "fl_track_1"), (std::vector<std::string> { "0/6" }));
    // Notes are summed over all lanes: two Bass clips with two notes each and one Keys clip with
    // three make 7, the count the writer reported.
    int arrangedNotes = 0;
    for (const auto* lane : arrangement->getChildByName ("Lanes")->getChildIterator())
        for (const auto* clip : lane->getChildIterator())
            arrangedNotes += clip->getChildByName ("Notes")->getNumChildElements();
    EXPECT_EQ (arrangedNotes, result.noteCount);

    std::vector<std::string> markers;
    for (const auto* marker : arrangement->getChildByName ("Markers")->getChildIterator())
        markers.push_back ((marker->getStringAttribute ("time") + " " + marker->getStringAttribute ("name")).toStdString());
    // The marker at 12 sits where the last clip ends and must still come back.
    EXPECT_EQ (markers, (std::vector<std::string> { "6 Verse", "12 Chorus" }));
}

TEST (InspectFlStudioExport, AnExportedTempoClipReadsBackAsTheTempo)
{
    ex::Plan plan;
    plan.complete = true;
    plan.baseTempo = 120;
    plan.numerator = 4;
    plan.denominator = 4;
    plan.tempoAutomated = true;
    tonvik::TempoChange change;
    // The change jumps to 90 at beat 8, long after the only note has ended at beat 1, so it must
    // not be lost for lying behind the music.
    change.time = "8";
    change.kind = "tempo";
    change.tempo = "90";
    change.form = "jump";
    change.origin = "dawproject";
    plan.tempoChanges = { change };
    plan.tracks = { track ("Keys", { note (0, 1, 60, -1) }) };
    const auto result = ex::writeFlProject (plan, shippedTemplates(), 45000);
    ASSERT_EQ (result.error, "");

    const auto file = freshFolder ("fltempo") / "Export.flp";
    writeBytes (file, result.bytes);
    const auto [output, exitCode] = inspect ({ file.string() });
    ASSERT_EQ (exitCode, 0) << output;
    const auto read = tonvik::readJson (output.data(), output.size());
    ASSERT_TRUE (read.value) << read.error;
    // A clip linked to any other parameter reads as none on the tempo.
    std::int64_t tempoClips = 0;
    // The reader names the tempo clip in a finding, so the finding's count is the evidence that
    // the clip was written and linked to the tempo. Without that finding tempoClips stays 0 and
    // the test fails.
    for (const auto& finding : read.value->member ("findings")->items)
        if (*tonvik::jsonString (finding.member ("code")) == "fl_tempoautomation_nicht_uebernommen")
            tempoClips = *tonvik::jsonInteger (finding.member ("count"));
    EXPECT_EQ (tempoClips, 1) << output;
}
} // namespace
