/*
 * Checks the way of a Pro Tools session from bytes to a DAW project: readProTools gives a document
 * or an error, convertProTools turns the document into a project tree with findings, audio
 * references and devices, and readDawProject checks that tree. Most sessions are built block by
 * block in memory, some are real ones. Positions are the recurring subject: sessions count in
 * sample frames or in ticks, 960,000 to the beat, and the project in beats. The last tests turn to
 * refused, damaged and randomly broken input.
 */
#include "Core/Formats/ProTools/ProToolsBlocks.h"
#include "Core/Formats/ProTools/ProToolsConversion.h"
#include "Core/Formats/ProTools/ProToolsReader.h"
#include "Core/Formats/ProTools/ProToolsSplitStereo.h"
#include "Core/DawTree/DawProjectCheck.h"
#include "Core/Conversion/ModelConversion.h"
#include "Core/Bytes/NumberText.h"
#include "Core/Formats/FindingPrinter.h"
#include "Core/Formats/ProTools/SessionWriter.h"
#include "Core/Music/Value.h"
#include "Core/Formats/TreeXml.h"
#include "Support/TestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <tuple>

namespace
{
using namespace tonvik;
namespace pt = tonvik::test::protools;

// A failed read is recorded but does not stop the test, because ASSERT cannot leave a function
// that returns a value. The caller then gets an empty document, so it should check sizes before it
// indexes into one.
ProToolsDocument readOrFail (const pt::Bytes& bytes)
{
    auto read = readProTools (bytes.data(), bytes.size());
    EXPECT_EQ (read.error, "");
    return read.document.value_or (ProToolsDocument {});
}

// Returns one entry per track, in track order, or nothing when the project has no arrangement or
// no lanes. The pointers lead into the project's own tree, so the project must outlive them and
// its children must not change meanwhile.
std::vector<const XmlNode*> lanesOf (const XmlNode& project)
{
    std::vector<const XmlNode*> lanes;
    if (const auto* arrangement = firstChild (project, "Arrangement"))
        if (const auto* all = firstChild (*arrangement, "Lanes"))
            for (const auto& clips : all->children)
                lanes.push_back (&clips);
    return lanes;
}

// Gives an absent attribute a text of its own, so that a test can expect absence and tell it from
// an empty value.
std::string attribute (const XmlNode& node, const char* name)
{
    const auto* value = node.findAttribute (name);
    return value != nullptr ? *value : "(none)";
}

TEST (ProToolsReader, RegionTestSession)
{
    TONVIK_REQUIRE_FIXTURES (fixtures, "protools");
    const auto bytes = test::readBytes (fixtures / "RegionTest.ptx");
    const auto document = readOrFail (bytes);
    EXPECT_EQ (document.version, 12u);
    EXPECT_EQ (document.sampleRate, 44100.0);
    ASSERT_EQ (document.audioFiles.size(), 1u);
    EXPECT_EQ (document.audioFiles[0].name, "region_name_WAV.wav");
    EXPECT_EQ (document.audioFiles[0].frames, 5910132u);
    EXPECT_TRUE (document.audioFiles[0].inAudioFiles);

    ASSERT_EQ (document.regions.size(), 3u);
    // Name, offset and length in frames. The third region plays frames 950,000 up to 2,240,000 of
    // a file with 5,910,132 frames.
    const std::tuple<std::string, std::uint64_t, std::uint64_t> regions[] {
        { "region_name_region", 0, 5910132 }, { "region_name_region-01", 0, 2650000 }, { "region_name_region-03", 950000, 1290000 } };
    for (std::size_t i = 0; i < 3; ++i)
    {
        EXPECT_EQ (document.regions[i].name, std::get<0> (regions[i]));
        EXPECT_EQ (document.regions[i].offset, std::get<1> (regions[i])) << i;
        EXPECT_EQ (document.regions[i].length, std::get<2> (regions[i])) << i;
        EXPECT_EQ (document.regions[i].audioFile, 0u);
    }

    // One playlist per channel: the stereo tracks "Audio 2" and "Audio 3" place their region on
    // both, which is one clip of the stereo file. Their positions are session frames (Audio 3's
    // clip starts at 950,000, 21.54 s).
    struct Placed
    {
        std::uint32_t region;
        std::int64_t position;
        std::uint32_t channel = 0;
    };
    // Region and position, with the channel where there are two. The stereo tracks list their
    // region twice here because the document still holds one placement per channel; the conversion
    // joins them.
    const std::pair<std::string, std::vector<Placed>> tracks[] { { "Track_Name", { { 1, 0 } } },
                                                                 { "Audio 1", { { 1, 0 } } },
                                                                 { "Audio 2", { { 1, 0, 0 }, { 1, 0, 1 } } },
                                                                 { "Audio 3", { { 2, 950000, 0 }, { 2, 950000, 1 } } } };
    ASSERT_EQ (document.tracks.size(), std::size (tracks));
    std::vector<Placed> placements;
    std::vector<std::pair<std::uint64_t, std::uint64_t>> clips;
    for (std::size_t i = 0; i < std::size (tracks); ++i)
    {
        const auto& track = document.tracks[i];
        EXPECT_EQ (track.name, tracks[i].first);
        EXPECT_FALSE (track.midi);
        ASSERT_EQ (track.placements.size(), tracks[i].second.size()) << track.name;
        for (std::size_t p = 0; p < track.placements.size(); ++p)
        {
            EXPECT_EQ (track.placements[p].region, tracks[i].second[p].region) << track.name;
            EXPECT_EQ (track.placements[p].position, tracks[i].second[p].position) << track.name;
            EXPECT_EQ (track.placements[p].channel, tracks[i].second[p].channel) << track.name;
            EXPECT_FALSE (track.placements[p].inTicks);
        }
        // Each track ends up with a single clip, so its first placement describes that clip, and
        // its place in the project is lane i, clip 0.
        placements.push_back (tracks[i].second.front());
        clips.push_back ({ i, 0 });
    }
    EXPECT_TRUE (document.midiRegions.empty());
    ASSERT_EQ (document.tempo.size(), 1u);
    EXPECT_EQ (document.tempo[0].bpm, 120.0);
    EXPECT_TRUE (document.meter.empty());
    EXPECT_EQ (document.leftOut.fades, 6) << "the session's fades are placements of their own";

    const auto conversion = convertProTools (document);
    ASSERT_TRUE (conversion.project);
    const auto lanes = lanesOf (*conversion.project);
    ASSERT_EQ (lanes.size(), std::size (tracks));
    ASSERT_EQ (conversion.audio.size(), placements.size());
    // In beats at the session's 120 BPM; the file's part in seconds.
    const auto number = [] (const XmlNode& clip, const char* name) { return readFiniteDouble (attribute (clip, name)).value_or (-1); };
    // At 120 BPM a second is two beats, hence the factor 2 for time and duration, while playStart
    // and playStop remain seconds within the file. A missing or unreadable attribute reads as -1,
    // which no expected value comes near.
    for (std::size_t i = 0; i < placements.size(); ++i)
    {
        ASSERT_EQ (std::pair (conversion.audio[i].lane, conversion.audio[i].clip), clips[i]);
        ASSERT_EQ (lanes[clips[i].first]->children.size(), 1u);
        const auto& clip = lanes[clips[i].first]->children[clips[i].second];
        const auto& region = document.regions[placements[i].region];
        EXPECT_NEAR (number (clip, "time"), static_cast<double> (placements[i].position) / 44100 * 2, 1e-9) << i;
        EXPECT_NEAR (number (clip, "duration"), static_cast<double> (region.length) / 44100 * 2, 1e-9) << i;
        EXPECT_NEAR (number (clip, "playStart"), static_cast<double> (region.offset) / 44100, 1e-9) << i;
        EXPECT_NEAR (number (clip, "playStop"), static_cast<double> (region.offset + region.length) / 44100, 1e-9) << i;
        EXPECT_EQ (attribute (clip, "contentTimeUnit"), "seconds");
    }
    EXPECT_EQ (attribute (lanes[3]->children[0], "time").substr (0, 6), "43.083") << "21.54 s";
    EXPECT_EQ (findingCountOf (conversion.findings, "protools_audio_blenden"), 6);
    // The session holds no time signature, so the conversion sets a default and says so once.
    EXPECT_EQ (findingCountOf (conversion.findings, "protools_taktart_vorgabe"), 1);
    EXPECT_TRUE (readDawProject (*conversion.project).errors.empty());
}

// A small session with one audio and two MIDI tracks that also carries one example of each thing
// the reader drops: key 200, a placement of region 9 of three, and a placement whose time base
// 0x20 is neither ticks (0x40) nor samples (0). The region "Empty" names an events chunk that is
// not there. The MIDI playlists stand in another order than the track list, so the test can see
// which order wins.
pt::Bytes midiSession()
{
    using pt::Note;
    return pt::session ({
        pt::sampleRate (48000),
        pt::trackOrder ({ "Keys", "Drums", "Bass" }),
        pt::audioFiles ({ { "Drums.wav", 96000 } }),
        pt::regions ({ { "Drums", 0, 0, 96000 } }),
        pt::midiEvents ({ { { 0, 60, 480000, 100 }, { 960000, 64, 960000, 1 }, { 1920000, 67, 240000, 127 } },
                          { { 240000, 36, 120000, 90 }, { 480000, 200, 120000, 90 } } }),
        pt::midiRegions ({ { "Chords", 0 }, { "Bass line", 1 }, { "Empty", 7 } }),
        pt::playlists ({ { "Drums", { { 0, 48000 } } } }),
        pt::playlists ({ { "Bass", { { 1, 3840000, 0x40 }, { 2, 0, 0x40 } } },
                         { "Keys", { { 0, 0, 0x40 }, { 0, 96000, 0 }, { 9, 0, 0x40 }, { 0, 0, 0x20 } } } },
                       true),
        pt::tempo ({ { 0, 120.0 }, { 3840000, 60.0 } }),
        pt::meter ({ { 0, 3, 4 }, { 2880000, 7, 8 } }),
    });
}

TEST (ProToolsReader, MidiTracksWithNotesInSessionOrder)
{
    const auto document = readOrFail (midiSession());
    ASSERT_EQ (document.tracks.size(), 3u);
    EXPECT_EQ (document.tracks[0].name, "Keys") << "the session's own track list orders audio and MIDI";
    EXPECT_TRUE (document.tracks[0].midi);
    EXPECT_EQ (document.tracks[1].name, "Drums");
    EXPECT_FALSE (document.tracks[1].midi);
    EXPECT_EQ (document.tracks[2].name, "Bass");

    ASSERT_EQ (document.midiRegions.size(), 3u);
    const auto& chords = document.midiRegions[0];
    EXPECT_EQ (chords.name, "Chords");
    ASSERT_EQ (chords.notes.size(), 3u);
    EXPECT_EQ (chords.notes[1].key, 64);
    EXPECT_EQ (chords.notes[1].start, 960000u);
    EXPECT_EQ (chords.notes[1].length, 960000u);
    EXPECT_EQ (chords.notes[1].velocity, 1);
    // The region states no length, so the last note sets it: 1,920,000 + 240,000 = 2,160,000
    // ticks, which the clip below shows as 2.25 beats.
    EXPECT_EQ (chords.length, 2160000u) << "up to the end of the last note";
    ASSERT_EQ (document.midiRegions[1].notes.size(), 1u) << "a key past 127 is left out";
    // The chunk's first event lies at 240,000 ticks in the session, and that value is taken off
    // the events of the chunk.
    EXPECT_EQ (document.midiRegions[1].notes[0].start, 0u) << "a chunk counts from its first event";
    EXPECT_TRUE (document.midiRegions[2].notes.empty()) << "a chunk the events block lacks";
    EXPECT_EQ (document.leftOut.invalidNotes, 1);
    EXPECT_EQ (document.leftOut.invalidReferences, 1);
    EXPECT_EQ (document.leftOut.unclearPositions, 1);

    const auto conversion = convertProTools (document);
    ASSERT_TRUE (conversion.project);
    // The transport takes the first tempo and the first time signature; the later ones appear only
    // in the automation checked below.
    EXPECT_EQ (test::xml (*firstChild (*conversion.project, "Transport")),
               R"(<Transport><Tempo unit="bpm" value="120"/><TimeSignature numerator="3" denominator="4"/></Transport>)");
    const auto lanes = lanesOf (*conversion.project);
    ASSERT_EQ (lanes.size(), 3u);
    // Keys: at 0 in ticks, and at 96,000 frames of 48 kHz, two seconds at 120 bpm: beat 4.
    EXPECT_EQ (test::xml (*lanes[0]),
               R"(<Clips track="protools_track_0" timeUnit="beats">)"
               R"(<Clip time="0" duration="2.25" name="Chords"><Notes>)"
               R"(<Note time="0" duration="0.5" key="60" vel="0.7874015748031497"/><Note time="1" duration="1" key="64" vel="0.007874015748031496"/>)"
               R"(<Note time="2" duration="0.25" key="67" vel="1"/></Notes></Clip>)"
               R"(<Clip time="4" duration="2.25" name="Chords"><Notes>)"
               R"(<Note time="0" duration="0.5" key="60" vel="0.7874015748031497"/><Note time="1" duration="1" key="64" vel="0.007874015748031496"/>)"
               R"(<Note time="2" duration="0.25" key="67" vel="1"/></Notes></Clip></Clips>)");
    // One second at 120 BPM, then one at 120 and one at 60 from beat 4.
    EXPECT_EQ (test::xml (*lanes[1]), R"(<Clips track="protools_track_1" timeUnit="beats">)"
                                      R"(<Clip time="2" duration="3" contentTimeUnit="seconds" playStart="0" playStop="2" name="Drums"/></Clips>)");
    // Tick 3,840,000 divided by 960,000 per beat.
    EXPECT_EQ (attribute (lanes[2]->children[0], "time"), "4");
    EXPECT_EQ (attribute (lanes[2]->children[1], "duration"), "(none)") << "a region without notes has no length";
    ASSERT_EQ (conversion.audio.size(), 1u);
    EXPECT_EQ (conversion.audio[0].lane, 1u);

    const auto* arrangement = firstChild (*conversion.project, "Arrangement");
    ASSERT_NE (arrangement, nullptr);
    EXPECT_EQ (test::xml (*firstChild (*arrangement, "TempoAutomation")),
               R"(<TempoAutomation timeUnit="beats"><RealPoint time="0" value="120" interpolation="hold"/>)"
               R"(<RealPoint time="4" value="60" interpolation="hold"/></TempoAutomation>)");
    EXPECT_NE (firstChild (*arrangement, "TimeSignatureAutomation"), nullptr);

    for (const auto& [code, count] : std::vector<std::pair<std::string, std::int64_t>> {
             { "protools_noten_ungueltig", 1 }, { "protools_rel_ungueltig", 1 }, { "protools_lage_unklar", 1 }, { "protools_regionen_ohne_noten", 1 } })
        EXPECT_EQ (findingCountOf (conversion.findings, code), count) << code;

    // The converted tree must also pass the project check and go on into the program's own model
    // without losing a track.
    const auto checked = readDawProject (*conversion.project);
    ASSERT_TRUE (checked.errors.empty()) << checked.errors.front();
    const auto project = toProjectModel (*checked.project, nullptr, { "/s/Song.ptx", "protools", "00", 0, 0 });
    EXPECT_EQ (project.tracks.size(), 3u);
}

// Regions of one source: whole, trimmed to its second note, begun before its first note, placed
// before the session start (cut off there), and a source of a track timed in samples, which
// meets the tempo where it lies. The session states no tempo, so 120 BPM holds.
TEST (ProToolsReader, MidiRegionsPlayTheirPartOfTheSource)
{
    // The source in ticks ends at 1,920,000 + 480,000 = 2,400,000, or 2.5 beats. A position before
    // the session start is written as an unsigned number that wraps around, and the reader must
    // give it back as -480,000.
    const auto bytes = pt::session ({
        pt::sampleRate (48000),
        pt::midiEvents ({ { { 0, 60, 480000 }, { 960000, 62, 480000 }, { 1920000, 64, 480000 } }, { { 0, 48, 24000 }, { 24000, 50, 24000 } } }),
        pt::midiRegions ({ { "Whole", 0 }, { "Trimmed", 0, 960000, 960000 }, { "Early", 0, -480000 }, { "Samples", 1, 0, 48000, false } }),
        pt::playlists ({ { "Keys", { { 0, 0, 0x40 }, { 1, 3840000, 0x40 }, { 2, 7680000, 0x40 }, { 3, 48000, 0 }, { 0, static_cast<std::uint64_t> (-480000), 0x40 } } } },
                       true),
        pt::keys ({ { 0, false, false, 3 }, { 3840000, true, true, 1 } }),
    });
    const auto document = readOrFail (bytes);
    ASSERT_EQ (document.midiRegions.size(), 4u);
    EXPECT_EQ (document.midiRegions[1].start, 960000);
    EXPECT_EQ (document.midiRegions[2].start, -480000);
    // Counted from the region's own start, half a beat before the first note: 2,400,000 + 480,000.
    EXPECT_EQ (document.midiRegions[2].length, 2880000u) << "up to the end of the last note";
    EXPECT_TRUE (document.midiRegions[3].inSamples);
    ASSERT_EQ (document.tracks.size(), 1u);
    EXPECT_EQ (document.tracks[0].placements[4].position, -480000);

    const auto conversion = convertProTools (document);
    ASSERT_TRUE (conversion.project);
    const auto lanes = lanesOf (*conversion.project);
    ASSERT_EQ (lanes.size(), 1u);
    struct Expected
    {
        const char *time, *duration, *playStart, *firstNote, *firstLength;
    };
    // In beats. "Trimmed" starts playing at beat 1 of its source for one beat. "Early" puts its
    // first note at 0.5 because it begins that much sooner. "Samples" lies at 48,000 frames, one
    // second or beat 2, and its note of 24,000 frames lasts one beat. The last clip would begin at
    // -0.5, so it is moved to 0, skips 0.5 of its content and keeps 2 of its 2.5 beats.
    const Expected clips[] {
        { "0", "2.5", "(none)", "0", "0.5" },   { "4", "1", "1", "0", "0.5" },    { "8", "3", "(none)", "0.5", "0.5" },
        { "2", "2", "(none)", "0", "1" },        { "0", "2", "0.5", "0", "0.5" },
    };
    ASSERT_EQ (lanes[0]->children.size(), std::size (clips));
    for (std::size_t i = 0; i < std::size (clips); ++i)
    {
        const auto& clip = lanes[0]->children[i];
        EXPECT_EQ (attribute (clip, "time"), clips[i].time) << i;
        EXPECT_EQ (attribute (clip, "duration"), clips[i].duration) << i;
        EXPECT_EQ (attribute (clip, "playStart"), clips[i].playStart) << i;
        const auto& note = firstChild (clip, "Notes")->children.front();
        EXPECT_EQ (attribute (note, "time"), clips[i].firstNote) << i;
        EXPECT_EQ (attribute (note, "duration"), clips[i].firstLength) << i;
    }
    EXPECT_EQ (test::xml (*firstChild (*conversion.project, "Transport")),
               R"(<Transport><Tempo unit="bpm" value="120"/><TimeSignature numerator="4" denominator="4"/></Transport>)");
    EXPECT_EQ (findingCountOf (conversion.findings, "protools_tempo_vorgabe"), 1);
    EXPECT_EQ (conversion.declaredKey, Value<std::string>::of ("C minor", Origin::file)) << "three flats, minor";
    // The second key signature is not carried over as a change; the first one is declared for the
    // whole project and the change is only counted.
    EXPECT_EQ (findingCountOf (conversion.findings, "protools_tonartwechsel"), 1);
    const auto checked = readDawProject (*conversion.project);
    EXPECT_TRUE (checked.errors.empty()) << checked.errors.front();
}

// Each channel of an audio track has a playlist: the track comes in once, with the placements
// of all its channels and the name the tracks list gives it (a track named after its file leaves
// its playlists unnamed), a stereo track without clips too. A playlist no track claims is a
// track of its own; a track whose channel has no playlist gives none.
TEST (ProToolsReader, AudioTracksJoinTheirChannelsUnderTheNameOfTheTracksList)
{
    // The tracks list refers to playlists by their index here, 0 to 5. Channel 9 has no playlist,
    // and "Pad" names playlist 4 twice, which still counts as a channel, so it has three.
    const auto document = readOrFail (pt::session ({
        pt::sampleRate (44100),
        pt::regions ({ { "Take", 0, 0, 100 } }),
        pt::playlists ({ { "", { { 0, 0 } } }, { "", { { 0, 100 } } }, { "Vox", { { 0, 0 } } }, { "Spare", {} }, { "", {} }, { "", {} } }),
        pt::audioTracks ({ { "Bass 1_bip", { 0, 1 } }, { "Lead Vox", { 2 } }, { "Broken", { 9 } }, { "Pad", { 4, 5, 4 } } }),
    }));
    // Each placement with its channel, after the track's number of channels.
    using Track = std::tuple<std::string, std::uint32_t, std::vector<std::pair<std::int64_t, std::uint32_t>>>;
    std::vector<Track> tracks;
    for (const auto& track : document.tracks)
    {
        tracks.push_back ({ track.name, track.channels, {} });
        for (const auto& placement : track.placements)
            std::get<2> (tracks.back()).push_back ({ placement.position, placement.channel });
    }
    // The tracks follow the order of the playlists, not that of the tracks list: "Spare", claimed
    // by nobody, is playlist 3 and therefore comes before "Pad", which starts at playlist 4. The
    // second placement of the first track carries channel 1 because it comes from that track's
    // second playlist.
    EXPECT_EQ (tracks, (std::vector<Track> { { "Bass 1_bip", 2, { { 0, 0 }, { 100, 1 } } },
                                             { "Lead Vox", 1, { { 0, 0 } } },
                                             { "Spare", 1, {} },
                                             { "Pad", 3, {} } }));
}

// A stereo track keeps a clip as one region per channel: regions that lie at one place with
// one offset and length are one clip, named as the stereo region, of the interleaved file they
// share or, kept in two mono files, of the left one (counted in the import notes, and told as
// such by the clip's name and file). A channel region moved, trimmed or slipped apart from its
// partner stays a clip of its own. Each clip: its name, its beat, the file it plays, and whether
// it is told as a stereo clip that plays its left file alone.
TEST (ProToolsReader, ChannelRegionsOfOneClipComeInAsOneClip)
{
    struct Region
    {
        const char* name;
        std::uint32_t file;
        std::uint64_t offset, length;
    };
    // One track with its regions and placements, and the clips expected from it, written in the
    // text form that the loop below builds.
    struct Case
    {
        const char* what;
        std::vector<Region> regions;
        /** The region and position of each channel's placement, one channel after the other. */
        std::vector<std::vector<pt::Placement>> channels;
        std::vector<std::string> clips;
        // Number of clips that keep a second, right file. It is the expected count of the finding
        // and also the number of audio references beyond one per clip.
        std::int64_t twoFiles;
    };
    // Files 0 "Take.wav" (interleaved), 1 "Take.L.wav" and 2 "Take.R.wav"; 44,100 frames are
    // two beats.
    const std::string files[] { "Take.wav", "Take.L.wav", "Take.R.wav" };
    // In the cases that join, the ending ".L" is dropped from the name, while "Left" and "Right"
    // have no such ending and the left name stays. Positions follow from the rate: 88,200 frames
    // are two seconds or beat 4, and 22,050 frames are beat 1. The trimmed, slipped and moved
    // cases each differ from a joined one in a single value: length, offset or position.
    const Case cases[] {
        { "interleaved", { { "Take.L", 0, 0, 44100 }, { "Take.R", 0, 0, 44100 } }, { { { 0, 0 } }, { { 1, 0 } } }, { "Take at 0 of 0" }, 0 },
        { "one region on both channels", { { "Take", 0, 0, 44100 } }, { { { 0, 44100 } }, { { 0, 44100 } } }, { "Take at 2 of 0" }, 0 },
        { "two mono files", { { "Take.L", 1, 0, 44100 }, { "Take.R", 2, 0, 44100 } }, { { { 0, 0 } }, { { 1, 0 } } }, { "Take at 0 of 1, left file only, keeps 2" }, 1 },
        { "named apart", { { "Left", 0, 0, 44100 }, { "Right", 0, 0, 44100 } }, { { { 0, 0 } }, { { 1, 0 } } }, { "Left at 0 of 0" }, 0 },
        { "each channel's clips in turn",
          { { "A.L", 0, 0, 100 }, { "A.R", 0, 0, 100 }, { "B.L", 1, 0, 100 }, { "B.R", 2, 0, 100 } },
          { { { 0, 0 }, { 2, 88200 } }, { { 1, 0 }, { 3, 88200 } } },
          { "A at 0 of 0", "B at 4 of 1, left file only, keeps 2" },
          1 },
        { "the right channel trimmed", { { "Take.L", 0, 0, 44100 }, { "Take.R-01", 0, 0, 22050 } }, { { { 0, 0 } }, { { 1, 0 } } },
          { "Take.L at 0 of 0", "Take.R-01 at 0 of 0" }, 0 },
        { "the right channel slipped", { { "Take.L", 1, 0, 22050 }, { "Take.R-01", 2, 100, 22050 } }, { { { 0, 0 } }, { { 1, 0 } } },
          { "Take.L at 0 of 1", "Take.R-01 at 0 of 2" }, 0 },
        { "the right channel moved", { { "Take.L", 0, 0, 44100 }, { "Take.R", 0, 0, 44100 } }, { { { 0, 0 } }, { { 1, 22050 } } },
          { "Take.L at 0 of 0", "Take.R at 1 of 0" }, 0 },
        { "only the right channel placed", { { "Take.R", 0, 0, 44100 } }, { {}, { { 0, 0 } } }, { "Take.R at 0 of 0" }, 0 },
        { "three channels of one file", { { "Take.L", 0, 0, 100 }, { "Take.C", 0, 0, 100 }, { "Take.R", 0, 0, 100 } },
          { { { 0, 0 } }, { { 1, 0 } }, { { 2, 0 } } }, { "Take at 0 of 0" }, 0 },
        // Only a stereo track takes a second file for its right channel.
        { "three mono files", { { "Take.L", 1, 0, 100 }, { "Take.C", 0, 0, 100 }, { "Take.R", 2, 0, 100 } },
          { { { 0, 0 } }, { { 1, 0 } }, { { 2, 0 } } }, { "Take.L at 0 of 1", "Take.C at 0 of 0", "Take.R at 0 of 2" }, 0 },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        std::vector<pt::Region> regions;
        for (const auto& r : c.regions)
            regions.push_back ({ r.name, r.file, r.offset, r.length });
        std::vector<pt::Playlist> playlists;
        std::vector<std::uint16_t> channels;
        // Makes one playlist per channel and notes its index, which is how the tracks list refers
        // to it. An empty channel gets a playlist too, so the channels after it keep their
        // numbers.
        for (const auto& placements : c.channels)
        {
            channels.push_back (static_cast<std::uint16_t> (playlists.size()));
            playlists.push_back ({ "", placements });
        }
        const auto document = readOrFail (pt::session ({
            pt::sampleRate (44100),
            pt::audioFiles ({ { files[0], 44100 }, { files[1], 44100 }, { files[2], 44100 } }),
            pt::regions (regions),
            pt::playlists (playlists),
            pt::audioTracks ({ { "Take", channels } }),
        }));
        const auto conversion = convertProTools (document);
        ASSERT_TRUE (conversion.project);
        const auto lanes = lanesOf (*conversion.project);
        ASSERT_EQ (lanes.size(), 1u);
        std::vector<std::string> clips;
        // One text is added per round, so clips.size() is the index of the clip at hand and picks
        // out its audio references.
        for (const auto& clip : lanes[0]->children)
        {
            // Stays at the maximum when no reference belongs to the clip; the check below then
            // fails before the value is used as an index into files.
            std::uint32_t file = UINT32_MAX;
            std::string kept;
            for (const auto& reference : conversion.audio)
                if (reference.clip == clips.size() && reference.keptRightFile)
                    kept = ", keeps " + std::to_string (reference.audioFile);
                else if (reference.clip == clips.size())
                    file = reference.audioFile;
            const auto name = attribute (clip, "name");
            ASSERT_LT (file, std::size (files));
            // Joins what the importer tells about the clip into one line, for example "Take at 0
            // of 1, left file only, keeps 2": name, beat, file played, the mark for a split stereo
            // clip, and the right file that is kept but not played.
            clips.push_back (name + " at " + attribute (clip, "time") + " of " + std::to_string (file)
                             + (isLeftFileOfSplitStereoClip (name, files[file]) ? ", left file only" : "") + kept);
        }
        EXPECT_EQ (clips, c.clips);
        EXPECT_EQ (static_cast<std::int64_t> (conversion.audio.size()), static_cast<std::int64_t> (c.clips.size()) + c.twoFiles);
        EXPECT_EQ (findingCountOf (conversion.findings, "protools_stereo_zwei_dateien"), c.twoFiles);
        EXPECT_TRUE (readDawProject (*conversion.project).errors.empty());
    }
}

/** The rate, one audio file with its region and one MIDI source with its region, to be placed. */
std::vector<pt::Bytes> drumsAndRiff()
{
    return { pt::sampleRate (48000), pt::audioFiles ({ { "Drums.wav", 96000 } }), pt::regions ({ { "Drums", 0, 0, 96000 } }),
             pt::midiEvents ({ { { 0, 60, 480000, 100 } } }), pt::midiRegions ({ { "Riff", 0 } }) };
}

// Bar 1 one beat (24,000 frames at 48 kHz and 120 BPM) after the session's first frame: the
// converted project begins at that frame, so the audio there and the MIDI one beat before bar
// 1 start together at 0, and what the session places by bar lands one beat later.
TEST (ProToolsReader, ASongStartAfterTheFirstFrameMovesBarOneNotTheClips)
{
    auto blocks = drumsAndRiff();
    // Ticks count from bar 1 and frames from the first frame of the session. The MIDI clip at
    // -960,000 ticks is thus one beat before bar 1, the same moment as frame 0, and the tempo
    // change at 3,840,000 ticks is beat 4 after bar 1, which becomes beat 5.
    blocks.insert (blocks.end(), { pt::playlists ({ { "Drums", { { 0, 0 } } } }),
                                   pt::playlists ({ { "Keys", { { 0, static_cast<std::uint64_t> (-960000), 0x40 }, { 0, 0, 0x40 } } } }, true),
                                   pt::tempo ({ { 0, 120.0 }, { 3840000, 60.0 } }, 24000), pt::meter ({ { 0, 4, 4 }, { 3840000, 3, 4 } }) });
    const auto document = readOrFail (pt::session (blocks));
    EXPECT_EQ (document.songStartFrame, 24000u);
    const auto conversion = convertProTools (document);
    const auto lanes = lanesOf (*conversion.project);
    ASSERT_EQ (lanes.size(), 2u);
    EXPECT_EQ (attribute (lanes[0]->children[0], "time"), "0") << "the audio at the first frame";
    EXPECT_EQ (attribute (lanes[0]->children[0], "duration"), "4");
    EXPECT_EQ (attribute (lanes[1]->children[0], "time"), "0") << "the MIDI a beat before bar 1";
    EXPECT_EQ (attribute (lanes[1]->children[0], "playStart"), "(none)");
    EXPECT_EQ (attribute (lanes[1]->children[1], "time"), "1") << "the MIDI on bar 1";
    const auto* arrangement = firstChild (*conversion.project, "Arrangement");
    // The first tempo moves with bar 1 to beat 1, yet the automation has to begin at 0, so the
    // beat before bar 1 runs at 120 as well.
    EXPECT_EQ (test::xml (*firstChild (*arrangement, "TempoAutomation")),
               R"(<TempoAutomation timeUnit="beats"><RealPoint time="0" value="120" interpolation="hold"/>)"
               R"(<RealPoint time="5" value="60" interpolation="hold"/></TempoAutomation>)");
    EXPECT_EQ (attribute (firstChild (*arrangement, "TimeSignatureAutomation")->children[1], "time"), "5");
    EXPECT_TRUE (readDawProject (*conversion.project).errors.empty());
}

// Slots in order, filled or empty; a filled one whose plug-in is not in the list is counted.
TEST (ProToolsReader, InsertSlotsOfTheMixer)
{
    // "Keys" has an empty slot, then the second plug-in, then index 7 of a list of two. "Aux" is a
    // mixer channel without a track, and the mixer names its channels in another order than the
    // playlists.
    const auto bytes = pt::session ({
        pt::sampleRate (44100),
        pt::regions ({ { "Take", 0, 0, 100 } }),
        pt::playlists ({ { "Vox", { { 0, 0 } } }, { "Keys", { { 0, 0 } } } }),
        pt::plugins ({ { "EQ", 0x44696769, 0x45513320, 0x65713762 }, { "Verb", 0x41636d65, 0x56726231, 0x53747231 } }),
        pt::mixer ({ { "Keys", { std::nullopt, 1, 7 } }, { "Aux", { 0 } }, { "Vox", { 0, 1 } } }),
    });
    const auto document = readOrFail (bytes);
    ASSERT_EQ (document.channels.size(), 3u);
    EXPECT_EQ (document.leftOut.plugins, 1);
    const auto conversion = convertProTools (document);
    ASSERT_EQ (conversion.devices.size(), 4u);
    // Devices come in mixer order, and the empty slot still counts, so the one on "Keys" has slot
    // 1. A channel is tied to its track by name: "Vox" is the first track, number 0. "Aux" has no
    // track and carries its channel name instead. The plug-in id spells each 32-bit number as four
    // characters, 0x45513320 as "EQ3 " with its space kept.
    const std::tuple<std::optional<std::string>, std::string, std::int32_t, std::string, std::string> devices[] {
        { "protools_track_1", "", 1, "Verb", "aax:Acme:Vrb1:Str1" },
        { std::nullopt, "Aux", 0, "EQ", "aax:Digi:EQ3 :eq7b" },
        { "protools_track_0", "", 0, "EQ", "aax:Digi:EQ3 :eq7b" },
        { "protools_track_0", "", 1, "Verb", "aax:Acme:Vrb1:Str1" },
    };
    for (std::size_t i = 0; i < std::size (devices); ++i)
    {
        const auto& device = conversion.devices[i];
        EXPECT_EQ (device.trackDawId, std::get<0> (devices[i])) << i;
        EXPECT_EQ (device.channel, std::get<1> (devices[i])) << i;
        EXPECT_EQ (device.slot, std::get<2> (devices[i])) << i;
        EXPECT_EQ (device.name, std::get<3> (devices[i])) << i;
        EXPECT_EQ (device.pluginId, std::get<4> (devices[i])) << i;
        EXPECT_EQ (device.format, "unknown");
    }
    EXPECT_EQ (findingCountOf (conversion.findings, "protools_plugins_ausgelassen"), 1);
}

TEST (ProToolsReader, WhatIsLeftOutOfASession)
{
    // A fade, a placement in a time base of neither kind, a reference past the regions, a region
    // without length, a clip group, two plugins, a marker (whose list the session keeps twice),
    // tempo that does not start at the start and a time signature of 5/3.
    const auto bytes = pt::session ({
        pt::sampleRate (44100),
        pt::regions ({ { "Take", 0, 0, 100 }, { "Nothing", 0, 0, 0 } }),
        pt::playlists ({ { "Vox", { { 0, 10 }, { 0, 20, 0, true }, { 0, 30, 0x11 }, { 4, 40 }, { 1, 50 } } } }),
        pt::block (0x262c, pt::cat ({ pt::num (1, 4), pt::block (0x262b, pt::zeros (6)) })),
        pt::block (0x1018, pt::cat ({ pt::num (2, 4), pt::block (0x1017, pt::zeros (8)), pt::block (0x1017, pt::zeros (8)) })),
        pt::block (0x2030, pt::cat ({ pt::num (1, 4), pt::block (0x2077, pt::zeros (30)) })),
        pt::block (0x2030, pt::cat ({ pt::num (1, 4), pt::block (0x2077, pt::zeros (30)) })),
        pt::tempo ({ { 960000, 100.0 } }),
        pt::meter ({ { 0, 5, 3 } }),
    });
    const auto document = readOrFail (bytes);
    ASSERT_EQ (document.tracks.size(), 1u);
    // The reader drops three of the five placements: the fade, the one with time base 0x11 and the
    // one of region 4. The region without length stays in the document until the conversion finds
    // that it cannot be placed.
    EXPECT_EQ (document.tracks[0].placements.size(), 2u);
    const auto conversion = convertProTools (document);
    // The unclear positions are 2 because two stages add to them: the reader counts the unknown
    // time base and the conversion the region without length. The entries are in ascending order
    // of their codes.
    EXPECT_EQ (conversion.findings, (std::vector<ImportFinding> { { "protools_audio_blenden", "1", 1 },
                                                                   { "protools_clipgruppen_weggelassen", "1", 1 },
                                                                   { "protools_lage_unklar", "2", 2 },
                                                                   { "protools_marker_nicht_uebernommen", "1", 1 },
                                                                   { "protools_plugins_ausgelassen", "2", 2 },
                                                                   { "protools_rel_ungueltig", "1", 1 },
                                                                   { "protools_taktart_unklar", "1", 1 },
                                                                   { "protools_tempo_unklar", "1", 1 } }));
    EXPECT_EQ (test::xml (*firstChild (*firstChild (*conversion.project, "Transport"), "Tempo")), R"(<Tempo unit="bpm" value="120"/>)")
        << "positions need a tempo";

    // Without a rate no audio clip has a place in time.
    auto rateless = document;
    // Now the only clip that could be placed loses its position too, which raises the count from 2
    // to 3.
    rateless.sampleRate.reset();
    EXPECT_EQ (findingCountOf (convertProTools (rateless).findings, "protools_lage_unklar"), 3);
}

TEST (ProToolsReader, FilesThatAreNoSession)
{
    // Each input gets one step further than the one before, up to a file whose first 0x14 bytes
    // are accepted but which holds only zeros behind them. The value 2 at byte 0x12 is unknown to
    // the reader, while 1 is accepted. Nineteen bytes are one short of those first 0x14.
    auto notObfuscated = pt::session ({});
    notObfuscated[0x12] = 0x02;
    auto wrongMark = pt::session ({});
    wrongMark[5] = 'x';
    pt::Bytes noBlocks (64, 0);
    std::copy (notObfuscated.begin(), notObfuscated.begin() + 0x14, noBlocks.begin());
    noBlocks[0x12] = 0x01;
    const std::pair<pt::Bytes, std::string> cases[] {
        { {}, "Pro Tools reader: empty session file" },
        { pt::Bytes (19, 3), "Pro Tools reader: session file too short (19 bytes)" },
        { wrongMark, "Pro Tools reader: not a Pro Tools session" },
        { notObfuscated, "Pro Tools reader: unknown obfuscation 2" },
        { noBlocks, "Pro Tools reader: no blocks in the session" },
    };
    for (const auto& [bytes, error] : cases)
    {
        // An empty vector may return any pointer from data(), so the empty case passes a null
        // pointer explicitly and requires that the reader looks at the size first or copes with
        // null.
        const auto read = readProTools (bytes.empty() ? nullptr : bytes.data(), bytes.size());
        EXPECT_EQ (read.error, error);
        EXPECT_FALSE (read.document);
    }
}

TEST (ProToolsReader, BlockLimits)
{
    // The session's own index pointer, version and index blocks count as three.
    const pt::Bytes filler { 0x5a, 0x01, 0x00, 0x04, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00 };
    // With the session's own three blocks this makes exactly the limit, which must still be read,
    // and one more, which must be refused.
    for (const auto extra : { protools::maxBlocks - 3, protools::maxBlocks - 2 })
    {
        pt::Bytes blocks;
        // Nearly a million fillers of 11 bytes come to about 11 MB, so the space is set aside
        // once.
        blocks.reserve (extra * filler.size());
        for (std::size_t i = 0; i < extra; ++i)
            blocks.insert (blocks.end(), filler.begin(), filler.end());
        const auto bytes = pt::session ({ blocks });
        const auto read = readProTools (bytes.data(), bytes.size());
        EXPECT_EQ (read.error, extra + 3 > protools::maxBlocks ? "Pro Tools reader: more than 1000000 blocks in the session" : "");
    }

    // Blocks nested one deeper than the limit: the deepest is content of its parent, no child.
    auto nest = pt::block (0x1234, pt::zeros (2));
    // Adds maxBlockDepth + 1 blocks around the first, which makes maxBlockDepth + 2 levels. Going
    // down from the outermost should take maxBlockDepth steps, so the innermost is the one that is
    // not split off as a child.
    for (int level = 0; level < protools::maxBlockDepth + 1; ++level)
        nest = pt::block (0x1234, nest);
    const auto bytes = pt::session ({ nest });
    std::string error;
    const auto session = protools::decodeSession (bytes.data(), bytes.size(), error);
    ASSERT_TRUE (session) << error;
    const auto* block = session->childrenOf (nullptr, 0x1234).front();
    int depth = 0;
    while (! block->children.empty())
    {
        // Children are indexes into the session's flat list of blocks, not blocks themselves.
        block = &session->blocks[block->children.front()];
        ++depth;
    }
    EXPECT_EQ (depth, protools::maxBlockDepth);
}

// Where the blocks stop following each other up to the end, or the end comes before the index
// the first block points to, or a list holds fewer blocks than it declares or bytes that are no
// block, the session is damaged: refused when the blocks its timeline is read from are gone, else
// read with the damage said. A block after a list's entries is no damage.
TEST (ProToolsReader, DamagedSessionsAreRefusedOrSaySo)
{
    // Together with the five blocks of drumsAndRiff the indexes are now 5 audio playlists, 6 audio
    // tracks, 7 MIDI playlists, 8 tempo, 9 plug-ins and 10 mixer. The cases below depend on these
    // numbers: up to 8 the blocks carry the timeline, 9 and 10 do not.
    auto blocks = drumsAndRiff();
    blocks.insert (blocks.end(), { pt::playlists ({ { "Drums", { { 0, 0 } } } }), pt::audioTracks ({ { "Drums", { 0 } } }),
                                   pt::playlists ({ { "Keys", { { 0, 0, 0x40 } } } }, true), pt::tempo ({ { 0, 120.0 } }),
                                   pt::plugins ({ { "EQ", 1, 2, 3 } }), pt::mixer ({ { "Drums", { 0 } } }) });
    const auto whole = pt::session (blocks);
    const auto at = [&] (std::size_t index) { return static_cast<std::ptrdiff_t> (pt::offsetOf (blocks, index)); };
    const auto cut = [&] (std::ptrdiff_t end) { return pt::Bytes (whole.begin(), whole.begin() + end); };
    // Flips the first byte of a block, so that it is not recognised as a block any more although
    // its bytes are still there.
    const auto broken = [&] (std::size_t index)
    {
        auto bytes = whole;
        bytes[static_cast<std::size_t> (at (index))] ^= 0xff;
        return bytes;
    };
    // The list is changed before the session is built around it, so offsets and index still match
    // and the wrong count is the only fault. Byte 9 is the first one after the block header and
    // the low byte of the number of entries.
    auto moreChunks = pt::session ([&] {
        auto list = blocks;
        list[3][9] = 2; // two chunks declared, one there
        return list;
    }());
    // The playlists and audio tracks lists with more bytes after their entries.
    const auto withTails = [&] (const pt::Bytes& tail)
    {
        auto list = blocks;
        // Appending alone would leave the tail outside the block. The size in bytes 3 to 6, low
        // byte first, is therefore read, raised by the length of the tail and written back.
        for (const auto index : { 5, 6 })
        {
            auto& bytes = list[index];
            std::uint64_t size = 0;
            for (int i = 0; i < 4; ++i)
                size |= static_cast<std::uint64_t> (bytes[3 + static_cast<std::size_t> (i)]) << (8 * i);
            bytes.insert (bytes.end(), tail.begin(), tail.end());
            const auto grown = pt::num (size + tail.size(), 4);
            std::copy (grown.begin(), grown.end(), bytes.begin() + 3);
        }
        return pt::session (list);
    };
    auto fewerPlaylists = pt::session ([&] {
        auto list = blocks;
        list[5][9] = 2; // two playlists declared, one there
        return list;
    }());

    // The cuts end inside the audio playlists, inside the header of the audio files block and
    // before the first block. In the second group the playlists or MIDI events are gone or fewer
    // than declared, or four loose bytes follow the entries of a list.
    const std::pair<const char*, std::vector<pt::Bytes>> refusedAs[] {
        { "Pro Tools reader: file is cut off", { cut (at (5) + 20), cut (at (1) + 3), cut (pt::firstBlockAt - 4) } },
        { "Pro Tools reader: blocks are missing", { broken (5), broken (3), moreChunks, fewerPlaylists, withTails ({ 1, 2, 3, 4 }) } },
    };
    for (const auto& [error, variants] : refusedAs)
        for (const auto& bytes : variants)
        {
            const auto read = readProTools (bytes.data(), bytes.size());
            EXPECT_EQ (read.error, error) << bytes.size();
            EXPECT_FALSE (read.document);
        }

    // The first cut ends inside the mixer and the second right after it, where index 11 means the
    // end of all the blocks, so the timeline is whole in both. Losing the plug-ins does it no harm
    // either, and a proper block after the entries counts as no damage at all.
    const std::pair<const char*, std::vector<pt::Bytes>> keptAs[] {
        { "file is cut off", { cut (at (10) + 12), cut (at (11)) } },
        { "blocks are missing", { broken (9) } },
        { "", { whole, withTails (pt::block (0x4828, pt::zeros (4))) } },
    };
    for (const auto& [damage, variants] : keptAs)
        for (const auto& bytes : variants)
        {
            const auto read = readProTools (bytes.data(), bytes.size());
            ASSERT_TRUE (read.document) << damage << ": " << read.error;
            EXPECT_EQ (read.document->damage, damage);
            EXPECT_EQ (read.document->tracks.size(), 2u) << damage;
            const auto findings = convertProTools (*read.document).findings;
            const auto said = std::find_if (findings.begin(), findings.end(), [] (const ImportFinding& f) { return f.code == "protools_datei_beschaedigt"; });
            // The finding must repeat the document's damage word for word, and an undamaged
            // session must have no such finding, which reads as an empty text here.
            EXPECT_EQ (said != findings.end() ? said->detail : "", damage);
        }
}

/** Every cut and the flipped file read to an error of the reader or to a convertible document. */
void expectSurvives (const pt::Bytes& bytes, const std::string& what)
{
    const auto read = readProTools (bytes.data(), bytes.size());
    if (! read.document)
    {
        // Searching backwards from position 0 can match only at the start, so this tests for the
        // prefix.
        EXPECT_EQ (read.error.rfind ("Pro Tools reader: ", 0), 0u) << what << ": " << read.error;
        return;
    }
    const auto conversion = convertProTools (*read.document);
    ASSERT_TRUE (conversion.project) << what;
    const auto checked = readDawProject (*conversion.project);
    EXPECT_TRUE (checked.errors.empty()) << what << ": " << checked.errors.front();
}

TEST (ProToolsReader, CutAndFlippedSessions)
{
    // The built session is tested on any machine; the real ones join in only where the fixtures
    // are present.
    std::vector<std::pair<std::string, pt::Bytes>> sessions { { "built", midiSession() } };
    // The real sessions that hold MIDI, insert slots and far tempo, meter and key changes too.
    if (const auto fixtures = test::sharedFixtures ("protools"); ! fixtures.empty())
        for (const auto* file : { "RegionTest.ptx", "nahsra58-Pro Tools 3 (Student Version).ptx", "skirsdeda-RegionPosLimits.ptx",
                                  "skirsdeda-TempoTimeKeySig.ptx" })
            sessions.emplace_back (file, test::readBytes (fixtures / file));
    for (const auto& [name, bytes] : sessions)
    {
        for (const int percent : { 10, 50, 90 })
            expectSurvives (pt::Bytes (bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t> (bytes.size() * percent / 100)),
                            name + " cut at " + std::to_string (percent) + " %");
        // Every seventh byte breaks most blocks; every 101st leaves them and breaks their content.
        for (const std::size_t step : { 7, 101 })
        {
            auto flipped = bytes;
            // Starts behind the first 0x14 bytes. Changes there would have the file refused at
            // once, and the code that reads blocks and their content would never run.
            for (std::size_t i = 0x14; i < flipped.size(); i += step)
                flipped[i] = static_cast<std::uint8_t> (~flipped[i]);
            expectSurvives (flipped, name + " flipped every " + std::to_string (step));
        }
    }
}
} // namespace
