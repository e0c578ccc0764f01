/*
 * Builds small Live sets as XML text, converts them and checks what becomes of the MIDI clip slots
 * of the Session view. A conversion hands back a project, an error text and a list of findings,
 * and the tests compare these as exact text. A slot layout that does not add up ends the
 * conversion with an error, while details that cannot be carried over only add findings. One test
 * calls addAbletonSessionMidi directly, because it needs a source and a target project that
 * disagree.
 */
#include "ClipFixtures.h"
#include "Core/Formats/Ableton/SessionMidi.h"

namespace tonvik::test
{
namespace
{
// Stands before the track list in most bodies below, so each MIDI track there has to bring exactly
// two slots.
const std::string twoScenes = R"(<Scenes><Scene/><Scene/></Scenes>)";

// The error check does not stop the test. If the conversion gave no project, the empty text
// returned here makes the caller's comparison fail, and nothing is read from an empty optional.
std::string scenesOf (const AbletonConversion& conversion)
{
    EXPECT_EQ (conversion.error, "");
    return conversion.project ? xml (child (*conversion.project, "Scenes")) : std::string();
}

TEST (SessionMidi, SlotsOfEveryMidiTrackInEveryScene)
{
    // Track numbers count tracks of every type: the group track takes number 1 and gets no slots,
    // so the MIDI tracks are 0 and 2. A slot's id is made of track and scene, so
    // als_session_slot_2_1 is track 2 in scene 1. The source keeps slots by track and the project
    // keeps them by scene, and empty slots are written too.
    const auto conversion = converted (twoScenes + "<Tracks>" + midiTrack ("1", {}, slot ("0", midiClip ("0", "4")) + slot ("1"))
                                       + track ("GroupTrack", "2") + midiTrack ("3", {}, slot ("0") + slot ("1", midiClip ("0", "2")))
                                       + "</Tracks>");
    EXPECT_EQ (scenesOf (conversion),
               "<Scenes><Scene id=\"als_scene_0\"><Lanes>"
               "<ClipSlot id=\"als_session_slot_0_0\" track=\"als_track_0\"><Clip time=\"0\" duration=\"4\" enable=\"true\">"
               "<Notes id=\"als_session_notes_0_0\"/></Clip></ClipSlot>"
               "<ClipSlot id=\"als_session_slot_2_0\" track=\"als_track_2\"/></Lanes></Scene>"
               "<Scene id=\"als_scene_1\"><Lanes><ClipSlot id=\"als_session_slot_0_1\" track=\"als_track_0\"/>"
               "<ClipSlot id=\"als_session_slot_2_1\" track=\"als_track_2\"><Clip time=\"0\" duration=\"2\" enable=\"true\">"
               "<Notes id=\"als_session_notes_2_1\"/></Clip></ClipSlot></Lanes></Scene></Scenes>");
}

TEST (SessionMidi, NoScenesAndNoSlots)
{
    // One MIDI track without slots agrees with zero scenes, so this is no error and no empty
    // Scenes node is written.
    const auto conversion = converted ("<Tracks>" + midiTrack ("1", {}) + "</Tracks>");
    EXPECT_EQ (conversion.error, "");
    EXPECT_EQ (findNode (*conversion.project, "Scenes"), nullptr);
}

TEST (SessionMidi, ShapeErrorsFailTheConversion)
{
    const auto clip = midiClip ("0", "1");
    // Slot numbers in the messages are positions, not Ids: the second slot with Id 0 is reported
    // as slot 1, and so is a slot that has no Id at all. The audio track in front of the second
    // case moves the MIDI track to number 1. Wrapper nodes are counted level by level, first the
    // inner ClipSlot, then its Value, then the clips within.
    const std::pair<std::string, std::string> cases[] {
        { twoScenes + "<Tracks>" + midiTrack ("1", {}, slot ("0")) + "</Tracks>", "Session MIDI track 0: 1 ClipSlots, 2 scenes" },
        { twoScenes + "<Tracks>" + track ("AudioTrack", "9") + midiTrack ("1", {}, slot ("0") + slot ("0")) + "</Tracks>",
          "Session MIDI track 1 slot 1: duplicate ID 0" },
        { twoScenes + "<Tracks>" + midiTrack ("1", {}, slot ("0") + "<ClipSlot Id=\"1\"/>") + "</Tracks>",
          "Session MIDI track 0 slot 1: 0 ClipSlot nodes" },
        { twoScenes + "<Tracks>" + midiTrack ("1", {}, slot ("0") + "<ClipSlot Id=\"1\"><ClipSlot/></ClipSlot>") + "</Tracks>",
          "Session MIDI track 0 slot 1: 0 Value nodes" },
        { twoScenes + "<Tracks>" + midiTrack ("1", {}, slot ("0") + "<ClipSlot><ClipSlot><Value/></ClipSlot><ClipSlot/></ClipSlot>")
              + "</Tracks>",
          "Session MIDI track 0 slot 1: 2 ClipSlot nodes" },
        { twoScenes + "<Tracks>" + midiTrack ("1", {}, slot ("0") + slot ("1", clip + clip)) + "</Tracks>",
          "Session MIDI track 0 slot 1: 2 MidiClips" },
    };
    for (const auto& [body, error] : cases)
    {
        // A shape error leaves neither a half-filled project nor findings behind, only the
        // message.
        const auto conversion = converted (body);
        EXPECT_EQ (conversion.error, error);
        EXPECT_FALSE (conversion.project);
        EXPECT_TRUE (conversion.findings.empty());
    }
}

TEST (SessionMidi, SceneCountsMustAgree)
{
    // The structure pass writes one scene per source scene, so the pass itself is given a
    // project whose scenes disagree.
    const auto root = liveSet (R"(<SceneNames><Scene Value="a"/><Scene Value="b"/><Scene Value="c"/></SceneNames>)");
    auto project = parsed (R"(<Project><Scenes><Scene><Lanes/></Scene><Scene><Lanes/></Scene></Scenes></Project>)");
    std::vector<ImportFinding> findings;
    // The error is the return value here, not a field of a conversion, and the counts are compared
    // although the source has no tracks.
    EXPECT_EQ (addAbletonSessionMidi (root, project, findings), "Session MIDI: 3 source scenes, 2 target scenes");
    EXPECT_TRUE (findings.empty());

    // Now both sides have three scenes and the track has three slots, so every count agrees and
    // the call gets as far as looking for the Lanes node of scene 0.
    auto withoutLanes = parsed (R"(<Project><Scenes><Scene/><Scene/><Scene/></Scenes></Project>)");
    const auto withTrack = liveSet (R"(<SceneNames><Scene Value="a"/><Scene Value="b"/><Scene Value="c"/></SceneNames><Tracks>)"
                                    + midiTrack ("1", {}, slot ("0") + slot ("1") + slot ("2")) + "</Tracks>");
    EXPECT_EQ (addAbletonSessionMidi (withTrack, withoutLanes, findings), "Session MIDI scene 0: Lanes is missing");
}

TEST (SessionMidi, SameSlotIdOnOtherTracksAndMissingIds)
{
    // Slot Ids have to differ within one track only, so Id 0 may appear in both. The slot with the
    // empty id text is counted in a finding and the conversion goes on.
    const auto conversion = converted (twoScenes + "<Tracks>" + midiTrack ("1", {}, slot ("0") + slot ("")) + midiTrack ("2", {}, slot ("0") + slot ("1"))
                                       + "</Tracks>");
    EXPECT_EQ (conversion.error, "");
    EXPECT_EQ (withCode (conversion.findings, "session_midi_clipslot_id_fehlt"),
               (std::vector<ImportFinding> { { "session_midi_clipslot_id_fehlt", "ClipSlot-Id fehlt: 1", 1 } }));
}

TEST (SessionMidi, GroovesAndNoteExpressionsAreReported)
{
    const auto groove = [] (const std::string& id) { return "<GrooveSettings><GrooveId Value=\"" + id + "\"/></GrooveSettings>"; };
    const auto expressions = std::string (R"(<Notes><PerNoteEventStore><EventLists><PerNoteEventList NoteId="12" CC="74"/>)"
                                          R"(<PerNoteEventList NoteId="13"/></EventLists></PerNoteEventStore></Notes>)");
    // GrooveId 3 sits on two clips and is counted twice, and -1 stands for no groove and is not
    // reported. GrooveId 7 belongs to the clip that is left out for its time fields, so it does
    // not appear either. Of the two expression lists, the one without CC cannot be named by its
    // pair and goes into a finding of its own.
    const auto conversion = converted (
        R"(<Scenes><Scene/><Scene/><Scene/></Scenes><Tracks>)"
        + midiTrack ("1", {}, slot ("0", ClipText().inner (groove ("3") + expressions).text()) + slot ("1", ClipText().inner (groove ("-1")).text())
                                  + slot ("2", ClipText().inner (groove ("3")).text()))
        + midiTrack ("2", {}, slot ("0", ClipText().start ("1").inner (groove ("7")).text()) + slot ("1") + slot ("2"))
        + "</Tracks>");
    EXPECT_EQ (conversion.error, "");
    // Other findings may occur in this set, so the list is narrowed to four codes. Their order is
    // kept and is part of the comparison.
    std::vector<ImportFinding> session;
    for (const auto& finding : conversion.findings)
        if (finding.code == "groove_zuweisung_nicht_uebernommen" || finding.code == "notenausdruck_nicht_uebernommen"
            || finding.code == "notenattribut_unbekannt" || finding.code == "ableton_midi_clips_ausgeschlossen")
            session.push_back (finding);
    EXPECT_EQ (session, (std::vector<ImportFinding> {
                            { "groove_zuweisung_nicht_uebernommen", "GrooveId 3: 2", 2 },
                            { "notenausdruck_nicht_uebernommen", "NoteId 12, CC 74: 1", 1 },
                            { "notenattribut_unbekannt", "PerNoteEventList NoteId/CC fehlt: 1", 1 },
                            { "ableton_midi_clips_ausgeschlossen", "MIDI clips with missing or inconsistent time fields or Disabled: 1", 1 },
                        }));
}

TEST (SessionMidi, AttributeFindingsReadWithoutFehlt)
{
    // The note carries just time, duration and velocity. Each of the three absent attributes gets
    // its own finding, with the bare attribute name and the number of notes as its detail.
    const auto conversion = converted (R"(<Scenes><Scene/></Scenes><Tracks>)"
                                       + midiTrack ("1", {}, slot ("0", ClipText().inner (notesOf ({ keyTrack ("60", { R"(Time="0" Duration="1" Velocity="64")" }) })).text()))
                                       + "</Tracks>");
    EXPECT_EQ (withCode (conversion.findings, "notenattribut_unbekannt"),
               (std::vector<ImportFinding> { { "notenattribut_unbekannt", "IsEnabled: 1", 1 },
                                             { "notenattribut_unbekannt", "Probability: 1", 1 },
                                             { "notenattribut_unbekannt", "VelocityDeviation: 1", 1 } }));
}
} // namespace
} // namespace tonvik::test
