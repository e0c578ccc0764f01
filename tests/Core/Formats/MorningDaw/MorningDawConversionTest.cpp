/*
 * Checks the conversion of a read MorningDAW document into a project tree, together with the
 * findings, texts, audio references and devices that go with it. converted runs the conversion and
 * has readDawProject check the tree, so every test using it also proves the tree acceptable there.
 * Documents come either from JSON through the reader or straight from the structs, which allows
 * values to be set one by one. Song positions are in rows and divided by the lines per beat on the
 * way into the tree, and converted tracks are numbered afresh from 0.
 */
#include "Core/DawTree/DawProjectCheck.h"
#include "Core/Formats/FindingPrinter.h"
#include "Core/Formats/MorningDaw/MorningDawConversion.h"
#include "Core/Formats/TreeXml.h"
#include "MdJson.h"

#include <gtest/gtest.h>

namespace
{
using namespace tonvik;
using namespace tonvik::test;
using namespace tonvik::test::md;

MdConversion converted (const MdDocument& document)
{
    auto conversion = convertMorningDaw (document);
    EXPECT_TRUE (conversion.project);
    if (conversion.project)
    {
        const auto checked = readDawProject (*conversion.project);
        // gtest evaluates the streamed part only on failure, so front() is never called on an
        // empty list.
        EXPECT_TRUE (checked.errors.empty()) << checked.errors.front() << "\n" << xml (*conversion.project);
    }
    return conversion;
}

// Needs a converted project, as the pointer is not tested here. A missing part gives an empty
// text, which no expected part equals.
std::string partOf (const MdConversion& conversion, const std::string& name)
{
    for (const auto& part : conversion.project->children)
        if (part.name == name)
            return xml (part);
    return "";
}

// Leaves out the count of each finding, so a test that cares about it has to look at the finding
// itself.
std::vector<std::string> codes (const MdConversion& conversion)
{
    std::vector<std::string> texts;
    for (const auto& finding : conversion.findings)
        texts.push_back (finding.code + "=" + finding.detail);
    return texts;
}

// `index` is the position in the song, which may have gaps; the number in the id of the converted
// track comes from its place among the converted tracks instead.
MdTrack track (std::int64_t index, std::vector<MdNoteClip> clips = {})
{
    MdTrack t;
    t.index = index;
    t.noteClips = std::move (clips);
    return t;
}

MdNoteClip noteClip (double start, double length, std::vector<MdNote> notes)
{
    return { start, length, "", std::nullopt, std::move (notes) };
}

// Sets the tempo over whatever the song had and uses version 4, so that neither adds a finding. A
// test about a missing tempo or another version has to build its own document.
MdDocument documentWith (MdSong song)
{
    MdDocument document;
    document.version = 4;
    song.bpm = 120;
    document.songs.push_back (std::move (song));
    return document;
}

TEST (MorningDawConversion, ATrackerSongAsATree)
{
    // The note lies at row 3.5, so at 4 lines per beat it starts at 0.875 beats and lasts 2 / 4 =
    // 0.5. The second play is 16 rows later, at 19.5 / 4 = 4.875, and ends at 5.375, which is also
    // the clip's duration. Velocity 100 becomes 100 / 127, and the marker at row 8 moves to beat
    // 2. The second track id has neither notes nor mix values and gives no track.
    const auto conversion = converted (documentOf (project (
        R"({"bpm":128,"title":"Untitled","lpb":4,"track_ids":[10,11],"patterns":[{"rows":16,"cells":[{"t":0,"r":3,"note":62,"tm":[[0,32768,512,100]]}]}],
            "order":[0,0],"track_mix":[{"name":"Lead","gain":0.5,"pan":-1,"color":4278190335}],"markers":[{"start":8,"name":"B"}]})")));
    EXPECT_EQ (xml (*conversion.project),
               R"(<Project version="1.0"><Application name="MorningDAW" version=""/><Transport><Tempo unit="bpm" value="128"/></Transport>)"
               R"(<Structure><Track id="md_track_0" contentType="notes" name="Lead" color="#ff0000"><Channel><Pan unit="normalized" value="0"/>)"
               R"(<Volume unit="linear" value="0.5"/></Channel></Track></Structure>)"
               R"(<Arrangement><Lanes><Clips track="md_track_0"><Clip time="0" duration="5.375"><Notes>)"
               R"(<Note time="0.875" duration="0.5" channel="0" key="60" vel="0.7874015748031497"/>)"
               R"(<Note time="4.875" duration="0.5" channel="0" key="60" vel="0.7874015748031497"/>)"
               R"(</Notes></Clip></Clips></Lanes><Markers><Marker time="2" name="B"/></Markers></Arrangement></Project>)");
    EXPECT_EQ (conversion.findings, (std::vector<ImportFinding> { { "md_taktart_unbekannt", "1", 1 } }));
    // The title "Untitled" is treated as no title.
    EXPECT_EQ (conversion.title, "");
    EXPECT_TRUE (conversion.audio.empty());
    EXPECT_TRUE (conversion.devices.empty());
}

TEST (MorningDawConversion, WhichSongIsConverted)
{
    // `withTrack` adds a pattern with one note. Without it the song has nothing that would give a
    // track, which decides whether it can be converted.
    const auto song = [] (const std::string& title, bool withTrack, const std::string& more = {})
    {
        return R"({"title":")" + title + R"(","lpb":4)" + (withTrack ? R"(,"patterns":[{"rows":4,"cells":[{"t":0,"r":0,"note":62,"tm":[[0,0,256,100]]}]}],"order":[0])" : "")
             + more + "}";
    };
    struct Case
    {
        std::string songs;
        std::string root;
        std::string title;
        std::vector<std::string> findings;
    };
    // active_song counts from 0, so 2 picks "Three". If it is out of range or names a song without
    // tracks, the first song with tracks is taken. Unreadable parts and invalid notes are added up
    // over all songs, also those not converted, but md_weitere_lieder counts only further songs
    // that have tracks: in the second case "One" has none, which leaves 1.
    const Case cases[] {
        { song ("One", true) + "," + song ("Two", true, R"(,"markers":[{}])") + "," + song ("Three", true, R"(,"arr_clips":[{}])"), R"("active_song":2,)",
          "Three", { "md_taktart_unbekannt=1", "md_teile_unlesbar=2", "md_tempo_unbekannt=1", "md_weitere_lieder=2" } },
        { song ("One", false) + "," + song ("Two", true) + "," + song ("Three", true), R"("active_song":7,)", "Two",
          { "md_taktart_unbekannt=1", "md_tempo_unbekannt=1", "md_weitere_lieder=1" } },
        { song ("One", true) + "," + song ("Two", false, R"(,"patterns":[{"rows":4,"cells":[{"t":0,"r":0,"tm":5}]}],"order":[0])"),
          R"("active_song":1,)", "One", { "md_noten_ungueltig=1", "md_taktart_unbekannt=1", "md_tempo_unbekannt=1" } },
        { R"({"title":"Unread","lpb":0},)" + song ("Two", true), "", "Two",
          { "md_taktart_unbekannt=1", "md_teile_unlesbar=1", "md_tempo_unbekannt=1" } },
    };
    for (const auto& c : cases)
    {
        const auto conversion = converted (documentOf (project (c.songs, c.root)));
        EXPECT_EQ (conversion.title, c.title) << c.songs;
        EXPECT_EQ (codes (conversion), c.findings) << c.songs;
    }

    // Calls the conversion directly because converted expects a project. With no song to convert
    // everything stays empty, even though the version, the texts and the instrument would
    // otherwise leave traces.
    const auto none = convertMorningDaw (documentOf (
        R"({"format":"mdproject","version":5,"songs":[{"title":"Song","author":"Me","lpb":4,"instruments":[{"name":"S","kind":1}],"track_inst":[1],
                                                       "markers":[{"start":1}]},{"lpb":0}]})"));
    EXPECT_FALSE (none.project);
    EXPECT_TRUE (none.findings.empty() && none.title.empty() && none.author.empty() && none.devices.empty() && none.deviceStates.empty());
}

TEST (MorningDawConversion, FindingsInTheByteOrderOfTheirCodes)
{
    MdSong song;
    song.bpm.reset();
    auto solo = track (0, { noteClip (0, 4, { { 0, 1, 60, 100 } }) });
    solo.solo = true;
    solo.routedToTrack = true;
    auto quiet = track (1);
    // A solo value of false is a value too, but only true ones are counted, so the finding says 1.
    quiet.solo = false;
    song.tracks = { solo, quiet };
    song.audioAssets = { { "a.wav", "" } };
    MdAudioClip fast;
    fast.track = 1;
    fast.length = 4;
    fast.speed = 2;
    song.audioClips = { fast, fast };
    // The song is in the document twice, so these counts come out doubled: 2 * 3 = 6 unreadable
    // parts and 2 * 4 = 8 invalid notes. The findings about tracks and audio clips cover the
    // converted song alone.
    song.counts = { 3, 4 };
    MdDocument document;
    document.version = 5;
    document.songs = { song, song };
    const auto conversion = converted (document);
    EXPECT_EQ (codes (conversion), (std::vector<std::string> { "md_audio_abspielwerte_offen=2", "md_ausgang_nicht_uebernommen=1",
                                                               "md_noten_ungueltig=8", "md_solo_nicht_uebernommen=1", "md_taktart_unbekannt=1",
                                                               "md_teile_unlesbar=6", "md_tempo_unbekannt=1", "md_version_unbekannt=1",
                                                               "md_weitere_lieder=1" }));
    // The number in the detail text and the count must agree.
    EXPECT_EQ (conversion.findings.front().count, 2);
}

TEST (MorningDawConversion, TracksWithTheirMixValues)
{
    MdSong song;
    for (const double pan : { -1.0, 0.0, 1.0 })
    {
        // The tracks get the indexes 0, 3 and 6, to show that gaps do not reach the ids md_track_0
        // to md_track_2.
        auto t = track (static_cast<std::int64_t> (song.tracks.size()) * 3, { noteClip (0, 1, {}) });
        t.pan = pan;
        song.tracks.push_back (t);
    }
    song.tracks[0].mute = true;
    song.tracks[0].gain = 2;
    song.tracks[1].mute = false;
    song.tracks[1].name = "Bass";
    auto empty = track (10);
    empty.color = "#123456";
    song.tracks.push_back (empty);
    const auto conversion = converted (documentWith (song));
    // Pan moves from -1..1 to 0..1 by (pan + 1) / 2, so the centre becomes 0.5. A gain of 2 is
    // kept as it is. Unset mix values are left out, whereas a mute of false is written, and a
    // track without any mix value gets no channel.
    EXPECT_EQ (partOf (conversion, "Structure"),
               R"(<Structure><Track id="md_track_0" contentType="notes"><Channel><Mute value="true"/><Pan unit="normalized" value="0"/>)"
               R"(<Volume unit="linear" value="2"/></Channel></Track>)"
               R"(<Track id="md_track_1" contentType="notes" name="Bass"><Channel><Mute value="false"/><Pan unit="normalized" value="0.5"/></Channel></Track>)"
               R"(<Track id="md_track_2" contentType="notes"><Channel><Pan unit="normalized" value="1"/></Channel></Track>)"
               R"(<Track id="md_track_3" contentType="audio" color="#123456"/></Structure>)");
    EXPECT_EQ (partOf (conversion, "Arrangement"),
               R"(<Arrangement><Lanes><Clips track="md_track_0"><Clip time="0" duration="0.25"><Notes/></Clip></Clips>)"
               R"(<Clips track="md_track_1"><Clip time="0" duration="0.25"><Notes/></Clip></Clips>)"
               R"(<Clips track="md_track_2"><Clip time="0" duration="0.25"><Notes/></Clip></Clips><Clips track="md_track_3"/></Lanes></Arrangement>)")
        << "a track without clips still takes its lane";
}

TEST (MorningDawConversion, NoteClipsReachTheEndOfTheirLastNote)
{
    MdSong song;
    song.linesPerBeat = 2;
    // The clip covers rows 4 to 6, but its last note runs from 5 to 8, so the duration is (8 - 4)
    // / 2 = 2 beats and not 1. Note times count from the clip's start: 5 - 4 = 1 row, or 0.5
    // beats. The clip of length 0 before it takes its whole duration from its note, 1.5 / 2 =
    // 0.75.
    auto clip = noteClip (4, 2, { { 4, 1, 0, 127 }, { 5, 3, 127, 0 } });
    clip.name = "Riff";
    clip.color = "#00ff00";
    song.tracks = { track (0, { noteClip (0, 0, { { 1, 0.5, 60, 64 } }), clip }) };
    const auto conversion = converted (documentWith (song));
    EXPECT_EQ (partOf (conversion, "Arrangement"),
               R"(<Arrangement><Lanes><Clips track="md_track_0">)"
               R"(<Clip time="0" duration="0.75"><Notes><Note time="0.5" duration="0.25" channel="0" key="60" vel="0.5039370078740157"/></Notes></Clip>)"
               R"(<Clip time="2" duration="2" name="Riff" color="#00ff00"><Notes><Note time="0" duration="0.5" channel="0" key="0" vel="1"/>)"
               R"(<Note time="0.5" duration="1.5" channel="0" key="127" vel="0"/></Notes></Clip></Clips></Lanes></Arrangement>)");
}

TEST (MorningDawConversion, AudioClipsAndTheFilesTheyPlay)
{
    MdSong song;
    song.tracks = { track (0, { noteClip (0, 4, {}) }), track (2) };
    // The first two assets share a file name and differ only in their path, so they must stay two
    // references.
    song.audioAssets = { { "a.wav", "" }, { "a.wav", "kit/a.wav" }, { "unused.wav", "" } };
    const auto clip = [] (std::int64_t t, std::int64_t asset, double start)
    {
        MdAudioClip c;
        c.track = t;
        c.asset = asset;
        c.start = start;
        c.length = 2;
        c.offset = 1.5;
        return c;
    };
    auto shifted = clip (0, 0, 8);
    shifted.transpose = 3;
    auto muted = clip (2, 1, 4);
    muted.mute = true;
    muted.name = "Hit";
    auto reversed = clip (2, 0, 0);
    reversed.reversed = true;
    // The last clip is on track 5, which the song does not have; it is dropped and its asset with
    // it.
    song.audioClips = { shifted, muted, reversed, clip (5, 2, 0) };
    const auto conversion = converted (documentWith (song));
    EXPECT_EQ (partOf (conversion, "Structure"),
               R"(<Structure><Track id="md_track_0" contentType="notes audio"/><Track id="md_track_1" contentType="audio"/></Structure>)");
    // Start and length are divided by the 4 lines per beat, but the offset is in seconds and stays
    // 1.5. Clips keep the order of the song, so the one at beat 1 comes before the one at 0.
    EXPECT_EQ (partOf (conversion, "Arrangement"),
               R"(<Arrangement><Lanes><Clips track="md_track_0"><Clip time="0" duration="1"><Notes/></Clip>)"
               R"(<Clip time="2" duration="0.5" contentTimeUnit="seconds" playStart="1.5"/></Clips>)"
               R"(<Clips track="md_track_1"><Clip time="1" duration="0.5" contentTimeUnit="seconds" playStart="1.5" enable="false" name="Hit"/>)"
               R"(<Clip time="0" duration="0.5" contentTimeUnit="seconds" playStart="1.5"/></Clips></Lanes></Arrangement>)");
    // Each place is the track's position and the clip's position in its lane. The note clip comes
    // first on track 0, so the audio clip there is { 0, 1 }.
    EXPECT_EQ (conversion.audio, (std::vector<MdAudioReference> { { { "a.wav", "" }, { { 0, 1 }, { 1, 1 } } },
                                                                  { { "a.wav", "kit/a.wav" }, { { 1, 0 } } } }))
        << "a clip on no converted track is not referred to";
    EXPECT_EQ (codes (conversion), (std::vector<std::string> { "md_audio_abspielwerte_offen=1", "md_taktart_unbekannt=1" }))
        << "offset and transposition are not playback values";
}

TEST (MorningDawConversion, DevicesOfConvertedTracksAndTheMaster)
{
    MdSong song;
    song.tracks = { track (3, { noteClip (0, 4, {}) }) };
    const auto device = [] (std::int64_t t, std::string name, std::optional<std::int32_t> slot, std::string state)
    {
        MdDevice d;
        d.track = t;
        d.role = slot ? "audioFX" : "instrument";
        d.slot = slot;
        d.name = std::move (name);
        d.format = "vst3";
        d.pluginId = "vst3:0123456789ABCDEF0123456789ABCDEF";
        d.vendor = "Maker";
        d.enabled = true;
        d.clapState = std::move (state);
        return d;
    };
    // Track -1 is the master. Track 4 is not converted, so its device goes, and its state text has
    // to go with it: the two lists are matched by position, and a leftover "BBBB" would give the
    // limiter a foreign state.
    song.devices = { device (3, "Synth", std::nullopt, "AAAA"), device (4, "Lost", 0, "BBBB"), device (-1, "Limiter", 2, "CCCC") };
    const auto conversion = converted (documentWith (song));
    ProjectDevice synth { std::string ("md_track_0"), "", std::nullopt, "vst3", std::string ("instrument"), true, "Synth",
                          "vst3:0123456789ABCDEF0123456789ABCDEF", "Maker", "", "" };
    ProjectDevice limiter { std::nullopt, "Master", 2, "vst3", std::string ("audioFX"), true, "Limiter", "vst3:0123456789ABCDEF0123456789ABCDEF",
                            "Maker", "", "" };
    EXPECT_EQ (conversion.devices, (std::vector<ProjectDevice> { synth, limiter }));
    EXPECT_EQ (conversion.deviceStates, (std::vector<std::string> { "AAAA", "CCCC" }));
}

TEST (MorningDawConversion, TheSongsTexts)
{
    const auto conversion = converted (documentOf (project (
        R"({"title":"Song","author":"Me","description":"About\nit","lpb":4,"patterns":[{"rows":4,"cells":[{"t":0,"r":0,"note":62,"tm":[[0,0,256,100]]}]}],"order":[0]})")));
    EXPECT_EQ (conversion.title, "Song");
    EXPECT_EQ (conversion.author, "Me");
    // The line break survives in the description.
    EXPECT_EQ (conversion.description, "About\nit");
}

// Collects in document order, so an index in `lists` is the number of the clip across all tracks.
// The pointers belong to the tree and are valid only as long as the conversion is kept.
void collectNoteLists (const XmlNode& node, std::vector<const NoteRecords*>& lists)
{
    if (node.name == "Notes")
        lists.push_back (node.noteRecords.list.get());
    for (const auto& child : node.children)
        collectNoteLists (child, lists);
}

TEST (MorningDawConversion, ClipsWhoseNotesGiveTheSameRecordsShareOneList)
{
    MdSong song;
    song.linesPerBeat = 4;
    const auto placed = [] (double start, int firstVelocity)
    {
        // Starts are given relative to the clip, so that each placement yields the same records.
        // The offsets are binary fractions, so taking the clip's start away again is exact and
        // equal notes compare equal.
        return noteClip (start, 4, { { start, 1, 60, firstVelocity }, { start + 0.5, 2, 64, 90 }, { start + 2.25, 1, 67, 90 } });
    };
    auto shifted = placed (12, 100);
    shifted.notes[1].start += 0.125;
    auto longer = placed (20, 100);
    // The note now ends at 2.25 + 1.5 = 3.75 rows, still inside the clip's 4, so only the note's
    // length differs and not the clip's duration.
    longer.notes[2].length = 1.5;
    song.tracks = { track (0, { placed (0, 100), placed (4, 100), placed (8, 101), shifted, placed (16, 100), longer }),
                    track (1, { placed (32, 100) }) };
    const auto conversion = converted (documentWith (song));

    std::vector<const NoteRecords*> lists;
    collectNoteLists (*conversion.project, lists);
    // Has to stop the test on a mismatch, because the lines below use fixed indexes.
    ASSERT_EQ (lists.size(), 7u);
    // Placed again, on its own track or another: the same list.
    EXPECT_EQ (lists[1], lists[0]);
    // These compare addresses, not contents: two equal lists stored separately would fail.
    EXPECT_EQ (lists[4], lists[0]);
    EXPECT_EQ (lists[6], lists[0]);
    // One velocity, one start within the clip or one length apart: a list of its own.
    for (const std::size_t own : { 2u, 3u, 5u })
        for (std::size_t other = 0; other < lists.size(); ++other)
            if (other != own)
            {
                EXPECT_NE (lists[own], lists[other]) << own << " against " << other;
            }

    const auto arrangement = partOf (conversion, "Arrangement");
    // Sharing must not show in the output: the second clip still writes its notes in full, with
    // times counted from its own start, 0.5 / 4 = 0.125.
    EXPECT_NE (arrangement.find (R"(<Clip time="4" duration="1"><Notes><Note time="0" duration="0.25" channel="0" key="60" vel="0.7874015748031497"/>)"
                                 R"(<Note time="0.125" duration="0.5" channel="0" key="64" vel="0.7086614173228346"/>)"),
               std::string::npos)
        << arrangement;
    // The shifted clip keeps its own start, (0.5 + 0.125) / 4 = 0.15625, so it did not take over
    // the list of the clips it resembles.
    EXPECT_NE (arrangement.find (R"(<Clip time="3" duration="1"><Notes><Note time="0" duration="0.25" channel="0" key="60" vel="0.7874015748031497"/>)"
                                 R"(<Note time="0.15625" duration="0.5" channel="0" key="64" vel="0.7086614173228346"/>)"),
               std::string::npos)
        << arrangement;
}
} // namespace
