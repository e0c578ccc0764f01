/*
 * Checks the conversion of whole edits into a project tree: transport, tracks, markers, lanes and
 * tempo changes, along with the findings for what could not be carried over. Each test composes an
 * edit text, sends it through reader and converter, and compares parts of the tree as XML text.
 * Positions in the edits are in seconds for clips and markers and in beats for tempo and signature
 * points, so the expected times depend on the tempo map of each test. Findings are compared as
 * ordered lists, and the expected ones stand in alphabetical order of their codes.
 */
#include "Core/Formats/FindingPrinter.h"
#include "Core/Formats/Tracktion/EditFixtures.h"
#include "Core/Formats/Tracktion/TracktionConversion.h"
#include "Core/Formats/TreeXml.h"

#include <gtest/gtest.h>

namespace
{
using namespace tonvik;
using namespace tonvik::test::tracktion;

// A text that does not read fails the test but does not stop it: an empty edit is converted
// instead.
TracktionConversion convertedText (const std::string& text)
{
    return convertTracktion (editOf (text));
}

const XmlNode* child (const XmlNode& node, std::string_view name)
{
    return firstChild (node, name);
}

// Takes a pointer so that the result of `child` can be passed straight in; a missing node then
// shows up as "(none)" in the failed comparison instead of being dereferenced.
std::string xmlOf (const XmlNode* node)
{
    return node != nullptr ? test::xml (*node) : "(none)";
}

// Tells a missing attribute, "(none)", from an empty one.
std::string attributeOf (const XmlNode& node, std::string_view name)
{
    const auto* value = node.findAttribute (name);
    return value != nullptr ? *value : "(none)";
}

std::vector<std::string> codes (const std::vector<ImportFinding>& findings)
{
    std::vector<std::string> out;
    for (const auto& finding : findings)
        out.push_back (finding.code);
    return out;
}

TEST (TracktionConversion, AnEditWithAnAudioClipAndMasterLevels)
{
    // The 60 second clip lasts 120 beats at 120 bpm. The volume plugin without a value gives the
    // track a gain of 1, whereas the master's 0.5 is a fader position and comes out as the linear
    // gain 0.404439. The version "Unknown" is passed on as it stands and does not keep the clip
    // off the lane.
    const auto conversion = convertedText (editText (tempoSequence() + track ("<PLUGIN type=\"volume\"/><AUDIOCLIP start=\"0\" length=\"60\" "
                                                                              "offset=\"0\" source=\"C:\\Audio\\take.wav\"/>")
                                                         + "<MASTERVOLUME><PLUGIN type=\"volume\" volume=\"0.5\"/></MASTERVOLUME>",
                                                     "Unknown"));
    ASSERT_TRUE (conversion.project);
    EXPECT_EQ (test::xml (*conversion.project),
               "<Project version=\"1.0\"><Application name=\"Tracktion\" version=\"Unknown\"/>"
               "<Transport><Tempo unit=\"bpm\" value=\"120\"/><TimeSignature numerator=\"4\" denominator=\"4\"/></Transport>"
               "<Structure><Track id=\"tracktion_track_0\" contentType=\"audio\"><Channel><Volume unit=\"linear\" value=\"1\"/>"
               "<Pan unit=\"normalized\" value=\"0.5\"/></Channel></Track>"
               "<Channel id=\"tracktion_master\" name=\"Master\" role=\"master\"><Volume unit=\"linear\" value=\"0.404439\"/>"
               "<Pan unit=\"normalized\" value=\"0.5\"/></Channel></Structure>"
               "<Arrangement><Lanes><Clips track=\"tracktion_track_0\"><Clip time=\"0\" duration=\"120\" contentTimeUnit=\"seconds\" "
               "playStart=\"0\"/></Clips></Lanes></Arrangement></Project>");
    EXPECT_TRUE (conversion.findings.empty());
    ASSERT_EQ (conversion.audio.size(), 1u);
    EXPECT_EQ (conversion.audio[0].path, "C:\\Audio\\take.wav");
    EXPECT_EQ (conversion.audio[0].fileName, "take.wav");
}

TEST (TracktionConversion, UnusableTempoAndSignaturesLeaveTheTransportEmpty)
{
    // There is no tempo sequence at all, so neither marker can be placed. The one on the track and
    // the one on the marker track are counted together, and no empty arrangement is written.
    const auto conversion = convertedText (editText (track ("<CLIP type=\"marker\" start=\"1\"/>")
                                                     + "<MARKERTRACK><MARKERCLIP start=\"2\"/></MARKERTRACK>"));
    EXPECT_EQ (xmlOf (child (*conversion.project, "Transport")), "<Transport/>");
    EXPECT_EQ (child (*conversion.project, "Arrangement"), nullptr);
    EXPECT_EQ (conversion.findings, (std::vector<ImportFinding> { { "tracktion_marker_ungeprueft", "2", 2 },
                                                                  { "tracktion_taktart_unbekannt", "1", 1 },
                                                                  { "tracktion_tempo_unbekannt", "1", 1 } }));

    // Here curve 0 leads from 120 to a different tempo, a ramp rather than a step. The tempo is
    // then left out altogether instead of being written as 120, while the signature is kept.
    const auto ramp = convertedText (editText ("<TEMPOSEQUENCE><TEMPO startBeat=\"0\" bpm=\"120\" curve=\"0\"/><TEMPO startBeat=\"4\" bpm=\"90\"/>"
                                               "<TIMESIG startBeat=\"0\" numerator=\"4\" denominator=\"4\"/></TEMPOSEQUENCE>"));
    EXPECT_EQ (xmlOf (child (*ramp.project, "Transport")), "<Transport><TimeSignature numerator=\"4\" denominator=\"4\"/></Transport>");
    EXPECT_EQ (codes (ramp.findings), (std::vector<std::string> { "tracktion_tempo_unbekannt" }));
}

TEST (TracktionConversion, TempoAndSignatureChangesAreCarriedInQuarterNotes)
{
    // The tempo points are deliberately out of order: beat 16 comes before beat 0. The transport
    // must still take the values at beat 0.
    const auto changing = convertedText (editText ("<TEMPOSEQUENCE><TEMPO startBeat=\"16\" bpm=\"90\"/><TEMPO startBeat=\"0\" bpm=\"120\" curve=\"1\"/>"
                                                   "<TIMESIG startBeat=\"0\" numerator=\"4\" denominator=\"4\"/>"
                                                   "<TIMESIG startBeat=\"8\" numerator=\"3\" denominator=\"4\"/></TEMPOSEQUENCE>"));
    EXPECT_EQ (xmlOf (child (*changing.project, "Transport")),
               "<Transport><Tempo unit=\"bpm\" value=\"120\"/><TimeSignature numerator=\"4\" denominator=\"4\"/></Transport>");
    // The signature change splits the map's first section; the tempo steps only at beat 16.
    EXPECT_EQ (xmlOf (child (*changing.project, "Arrangement")),
               "<Arrangement><TempoAutomation timeUnit=\"beats\"><RealPoint time=\"0\" value=\"120\" interpolation=\"hold\"/>"
               "<RealPoint time=\"16\" value=\"90\" interpolation=\"hold\"/></TempoAutomation>"
               "<TimeSignatureAutomation timeUnit=\"beats\"><TimeSignaturePoint time=\"0\" numerator=\"4\" denominator=\"4\"/>"
               "<TimeSignaturePoint time=\"8\" numerator=\"3\" denominator=\"4\"/></TimeSignatureAutomation></Arrangement>");
    EXPECT_TRUE (changing.findings.empty());

    // A later point that repeats the tempo changes nothing, so no automation is written and the
    // arrangement, having no other content, is absent.
    const auto same = convertedText (editText ("<TEMPOSEQUENCE><TEMPO startBeat=\"0\" bpm=\"120\" curve=\"1\"/><TEMPO startBeat=\"16\" bpm=\"120\"/>"
                                               "<TIMESIG startBeat=\"0\" numerator=\"4\" denominator=\"4\"/></TEMPOSEQUENCE>"));
    EXPECT_EQ (child (*same.project, "Arrangement"), nullptr);
}

TEST (TracktionConversion, TheLastTempoAtABeatTakesEffect)
{
    // As real edits save them: two tempos at beat 0, three at beat 20, and signatures over two
    // denominators; every point steps.
    const auto tempo = [] (const char* beat, const char* bpm)
    { return std::string ("<TEMPO startBeat=\"") + beat + "\" bpm=\"" + bpm + "\" curve=\"1\"/>"; };
    const auto signature = [] (const char* beat, const char* numerator, const char* denominator)
    {
        return std::string ("<TIMESIG startBeat=\"") + beat + "\" numerator=\"" + numerator + "\" denominator=\"" + denominator
             + "\"/>";
    };
    // Within a beat the order in the text decides, even with points of other beats between: beat 0
    // ends at 120 and beat 20 at 240. The values 90, 60 and 100 are the three replaced ones
    // counted below.
    const auto sequence = "<TEMPOSEQUENCE>" + tempo ("0", "90") + tempo ("20", "60") + tempo ("0", "120") + tempo ("20", "100")
                        + tempo ("20", "240") + signature ("0", "4", "4") + signature ("16", "3", "4") + signature ("28", "7", "8")
                        + signature ("42", "4", "4") + signature ("56", "6", "8") + "</TEMPOSEQUENCE>";
    // The two clips probe the map on either side of its changes. At 120 bpm second 1 is quarter 2;
    // had 90 won at beat 0, it would be 1.5. Second 12.5 lies half a second after beat 28, and at
    // 240 bpm that is two quarters, giving 30.
    const auto clips = midiClip ("start=\"1\" length=\"1\" offset=\"0\"", note ("60", "0", "1"))
                     + midiClip ("start=\"12.5\" length=\"0.25\" offset=\"0\"", note ("62", "0", "1"));
    const auto conversion = convertedText (editText (sequence + track (clips) + "<MARKERTRACK><MARKERCLIP start=\"13\"/></MARKERTRACK>"));

    EXPECT_EQ (xmlOf (child (*conversion.project, "Transport")),
               "<Transport><Tempo unit=\"bpm\" value=\"120\"/><TimeSignature numerator=\"4\" denominator=\"4\"/></Transport>");
    const auto* arrangement = child (*conversion.project, "Arrangement");
    ASSERT_NE (arrangement, nullptr);
    // 120 bpm to beat 20 (10 s), then 240: beat 28 at 12 s, where a beat becomes an eighth.
    EXPECT_EQ (xmlOf (child (*arrangement, "Markers")), "<Markers><Marker time=\"32\"/></Markers>");
    const auto* lanes = child (*arrangement, "Lanes");
    ASSERT_NE (lanes, nullptr);
    ASSERT_EQ (lanes->children.size(), 1u);
    ASSERT_EQ (lanes->children[0].children.size(), 2u);
    EXPECT_EQ (attributeOf (lanes->children[0].children[0], "time"), "2");
    EXPECT_EQ (attributeOf (lanes->children[0].children[1], "time"), "30");
    EXPECT_NE (child (*arrangement, "TempoAutomation"), nullptr);
    EXPECT_EQ (child (*conversion.project, "Scenes"), nullptr);
    EXPECT_EQ (conversion.findings, (std::vector<ImportFinding> { { "tracktion_tempo_ersetzt", "3", 3 } }));

    // A repeated point counts as replaced even when both tempos are equal.
    const auto sameTempo = convertedText (editText ("<TEMPOSEQUENCE>" + tempo ("0", "120") + tempo ("0", "120")
                                                    + signature ("0", "4", "4") + "</TEMPOSEQUENCE>"));
    EXPECT_EQ (child (*sameTempo.project, "Arrangement"), nullptr) << "one tempo at one beat is no tempo change";
    EXPECT_EQ (sameTempo.findings, (std::vector<ImportFinding> { { "tracktion_tempo_ersetzt", "1", 1 } }));
}

TEST (TracktionConversion, OlderEditsKeepOtherDenominatorsButPlaceNothingThroughThem)
{
    const auto clip = midiClip ("start=\"0\" length=\"2\" offset=\"0\"", note ("60", "0", "1"));
    const auto marker = "<MARKERTRACK><MARKERCLIP start=\"1\"/></MARKERTRACK>";
    // The signature itself is still written to the transport. The clip and the marker, however,
    // are dropped with findings, since their places would depend on what a beat means under a
    // denominator of 8.
    const auto older = convertedText (editText (tempoSequence ("120", "6", "8") + track (clip) + marker, "product 7.0.2"));
    EXPECT_EQ (xmlOf (child (*older.project, "Transport")),
               "<Transport><Tempo unit=\"bpm\" value=\"120\"/><TimeSignature numerator=\"6\" denominator=\"8\"/></Transport>");
    EXPECT_EQ (child (*older.project, "Arrangement"), nullptr);
    EXPECT_EQ (child (*older.project, "Scenes"), nullptr);
    EXPECT_EQ (codes (older.findings), (std::vector<std::string> { "tracktion_clip_weg", "tracktion_marker_ungeprueft", "tracktion_nenner_ungeprueft" }));

    // The same version, clip and marker with 4/4 convert without findings, so it takes both the
    // older version and the other denominator to hold them back.
    const auto quarters = convertedText (editText (tempoSequence() + track (clip) + marker, "product 7.0.2"));
    EXPECT_TRUE (quarters.findings.empty());
    EXPECT_NE (child (*quarters.project, "Arrangement"), nullptr);
}

TEST (TracktionConversion, LanesForEveryTrackAndMarkersBeforeThem)
{
    // Only the third track has a clip, yet the first two must get empty lanes too, so that lanes
    // and tracks keep the same order. Of the marker track's entries only the first is usable, at 2
    // s or beat 4. The negative start, the unreadable start and the plain CLIP make up the count
    // of three.
    const auto conversion = convertedText (editText (
        tempoSequence() + track() + track() + track (midiClip ("start=\"0\" length=\"2\" offset=\"0\"", note ("60", "0", "1")))
        + "<MARKERTRACK><MARKERCLIP start=\"2\" name=\"Chorus\"/><MARKERCLIP start=\"-1\"/><MARKERCLIP start=\"x\"/>"
          "<CLIP start=\"3\"/></MARKERTRACK>"));
    const auto* arrangement = child (*conversion.project, "Arrangement");
    ASSERT_NE (arrangement, nullptr);
    // The exact count guards the indexing below and shows that nothing stands beside markers and
    // lanes; a constant tempo adds no automation.
    ASSERT_EQ (arrangement->children.size(), 2u);
    EXPECT_EQ (xmlOf (&arrangement->children[0]), "<Markers><Marker time=\"4\" name=\"Chorus\"/></Markers>");
    const auto& lanes = arrangement->children[1];
    ASSERT_EQ (lanes.name, "Lanes");
    ASSERT_EQ (lanes.children.size(), 3u);
    EXPECT_EQ (xmlOf (&lanes.children[0]), "<Clips track=\"tracktion_track_0\"/>");
    EXPECT_EQ (xmlOf (&lanes.children[1]), "<Clips track=\"tracktion_track_1\"/>");
    EXPECT_EQ (lanes.children[2].children.size(), 1u);
    EXPECT_EQ (conversion.findings, (std::vector<ImportFinding> { { "tracktion_marker_ungeprueft", "3", 3 } }));
}

TEST (TracktionConversion, UnreadEventsAndClipKindsAreCounted)
{
    // The only NOTE sits inside BAR and has no attributes, so the clip counts as one without
    // notes. The clip also has no start or length, but no dropped clip is expected in the
    // findings. Repeated elements raise the count of a finding instead of adding another.
    const auto conversion = convertedText (editText (
        tempoSequence() + track ("<MIDICLIP><MIDISEQUENCE><CONTROL/><CONTROL/><SYSEX/><BAR><NOTE/></BAR></MIDISEQUENCE></MIDICLIP><STEPCLIP/>")));
    EXPECT_EQ (conversion.findings, (std::vector<ImportFinding> { { "tracktion_clip_ohne_noten", "1", 1 },
                                                                  { "tracktion_clipart_nicht_gelesen", "2", 2 },
                                                                  { "tracktion_controller_nicht_gelesen", "3", 3 } }));
}
} // namespace
