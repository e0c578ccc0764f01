/*
 * Tests how audio clips of an Ableton set reach the converted project, in the arrangement and in
 * the session grid. Apart from two tests that call addAbletonAudio and abletonTempoVaries
 * directly, a test writes a small set as XML, converts it and reads back the project tree, the
 * sample references or the findings. A reference names a container and a path of child indexes,
 * which placed follows to check that it ends at a Clip. A failed conversion yields an error text
 * and no project, so the error is checked before the project is dereferenced.
 */
#include "AudioFixtures.h"
#include "Core/Formats/Ableton/AbletonAudio.h"

namespace tonvik::test
{
namespace
{
/** The element a reference's place leads to in the converted project, or null. */
const XmlNode* placed (const XmlNode& project, const SampleReference& reference)
{
    // Takes the first child with the container's name. If there is none, node stays null and so
    // does the result, with or without a path.
    const XmlNode* node = nullptr;
    for (const auto& c : project.children)
        if (c.name == reference.container)
        {
            node = &c;
            break;
        }
    for (const auto index : reference.nodePath)
    {
        // Covers both a container that was not found and a path that leads past the children, so a
        // wrong reference ends in null and not in a read out of range.
        if (node == nullptr || index >= node->children.size())
            return nullptr;
        // With the path 0, 1, 0 in Arrangement this goes to Lanes, then to its second Clips, then
        // to the first Clip in there.
        node = &node->children[index];
    }
    return node;
}

// Picks by the start of the code, so sample takes in both sampleverweis and sampleverweise; two
// codes that start otherwise are named in full. The order of the findings is kept, because the
// tests compare lists whole.
std::vector<ImportFinding> audioFindings (const AbletonConversion& conversion)
{
    std::vector<ImportFinding> out;
    for (const auto& f : conversion.findings)
        if (f.code.starts_with ("audio") || f.code.starts_with ("sample") || f.code.starts_with ("session_audio")
            || f.code == "clip_taktart_nicht_uebernommen" || f.code == "ableton_clip_ausgeschlossen")
            out.push_back (f);
    return out;
}

// Tracks without clips get no lane, but they still count in the track id: the fifth track is
// als_track_4 although its lane is the third.
TEST (AbletonAudio, ArrangementClipsGoIntoOneLanePerAudioTrack)
{
    const auto conversion = converted (R"(<Locators><Locators><Locator><Time Value="4"/></Locator></Locators></Locators><Tracks>)"
                                       + midiTrack ("1", { midiClip ("0", "4") })
                                       + audioTrack ("2", { audioClip ("0", "4"), ClipText().span ("4", "2").inner (AudioText().text()).text ("AudioClip"),
                                                            audioClip ("8", "9") })
                                       + midiTrack ("3", {}) + audioTrack ("4", {}) + audioTrack ("5", { audioClip ("2", "3") }) + "</Tracks>");
    ASSERT_EQ (conversion.error, "");
    const auto& project = *conversion.project;
    const auto& arrangement = child (project, "Arrangement");
    EXPECT_EQ (arrangement.children[0].name, "Lanes");
    // The source gives a clip its start and end, the result its start and duration: 8 to 9 becomes
    // time 8, duration 1.
    EXPECT_EQ (xml (arrangement.children[0]),
               "<Lanes><Clips track=\"als_track_0\"><Clip time=\"0\" duration=\"4\" enable=\"true\"><Notes id=\"als_notes_0_0\"/></Clip></Clips>"
               "<Clips track=\"als_track_1\"><Clip time=\"0\" duration=\"4\" enable=\"true\" contentTimeUnit=\"beats\"/>"
               "<Clip time=\"8\" duration=\"1\" enable=\"true\" contentTimeUnit=\"beats\"/></Clips>"
               "<Clips track=\"als_track_4\"><Clip time=\"2\" duration=\"1\" enable=\"true\" contentTimeUnit=\"beats\"/></Clips></Lanes>");

    ASSERT_EQ (conversion.samples.size(), 3u);
    // A path counts the nodes in the result, a location the clips in the source. The clip from 4
    // to 2 is excluded, so the clip from 8 to 9 has index 1 in its lane but index 2 in
    // arrangement/1/2. Likewise the third lane, index 2, goes with source track 4.
    const std::vector<std::vector<std::uint64_t>> paths = { { 0, 1, 0 }, { 0, 1, 1 }, { 0, 2, 0 } };
    const std::vector<std::string> locations = { "arrangement/1/0", "arrangement/1/2", "arrangement/4/0" };
    for (std::size_t k = 0; k < 3; ++k)
    {
        EXPECT_EQ (conversion.samples[k].container, "Arrangement");
        EXPECT_EQ (conversion.samples[k].nodePath, paths[k]);
        EXPECT_EQ (conversion.samples[k].location, locations[k]);
        const auto* clip = placed (project, conversion.samples[k]);
        ASSERT_NE (clip, nullptr);
        EXPECT_EQ (clip->name, "Clip");
    }

    EXPECT_EQ (withCode (conversion.findings, "ableton_clip_ausgeschlossen"),
               (std::vector<ImportFinding> { { "ableton_clip_ausgeschlossen",
                                               "Arrangement audio clip 2/2 excluded: Audio clip length is not finite and greater than zero", 1 } }));
    EXPECT_EQ (withCode (conversion.findings, "ableton_clip_grenzen_unlesbar").size(), 1u);
}

// The paths begin with the place of Lanes among the children of Arrangement. With Markers in
// front, index 0 would lead to the markers and the reference would miss its clip.
TEST (AbletonAudio, LanesComeBeforeTheMarkersOfAnArrangement)
{
    const auto conversion = converted (R"(<Locators><Locators><Locator><Time Value="4"/></Locator></Locators></Locators><Tracks>)"
                                       + audioTrack ("1", { audioClip ("0", "4") }) + "</Tracks>");
    ASSERT_EQ (conversion.error, "");
    const auto& arrangement = child (*conversion.project, "Arrangement");
    ASSERT_GE (arrangement.children.size(), 2u);
    EXPECT_EQ (arrangement.children[0].name, "Lanes");
    EXPECT_EQ (arrangement.children[1].name, "Markers");
    ASSERT_EQ (conversion.samples.size(), 1u);
    EXPECT_EQ (conversion.samples[0].nodePath, (std::vector<std::uint64_t> { 0, 0, 0 }));
}

// The target ids come from positions, track first and scene second, not from the Ids in the
// source: the slot with Id 7 becomes als_session_slot_1_1. Slots without a clip are written too,
// as empty elements.
TEST (AbletonAudio, SessionClipsFillTheirSlotsInEveryScene)
{
    const auto conversion = converted (R"(<Scenes><Scene/><Scene/></Scenes><Tracks>)"
                                       + midiTrack ("1", {}, slot ("0", midiClip ("0", "4")) + slot ("1"))
                                       + audioTrack ("2", {}, slot ("", audioClip ("0", "2")) + slot ("7")) + "</Tracks>");
    ASSERT_EQ (conversion.error, "");
    const auto& project = *conversion.project;
    EXPECT_EQ (xml (child (project, "Scenes")),
               "<Scenes><Scene id=\"als_scene_0\"><Lanes>"
               "<ClipSlot id=\"als_session_slot_0_0\" track=\"als_track_0\"><Clip time=\"0\" duration=\"4\" enable=\"true\">"
               "<Notes id=\"als_session_notes_0_0\"/></Clip></ClipSlot>"
               "<ClipSlot id=\"als_session_slot_1_0\" track=\"als_track_1\"><Clip time=\"0\" duration=\"2\" enable=\"true\" "
               "contentTimeUnit=\"beats\"/></ClipSlot></Lanes></Scene>"
               "<Scene id=\"als_scene_1\"><Lanes><ClipSlot id=\"als_session_slot_0_1\" track=\"als_track_0\"/>"
               "<ClipSlot id=\"als_session_slot_1_1\" track=\"als_track_1\"/></Lanes></Scene></Scenes>");
    ASSERT_EQ (conversion.samples.size(), 1u);
    const auto& reference = conversion.samples[0];
    EXPECT_EQ (reference.container, "Scenes");
    EXPECT_EQ (reference.location, "session/1/0");
    // Scene 0, its Lanes, the slot of track 1, the Clip inside it. The path is one step longer
    // than in the arrangement, where Lanes is the first step.
    EXPECT_EQ (reference.nodePath, (std::vector<std::uint64_t> { 0, 0, 1, 0 }));
    const auto* clip = placed (project, reference);
    ASSERT_NE (clip, nullptr);
    EXPECT_EQ (clip->name, "Clip");
    // A slot without an Id is a finding and no error: its clip has still been carried over.
    EXPECT_EQ (withCode (conversion.findings, "session_audio_clipslot_id_fehlt"),
               (std::vector<ImportFinding> { { "session_audio_clipslot_id_fehlt", "ClipSlot-Id fehlt: 1", 1 } }));
}

TEST (AbletonAudio, SessionGridsThatDoNotLineUpEndTheConversion)
{
    const auto scenes = [] (int n)
    {
        std::string out = "<Scenes>";
        for (int i = 0; i < n; ++i)
            out += "<Scene/>";
        return out + "</Scenes>";
    };
    // A slot belongs to the scene at its position, so an audio track needs as many slots as there
    // are scenes. Each slot also has to be clear in itself: an Id used once in its track, no more
    // than one AudioClip, an inner ClipSlot and a Value inside that. The last two cases are
    // written by hand to leave out one of these levels.
    const std::vector<std::pair<std::string, std::string>> cases = {
        { scenes (4) + "<Tracks>" + midiTrack ("1", {}, slot ("0") + slot ("1") + slot ("2") + slot ("3"))
              + audioTrack ("2", {}, slot ("0") + slot ("1") + slot ("2")) + "</Tracks>",
          "Session audio track 1: 3 ClipSlots, 4 scenes" },
        { scenes (2) + "<Tracks>" + audioTrack ("1", {}, slot ("a") + slot ("a")) + "</Tracks>",
          "Session audio track 0 slot 1: duplicate ID a" },
        { scenes (1) + "<Tracks>" + audioTrack ("1", {}, slot ("0", audioClip ("0", "1") + audioClip ("1", "2"))) + "</Tracks>",
          "Session audio track 0 slot 0: 2 AudioClips" },
        { scenes (1) + "<Tracks>" + audioTrack ("1", {}, R"(<ClipSlot Id="0"/>)") + "</Tracks>",
          "Session audio track 0 slot 0: 0 ClipSlot nodes" },
        { scenes (1) + "<Tracks>" + audioTrack ("1", {}, R"(<ClipSlot Id="0"><ClipSlot/></ClipSlot>)") + "</Tracks>",
          "Session audio track 0 slot 0: 0 Value nodes" },
    };

    for (const auto& [body, error] : cases)
    {
        const auto conversion = converted (body);
        EXPECT_EQ (conversion.error, error);
        EXPECT_FALSE (conversion.project);
        // An error comes alone: no findings or references are handed out that would belong to a
        // project that does not exist.
        EXPECT_TRUE (conversion.findings.empty());
        EXPECT_TRUE (conversion.samples.empty());
    }

    // The same id on two tracks is fine.
    EXPECT_EQ (converted (scenes (1) + "<Tracks>" + audioTrack ("1", {}, slot ("a")) + audioTrack ("2", {}, slot ("a")) + "</Tracks>").error, "");
}

TEST (AbletonAudio, SessionNeedsTheScenesTheStructureMade)
{
    const auto root = liveSet (R"(<Scenes><Scene/><Scene/></Scenes><Tracks>)" + audioTrack ("1", {}, slot ("0") + slot ("1")) + "</Tracks>");
    std::vector<ImportFinding> findings;
    std::vector<SampleReference> references;

    // addAbletonAudio fills scenes that are already in the project and does not make its own. The
    // set has two scenes, so a project without any fails on the count.
    auto project = parsed ("<Project/>");
    EXPECT_EQ (addAbletonAudio (root, project, "/s/Song.als", findings, references), "Session audio: 2 source scenes, 0 target scenes");
    EXPECT_TRUE (findings.empty());

    // Now the count of two fits, but the first scene has no Lanes to put slots into, and the Lanes
    // of the second does not make up for it.
    project = parsed (R"(<Project><Scenes><Scene/><Scene><Lanes/></Scene></Scenes></Project>)");
    EXPECT_EQ (addAbletonAudio (root, project, "/s/Song.als", findings, references), "Session audio scene 0: Lanes is missing");
}

TEST (AbletonAudio, TempoVariesOnlyWhenItsEventsLeaveTheFixedValue)
{
    const auto tempo = [] (const std::string& manual, const std::vector<std::string>& events)
    {
        // Manual is left out when no value is given, so a missing fixed value can be tried as
        // well.
        std::string out = "<Tempo>" + (manual.empty() ? std::string() : "<Manual Value=\"" + manual + "\"/>") + "<ArrangerAutomation><Events>";
        for (const auto& event : events)
            out += "<FloatEvent " + event + "/>";
        return parsed (out + "</Events></ArrangerAutomation></Tempo>");
    };
    EXPECT_FALSE (abletonTempoVaries (nullptr));
    const auto withoutEvents = tempo ("120", {});
    EXPECT_FALSE (abletonTempoVaries (&withoutEvents));
    // The values are compared as numbers, so 120.0 equals 120. Whatever cannot be compared counts
    // as varying: an event without a Value, a Value such as fast, or a Manual that is missing or
    // unreadable, even if the event itself reads 120.
    const std::vector<std::tuple<std::string, std::vector<std::string>, bool>> cases = {
        { "120", { R"(Time="0" Value="120")", R"(Time="4" Value="120.0")" }, false },
        { "120", { R"(Value="120")", R"(Value="121")" }, true },
        { "120", { R"(Time="0")" }, true },
        { "120", { R"(Value="fast")" }, true },
        { "", { R"(Value="120")" }, true },
        { "x", { R"(Value="120")" }, true },
    };
    for (const auto& [manual, events, varies] : cases)
    {
        const auto node = tempo (manual, events);
        EXPECT_EQ (abletonTempoVaries (&node), varies) << manual << " " << events.size();
    }
}

TEST (AbletonAudio, ASetWithoutAudioStillSaysSo)
{
    const auto conversion = converted ("<Tracks>" + midiTrack ("1", {}) + "</Tracks>");
    // These twelve summaries are written even when there is nothing to count, in this order. The
    // first has no count of its own, as it tells what was carried over and not what was lost.
    EXPECT_EQ (audioFindings (conversion), (std::vector<ImportFinding> {
                   { "audio_warp_zeit_uebernommen", "IsWarped=true: 0; IsWarped=false: 0", std::nullopt },
                   { "audio_warp_zeit_nicht_uebernommen", "Unwarped clips without contentTimeUnit: 0; content time unit unknown", 0 },
                   { "audio_warp_zeit_nicht_uebernommen", "Unwarped clips rejected by timing probe: 0", 0 },
                   { "audio_warpmodus_nicht_uebernommen", "WarpMode nicht uebernommen: keine", 0 },
                   { "audio_transponierung_nicht_uebernommen",
                     "PitchCoarse ungleich 0: 0; Transponierung nicht uebernommen: Einheit von PitchFine nicht belegt", 0 },
                   { "audio_transponierung_nicht_uebernommen",
                     "PitchFine ungleich 0: 0; Transponierung nicht uebernommen: Einheit von PitchFine nicht belegt", 0 },
                   { "audio_transponierung_nicht_uebernommen",
                     "ClipEnvelope Ziel TranspositionModulationTarget: 0; Transponierung nicht uebernommen: Einheit nicht belegt", 0 },
                   { "audio_lautstaerke_nicht_uebernommen", "SampleVolume ungleich 1: 0", 0 },
                   { "audio_take_clips_ausgeschlossen", "Audio-Take-Clips: 0", 0 },
                   { "audio_freeze_clips_ausgeschlossen", "Audio-Freeze-Clips: 0", 0 },
                   { "sampleverweise", "Clips mit Sampleverweis: 0; alt: 0; neu: 0; unbekannt: 0; verschiedene: 0", 0 },
                   { "audio_inhalt_nicht_uebernommen", "Audio-Knoten: 0; Grund: Kanalzahl steht nicht in der Quelle", 0 },
               }));
}

TEST (AbletonAudio, FindingsCountWhatThePassCouldNotCarryOver)
{
    // Variants of the default clip text: mode4 changes the warp mode alone, incomplete lacks the
    // warp flag and the volume and has a reference of the kind reported as alt, and noVolume lacks
    // the volume and the reference.
    AudioText mode4;
    mode4.warpMode = "4";
    AudioText incomplete;
    incomplete.warped = "";
    incomplete.volume = "";
    incomplete.reference = R"(<SampleRef><FileRef><RelativePathType Value="1"/><Name Value="a.wav"/></FileRef></SampleRef>)";
    AudioText noVolume;
    noVolume.volume = "";
    noVolume.reference = "";
    const auto signature = std::string (R"(<TimeSignature><TimeSignatures><RemoteableTimeSignature><Numerator Value="3"/>)"
                                        R"(<Denominator Value="4"/></RemoteableTimeSignature></TimeSignatures></TimeSignature>)");
    const auto take = [] (const std::string& clips)
    { return "<TakeLane><ClipAutomation><Events>" + clips + "</Events></ClipAutomation></TakeLane>"; };
    const auto takeLanes = "<TakeLanes><TakeLanes>" + take (audioClip ("0", "1") + audioClip ("1", "2")) + take (audioClip ("0", "1") + audioClip ("1", "2"))
                         + "</TakeLanes></TakeLanes>";
    // Goes on a group track below, so the count of 1 shows that freeze clips are found outside
    // audio tracks too.
    const auto freeze = std::string ("<FreezeSequencer><Sample><ArrangerAutomation><Events><AudioClip/></Events></ArrangerAutomation>"
                                     "</Sample></FreezeSequencer>");
    const auto conversion = converted (
        "<Tracks>"
        + audioTrack ("1", { audioClip ("0", "1"), audioClip ("1", "2"), audioClip ("2", "3", mode4), unwarpedClip ("2"), unwarpedClip ("3"),
                             ClipText().span ("5", "6").inner (incomplete.text() + signature).text ("AudioClip"),
                             ClipText().span ("6", "7").inner (noVolume.text()).text ("AudioClip") },
                      "", takeLanes)
        + track ("GroupTrack", "2", "<DeviceChain>" + freeze + "</DeviceChain>") + "</Tracks>");
    ASSERT_EQ (conversion.error, "");
    auto findings = audioFindings (conversion);
    // One record for each of the seven arrangement clips, then the twelve summaries, then three
    // findings that appear because something was counted; the set without audio has none of those
    // three.
    ASSERT_EQ (findings.size(), 7u + 12u + 3u);

    // Every clip that has a length is recorded on its own first.
    for (std::size_t k = 0; k < 7; ++k)
        EXPECT_EQ (findings[k].code, "sampleverweis");
    // The detail is a JSON text, and comparing its beginning is enough to tie a record to its
    // clip. Index 5 is the incomplete clip, with a.wav from its own reference.
    EXPECT_TRUE (findings[0].detail.starts_with (R"({"ort":"arrangement/0/0",)"));
    EXPECT_TRUE (findings[5].detail.starts_with (R"({"ort":"arrangement/0/5","variante":"alt","relativerPfad":"a.wav",)"));

    // Leaves the summaries and what follows them. The size check above makes sure that seven
    // entries are there to erase.
    findings.erase (findings.begin(), findings.begin() + 7);
    // The counts add up to the seven clips: 4 warped, 2 unwarped and 1 without the flag; 6 in warp
    // mode 0 and 1 in mode 4; 5 references of the kind neu, 1 alt and 1 unbekannt. The five are
    // alike, so 3 different ones remain. The missing volume counts twice, for incomplete and
    // noVolume, and the clip signature once, for incomplete.
    EXPECT_EQ (findings, (std::vector<ImportFinding> {
                   { "audio_warp_zeit_uebernommen", "IsWarped=true: 4; IsWarped=false: 2", std::nullopt },
                   { "audio_warp_zeit_nicht_uebernommen", "Unwarped clips without contentTimeUnit: 1; content time unit unknown", 1 },
                   { "audio_warp_zeit_nicht_uebernommen", "Unwarped clips rejected by timing probe: 1", 1 },
                   { "audio_warpmodus_nicht_uebernommen", "WarpMode nicht uebernommen: 0: 6; 4: 1", 7 },
                   { "audio_transponierung_nicht_uebernommen",
                     "PitchCoarse ungleich 0: 0; Transponierung nicht uebernommen: Einheit von PitchFine nicht belegt", 0 },
                   { "audio_transponierung_nicht_uebernommen",
                     "PitchFine ungleich 0: 0; Transponierung nicht uebernommen: Einheit von PitchFine nicht belegt", 0 },
                   { "audio_transponierung_nicht_uebernommen",
                     "ClipEnvelope Ziel TranspositionModulationTarget: 0; Transponierung nicht uebernommen: Einheit nicht belegt", 0 },
                   { "audio_lautstaerke_nicht_uebernommen", "SampleVolume ungleich 1: 0", 0 },
                   { "audio_take_clips_ausgeschlossen", "Audio-Take-Clips: 2", 2 },
                   { "audio_freeze_clips_ausgeschlossen", "Audio-Freeze-Clips: 1", 1 },
                   { "sampleverweise", "Clips mit Sampleverweis: 7; alt: 1; neu: 5; unbekannt: 1; verschiedene: 3", 7 },
                   { "audio_inhalt_nicht_uebernommen", "Audio-Knoten: 7; Grund: Kanalzahl steht nicht in der Quelle", 7 },
                   { "audioattribut_unbekannt", "IsWarped fehlt oder ist ungueltig: 1", 1 },
                   { "audioattribut_unbekannt", "SampleVolume fehlt: 2", 2 },
                   { "clip_taktart_nicht_uebernommen", "Clip-Taktart 3/4: 1", 1 },
               }));
}
} // namespace
} // namespace tonvik::test
