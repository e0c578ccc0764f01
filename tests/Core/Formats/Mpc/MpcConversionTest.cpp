/*
 * Runs the whole conversion from gathered input to project tree, findings, samples and devices,
 * and compares the results as text. The inputs come from Project::song(), which a test changes
 * before inputOf() turns it into the converter's input, while a Disk answers which samples exist.
 * One test checks the song project in full, one the same project without its samples, one a table
 * of small changes, and the last that two listed files of equal bytes give the same result as two
 * files that differ in bytes but not in content. Findings are compared in order, so a converter
 * that reports them in another order fails here.
 */
#include "Core/Formats/Mpc/MpcConvert.h"
#include "../FindingPrinter.h"
#include "../TreeXml.h"
#include "MpcInputs.h"

#include <gtest/gtest.h>

#include <functional>

namespace
{
using namespace tonvik::test::mpc;
using tonvik::XmlNode;
using tonvik::test::xml;

// Returns an empty node when there is no such child, so that calls can be nested and a missing
// element shows up as a failed comparison instead of a null access. The empty node is static
// because the caller receives a reference to it.
const XmlNode& child (const XmlNode& node, const std::string& name)
{
    static const XmlNode none;
    const auto* found = tonvik::firstChild (node, name);
    return found != nullptr ? *found : none;
}

// Turns a finding into one line such as "mpc_weitere_songs: 1 Songs (1)", with "-" in the brackets
// when it has no count. The order of the findings is kept.
std::vector<std::string> findingsOf (const tonvik::MpcConversion& conversion)
{
    std::vector<std::string> out;
    for (const auto& f : conversion.findings)
        out.push_back (f.code + ": " + f.detail + " (" + (f.count ? std::to_string (*f.count) : "-") + ")");
    return out;
}

// Both samples of the song project exist here, so a finding about missing sound in a test that
// uses this disk points to the conversion.
Disk songDisk()
{
    return { { "/music/Samples/Kick.wav", "/music/Samples/Loop.wav" }, {} };
}

TEST (MpcConversion, TheSongProject)
{
    auto disk = songDisk();
    const auto conversion = tonvik::convertMpc (inputOf (Project::song()), disk.lookup());
    ASSERT_TRUE (conversion.project);
    const auto& project = *conversion.project;
    EXPECT_EQ (findingsOf (conversion), std::vector<std::string> {});
    EXPECT_EQ (xml (child (project, "Application")), R"(<Application name="MPC" version="2.11.3"/>)");
    EXPECT_EQ (xml (child (project, "Transport")),
               R"(<Transport><Tempo unit="bpm" value="120"/><TimeSignature numerator="4" denominator="4"/></Transport>)");
    // The Drums track has levels and a way to the submix, while the Loop track has no Channel at
    // all. The submix stands after the tracks.
    EXPECT_EQ (xml (child (project, "Structure")),
               R"(<Structure><Track id="mpc_track_0" name="Drums" contentType="notes">)"
               R"(<Channel destination="mpc_submix_1"><Volume unit="linear" value="1"/><Pan unit="normalized" value="0.5"/></Channel></Track>)"
               R"(<Track id="mpc_track_1" name="Loop" contentType="audio"/>)"
               R"(<Channel id="mpc_submix_1" role="submix" name="Drums Bus"/></Structure>)");

    // The velocity is written as a share of 127: 100 / 127 is 0.7874015748031497.
    const std::string kickNotes = R"(<Notes><Note time="0" duration="0.5" key="37" vel="0.7874015748031497"/></Notes>)";
    const std::string loopAudio = R"(<Audio duration="1" sampleRate="48000" channels="2"><File path="/music/Samples/Loop.wav" external="true"/></Audio>)";
    // The clip of a slot spans the whole sequence, two bars of 4/4 or 8 beats. Notes stand
    // directly in it, whereas audio clips need a Clips level of their own, because they have their
    // own time and length. Slot ids join the scene number and the track number, so mpc_scene_2_1
    // is track 1 in scene 2.
    EXPECT_EQ (xml (child (project, "Scenes")),
               R"(<Scenes><Scene id="mpc_scene_1" name="Verse"><Lanes>)"
               R"(<ClipSlot id="mpc_scene_1_0" track="mpc_track_0"><Clip time="0" duration="8">)" + kickNotes + "</Clip></ClipSlot></Lanes></Scene>"
               R"(<Scene id="mpc_scene_2" name="Chorus"><Lanes>)"
               R"(<ClipSlot id="mpc_scene_2_0" track="mpc_track_0"><Clip time="0" duration="8">)" + kickNotes + "</Clip></ClipSlot>"
               R"(<ClipSlot id="mpc_scene_2_1" track="mpc_track_1"><Clip time="0" duration="8"><Clips>)"
               R"(<Clip time="0" duration="2" contentTimeUnit="seconds" name="Loop">)" + loopAudio + "</Clip></Clips></Clip></ClipSlot>"
               "</Lanes></Scene></Scenes>");
    // The song plays Verse twice and then Chorus, so the clips start at 0, 8 and 16. Here the
    // audio clip stands directly in the lane of its track, moved to beat 16. Its sample lasts 1
    // second, which is 2 beats at 120 BPM.
    EXPECT_EQ (xml (child (project, "Arrangement")),
               R"(<Arrangement><Lanes><Clips track="mpc_track_0">)"
               R"(<Clip time="0" duration="8" name="Verse">)" + kickNotes + "</Clip>"
               R"(<Clip time="8" duration="8" name="Verse">)" + kickNotes + "</Clip>"
               R"(<Clip time="16" duration="8" name="Chorus">)" + kickNotes + "</Clip></Clips>"
               R"(<Clips track="mpc_track_1"><Clip time="16" duration="2" contentTimeUnit="seconds" name="Loop">)" + loopAudio
               + "</Clip></Clips></Lanes></Arrangement>");

    ASSERT_EQ (conversion.instrumentSamples.size(), 1u);
    const auto& kick = conversion.instrumentSamples[0];
    EXPECT_EQ (kick.path, "/music/Samples/Kick.wav");
    EXPECT_EQ (kick.external, "true");
    EXPECT_EQ (kick.trackDawId, "mpc_track_0");
    EXPECT_EQ (kick.device, "mpc_pad");
    EXPECT_EQ (kick.part, "1");
    // A drum pad sounds on a single note, so both ends of the key range are the same.
    EXPECT_EQ (kick.keyLow, 37);
    EXPECT_EQ (kick.keyHigh, 37);

    ASSERT_EQ (conversion.devices.size(), 1u);
    const auto& reverb = conversion.devices[0];
    EXPECT_EQ (reverb.pluginId, "builtin:mpc:Reverb");
    EXPECT_EQ (reverb.format, "builtin");
    // The reverb belongs to a mixer channel, so it carries the channel's name and no track id.
    EXPECT_EQ (reverb.channel, "Drums Bus");
    EXPECT_EQ (reverb.trackDawId, std::nullopt);
    EXPECT_EQ (reverb.slot, 0);
    EXPECT_EQ (reverb.role, "audioFX");
    EXPECT_TRUE (conversion.audio.empty());
    // The loop is used in the scene and in the arrangement, yet the disk is asked once.
    EXPECT_EQ (disk.asked["/music/Samples/Loop.wav"], 1) << "one question per path";
}

TEST (MpcConversion, MissingSamplesAreRecordedOncePerPath)
{
    Disk nothing;
    const auto conversion = tonvik::convertMpc (inputOf (Project::song()), nothing.lookup());
    // The loop has two records because it is used in two places: one names the slot in scene 2,
    // the other the track and beat 16 of the arrangement. The kick belongs to a program, so its
    // record has neither a track nor a place. The findings below count the two audio clips and
    // leave the kick out.
    ASSERT_EQ (conversion.audio.size(), 3u);
    EXPECT_EQ (conversion.audio[0], (tonvik::MissingSampleRef { "/music/Samples/Loop.wav", "", "", "mpc_scene_2_1", "Samples\\Loop.wav" }));
    EXPECT_EQ (conversion.audio[1], (tonvik::MissingSampleRef { "/music/Samples/Loop.wav", "mpc_track_1", "16", "", "Samples\\Loop.wav" }));
    EXPECT_EQ (conversion.audio[2], (tonvik::MissingSampleRef { "/music/Samples/Kick.wav", "", "", "", "Samples\\Kick.wav" }));
    EXPECT_TRUE (conversion.instrumentSamples.empty());
    EXPECT_EQ (findingsOf (conversion), (std::vector<std::string> { "mpc_audio_ohne_tonquelle: 2 Audio-Clips (2)",
                                                                    "mpc_audioclip_laenge_unbekannt: 2 Audio-Clips (2)" }));
    EXPECT_EQ (nothing.asked["/music/Samples/Loop.wav"], 1);
}

/** Sequences of two bars of 4/4 with the MIDI track and one note, at the given tempo. */
Bytes sequenceAt (std::uint32_t microsecondsPerBeat, std::uint8_t numerator = 4, std::uint8_t power = 2)
{
    Sequence s;
    // 60000000 / 666667 is 89.99996, which the findings show as 90 BPM; 500000 gives 120.
    s.microsecondsPerBeat = microsecondsPerBeat;
    s.numerator = numerator;
    // A MIDI file stores the lower number of a time signature as a power of two, so 2 stands for
    // quarters and 3 would stand for eighths.
    s.power = power;
    return s.bytes();
}

TEST (MpcConversion, Cases)
{
    // Puts a space after each id, which is why the expected strings end in one. A scene without an
    // id would be a null access here.
    const auto scenesOf = [] (const XmlNode& project)
    {
        std::string ids;
        for (const auto& scene : child (project, "Scenes").children)
            ids += *scene.findAttribute ("id") + " ";
        return ids;
    };
    const auto hasTempoAutomation = [] (const XmlNode& project)
    { return tonvik::firstChild (child (project, "Arrangement"), "TempoAutomation") != nullptr; };
    // A step counts sequences from 0 while the list and the file names count from 1: step "0"
    // plays 1.sxq and step "4" would play 5.sxq. The second value of a step is its number of
    // repeats.
    const auto songOf = [] (std::vector<SongStep> steps, std::string tempoIgnore = "False")
    { return Song { "Song 1", tempoIgnore, std::move (steps) }; };

    // A case changes the song project, lists the complete findings it expects and may look into
    // the tree. An empty check means that the findings alone matter. In the cases with an
    // unreadable song one bad step costs the whole arrangement, whichever steps around it are
    // good. The limit on repeats applies to their sum: 5000 + 5001 is refused, while 5000 + 5000
    // still gives 10000 clips.
    const struct
    {
        const char* what;
        std::function<void (Project&)> change;
        std::vector<std::string> findings;
        std::function<void (const XmlNode&)> check;
    } cases[] = {
        { "scenes in number order",
          [] (Project& p)
          {
              // The numbers are chosen so that sorting them as text would fail, since "12" comes
              // before "3" there.
              p.list.sequences = { { "12", "C" }, { "3", "A" }, { "7", "B" } };
              p.list.songs.clear();
              p.data = { { "12.sxq", Sequence().bytes() }, { "3.sxq", Sequence().bytes() }, { "7.sxq", Sequence().bytes() } };
          },
          {},
          [&] (const XmlNode& project) { EXPECT_EQ (scenesOf (project), "mpc_scene_3 mpc_scene_7 mpc_scene_12 "); } },
        { "two entries of one number keep their list order",
          [] (Project& p)
          {
              // The sort by number has to be stable: First moves to the front, while Second and
              // Again, both number 2, stay in the order of the list.
              p.list.sequences = { { "2", "Second" }, { "1", "First" }, { "2", "Again" } };
              p.list.songs.clear();
          },
          {},
          [] (const XmlNode& project)
          {
              const auto& scenes = child (project, "Scenes").children;
              ASSERT_EQ (scenes.size(), 3u);
              EXPECT_EQ (*scenes[1].findAttribute ("name"), "Second");
              EXPECT_EQ (*scenes[2].findAttribute ("name"), "Again");
          } },
        { "a sequence without content, an inactive one, a missing one",
          [] (Project& p)
          {
              Sequence empty;
              empty.midi[0].keys.clear();
              p.data["2.sxq"] = empty.bytes();
              // Entries 3 and 4 are both added without a file. Entry 3 is switched off and raises
              // nothing, so the finding counts entry 4 alone.
              p.list.sequences.push_back ({ "3", "Off", "true" });
              p.list.sequences.push_back ({ "4", "Gone" });
              p.list.songs.clear();
          },
          { "mpc_sequenzdatei_fehlt: 1 aktive Sequenzen (1)", "mpc_sequenzen_ohne_inhalt: 1 Sequenzen (1)" },
          [&] (const XmlNode& project) { EXPECT_EQ (scenesOf (project), "mpc_scene_1 "); } },
        { "a sequence file that is not one",
          [] (Project& p)
          {
              // A MIDI file begins with "MThd", so these four bytes are refused at the start. The
              // scene of sequence 1 has to survive that.
              p.data["2.sxq"] = bytesOf ("RIFF");
              p.list.songs.clear();
          },
          { "mpc_sequenzdatei_unlesbar: 1 aktive Sequenzen (1)" },
          [&] (const XmlNode& project) { EXPECT_EQ (scenesOf (project), "mpc_scene_1 "); } },
        { "a step with repeat 0",
          [&] (Project& p) { p.list.songs = { songOf ({ { "0", "1" }, { "1", "0" } }) }; },
          { "mpc_song_nicht_lesbar: Song Song 1 (1)" },
          [] (const XmlNode& project) { EXPECT_EQ (tonvik::firstChild (project, "Arrangement"), nullptr); } },
        { "a step of a sequence that is not there, a later song",
          [&] (Project& p) { p.list.songs = { Song { "Empty", "", {} }, songOf ({ { "4" } }), songOf ({ { "0" } }) }; },
          { "mpc_weitere_songs: 1 Songs (1)", "mpc_song_nicht_lesbar: Song Song 1 (1)" },
          [] (const XmlNode& project)
          {
              // The song without steps is passed over and not counted, the next one is taken, and
              // the one after it is the single further song of the finding. The chosen song is not
              // swapped for the later one, although that one could be read.
              EXPECT_EQ (tonvik::firstChild (project, "Arrangement"), nullptr);
              EXPECT_TRUE (child (project, "Transport").children.empty()) << "sequence 5 leads, and it was not read";
          } },
        { "more than 10000 repeats in all",
          [&] (Project& p) { p.list.songs = { songOf ({ { "0", "5000" }, { "1", "5001" } }) }; },
          { "mpc_song_nicht_lesbar: Song Song 1 (1)" },
          [] (const XmlNode& project) { EXPECT_EQ (tonvik::firstChild (project, "Arrangement"), nullptr); } },
        { "10000 repeats in all",
          [&] (Project& p) { p.list.songs = { songOf ({ { "0", "5000" }, { "1", "5000" } }) }; },
          {},
          [] (const XmlNode& project)
          { EXPECT_EQ (child (child (child (project, "Arrangement"), "Lanes"), "Clips").children.size(), 10000u); } },
        { "a song over 120 and 90 BPM",
          [&] (Project& p)
          {
              // Sequence 1 stays at 120 BPM, so the tempo changes where the song moves on to
              // sequence 2.
              p.data["2.sxq"] = sequenceAt (666667);
              p.list.songs = { songOf ({ { "0" }, { "1" } }) };
          },
          { "mpc_tempo_je_sequenz: 120 BPM, 90 BPM (2)" },
          [&] (const XmlNode& project) { EXPECT_TRUE (hasTempoAutomation (project)); } },
        { "the same song under the master tempo",
          [&] (Project& p)
          {
              p.data["2.sxq"] = sequenceAt (666667);
              p.list.songs = { songOf ({ { "0" }, { "1" } }) };
              // With the master tempo on, the tempos of the sequences no longer matter: there is
              // neither an automation nor a finding about them, and the value is taken over with
              // its fraction.
              p.project.masterTempoEnabled = "1";
              p.project.masterTempoValue = "120.5";
          },
          {},
          [&] (const XmlNode& project)
          {
              EXPECT_FALSE (hasTempoAutomation (project));
              EXPECT_EQ (xml (child (child (project, "Transport"), "Tempo")), R"(<Tempo unit="bpm" value="120.5"/>)");
          } },
        { "tempo ignore",
          [&] (Project& p)
          {
              p.data["2.sxq"] = sequenceAt (666667);
              // The differing tempos are still reported, but no automation is written while the
              // song's tempo ignore is set.
              p.list.songs = { songOf ({ { "0" }, { "1" } }, "True") };
          },
          { "mpc_song_tempoignore_ungeprueft: Song Song 1 (1)", "mpc_tempo_je_sequenz: 120 BPM, 90 BPM (2)" },
          [&] (const XmlNode& project) { EXPECT_FALSE (hasTempoAutomation (project)); } },
        { "switch True",
          [] (Project& p) { p.project.masterTempoEnabled = "True"; },
          { "mpc_mastertempo_unbekannt: Schalter True (1)" },
          [] (const XmlNode& project)
          {
              // The switch is not read as a general truth value, so "True" leaves the tempo open.
              // The time signature does not depend on it and stays.
              EXPECT_EQ (xml (child (project, "Transport")), R"(<Transport><TimeSignature numerator="4" denominator="4"/></Transport>)");
          } },
        { "no switch",
          [] (Project& p) { p.project.masterTempoEnabled.reset(); },
          { "mpc_mastertempo_unbekannt: Schalter fehlt (1)" },
          {} },
        { "switch on with the value 0",
          [] (Project& p)
          {
              p.project.masterTempoEnabled = "1";
              // A tempo of 0 cannot be used, and the conversion does not fall back on the tempo of
              // the sequences.
              p.project.masterTempoValue = "0";
          },
          { "mpc_mastertempo_unbekannt: Wert 0 (1)" },
          [] (const XmlNode& project) { EXPECT_EQ (tonvik::firstChild (child (project, "Transport"), "Tempo"), nullptr); } },
        { "switch 0 over 120 in 4/4 and 90 in 3/4",
          [] (Project& p)
          {
              // 3 over 2 to the power of 2 is 3/4. The detail names 3/4 before 4/4 although
              // sequence 1 is in 4/4, so it does not follow the order of the sequences, and the
              // count stays 2 beside four listed values. The tempo of sequence 1 becomes that of
              // the project.
              p.data["2.sxq"] = sequenceAt (666667, 3, 2);
              p.list.songs.clear();
          },
          { "mpc_tempo_je_sequenz: 120 BPM, 90 BPM, 3/4, 4/4 (2)" },
          [] (const XmlNode& project) { EXPECT_EQ (*child (child (project, "Transport"), "Tempo").findAttribute ("value"), "120"); } },
        { "file version 2.0, and none",
          [] (Project& p) { p.project.fileVersion = "2.0"; },
          { "mpc_version_unbekannt: 2.0 (1)" },
          {} },
        { "one channel controller event",
          [] (Project& p)
          {
              TrackBody head;
              head.tempo (0, 500000).signature (0, 4, 2).bars (0, 2);
              // 0xB0 is a control change on the first channel, here controller 7 with the value
              // 90.
              auto drums = TrackBody().name (0, "Drums").midiTrack (0, 1, "Kit").note (0, 37, 100, 48).raw (0, { 0xB0, 7, 90 });
              p.data["2.sxq"] = smf (96, { head.bytes, drums.bytes });
          },
          { "mpc_ereignisse_nicht_gelesen: 1 Ereignisse (1)" },
          [] (const XmlNode& project)
          {
              // A controller could move the levels during playback, so the fixed levels of the
              // program are not written. Without the destination the submix has no use and is
              // absent too.
              EXPECT_EQ (xml (child (project, "Structure")), R"(<Structure><Track id="mpc_track_0" name="Drums" contentType="notes"/></Structure>)");
          } },
        { "pressure events keep the levels",
          [] (Project& p)
          {
              TrackBody head;
              head.tempo (0, 500000).signature (0, 4, 2).bars (0, 2);
              // 0xD0 is channel pressure, which has one data byte. It is counted as not read just
              // like the controller, but it does not touch volume or pan.
              auto drums = TrackBody().name (0, "Drums").midiTrack (0, 1, "Kit").note (0, 37, 100, 48).raw (0, { 0xD0, 7 });
              p.data["2.sxq"] = smf (96, { head.bytes, drums.bytes });
          },
          { "mpc_ereignisse_nicht_gelesen: 1 Ereignisse (1)" },
          [] (const XmlNode& project) { EXPECT_EQ (child (child (project, "Structure"), "Channel").findAttribute ("role") != nullptr, true); } },
        { "no list entries at all",
          [] (Project& p)
          {
              // The sequence files are still in the data. Without list entries nothing is made of
              // them, and that is no finding.
              p.list.sequences.clear();
              p.list.songs.clear();
          },
          {},
          [] (const XmlNode& project)
          {
              // Transport and Structure are written even when empty, while Scenes and Arrangement
              // are left out.
              EXPECT_EQ (xml (project), R"(<Project version="1.0"><Application name="MPC" version="2.11.3"/><Transport/><Structure/></Project>)");
          } },
    };
    for (const auto& c : cases)
    {
        auto p = Project::song();
        p.data.erase ("2.sxq");
        // Sequence 2 starts as a default sequence and not as the one song() supplies. This has to
        // happen before change(), so that a case can put its own file in its place.
        p.data["2.sxq"] = Sequence().bytes();
        c.change (p);
        auto disk = songDisk();
        const auto conversion = tonvik::convertMpc (inputOf (p), disk.lookup());
        // Even the cases with unreadable files or songs must yield a project; what could not be
        // read is told by the findings.
        ASSERT_TRUE (conversion.project) << c.what;
        EXPECT_EQ (findingsOf (conversion), c.findings) << c.what;
        // Calling an empty std::function would throw.
        if (c.check)
        {
            // The checks do not know which case they belong to, so the trace adds its name to
            // their failures.
            SCOPED_TRACE (c.what);
            c.check (*conversion.project);
        }
    }
}
} // namespace

namespace
{
/** The same sequence file with one more track chunk, empty: bytes of their own that convert alike. */
Bytes withEmptyTrack (Bytes bytes)
{
    // Bytes 10 and 11 of a MIDI file hold the number of tracks, high byte first, so raising the
    // last one turns 2 tracks into 3. Without this the added chunk would not belong to the
    // announced tracks.
    ++bytes[11];
    appendBytes (bytes, bytesOf ("MTrk"));
    // The chunk length, 0 in four bytes: nothing follows it.
    putBig (bytes, 0, 4);
    return bytes;
}

// The same project is converted twice, once with 3.sxq equal to 1.sxq byte for byte and once with
// other bytes of the same content. Results must match in full, so findings have to count listed
// files and not distinct contents, and an equal file still needs its own scene, clips and records.
TEST (MpcConversion, ListedFilesOfTheSameBytesConvertAsFilesOfTheirOwn)
{
    Sequence empty;
    empty.midi[0].keys.clear();
    TrackBody head;
    head.tempo (0, 500000).signature (0, 4, 2).bars (0, 2);
    const auto controlled = TrackBody().name (0, "Drums").midiTrack (0, 1, "Kit").note (0, 37, 100, 48).raw (0, { 0xB0, 7, 90 });
    Sequence chorus;
    chorus.audio = { AudioTrack {} };

    const struct
    {
        const char* what;
        Bytes shared;
        Bytes distinct;
    } cases[] = {
        { "notes", Sequence().bytes(), withEmptyTrack (Sequence().bytes()) },
        { "notes and audio", chorus.bytes(), withEmptyTrack (chorus.bytes()) },
        { "no content", empty.bytes(), withEmptyTrack (empty.bytes()) },
        { "an event not read", smf (96, { head.bytes, controlled.bytes }), smf (96, { head.bytes, controlled.bytes, {} }) },
        { "not a sequence file", bytesOf ("RIFF"), bytesOf ("RIFX") },
    };
    for (const auto& c : cases)
    {
        // Sequence 3 is listed first and repeats sequence 1; the song plays both.
        const auto convert = [&] (const Bytes& third)
        {
            auto p = Project::song();
            p.list.sequences = { { "3", "Again" }, { "1", "Verse" }, { "2", "Chorus" } };
            // The steps play sequence 3, then 2, then 1 twice, so the repeated content comes both
            // before and after another sequence.
            p.list.songs = { { "Song 1", "False", { { "2" }, { "1" }, { "0", "2" } } } };
            p.data["1.sxq"] = c.shared;
            // This file is the single difference between the two conversions.
            p.data["3.sxq"] = third;
            auto disk = songDisk();
            return tonvik::convertMpc (inputOf (p), disk.lookup());
        };
        const auto shared = convert (c.shared);
        const auto distinct = convert (c.distinct);
        ASSERT_TRUE (shared.project && distinct.project) << c.what;
        EXPECT_EQ (xml (*shared.project), xml (*distinct.project)) << c.what;
        EXPECT_EQ (findingsOf (shared), findingsOf (distinct)) << c.what;
        EXPECT_EQ (shared.audio, distinct.audio) << c.what;
        EXPECT_EQ (shared.instrumentSamples, distinct.instrumentSamples) << c.what;
        EXPECT_EQ (shared.devices, distinct.devices) << c.what;
    }
}
} // namespace
