/*
 * Checks how MIDI clips on arrangement tracks become Lanes, and which findings report the material
 * left out: refused clips, take, groove pool and freeze clips, disabled or incomplete notes. Each
 * test builds a set from the clip fixtures, converts it as a whole and looks at the Arrangement
 * node or the findings. Several expectations depend on position, since findings of the MIDI pass
 * sit between the version finding and the first audio finding. Adding a finding there, or changing
 * the order of the passes, therefore shifts what these tests read.
 */
#include "ClipFixtures.h"
#include "Core/Formats/Ableton/ArrangementMidi.h"

namespace tonvik::test
{
namespace
{
// The default clip lies at beat 8, so a start of 9 contradicts its own time. The converter drops
// such a clip and counts it, instead of repairing it.
const std::string refusedClip = ClipText().start ("9").text();

// Gives the Lanes text only when Lanes is the first child of the Arrangement, and an empty text
// otherwise, so a wrong order shows up as a mismatch in the caller. The error check is an EXPECT
// because gtest's ASSERT macros can't be used in a function that returns a value.
std::string lanesOf (const AbletonConversion& conversion)
{
    EXPECT_EQ (conversion.error, "");
    const auto* arrangement = conversion.project ? findNode (*conversion.project, "Arrangement") : nullptr;
    return arrangement != nullptr && ! arrangement->children.empty() && arrangement->children[0].name == "Lanes"
             ? xml (arrangement->children[0]) : std::string();
}

TEST (ArrangementMidi, TracksAreNumberedAmongKnownTracksAndMidiTracks)
{
    // Two counters run here. Track ids count the known tracks and skip Odd: audio 0, MIDI 1, group
    // 2, MIDI 3. Note ids count MIDI tracks and then clips, so the second MIDI track is
    // als_track_3 but its notes start at als_notes_1_0.
    const auto conversion = converted ("<Tracks>" + track ("AudioTrack", "1") + midiTrack ("2", { midiClip ("0", "4") }) + "<Odd/>"
                                       + track ("GroupTrack", "3") + midiTrack ("4", { midiClip ("0", "1"), midiClip ("4", "5") }) + "</Tracks>");
    EXPECT_EQ (lanesOf (conversion),
               "<Lanes><Clips track=\"als_track_1\"><Clip time=\"0\" duration=\"4\" enable=\"true\"><Notes id=\"als_notes_0_0\"/></Clip></Clips>"
               "<Clips track=\"als_track_3\"><Clip time=\"0\" duration=\"1\" enable=\"true\"><Notes id=\"als_notes_1_0\"/></Clip>"
               "<Clip time=\"4\" duration=\"1\" enable=\"true\"><Notes id=\"als_notes_1_1\"/></Clip></Clips></Lanes>");
}

TEST (ArrangementMidi, RefusedClipsKeepTheirIndexAndAreCounted)
{
    const auto conversion = converted ("<Tracks>" + midiTrack ("1", { midiClip ("0", "1"), refusedClip, midiClip ("8", "9") })
                                       + midiTrack ("2", { refusedClip }) + "</Tracks>");
    // The refused clip leaves a gap, with als_notes_0_0 followed by als_notes_0_2. A track whose
    // clips were all refused still gets an empty Clips node.
    EXPECT_EQ (lanesOf (conversion),
               "<Lanes><Clips track=\"als_track_0\"><Clip time=\"0\" duration=\"1\" enable=\"true\"><Notes id=\"als_notes_0_0\"/></Clip>"
               "<Clip time=\"8\" duration=\"1\" enable=\"true\"><Notes id=\"als_notes_0_2\"/></Clip></Clips>"
               "<Clips track=\"als_track_1\"/></Lanes>");
    // One finding sums up the refusals of both tracks, 1 + 1.
    EXPECT_EQ (withCode (conversion.findings, "ableton_midi_clips_ausgeschlossen"),
               (std::vector<ImportFinding> { { "ableton_midi_clips_ausgeschlossen",
                                               "MIDI clips with missing or inconsistent time fields or Disabled: 2", 2 } }));
}

TEST (ArrangementMidi, LanesGoFirstIntoTheArrangement)
{
    // Locators become the Markers node, which gives the Lanes something to be placed in front of.
    const auto conversion = converted (R"(<Locators><Locators><Locator><Time Value="4"/></Locator></Locators></Locators>)"
                                       "<Tracks>" + midiTrack ("1", { midiClip ("0", "1") }) + "</Tracks>");
    const auto& arrangement = child (*conversion.project, "Arrangement");
    ASSERT_EQ (arrangement.children.size(), 2u);
    EXPECT_EQ (arrangement.children[0].name, "Lanes");
    EXPECT_EQ (arrangement.children[1].name, "Markers");
}

TEST (ArrangementMidi, FindingsInTheirOrderWithTheAlwaysFour)
{
    const auto noteWithout = [] (const std::string& missing)
    {
        std::string text = R"(Time="0" Duration="1" Velocity="64" IsEnabled="true" Probability="1" VelocityDeviation="0")";
        const auto at = text.find (" " + missing + "=");
        // Cuts from the leading space through the closing quote. For Velocity that is position 21
        // to 34, so 14 characters go. The "=" in the search text keeps "Velocity" from matching
        // VelocityDeviation. The name must occur in the text, since erase throws when given npos.
        return text.erase (at, text.find ('"', text.find ('"', at) + 1) + 1 - at);
    };
    const auto signature = std::string (R"(<TimeSignature><TimeSignatures><RemoteableTimeSignature><Numerator Value="3"/>)"
                                        R"(<Denominator Value="4"/></RemoteableTimeSignature></TimeSignatures></TimeSignature>)");
    // Each note feeds one count: two lack Probability, one VelocityDeviation, one Velocity, and
    // one is disabled. The disabled note lacks Probability and VelocityDeviation as well, yet adds
    // to neither count, so those stay at 2 and 1. Envelope target "1" has no matching controller
    // and is reported as unsupported.
    const auto clip = ClipText().inner (notesOf ({ keyTrack ("60", { noteWithout ("Probability"), noteWithout ("VelocityDeviation"),
                                                                     noteWithout ("Probability"), noteWithout ("Velocity"),
                                                                     R"(Time="0" Duration="1" Velocity="64" IsEnabled="false")" }) })
                                        + signature + envelopesOf (clipEnvelope ("1", {})))
                          .text();
    // Two lanes hold three clips, but the expected count is 2, the number in the first lane.
    // Likewise the groove pool below has two grooves and an expected count of 1.
    const auto takeLanes = std::string ("<TakeLanes><TakeLanes><TakeLane><ClipAutomation><Events>") + clip + clip
                         + "</Events></ClipAutomation></TakeLane><TakeLane><ClipAutomation><Events>" + clip
                         + "</Events></ClipAutomation></TakeLane></TakeLanes></TakeLanes>";
    const auto freeze = "<DeviceChain><FreezeSequencer><Sample><ArrangerAutomation><Events><AudioClip/><AudioClip/></Events>"
                        "</ArrangerAutomation></Sample></FreezeSequencer></DeviceChain>";
    const auto conversion = converted ("<Tracks>" + midiTrack ("1", { clip, ClipText().end ("4").text() }, "", "", takeLanes)
                                       + track ("AudioTrack", "2", freeze) + "</Tracks>"
                                       "<GroovePool><Grooves><Groove><Clip><Value><MidiClip/></Value></Clip></Groove>"
                                       "<Groove><Clip><Value><MidiClip/></Value></Clip></Groove></Grooves></GroovePool>");
    // The MIDI pass's findings stand between the structure's first one and the audio pass's.
    const auto audio = std::find_if (conversion.findings.begin(), conversion.findings.end(),
                                     [] (const auto& f) { return f.code == "audio_warp_zeit_uebernommen"; });
    // Leaves out the version finding at the front and stops before the audio finding. The
    // comparison covers order as well as content.
    std::vector<ImportFinding> pass (conversion.findings.begin() + 1, audio);
    EXPECT_EQ (pass, (std::vector<ImportFinding> {
                         { "take_clips_ausgeschlossen", "Take-Clips: 2", 2 },
                         { "groove_pool_clips_ausgeschlossen", "Groove-Pool-Clips: 1", 1 },
                         { "freeze_clips_ausgeschlossen", "Freeze-Clips: 2", 2 },
                         { "deaktivierte_noten_ausgeschlossen", "MidiNoteEvent mit IsEnabled=false: 1", 1 },
                         { "notenattribut_unbekannt", "Probability fehlt: 2", 2 },
                         { "notenattribut_unbekannt", "VelocityDeviation fehlt: 1", 1 },
                         { "ableton_noten_ausgeschlossen", "Arrangement MIDI notes with missing time, duration or valid velocity: 1", 1 },
                         { "clip_taktart_nicht_uebernommen", "Clip-Taktart 3/4: 1", 1 },
                         { "ableton_kanalkurven_nicht_uebernommen", "Clip-Huellkurven mit nicht unterstuetztem Ziel: 1", 1 },
                         { "ableton_clip_grenzen_unlesbar",
                           "Clips with an unreadable start point, loop or negative length (kept without them): 1", 1 },
                     }));
}

// A frozen track plays audio clips in place of its own in the session view too: each filled
// slot of its freeze sequencer's clip slot list counts, an empty one does not.
TEST (ArrangementMidi, FrozenSessionClipsCountAsFreezeClips)
{
    // Hides the fixture function of the same name: this slot holds an audio clip or an empty
    // Value.
    const auto slot = [] (bool filled)
    { return std::string ("<ClipSlot Id=\"0\"><ClipSlot><Value>") + (filled ? "<AudioClip Time=\"0\"/>" : "") + "</Value></ClipSlot></ClipSlot>"; };
    const auto frozen = [] (const std::string& arranged, const std::string& slots)
    {
        return "<DeviceChain><FreezeSequencer><ClipSlotList>" + slots + "</ClipSlotList><Sample><ArrangerAutomation><Events>" + arranged
             + "</Events></ArrangerAutomation></Sample></FreezeSequencer></DeviceChain>";
    };
    const auto conversion = converted ("<Tracks>" + track ("AudioTrack", "1", frozen ("<AudioClip/>", slot (true) + slot (false) + slot (true)))
                                       + track ("GroupTrack", "2", frozen ("", slot (true) + slot (true) + slot (true))) + "</Tracks>");
    // The audio track gives 1 arranged clip and 2 filled slots out of 3, the group track 3 filled
    // slots, so 3 + 3 = 6.
    EXPECT_EQ (withCode (conversion.findings, "freeze_clips_ausgeschlossen"),
               (std::vector<ImportFinding> { { "freeze_clips_ausgeschlossen", "Freeze-Clips: 6", 6 } }));
}

TEST (ArrangementMidi, WithoutClipsNoArrangementButTheAlwaysFindings)
{
    const auto conversion = converted ("<Tracks>" + midiTrack ("1", {}) + "</Tracks>");
    // A track without clips creates no Arrangement node at all, unlike a track whose clips were
    // refused.
    EXPECT_EQ (findNode (*conversion.project, "Arrangement"), nullptr);
    const auto all = codes (conversion.findings);
    // Has to stop the test here, because the range below reads six entries.
    ASSERT_GE (all.size(), 6u);
    EXPECT_EQ (std::vector<std::string> (all.begin(), all.begin() + 6),
               (std::vector<std::string> { "anwendungsversion_zwei_angaben", "take_clips_ausgeschlossen", "groove_pool_clips_ausgeschlossen",
                                           "freeze_clips_ausgeschlossen", "deaktivierte_noten_ausgeschlossen",
                                           "audio_warp_zeit_uebernommen" }));
    // Entries 1 to 4 are the findings that appear even with nothing to report. Their count must be
    // a real 0, as an empty count would not compare equal.
    for (std::size_t i = 1; i < 5; ++i)
        EXPECT_EQ (conversion.findings[i].count, 0);
}
} // namespace
} // namespace tonvik::test
