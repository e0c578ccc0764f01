/*
 * Builds project files from JSON fragments, reads them with the reader and passes the result to
 * the converter, then compares the XML tree, findings, instrument samples and devices. The helpers
 * flatten findings to text, so one comparison covers code, detail, count and order. Sample lookups
 * go through a fake disk that also records the paths asked. Sources the converter cannot fully
 * represent must still give a project, with the loss reported as a finding.
 */
#include "Core/Formats/Mpc/Mpc3Convert.h"
#include "Core/Formats/Mpc/Mpc3Reader.h"
#include "../TreeXml.h"
#include "Mpc3Writer.h"

#include <gtest/gtest.h>

#include <set>

namespace
{
using namespace tonvik::test::mpc3;
using tonvik::XmlNode;
using tonvik::test::xml;

// Sample names in the project are relative; the expected paths below are this folder, a slash and
// the name.
const std::string dataFolder = "/music/Song_[ProjectData]";

// A failed read is reported by the expectation, and the empty project then lets the test run on
// instead of reading an empty optional.
tonvik::Mpc3Project projectOf (const std::string& members)
{
    const auto bytes = file (members);
    auto read = tonvik::readMpc3 (bytes.data(), bytes.size());
    EXPECT_EQ (read.error, "");
    return read.project.value_or (tonvik::Mpc3Project {});
}

/** Answers that the listed paths exist, and records every path asked. */
struct Disk
{
    // Full paths with the data folder in front, since the converter asks for them in that form.
    std::set<std::string> files;
    // A vector rather than a set, so repeated questions stay visible and can be counted.
    std::vector<std::string> asked;

    // The returned function keeps a pointer to this object, so the Disk must stay alive and in
    // place until the conversion is done.
    tonvik::SampleLookup lookup()
    {
        return [this] (const std::string& path)
        {
            asked.push_back (path);
            return tonvik::SampleFile { files.contains (path), std::nullopt };
        };
    }
};

// Without a lookup the converter lists no instrument samples, so tests about notes and tempo can
// leave it out.
tonvik::MpcConversion converted (const std::string& members, const tonvik::SampleLookup& lookup = {})
{
    return tonvik::convertMpc3 (projectOf (members), dataFolder, lookup);
}

// Gives one line per finding as code, detail and count, with a dash when there is no count. The
// order is kept, so comparing the whole list also proves that nothing else was reported.
std::vector<std::string> findingsOf (const tonvik::MpcConversion& conversion)
{
    std::vector<std::string> out;
    for (const auto& f : conversion.findings)
        out.push_back (f.code + ": " + f.detail + " (" + (f.count ? std::to_string (*f.count) : "-") + ")");
    return out;
}

/** The finding of that code, or "-" when there is none. */
std::string findingOf (const tonvik::MpcConversion& conversion, const std::string& code)
{
    // The first match wins, which is enough for tests that care about one code and not about the
    // others in the list.
    for (const auto& f : conversion.findings)
        if (f.code == code)
            return f.detail + " (" + (f.count ? std::to_string (*f.count) : "-") + ")";
    return "-";
}

// A missing child gives a shared empty node, so calls can be nested along a path without a null
// check at each step. The reference otherwise points into the given tree, which must outlive it.
const XmlNode& child (const XmlNode& node, const std::string& name)
{
    static const XmlNode none;
    const auto* found = tonvik::firstChild (node, name);
    return found != nullptr ? *found : none;
}

// The marker text keeps a missing attribute apart from one that is present but empty.
std::string attribute (const XmlNode& node, const std::string& name)
{
    const auto* value = node.findAttribute (name);
    return value != nullptr ? *value : "(none)";
}

/** A matrix clip that plays [0, 3840). */
std::string rowClip (const std::string& key, const std::vector<std::string>& events)
{
    return clip (key, events, R"("startPulses":0,"endPulses":3840,"loop":false)");
}

TEST (Mpc3Conversion, SequencesAndMatrixRowsBecomeScenes)
{
    // Keys 3 and 1 are listed in reverse, and two sequences have no key. Scenes come sorted by key
    // first, then the keyless ones, whose ids use their place in the list counted from one: x3 and
    // x4. The first matrix row is an object with name and tempo; the second is a plain list and is
    // named after its number, Matrix 2.
    const auto conversion = converted (
        R"("version":12,"masterTempoEnabled":false,"sequences":)"
        + array ({ sequence (3, "Three", { clip ("Bass", { note (0, 40) }) }), sequence (1, "One", { clip ("Drums", { note (960) }) }),
                   sequence (std::nullopt, "Third", { clip ("Drums", { note (0) }) }), sequence (std::nullopt, "Fourth", { clip ("Keys", { note (0, 60) }) }) })
        + R"(,"sharedClipMatrixData":[{"name":"A","optionalTempo":100,"clips":[)" + rowClip ("Bass", { note (0, 41) }) + "]},[" + rowClip ("Drums", { note (480) })
        + R"(]],"tracks":)" + array ({ track ("Drums"), track ("Bass"), track ("Keys") }) + R"(,"samples":[])");
    ASSERT_TRUE (conversion.project);
    const auto& project = *conversion.project;
    EXPECT_EQ (xml (child (project, "Application")), R"(<Application name="MPC" version="3.3.0.0"/>)");
    EXPECT_EQ (xml (child (project, "Transport")), R"(<Transport><TimeSignature numerator="4" denominator="4"/></Transport>)")
        << "the lead sequence has no tempo switched on";
    EXPECT_EQ (xml (child (project, "Structure")),
               R"(<Structure><Track id="mpc3_track_0" name="Drums" contentType="notes"/><Track id="mpc3_track_1" name="Bass" contentType="notes"/>)"
               R"(<Track id="mpc3_track_2" name="Keys" contentType="notes"/></Structure>)")
        << "tracks numbered in the order they first receive notes";
    EXPECT_EQ (tonvik::firstChild (project, "Arrangement"), nullptr);

    const auto& scenes = child (project, "Scenes").children;
    std::vector<std::string> ids;
    for (const auto& scene : scenes)
        ids.push_back (attribute (scene, "id") + " " + attribute (scene, "name"));
    EXPECT_EQ (ids, (std::vector<std::string> { "mpc3_scene_1 One", "mpc3_scene_3 Three", "mpc3_scene_x3 Third", "mpc3_scene_x4 Fourth",
                                                "mpc3_row_0 Matrix A", "mpc3_row_1 Matrix 2" }));
    ASSERT_EQ (scenes.size(), 6u);
    // Times are in beats of 960 pulses: the note at 960 lands on 1 and its length of 480 becomes
    // 0.5. The duration of 8 beats is that of the sequence.
    EXPECT_EQ (xml (scenes[0]), R"(<Scene id="mpc3_scene_1" name="One"><Lanes><ClipSlot id="mpc3_scene_1_0" track="mpc3_track_0">)"
                                R"(<Clip time="0" duration="8"><Notes><Note time="1" duration="0.5" key="36" vel="0.5"/></Notes></Clip></ClipSlot></Lanes></Scene>)");
    for (std::size_t i = 0; i < 4; ++i)
        EXPECT_EQ (attribute (child (child (child (scenes[i], "Lanes"), "ClipSlot"), "Clip"), "duration"), "8") << i;
    // A matrix row has no length of its own, so its clip carries no duration. The slot id ends in
    // the track number, 1 for Bass, not in the place within the row.
    EXPECT_EQ (xml (scenes[4]), R"(<Scene id="mpc3_row_0" name="Matrix A"><Lanes><ClipSlot id="mpc3_row_0_1" track="mpc3_track_1">)"
                                R"(<Clip time="0"><Notes><Note time="0" duration="0.5" key="41" vel="0.5"/></Notes></Clip></ClipSlot></Lanes></Scene>)");

    // The row's tempo counts as a difference while the master tempo is off.
    EXPECT_EQ (findingsOf (conversion), (std::vector<std::string> { "mpc_tempo_je_sequenz: 100 BPM, ? BPM (4)" }));
}

TEST (Mpc3Conversion, SceneNamesOfRepeatedKeysAndOfNotesOnOneTrack)
{
    // Both sequences have key 5. The second cannot reuse the id and falls back to its place in the
    // list, x2.
    const auto conversion = converted (R"("version":28,"masterTempoEnabled":true,"masterTempo":120,"sequences":)"
                                       + array ({ sequence (5, "A", { clip ("Drums", { note (0) }), clip ("Drums", { note (960) }) }),
                                                  sequence (5, "B", { clip ("Drums", { note (0) }) }) })
                                       + R"(,"tracks":[{"name":"Drums"}],"samples":[])");
    const auto& scenes = child (*conversion.project, "Scenes").children;
    ASSERT_EQ (scenes.size(), 2u);
    EXPECT_EQ (attribute (scenes[1], "id"), "mpc3_scene_x2");
    const auto& lanes = child (scenes[0], "Lanes");
    ASSERT_EQ (lanes.children.size(), 1u) << "two clips of one track share a slot";
    EXPECT_EQ (child (child (lanes.children[0], "Clip"), "Notes").noteRecords.size(), 2u);
    EXPECT_EQ (xml (child (*conversion.project, "Transport")), R"(<Transport><Tempo unit="bpm" value="120"/><TimeSignature numerator="4" denominator="4"/></Transport>)");
    EXPECT_EQ (findingsOf (conversion), std::vector<std::string> {}) << "version 28 is known; the master tempo hides sequence tempos";
}

TEST (Mpc3Conversion, TempoTimeSignatureLengthAndVersion)
{
    // Makes a project of one sequence with one note on one track, so each case varies only the top
    // members or the members of that sequence.
    const auto one = [] (const std::string& top, const std::string& more = fourFour)
    {
        return top + R"(,"sequences":)" + array ({ sequence (1, "One", { clip ("Drums", { note (0) }) }, more) }) + R"(,"tracks":[{"name":"Drums"}],"samples":[])";
    };
    const std::string tempo120 = fourFour + R"(,"bpm":120,"tempoEnable":true)";
    // Each findings list is complete, so an empty one means that the case must report nothing. A
    // denominator is 3840 divided by the beat length: 960 gives 4 and 480 gives 8, but 720 gives
    // no whole number and so no signature. A master tempo that is switched off is ignored, hence
    // 120 from the sequence and not 90. If the switch itself is missing, neither tempo is used.
    const struct
    {
        const char* name;
        std::string members;
        std::string transport;
        std::vector<std::string> findings;
    } cases[] = {
        { "master tempo 0", one (R"("version":12,"masterTempoEnabled":true,"masterTempo":0)"), R"(<TimeSignature numerator="4" denominator="4"/>)",
          { "mpc_mastertempo_unbekannt: Wert 0 (1)" } },
        { "master tempo missing", one (R"("version":12,"masterTempoEnabled":true)"), R"(<TimeSignature numerator="4" denominator="4"/>)",
          { "mpc_mastertempo_unbekannt: Wert fehlt (1)" } },
        { "no switch", one (R"("version":12)", tempo120), R"(<TimeSignature numerator="4" denominator="4"/>)", { "mpc_mastertempo_unbekannt: Schalter fehlt (1)" } },
        { "lead tempo", one (R"("version":12,"masterTempoEnabled":false,"masterTempo":90)", tempo120),
          R"(<Tempo unit="bpm" value="120"/><TimeSignature numerator="4" denominator="4"/>)", {} },
        { "lead tempo off", one (R"("version":12,"masterTempoEnabled":false)", fourFour + R"(,"bpm":120,"tempoEnable":false)"),
          R"(<TimeSignature numerator="4" denominator="4"/>)", {} },
        { "beat length 720", one (R"("version":12,"masterTempoEnabled":false)", R"("timeSignatureTrack":{"timeSignatures":[{"beatsPerBar":4,"beatLength":720,"barStart":0}]},"lengthBars":2)"),
          "", {} },
        { "1000 beats", one (R"("version":12,"masterTempoEnabled":false)", R"("timeSignatureTrack":{"timeSignatures":[{"beatsPerBar":1000,"beatLength":960,"barStart":0}]},"lengthBars":2)"),
          "", {} },
        { "eighths and a change", one (R"("version":12,"masterTempoEnabled":false)", R"("timeSignatureTrack":{"timeSignatures":[{"beatsPerBar":7,"beatLength":480,"barStart":0},{"beatsPerBar":4,"beatLength":960,"barStart":1}]},"lengthBars":2)"),
          R"(<TimeSignature numerator="7" denominator="8"/>)", { "mpc_taktartwechsel_nicht_gelesen: 1 Sequenzen (1)" } },
        { "pulses differ", one (R"("version":12,"masterTempoEnabled":false)", fourFour + R"(,"lengthPulses":7000)"), R"(<TimeSignature numerator="4" denominator="4"/>)",
          { "mpc_sequenzlaenge_unbekannt: 1 Sequenzen (1)" } },
        { "no signature at bar 0", one (R"("version":12,"masterTempoEnabled":false)", R"("timeSignatureTrack":{"timeSignatures":[{"beatsPerBar":4,"beatLength":960,"barStart":2}]},"lengthBars":2)"),
          "", { "mpc_sequenzlaenge_unbekannt: 1 Sequenzen (1)" } },
        { "version 21", one (R"("version":21,"masterTempoEnabled":false)"), R"(<TimeSignature numerator="4" denominator="4"/>)", { "mpc_version_unbekannt: 21 (1)" } },
        { "no version", one (R"("masterTempoEnabled":false)"), R"(<TimeSignature numerator="4" denominator="4"/>)", { "mpc_version_unbekannt: ? (1)" } },
    };
    // An unknown or missing version is only reported; the conversion still runs and yields a
    // project, which the checks rely on.
    for (const auto& c : cases)
    {
        const auto conversion = converted (c.members);
        // The Transport element is expected even when there is neither tempo nor signature, and
        // then it is empty.
        EXPECT_EQ (xml (child (*conversion.project, "Transport")), c.transport.empty() ? "<Transport/>" : "<Transport>" + c.transport + "</Transport>") << c.name;
        EXPECT_EQ (findingsOf (conversion), c.findings) << c.name;
    }

    // A 7000-pulse sequence has no length; 1000 beats of 960 pulses have one though no signature.
    const auto pulses = converted (one (R"("version":12,"masterTempoEnabled":false)", fourFour + R"(,"lengthPulses":7000)"));
    // Eight beats would be 7680 pulses, so the stated 7000 contradicts the bars. The clip then
    // gets no duration rather than one of the two values.
    EXPECT_EQ (attribute (child (child (child (child (*pulses.project, "Scenes"), "Scene"), "Lanes"), "ClipSlot").children[0], "duration"), "(none)");
    const auto wide = converted (one (R"("version":12,"masterTempoEnabled":false)", R"("timeSignatureTrack":{"timeSignatures":[{"beatsPerBar":1000,"beatLength":960,"barStart":0}]},"lengthBars":2)"));
    // Two bars of 1000 beats give 2000; the length does not depend on whether the signature can be
    // written.
    EXPECT_EQ (attribute (child (child (child (child (*wide.project, "Scenes"), "Scene"), "Lanes"), "ClipSlot").children[0], "duration"), "2000");
}

TEST (Mpc3Conversion, TemposThatDiffer)
{
    // A sequence's tempo counts only with its switch on, so both members are set together here.
    const auto tempo = [] (int bpm) { return fourFour + R"(,"bpm":)" + std::to_string (bpm) + R"(,"tempoEnable":true)"; };
    const auto two = converted (R"("version":12,"masterTempoEnabled":false,"sequences":)"
                                + array ({ sequence (1, "A", { clip ("Drums", { note (0) }) }, tempo (120)), sequence (2, "B", { clip ("Drums", { note (0) }) }, tempo (90)) })
                                + R"(,"tracks":[{"name":"Drums"}],"samples":[])");
    // The count in brackets is the number of sequences, here 2, not the number of tempos.
    EXPECT_EQ (findingOf (two, "mpc_tempo_je_sequenz"), "120 BPM, 90 BPM (2)");

    const auto sameRow = converted (R"("version":12,"masterTempoEnabled":false,"sequences":)" + array ({ sequence (1, "A", { clip ("Drums", { note (0) }) }, tempo (120)) })
                                    + R"(,"sharedClipMatrixData":[{"optionalTempo":120,"clips":[]}],"tracks":[{"name":"Drums"}],"samples":[])");
    EXPECT_EQ (findingOf (sameRow, "mpc_tempo_je_sequenz"), "120 BPM (1)") << "a row's own tempo counts even when it is the same";

    // There are no sequences, so the count is 0 although the row's tempo is named. The text leaves
    // out the tempo switch, and looking up a single code keeps this check independent of other
    // findings.
    const auto onlyRow = converted (R"("version":12,"sequences":[],"sharedClipMatrixData":[{"optionalTempo":100,"clips":[]}],"samples":[])");
    EXPECT_EQ (findingOf (onlyRow, "mpc_tempo_je_sequenz"), "100 BPM (0)");
    // A row without clips makes no scene, and without scenes the whole element is left out.
    EXPECT_EQ (tonvik::firstChild (*onlyRow.project, "Scenes"), nullptr);
}

TEST (Mpc3Conversion, NotesThatAreDroppedOrCounted)
{
    // A loop that is on but has no end gives no usable window, so both notes count as unreadable
    // rather than as outside.
    const auto loopTrueNoEnd = clip ("Drums", { note (0), note (10) }, R"("loopStartPulses":0,"loop":true)");
    // The window is half open: with start and end both at 960 it is empty, and even the note at
    // 960 falls outside.
    const auto emptyWindow = clip ("Drums", { note (960) }, R"("startPulses":960,"endPulses":960,"loop":false)");
    // With the loop on, the loop points are the window, here [960, 1920). The notes at 900 and
    // 1920 fall outside and only the one at 960 plays.
    const auto window = clip ("Drums", { note (900), note (960), note (1920) }, R"("loopStartPulses":960,"loopEndPulses":1920,"loop":true)");
    // Each event lands in one finding at most. The muted note also has a probability of 50 but
    // counts only as muted, so the chance finding stays at 1. The object with nothing but a time
    // is the one event of unknown kind.
    const auto conversion = converted (
        R"("version":12,"masterTempoEnabled":false,"sequences":)"
        + array ({ sequence (1, "One", { clip ("Drums", { note (0, 36, 480, "0"), note (0, 128), note (0, 36, 0), note (0, 36, 480, "1"),
                                                          note (0, 36, 480, "0.5", R"(,"probability":50)"),
                                                          R"({"time":0,"muted":true,"note":{"note":36,"length":480,"velocity":0.5,"probability":50}})",
                                                          R"({"time":0,"audio":{}})", R"({"time":0,"automation":{}})", R"({"time":0})" }),
                                         clip ("Twice", { note (0) }) }) })
        + R"(,"sharedClipMatrixData":[[)" + list ({ loopTrueNoEnd, emptyWindow, window }) + R"(]],"tracks":)"
        + array ({ track ("Drums"), track ("Twice"), track ("Twice") }) + R"(,"samples":[])");
    const auto& scenes = child (*conversion.project, "Scenes").children;
    // All three row clips belong to one row and one track, so they add a single scene, filled by
    // the one note that survives.
    ASSERT_EQ (scenes.size(), 2u);
    EXPECT_EQ (xml (child (child (child (scenes[0], "Lanes"), "ClipSlot"), "Clip")),
               R"(<Clip time="0" duration="8"><Notes><Note time="0" duration="0.5" key="36" vel="1"/><Note time="0" duration="0.5" key="36" vel="0.5"/></Notes></Clip>)")
        << "velocity 1 and the note of chance play";
    // The window starts at 960, yet the note stays at beat 1 and is not moved to 0.
    EXPECT_EQ (xml (child (child (child (scenes[1], "Lanes"), "ClipSlot"), "Clip")),
               R"(<Clip time="0"><Notes><Note time="1" duration="0.5" key="36" vel="0.5"/></Notes></Clip>)")
        << "a matrix note keeps its time in the clip";
    // The six unreadable notes are one each for velocity, key, length and the shared track name,
    // plus two from the loop without an end. The three outside the window are one from the empty
    // window and two from the loop.
    EXPECT_EQ (findingsOf (conversion), (std::vector<std::string> { "mpc_noten_unlesbar: 6 Noten (6)", "mpc_ereignisse_nicht_gelesen: 1 Ereignisse (1)",
                                                                    "mpc3_noten_stumm: 1 Noten (1)", "mpc3_notenspiel_nicht_gelesen: 1 Noten (1)",
                                                                    "mpc3_clip_ausschnitt_nicht_gelesen: 3 Noten ausserhalb des Fensters (3)",
                                                                    "mpc3_automation_nicht_gelesen: 1 Automationspunkte (1)",
                                                                    "mpc3_audio_nicht_gelesen: 1 Audio-Ereignisse (1)" }))
        << "unreadable: velocity 0, key 128, length 0, the clip of a name two tracks share, and the loop without its end";
}

TEST (Mpc3Conversion, LayoutFindings)
{
    // In a matrix row a window only filters notes, but in a sequence a clip that starts late
    // counts as an unknown layout.
    const auto offset = clip ("Drums", { note (0) }, R"("startPulses":960)");
    // The note sits exactly on the end, which the half-open window already excludes.
    const auto past = clip ("Drums", { note (1920) }, R"("startPulses":0,"endPulses":1920)");
    // The first sequence has a second, empty clip map, and the last entry is the bare number 5;
    // each adds one to the unknown parts. Notes of the two odd clips bring no note finding of
    // their own, as the complete list shows.
    const auto conversion = converted (
        R"("version":12,"masterTempoEnabled":false,"sequences":[)"
        + list ({ R"({"key":1,"value":{"name":"Maps",)" + fourFour + R"(,"trackClipMaps":[[)" + list ({ offset, past }) + "],[]]}}",
                  sequence (2, "Empty", {}), "5" })
        + R"(],"tracks":)" + array ({ track ("Drums", "{}"), R"({"name":"Arranged","arrangementClipMap":[1]})" })
        + R"(,"songs":[{"items":[1]}],"samples":[])");
    EXPECT_EQ (findingsOf (conversion), (std::vector<std::string> { "mpc3_matrix_unbekannt: 4 Teile (4)", "mpc_sequenzen_ohne_inhalt: 2 Sequenzen (2)",
                                                                    "mpc3_songs_nicht_gelesen: 1 Songs (1)", "mpc3_arrangement_nicht_gelesen: 1 Spuren (1)" }))
        << "two offset clips, two clip maps in one sequence and the sequence that is a number";

    // Clips find their track by name. When two tracks share it the target is unclear, so the note
    // is dropped instead of going to either one. That leaves the sequence without content, and
    // neither a track nor a scene is made.
    const auto duplicates = converted (R"("version":12,"masterTempoEnabled":false,"sequences":)" + array ({ sequence (1, "One", { clip ("Twice", { note (0) }) }) })
                                       + R"(,"tracks":[{"name":"Twice"},{"name":"Twice"}],"samples":[])");
    EXPECT_TRUE (child (*duplicates.project, "Structure").children.empty());
    EXPECT_EQ (tonvik::firstChild (*duplicates.project, "Scenes"), nullptr);
    EXPECT_EQ (findingsOf (duplicates), (std::vector<std::string> { "mpc_noten_unlesbar: 1 Noten (1)", "mpc_sequenzen_ohne_inhalt: 1 Sequenzen (1)" }));
}

TEST (Mpc3Conversion, InstrumentSamples)
{
    // The first pad stores its layers as numbered members, the second as a plain list; both forms
    // must be read. Pad numbers count from one while the note map counts from value0, so pad 1
    // gets key 37 and pad 2 gets key 38.
    const auto drum = R"({"type":0,"padNoteMap":{"noteForPad":{"value0":37,"value1":38}},"drum":{"instruments":[)"
                      R"({"layers":{"value0":{"sampleFile":"Kick.wav"},"value2":{"sampleFile":"Lost.wav"}}},)"
                      R"({"layersv":[{"sampleFile":"Gone.wav"},{"sampleFile":"Sub/Snare.wav"},{"sampleFile":"Kick.wav"}]}]}})";
    // The first keygroup has its low note above its high note. It loses the key range but keeps
    // its sample, while the second gives 48-60.
    const auto keys = R"({"type":1,"drum":{"instruments":[{"lowNote":60,"highNote":48,"layersv":[{"sampleFile":"Pad.wav"}]},)"
                      R"({"lowNote":48,"highNote":60,"layersv":[{"sampleFile":"Pad.wav"},{"sampleFile":"Gone.wav"}]}]}})";
    const auto other = R"({"type":2,"drum":{"instruments":[{"layersv":[{"sampleFile":"Clip.wav"}]}]}})";
    // Clip.wav is used only by the program of type 2, and the last entry is a full path although
    // its file name is Kick.wav. Those are the two samples reported as being on no pad.
    const auto members = R"("version":12,"masterTempoEnabled":false,"sequences":)" + array ({ sequence (1, "One", { clip ("Kit", { note (0) }) }) })
                         + R"(,"tracks":)" + array ({ track ("Kit", drum), track ("Keys", keys), track ("Audio", other) })
                         + R"(,"samples":[{"path":"Kick.wav"},{"path":"Pad.wav"},{"path":"Clip.wav"},{"path":"/full/Kick.wav"}])";
    // Gone.wav is left out here, which makes it the missing file of this test.
    Disk disk { { dataFolder + "/Kick.wav", dataFolder + "/Pad.wav" }, {} };
    const auto conversion = converted (members, disk.lookup());

    std::vector<std::string> samples;
    // The high key is read whenever the low key is set, so the converter must fill both or
    // neither.
    for (const auto& s : conversion.instrumentSamples)
        samples.push_back (s.path + " " + s.external.value_or ("-") + " " + s.trackDawId.value_or ("-") + " " + s.device + " " + s.part + " "
                           + (s.keyLow ? std::to_string (*s.keyLow) + "-" + std::to_string (*s.keyHigh) : "no keys"));
    EXPECT_EQ (samples, (std::vector<std::string> { dataFolder + "/Kick.wav true mpc3_track_0 mpc_pad 1 37-37",
                                                    dataFolder + "/Kick.wav true mpc3_track_0 mpc_pad 2 38-38",
                                                    dataFolder + "/Pad.wav true - mpc_keygroup 1 no keys",
                                                    dataFolder + "/Pad.wav true - mpc_keygroup 2 48-60" }))
        << "only the first numbered layer; keygroups without notes have no track";
    // Gone.wav is used by a pad and by a keygroup, but missing files are reported once per path.
    ASSERT_EQ (conversion.audio.size(), 1u) << "the missing file once";
    EXPECT_EQ (conversion.audio[0], (tonvik::MissingSampleRef { dataFolder + "/Gone.wav", "", "", "", "Gone.wav" }));
    // The answer is not shared between programs: pad 2 of Kit and keygroup 2 of Keys each ask for
    // the path.
    EXPECT_EQ (std::count (disk.asked.begin(), disk.asked.end(), dataFolder + "/Gone.wav"), 2) << "asked once per program and pad";
    // The unreadable name is Sub/Snare.wav, which contains a folder; it is counted and never
    // becomes a path.
    EXPECT_EQ (findingsOf (conversion), (std::vector<std::string> { "mpc_samplename_unlesbar: 1 Samples (1)", "mpc_samples_ohne_pad: 2 Samples (2)" }))
        << "the clip of a program of type 2 and a full path are on no pad";

    const auto noList = converted (R"("version":12,"masterTempoEnabled":false,"sequences":[],"tracks":)" + array ({ track ("Kit", drum) }));
    // Without a samples list nothing can be compared, so the finding says so and has no count,
    // shown as the dash.
    EXPECT_EQ (findingOf (noList, "mpc_samples_ohne_pad"), "Sampleliste nicht lesbar (-)");
    EXPECT_TRUE (noList.instrumentSamples.empty()) << "no lookup, no samples";
}

TEST (Mpc3Conversion, Devices)
{
    // Two effects on the first pad and three on the second make the 5 of the last check. They are
    // only counted and never listed as devices.
    const auto pads = R"("drum":{"instruments":[{)" + inserts ({ effect (0), effect (1) }) + "},{" + inserts ({ effect (0), effect (1), effect (2) }) + "}]}";
    // Kit's insert list starts with a number, which is skipped. Reverb still gets slot 0, because
    // the slot comes from the effect's own index and not from its place in the list.
    const auto conversion = converted (
        R"("version":12,"masterTempoEnabled":false,"sequences":)" + array ({ sequence (1, "One", { clip ("Kit", { note (0) }) }) }) + R"(,"tracks":)"
        + array ({ track ("Kit", R"({"name":"Kit program","type":0,)" + pads + "," + inserts ({ "5", effect (0) }) + "}"),
                   track ("Silent", "{" + inserts ({ effect (4, "Delay") }, R"("insertsEnabled":false)") + "}"),
                   track ("Bus", R"({"name":"Bus program","type":8,)" + inserts ({ effect (1, "Comp") }) + "}") })
        + R"(,"mixer":{"input":{"name":"Input 1",)" + inserts ({ effect (2, "Gate") }) + R"(}},"samples":[])");

    std::vector<std::string> devices;
    for (const auto& d : conversion.devices)
        devices.push_back (d.name + " " + d.trackDawId.value_or ("-") + " [" + d.channel + "] " + (d.slot ? std::to_string (*d.slot) : "-") + " "
                           + (d.enabled ? (*d.enabled ? "on" : "off") : "-") + " " + d.format + " " + d.role.value_or ("-") + " " + d.pluginId);
    // Delay, with index 4 and the inserts switched off, is listed with neither slot nor on state.
    // Silent has no notes and therefore no track id. Comp and Gate belong to a bus and a mixer
    // input, so they carry that channel's name instead of a track.
    EXPECT_EQ (devices, (std::vector<std::string> { "Reverb mpc3_track_0 [] 0 on builtin audioFX builtin:mpc:Reverb",
                                                    "Delay - [] - - builtin audioFX builtin:mpc:Delay",
                                                    "Comp - [Bus program] 1 on builtin audioFX builtin:mpc:Comp",
                                                    "Gate - [Input 1] 2 on builtin audioFX builtin:mpc:Gate" }));
    EXPECT_EQ (findingOf (conversion, "mpc_pad_effekte_nicht_gelesen"), "Effekte an Pads (5)");
}
} // namespace
