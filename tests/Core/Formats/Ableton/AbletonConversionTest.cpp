/*
 * Runs small Live set texts through convertAbleton and compares the returned error, project tree,
 * findings, declared key and source with literal expectations. A failed conversion carries an
 * error text and no project, so a test that reads the tree depends on a body the converter
 * accepts. The last test goes two steps further: readDawProject checks the converted tree, and
 * toProjectModel turns the checked result into the model. Finding codes, details and key reasons
 * are compared as exact text, so rewording one in the converter breaks a test here.
 */
#include "ClipFixtures.h"
#include "Core/DawTree/DawProjectCheck.h"
#include "Core/Conversion/ModelConversion.h"
#include "Core/Bytes/NumberText.h"

namespace tonvik::test
{
namespace
{
// Takes the whole document, root element included, so that a case can break the root itself;
// converted, used further down, is given just the content of the set.
AbletonConversion convertedRoot (const std::string& text)
{
    return convertAbleton (parsed (text), "/music/Song.als");
}

TEST (AbletonConversion, RootChecks)
{
    // A wrong root name gets the LiveSet error even though a LiveSet is present, and two LiveSets
    // are refused just like none. An empty MinorVersion counts as missing.
    const std::pair<std::string, std::string> cases[] {
        { "<Live MinorVersion=\"11\"><LiveSet/></Live>", "root does not contain a LiveSet" },
        { "<Ableton MinorVersion=\"11\"/>", "root does not contain a LiveSet" },
        { "<Ableton MinorVersion=\"11\"><LiveSet/><LiveSet/></Ableton>", "root does not contain a LiveSet" },
        { "<Ableton MinorVersion=\"\"><LiveSet/></Ableton>", "root attribute MinorVersion is missing" },
        { "<Ableton><LiveSet/></Ableton>", "root attribute MinorVersion is missing" },
    };
    for (const auto& [text, error] : cases)
    {
        const auto conversion = convertedRoot (text);
        EXPECT_EQ (conversion.error, error) << text;
        EXPECT_FALSE (conversion.project);
        // The key has its "no key" reason even when the conversion stops at the root, so the
        // reason is filled in after a failure too.
        EXPECT_EQ (conversion.key.reason, "keine Tonart im Set");
    }
}

TEST (AbletonConversion, ApplicationAndSource)
{
    // Creator is split when a version follows the name: "Ableton Live 11.3.2" gives "Ableton Live"
    // and "11.3.2". With nothing after the space, or with another name, the text stays whole,
    // trailing space included, and the version is empty. Without a Creator the name falls back to
    // "Ableton Live" while the finding says "fehlt". The source version joins MinorVersion and
    // SchemaChangeCount with a slash; an absent or empty SchemaChangeCount drops the slash too.
    const std::tuple<std::string, std::string, std::string, std::string> cases[] {
        { R"(Creator="Ableton Live 11.3.2" MinorVersion="11.0_433" SchemaChangeCount="5")", R"(<Application name="Ableton Live" version="11.3.2"/>)",
          "Creator: Ableton Live 11.3.2; MinorVersion: 11.0_433", "11.0_433/5" },
        { R"(Creator="Ableton Live " MinorVersion="9.7")", R"(<Application name="Ableton Live " version=""/>)",
          "Creator: Ableton Live ; MinorVersion: 9.7", "9.7" },
        { R"(MinorVersion="10.0" SchemaChangeCount="")", R"(<Application name="Ableton Live" version=""/>)",
          "Creator: fehlt; MinorVersion: 10.0", "10.0" },
        { R"(Creator="Live Lite" MinorVersion="8.1")", R"(<Application name="Live Lite" version=""/>)",
          "Creator: Live Lite; MinorVersion: 8.1", "8.1" },
    };
    for (const auto& [attributes, application, detail, version] : cases)
    {
        const auto conversion = convertAbleton (parsed (liveSetText ("", attributes)), "/s.als");
        ASSERT_TRUE (conversion.project) << conversion.error;
        EXPECT_EQ (xml (conversion.project->children.front()), application);
        // This finding counts nothing, so its count is empty, which differs from a count of 0. It
        // also has to be the first one: ArrangementMidiTest skips one entry to reach the MIDI
        // findings.
        EXPECT_EQ (conversion.findings.front(), (ImportFinding { "anwendungsversion_zwei_angaben", detail, std::nullopt }));
        EXPECT_EQ (conversion.source.version, version);
    }
}

TEST (AbletonConversion, DeclaredKey)
{
    // InKey is a sibling after ScaleInformation, not a child of it, and an empty inKey leaves the
    // element out.
    const auto scale = [] (const std::string& inner, const std::string& inKey = {})
    { return "<ScaleInformation>" + inner + "</ScaleInformation>" + (inKey.empty() ? "" : "<InKey Value=\"" + inKey + "\"/>"); };
    // Two forms occur: Root with a numeric Name, and RootNote with a text Name. Roots count
    // semitones from C, so 2 is D and 9 is A; 12 is out of range and "02" fails on its leading
    // zero. Numeric name 0 is major, 1 is minor. Numeric C major is also the default value, so it
    // counts as declared only when InKey is "true"; C minor needs no such confirmation. Text names
    // are case-sensitive: "Minor" is read, "minor" is not.
    const std::tuple<std::string, std::string, std::string> cases[] {
        { scale (R"(<Root Value="2"/><Name Value="1"/>)"), "D minor", "" },
        { scale (R"(<RootNote Value="9"/><Name Value="Minor"/>)"), "A minor", "" },
        { scale (R"(<RootNote Value="7"/><Name Value="Major"/>)"), "G major", "" },
        { scale (R"(<Root Value="0"/><Name Value="0"/>)"), "", "C-Dur ist Abletons Grundwert" },
        { scale (R"(<Root Value="0"/><Name Value="0"/>)", "false"), "", "C-Dur ist Abletons Grundwert" },
        { scale (R"(<Root Value="0"/><Name Value="0"/>)", "true"), "C major", "" },
        { scale (R"(<Root Value="0"/><Name Value="1"/>)"), "C minor", "" },
        { scale (R"(<Root Value="12"/><Name Value="0"/>)"), "", "Tonart im Set unlesbar" },
        { scale (R"(<Root Value="02"/><Name Value="0"/>)"), "", "Tonart im Set unlesbar" },
        { scale (R"(<Root Value="2"/>)"), "", "Tonart im Set unlesbar" },
        { scale (R"(<RootNote Value="2"/><Name Value=""/>)"), "", "keine Leiter gewaehlt" },
        { scale (R"(<RootNote Value="2"/><Name Value="minor"/>)"), "", "Leiter weder Dur noch Moll" },
        { "", "", "keine Tonart im Set" },
    };
    for (const auto& [body, key, reason] : cases)
    {
        const auto conversion = converted (body);
        // An empty expected key stands for an unknown one. The origin below stays file in both
        // cases, so it can't be used to tell whether a key was found.
        EXPECT_EQ (conversion.key.known, ! key.empty()) << body;
        EXPECT_EQ (conversion.key.value, key) << body;
        EXPECT_EQ (conversion.key.reason, reason) << body;
        EXPECT_EQ (conversion.key.origin, Origin::file);
    }

    // A readable root with some other scale leaves the key unknown, but a finding keeps what the
    // set said: root 0 with number 5 becomes "C, scale number 5", and root 4 with a name becomes
    // "E Dorian".
    EXPECT_EQ (withCode (converted (scale (R"(<Root Value="0"/><Name Value="5"/>)")).findings, "ableton_leiter_nicht_dur_moll"),
               (std::vector<ImportFinding> { { "ableton_leiter_nicht_dur_moll", "C, scale number 5", 1 } }));
    EXPECT_EQ (withCode (converted (scale (R"(<RootNote Value="4"/><Name Value="Dorian"/>)")).findings, "ableton_leiter_nicht_dur_moll"),
               (std::vector<ImportFinding> { { "ableton_leiter_nicht_dur_moll", "E Dorian", 1 } }));
}

TEST (AbletonConversion, ProjectChildrenInSchemaOrder)
{
    auto project = parsed ("<Project><Scenes/><Arrangement n=\"1\"/><Structure/><Arrangement n=\"2\"/><Application/></Project>");
    // Sorts in place and returns an empty text on success. The n attributes show that the sort
    // must be stable: both Arrangement nodes rank equally and keep their order.
    EXPECT_EQ (sortProjectChildren (project), "");
    EXPECT_EQ (xml (project), "<Project><Application/><Structure/><Arrangement n=\"1\"/><Arrangement n=\"2\"/><Scenes/></Project>");

    auto stray = parsed ("<Project><Application/><Mixer/></Project>");
    EXPECT_EQ (sortProjectChildren (stray), "project element Mixer has no place in schema order");

    // The arrangement pass appends its Arrangement after the Scenes of the structure pass.
    const auto conversion = converted (R"(<Scenes><Scene/></Scenes><Tracks>)" + midiTrack ("1", { midiClip ("0", "1") }, slot ("0")) + "</Tracks>");
    // The track has a slot to match the single scene. Without it the conversion fails, as
    // AFailedPassKeepsNothing shows, and there would be no project to read the order from.
    std::vector<std::string> order;
    for (const auto& node : conversion.project->children)
        order.push_back (node.name);
    EXPECT_EQ (order, (std::vector<std::string> { "Application", "Transport", "Structure", "Arrangement", "Scenes" }));
}

TEST (AbletonConversion, PreListenTracksAreReported)
{
    const auto conversion = converted ("<PreHearTrack/><PreHearTrack/>");
    // Both elements are folded into one finding with count 2 rather than giving one finding each.
    EXPECT_EQ (withCode (conversion.findings, "vorhoerspur_ausgeschlossen"),
               (std::vector<ImportFinding> { { "vorhoerspur_ausgeschlossen", "2 Vorhoerspur(en) nicht als Spur uebernommen", 2 } }));
}

TEST (AbletonConversion, AFailedPassKeepsNothing)
{
    // The MIDI track has no slot for the one scene, and that is the failure. The rest of the body
    // is there to have something to lose: RootNote 2 with "Minor" would be D minor, and the audio
    // track carries a device. The checks below then show that none of it survives.
    const auto conversion = converted (R"(<Scenes><Scene/></Scenes><ScaleInformation><RootNote Value="2"/><Name Value="Minor"/></ScaleInformation><Tracks>)"
                                       + track ("AudioTrack", "1", "<DeviceChain><DeviceChain><Devices><Reverb/></Devices></DeviceChain></DeviceChain>")
                                       + midiTrack ("2", { midiClip ("0", "1") }) + "</Tracks>");
    EXPECT_EQ (conversion.error, "Session MIDI track 1: 0 ClipSlots, 1 scenes");
    EXPECT_FALSE (conversion.project);
    EXPECT_TRUE (conversion.findings.empty());
    EXPECT_TRUE (conversion.devices.empty());
    EXPECT_FALSE (conversion.key.known);
    EXPECT_EQ (conversion.key.reason, "keine Tonart im Set");
    EXPECT_EQ (conversion.source, AbletonSource {});
}

// Wraps the mixer in its own DeviceChain, as the group, audio and return tracks need it; the MIDI
// track below is given a bare Mixer instead.
std::string mixerOf (const std::string& volume, const std::string& pan)
{
    return "<DeviceChain><Mixer><Volume><Manual Value=\"" + volume + "\"/></Volume><Pan><Manual Value=\"" + pan + "\"/></Pan></Mixer></DeviceChain>";
}

// A Live 11 set as a user makes it: a group with a MIDI track, an audio track, a return track.
TEST (AbletonConversion, ALiveElevenSetBecomesAProject)
{
    const auto name = [] (const std::string& text) { return "<Name><EffectiveName Value=\"" + text + "\"/></Name>"; };
    // Id 600 ties this envelope to ControllerTargets.0 of the MIDI track, which makes it pitch
    // bend on channel 0. The event long before the clip is expected at time 0; value 0 becomes 0.5
    // and 8191 becomes 1.
    const auto pitchBend = clipEnvelope ("600", { R"(Time="-63072000" Value="0")", R"(Time="2" Value="8191")" });
    const auto clip = ClipText().loop (loopOf ("true", "0", "4", "1"))
                          .inner (notesOf ({ keyTrack ("60", { note ("0", "0.5", "127", "OffVelocity=\"64\"") }) }) + envelopesOf (pitchBend))
                          .text();
    // The final "10" puts the MIDI track into the group with that Id. Live's Ids serve for this
    // link alone: the tracks with Ids 10, 12, 14 and 16 become als_track_0 to als_track_3 by
    // position.
    const auto body = "<Tracks>" + track ("GroupTrack", "10", name ("Band") + mixerOf ("1", "0"))
                    + midiTrack ("12", { clip }, "", R"(<MidiControllers><ControllerTargets.0 Id="600"/></MidiControllers>)",
                                 name ("Keys"), "<Mixer><Volume><Manual Value=\"0.5\"/></Volume><Pan><Manual Value=\"-0.5\"/></Pan></Mixer>", "10")
                    + track ("AudioTrack", "14", name ("Drums") + mixerOf ("0.7079457641", "1"))
                    + track ("ReturnTrack", "16", name ("Verb") + mixerOf ("1", "0.3")) + "</Tracks>"
                    + masterTrack (name ("Main"));
    const auto conversion = convertAbleton (liveSet (body), "/music/Song Project/Song.als");
    ASSERT_EQ (conversion.error, "");

    const auto& project = *conversion.project;
    EXPECT_EQ (xml (project.children[0]), R"(<Application name="Ableton Live" version="11.3.2"/>)");
    // Volume is taken over as it is, while pan moves from -1..1 to 0..1 as (pan + 1) / 2: -0.5
    // gives 0.25 and 0.3 gives 0.65. The main track has no mixer in this set and so no Channel.
    EXPECT_EQ (xml (child (project, "Structure")),
               "<Structure><Track id=\"als_track_0\" name=\"Band\" contentType=\"tracks\"><Channel><Volume unit=\"linear\" value=\"1\"/>"
               "<Pan unit=\"normalized\" value=\"0.5\"/></Channel>"
               "<Track id=\"als_track_1\" name=\"Keys\" contentType=\"notes\"><Channel><Volume unit=\"linear\" value=\"0.5\"/>"
               "<Pan unit=\"normalized\" value=\"0.25\"/></Channel></Track></Track>"
               "<Track id=\"als_track_2\" name=\"Drums\" contentType=\"audio\"><Channel><Volume unit=\"linear\" value=\"0.7079457641\"/>"
               "<Pan unit=\"normalized\" value=\"1\"/></Channel></Track>"
               "<Track id=\"als_track_3\" name=\"Verb\" contentType=\"tracks\"><Channel><Volume unit=\"linear\" value=\"1\"/>"
               "<Pan unit=\"normalized\" value=\"0.65\"/></Channel></Track>"
               "<Track id=\"als_main_track\" name=\"Main\" contentType=\"tracks\"/></Structure>");
    // Notes and Points share an inner Lanes because the clip has an envelope; a clip with notes
    // alone holds its Notes directly. Velocity 127 scales to 1, and the release velocity is 64 /
    // 127 in shortest form.
    EXPECT_EQ (xml (child (project, "Arrangement")),
               "<Arrangement><Lanes><Clips track=\"als_track_1\"><Clip time=\"8\" duration=\"4\" enable=\"true\" loopStart=\"0\" loopEnd=\"4\" playStart=\"1\">"
               "<Lanes><Notes id=\"als_notes_0_0\"><Note time=\"0\" duration=\"0.5\" key=\"60\" channel=\"0\" vel=\"1\" rel=\""
                   + *shortestNumberText (64.0 / 127, false) + "\"/></Notes>"
               "<Points><Target expression=\"pitchBend\" channel=\"0\"/><RealPoint time=\"0\" value=\"0.5\" interpolation=\"linear\"/>"
               "<RealPoint time=\"2\" value=\"1\" interpolation=\"linear\"/></Points></Lanes></Clip></Clips></Lanes></Arrangement>");

    // The tree passes the check and becomes the project model.
    const auto checked = readDawProject (project);
    ASSERT_TRUE (checked.project) << (checked.errors.empty() ? "" : checked.errors.front());
    const auto model = toProjectModel (*checked.project, nullptr, { "/music/Song Project/Song.als", "ableton", std::string (64, 'a'), 0, 0 });
    EXPECT_EQ (model.applicationName, "Ableton Live");
    EXPECT_EQ (model.applicationVersion, "11.3.2");
    EXPECT_EQ (model.tempo, "120");
    // Four tracks plus the main track. The model's list is flat, so the nesting of "Keys" survives
    // only as parentDawId.
    ASSERT_EQ (model.tracks.size(), 5u);
    EXPECT_EQ (model.tracks[1].dawId, "als_track_1");
    EXPECT_EQ (model.tracks[1].parentDawId, "als_track_0");
    EXPECT_EQ (model.tracks[1].volume, "0.5");
    EXPECT_EQ (model.tracks[1].pan, "0.25");
    ASSERT_EQ (model.clips.size(), 1u);
    EXPECT_EQ (model.clips[0].trackDawId, "als_track_1");
    EXPECT_EQ (model.clips[0].loopEnd, "4");
    ASSERT_FALSE (model.clips[0].contents.empty());
    EXPECT_EQ (model.clips[0].contents[0].notes.size(), 1u);
}
} // namespace
} // namespace tonvik::test
