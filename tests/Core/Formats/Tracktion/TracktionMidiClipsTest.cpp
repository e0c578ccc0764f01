/*
 * Converts small edits that hold MIDI clips and checks where each clip ends up: on the timeline
 * lane, in a scene, or nowhere, and which findings report it. The tests build edit text with the
 * fixture helpers and pass it to placed, which runs the whole conversion and flattens the project
 * into lane text, scene text and findings. These are compared with literal XML and with lists made
 * by found. Clip times are given in seconds, note times mostly in beats, and the converted project
 * counts in quarter notes, so many expected numbers depend on the tempo and the meter.
 */
#include "Core/Formats/FindingPrinter.h"
#include "Core/Formats/Tracktion/EditFixtures.h"
#include "Core/Formats/Tracktion/TracktionConversion.h"
#include "Core/Formats/Tracktion/TracktionMidiClips.h"
#include "Core/Formats/TreeXml.h"

#include <gtest/gtest.h>

namespace
{
using namespace tonvik;
using namespace tonvik::test::tracktion;

/** What one MIDI clip becomes: its lane or scene XML and the findings. */
struct Placed
{
    // An empty string means that nothing was put there; the tests use this to tell a lane clip, a
    // scene clip and a dropped clip apart.
    std::string lane, scenes;
    std::vector<ImportFinding> findings;
};

// Puts all the clips on a single track. With the default tempo sequence a second comes to two
// quarters, so a start of 2 in the clip text shows up as time 4. The tempo text is placed in front
// of the track, so a test can swap the meter or tempo without touching its clips.
Placed placed (const std::string& clips, const std::string& tempo = tempoSequence(), const std::string& version = "11.2.4")
{
    // The project is dereferenced below without a check, so the text must be an edit that
    // converts; a clip that is dropped still leaves a project behind.
    const auto conversion = convertTracktion (editOf (editText (tempo + track (clips), version)));
    Placed out;
    out.findings = conversion.findings;
    // Only the first lane is read, which is enough for one track. Where there is an arrangement
    // with lanes, front() needs at least one of them.
    if (const auto* arrangement = firstChild (*conversion.project, "Arrangement"))
        if (const auto* lanes = firstChild (*arrangement, "Lanes"))
            for (const auto& clip : lanes->children.front().children)
                out.lane += test::xml (clip);
    if (const auto* scenes = firstChild (*conversion.project, "Scenes"))
        for (const auto& scene : scenes->children)
            out.scenes += test::xml (scene);
    return out;
}

// Builds the expected findings, where the middle field is the count written as text: { "x", 4 }
// gives { "x", "4", 4 }. The lists are compared as vectors, so the order counts too; the
// expectations here name their codes alphabetically.
std::vector<ImportFinding> found (std::initializer_list<std::pair<const char*, std::int64_t>> counts)
{
    std::vector<ImportFinding> findings;
    for (const auto& [code, count] : counts)
        findings.push_back ({ code, std::to_string (count), count });
    return findings;
}

// Key 60 at beat 0, one beat long, with velocity 100, which is expected as 100 / 127 =
// 0.7874015748031497.
const std::string oneNote = note ("60", "0", "1", "100", " c=\"5\"");

TEST (TracktionMidiClips, ClipsOnTheTimelineInQuarterNotes)
{
    // At two quarters a second, start 2 becomes time 4 and length 4 becomes duration 8.
    const auto plain = placed (midiClip ("start=\"2\" length=\"4\" offset=\"0\"", oneNote));
    EXPECT_EQ (plain.lane, "<Clip time=\"4\" duration=\"8\" playStart=\"0\"><Notes>"
                           "<Note time=\"0\" duration=\"1\" key=\"60\" vel=\"0.7874015748031497\"/></Notes></Clip>")
        << "the note's colour is no channel";
    EXPECT_TRUE (plain.findings.empty());

    // Under 6/8 the clip keeps its place, since 120 still counts quarters, but the note's one beat
    // is now an eighth and gives a duration of 0.5.
    EXPECT_EQ (placed (midiClip ("start=\"2\" length=\"4\" offset=\"0\"", oneNote), tempoSequence ("120", "6", "8")).lane,
               "<Clip time=\"4\" duration=\"8\" playStart=\"0\"><Notes>"
               "<Note time=\"0\" duration=\"0.5\" key=\"60\" vel=\"0.7874015748031497\"/></Notes></Clip>");

    // An offset of 1 second starts playback at quarter 2. The first note sounds from 1 to 3 and is
    // cut by that start, so it is counted; the second begins at 3 and is not.
    const auto cut = placed (midiClip ("start=\"2\" length=\"4\" offset=\"1\"", note ("60", "1", "2") + note ("62", "3", "1")));
    EXPECT_TRUE (cut.lane.starts_with ("<Clip time=\"4\" duration=\"8\" playStart=\"2\">")) << cut.lane;
    EXPECT_EQ (cut.findings, found ({ { "tracktion_note_am_anschnitt", 1 } }));

    // The loop is given in beats and the clip in seconds: 4 beats of loop end at quarter 4, while
    // the clip runs on to 8. The muted clip is kept and switched off instead of being left out.
    const auto looped = placed (midiClip ("start=\"0\" length=\"4\" offset=\"0\" loopStartBeats=\"0\" loopLengthBeats=\"4\" name=\"Loop\" mute=\"1\"",
                                          oneNote));
    // Cuts the text before the notes, so only the attributes of the clip and their order are
    // compared.
    EXPECT_EQ (looped.lane.substr (0, looped.lane.find ("><Notes>")),
               "<Clip time=\"0\" duration=\"8\" name=\"Loop\" playStart=\"0\" loopStart=\"0\" loopEnd=\"4\" enable=\"false\"");
    EXPECT_TRUE (looped.findings.empty());
}

TEST (TracktionMidiClips, UncertainPlacementsBecomeScenes)
{
    // Without an offset it is unknown where playback begins in the material, so the clip goes to a
    // scene, and a second finding names the reason.
    const auto noOffset = placed (midiClip ("start=\"2\" length=\"4\" name=\"Riff\"", oneNote));
    EXPECT_EQ (noOffset.lane, "");
    // The duration of 1 is where the only note ends, not the clip's 4 seconds, which would be 8
    // quarters. The slot names the track the clip came from.
    EXPECT_EQ (noOffset.scenes, "<Scene id=\"tracktion_scene_0\" name=\"Riff\"><Lanes>"
                                "<ClipSlot id=\"tracktion_scene_0_slot\" track=\"tracktion_track_0\">"
                                "<Clip time=\"0\" duration=\"1\" name=\"Riff\"><Notes>"
                                "<Note time=\"0\" duration=\"1\" key=\"60\" vel=\"0.7874015748031497\"/></Notes></Clip></ClipSlot></Lanes></Scene>");
    EXPECT_EQ (noOffset.findings, found ({ { "tracktion_clip_als_szene", 1 }, { "tracktion_versatz_ungeprueft", 1 } }));

    // Adds attributes to a clip that would go on the timeline as it stands, so what is added must
    // be the reason when it becomes a scene.
    const auto clip = [] (const std::string& more) { return midiClip ("start=\"0\" length=\"4\" offset=\"0\" " + more, oneNote); };
    // The bare presence of loopPlayback is enough, even with the value 0. In the last row the
    // material would have to begin at 1 - 2 = -1 seconds, before the timeline; that is reported as
    // a scene without a further reason.
    const struct
    {
        const char* what;
        std::string clips;
        std::vector<ImportFinding> findings;
    } cases[] = {
        { "a loop starting later", clip ("loopStartBeats=\"1\" loopLengthBeats=\"4\""),
          found ({ { "tracktion_clip_als_szene", 1 }, { "tracktion_schleife_ungeprueft", 1 } }) },
        { "any loop playback", clip ("loopPlayback=\"0\""), found ({ { "tracktion_clip_als_szene", 1 }, { "tracktion_schleife_ungeprueft", 1 } }) },
        { "a faster clip", clip ("speed=\"2\""), found ({ { "tracktion_clip_als_szene", 1 }, { "tracktion_tempo_des_clips_ungeprueft", 1 } }) },
        { "an offset beyond the start", midiClip ("start=\"1\" length=\"4\" offset=\"2\"", oneNote), found ({ { "tracktion_clip_als_szene", 1 } }) },
    };
    for (const auto& c : cases)
    {
        const auto result = placed (c.clips);
        EXPECT_EQ (result.lane, "") << c.what;
        EXPECT_NE (result.scenes, "") << c.what;
        EXPECT_EQ (result.findings, c.findings) << c.what;
    }
    // The counterpart to the faster clip: a speed attribute that changes nothing keeps the clip on
    // the timeline.
    EXPECT_NE (placed (clip ("speed=\"1\"")).lane, "") << "an unchanged speed";
}

TEST (TracktionMidiClips, NotesAndClipsThatAreLeftOut)
{
    // Of the five bad notes, four count as unverified: a key that is not whole, a key above 127, a
    // velocity below 0 and a length of 0. The muted one has its own finding. As no note is left,
    // the clip is dropped as well, which is a different finding from a clip that never had notes.
    const struct
    {
        const char* what;
        std::string clips;
        std::vector<ImportFinding> findings;
    } cases[] = {
        { "two takes", "<MIDICLIP start=\"0\" length=\"1\" offset=\"0\"><MIDISEQUENCE>" + oneNote + "</MIDISEQUENCE><SEQUENCE/></MIDICLIP>",
          found ({ { "tracktion_clip_mehrere_takes", 1 } }) },
        { "no notes", midiClip ("start=\"0\" length=\"1\" offset=\"0\"", ""), found ({ { "tracktion_clip_ohne_noten", 1 } }) },
        { "only bad notes", midiClip ("start=\"0\" length=\"1\" offset=\"0\"", note ("60.5", "0", "1") + note ("128", "0", "1")
                                                                                    + note ("60", "0", "1", "-1") + note ("60", "0", "0")
                                                                                    + note ("60", "0", "1", "100", " m=\"1\"")),
          found ({ { "tracktion_clip_weg", 1 }, { "tracktion_noten_stumm", 1 }, { "tracktion_noten_ungeprueft", 4 } }) },
        { "no length", midiClip ("start=\"0\" offset=\"0\"", oneNote), found ({ { "tracktion_clip_weg", 1 } }) },
        { "a length of 0", midiClip ("start=\"0\" length=\"0\" offset=\"0\"", oneNote), found ({ { "tracktion_clip_weg", 1 } }) },
    };
    for (const auto& c : cases)
    {
        const auto result = placed (c.clips);
        // Joining both texts checks at once that the clip went neither to the lane nor to a scene.
        EXPECT_EQ (result.lane + result.scenes, "") << c.what;
        EXPECT_EQ (result.findings, c.findings) << c.what;
    }
    // A velocity may have a fraction, unlike a key: 63.5 / 127 = 0.5.
    EXPECT_NE (placed (midiClip ("start=\"0\" length=\"1\" offset=\"0\"", note ("60", "0", "1", "63.5"))).lane.find ("vel=\"0.5\""),
               std::string::npos);
}

TEST (TracktionMidiClips, EachNoteKeepsItsOwnVelocityWhereNotesRepeatThem)
{
    // Whole velocities share one stored text per clip, the others are numbers: repeats, the two
    // ends and a share between them, in an order that is neither sorted nor first-use only.
    const std::pair<const char*, const char*> velocities[] {
        { "0", "0" },       { "127", "1" }, { "100", "0.7874015748031497" }, { "0", "0" },
        { "63.5", "0.5" }, { "100", "0.7874015748031497" }, { "1", "0.007874015748031496" }, { "127", "1" },
    };
    std::string notes, expected;
    for (std::size_t i = 0; i < std::size (velocities); ++i)
    {
        // The notes stand one beat apart on one key, so none overlap and the beats rise in the
        // order of the table.
        notes += note ("60", std::to_string (i), "1", velocities[i].first);
        expected += "vel=\"" + std::string (velocities[i].second) + "\";";
    }
    const auto lane = placed (midiClip ("start=\"0\" length=\"8\" offset=\"0\"", notes)).lane;
    // This local string hides the function found for the rest of the test.
    std::string found;
    // Collects each velocity attribute with its quotes. The 5 skips the opening vel=", so the next
    // quote is the closing one: for vel="0.5" it stands at at + 8, which makes 9 characters.
    for (auto at = lane.find ("vel=\""); at != std::string::npos; at = lane.find ("vel=\"", at + 1))
        found += lane.substr (at, lane.find ('"', at + 5) + 1 - at) + ";";
    EXPECT_EQ (found, expected) << lane;
}

TEST (TracktionMidiClips, NotesInSecondsArePlacedAsTheBeatsTheyComeTo)
{
    const auto clip = [] (const std::string& notes) { return midiClip ("start=\"0\" length=\"4\" offset=\"0\"", notes); };
    const std::string inSeconds = "<NOTE p=\"60\" t=\"1.5\" l=\"0.5\" v=\"100\"/>";
    // At 120 per minute: beat 3, one beat long; a note with a beat keeps it and its length;
    // an unreadable time leaves the note without a beat.
    const auto mixed = inSeconds + "<NOTE p=\"62\" b=\"1\" t=\"9\" l=\"0.5\" v=\"90\"/><NOTE p=\"64\" t=\"x\" l=\"1\" v=\"80\"/>";
    const auto placedMixed = placed (clip (mixed));
    // The expected lane comes from converting the same two notes written in beats, so the test
    // depends only on seconds and beats giving equal results, not on the exact XML.
    EXPECT_EQ (placedMixed.lane, placed (clip (note ("60", "3", "1") + note ("62", "1", "0.5", "90"))).lane);
    EXPECT_EQ (placedMixed.findings, found ({ { "tracktion_noten_ungeprueft", 1 } }));

    // Under another denominator or a tempo change the seconds are not taken over.
    const std::string tempoChange = "<TEMPOSEQUENCE><TEMPO startBeat=\"0\" bpm=\"120\" curve=\"1\"/><TEMPO startBeat=\"8\" bpm=\"90\" curve=\"1\"/>"
                                    "<TIMESIG startBeat=\"0\" numerator=\"4\" denominator=\"4\"/></TEMPOSEQUENCE>";
    // The tempo change is a step and not a ramp, yet the seconds are still refused. The clip's
    // only note is then unverified, and the clip goes with it.
    for (const auto& tempo : { tempoSequence ("120", "6", "8"), tempoChange })
        EXPECT_EQ (placed (clip (inSeconds), tempo).findings, found ({ { "tracktion_clip_weg", 1 }, { "tracktion_noten_ungeprueft", 1 } }));
}

TEST (TracktionMidiClips, WithoutAUsableMapClipsBecomeScenesOrAreDropped)
{
    const auto clip = midiClip ("start=\"0\" length=\"4\" offset=\"0\"", oneNote);
    // A curve of 0 before another tempo point is a ramp, for which no time map is made. The
    // signatures are left to the caller, because they decide whether beats can still become
    // quarters.
    const auto rampWith = [] (const std::string& signatures)
    {
        return "<TEMPOSEQUENCE><TEMPO startBeat=\"0\" bpm=\"120\" curve=\"0\"/><TEMPO startBeat=\"4\" bpm=\"90\"/>" + signatures
             + "</TEMPOSEQUENCE>";
    };
    // With a single denominator the notes can still be converted: one beat under 3/8 is 0.5
    // quarters. Only the clip's place in time is unknown, so it becomes a scene.
    const auto one = placed (clip, rampWith ("<TIMESIG startBeat=\"0\" numerator=\"3\" denominator=\"8\"/>"));
    EXPECT_NE (one.scenes.find ("<Clip time=\"0\" duration=\"0.5\">"), std::string::npos) << one.scenes;
    EXPECT_EQ (one.findings, found ({ { "tracktion_clip_als_szene", 1 }, { "tracktion_tempo_unbekannt", 1 } }));

    // With two denominators and no way to place the clip in time, its beats have no definite
    // length, so not even a scene is possible.
    const auto several = placed (clip, rampWith ("<TIMESIG startBeat=\"0\" numerator=\"3\" denominator=\"8\"/>"
                                                 "<TIMESIG startBeat=\"8\" numerator=\"4\" denominator=\"4\"/>"));
    EXPECT_EQ (several.lane + several.scenes, "");
    // Without the map the second meter has no place either, and is named as left out.
    EXPECT_EQ (several.findings, found ({ { "taktart_wechsel_nicht_uebernommen", 1 }, { "tracktion_clip_weg", 1 }, { "tracktion_tempo_unbekannt", 1 } }));

    // The tempo is fine here, but a denominator of 3 gives no length for a beat, so the clip is
    // dropped.
    const auto invalid = placed (clip, tempoSequence ("120", "4", "3"));
    EXPECT_EQ (invalid.lane + invalid.scenes, "");
    EXPECT_EQ (invalid.findings, found ({ { "tracktion_clip_weg", 1 }, { "tracktion_taktart_unbekannt", 1 } }));

    // The map is usable this time. Beat 4 falls at 2 seconds, in the middle of a clip that runs
    // from 0 to 4, so the clip would span quarter and eighth beats and goes to a scene.
    const auto across = placed (clip, "<TEMPOSEQUENCE><TEMPO startBeat=\"0\" bpm=\"120\"/><TIMESIG startBeat=\"0\" numerator=\"4\" denominator=\"4\"/>"
                                      "<TIMESIG startBeat=\"4\" numerator=\"3\" denominator=\"8\"/></TEMPOSEQUENCE>");
    EXPECT_EQ (across.lane, "");
    EXPECT_EQ (across.findings, found ({ { "tracktion_clip_als_szene", 1 }, { "tracktion_clip_ueber_taktwechsel", 1 } }));
}

TEST (TracktionMidiClips, ScenesCountFromZeroAndAudioScenesFollow)
{
    // Both MIDI clips lack an offset and therefore become scenes 0 and 1. The audio scene has a
    // prefix of its own but continues the same count, hence 2.
    const auto result = placed (midiClip ("start=\"0\" length=\"1\"", oneNote) + midiClip ("start=\"1\" length=\"1\"", oneNote)
                                + "<AUDIOCLIP start=\"0\" length=\"1\" source=\"/a.wav\"/>");
    EXPECT_NE (result.scenes.find ("<Scene id=\"tracktion_scene_1\">"), std::string::npos);
    EXPECT_NE (result.scenes.find ("<Scene id=\"tracktion_audio_scene_2\">"), std::string::npos);
}
} // namespace
