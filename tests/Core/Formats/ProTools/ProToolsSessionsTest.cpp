#include "Core/Formats/ProTools/ProToolsBlocks.h"
#include "Core/Formats/ProTools/ProToolsConversion.h"
#include "Core/Formats/ProTools/ProToolsReader.h"
#include "Core/Formats/ProTools/ProToolsSplitStereo.h"
#include "Core/Bytes/NumberText.h"
#include "Core/DawTree/DawProjectCheck.h"
#include "Core/Formats/FindingPrinter.h"
#include "Support/TestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <tuple>

namespace
{
using namespace tonvik;

struct TrackCounts
{
    std::size_t placements = 0;
    /** Notes of the sources of the placed regions, once per placement. */
    std::size_t notes = 0;
    bool operator== (const TrackCounts&) const = default;
};

std::map<std::string, TrackCounts> midiTracksOf (const ProToolsDocument& document)
{
    std::map<std::string, TrackCounts> tracks;
    for (const auto& track : document.tracks)
        if (track.midi && ! track.placements.empty())
            for (const auto& placement : track.placements)
            {
                auto& counts = tracks[track.name];
                ++counts.placements;
                counts.notes += document.midiRegions[placement.region].notes.size();
            }
    return tracks;
}

std::size_t audioPlacementsOf (const ProToolsDocument& document)
{
    std::size_t count = 0;
    for (const auto& track : document.tracks)
        if (! track.midi)
            count += track.placements.size();
    return count;
}

/** How many tempo or meter changes a session has, and its last one. */
struct Change
{
    std::size_t count = 0;
    /** The last change: its tick and its tempo, or its tick and meter. */
    std::uint64_t tick = 0;
    double value = 0;
    std::uint32_t denominator = 0;
    bool operator== (const Change&) const = default;
};

void PrintTo (const Change& c, std::ostream* out)
{
    *out << c.count << " changes, the last at tick " << c.tick << ": " << c.value;
    if (c.denominator != 0)
        *out << "/" << c.denominator;
}

std::size_t placedAudioTracksOf (const ProToolsDocument& document)
{
    return static_cast<std::size_t> (
        std::count_if (document.tracks.begin(), document.tracks.end(), [] (const ProToolsTrack& t) { return ! t.midi && ! t.placements.empty(); }));
}

// The real sessions as the ptformat project's ptftool lists them (SOURCES.md), but for the names
// of the MIDI tracks of the student session and of the protools-more session: ptftool names each
// by the track list without the audio tracks, so a track without a MIDI playlist ("Click",
// "Scratch Bridge Adlib") takes the first name and every other name moves one down. The region
// names ("Inst 5-01" on "Inst 5", "Vocal Melody-01" on "Vocal Melody") say the playlists' own
// names are the tracks'. ptftool lists a stereo track once per channel (RegionTest's 6 tracks are
// its 4 with "Audio 2" and "Audio 3" twice) and counts each channel's placement; a track comes in
// once, and a stereo clip once: the placements of both channels at one place with one offset and
// length are one clip (the student session's 8 placements are its 4 stereo clips, "3 stereo 3
// different clips" has 3, big_duration_mess keeps one in two mono files). The sessions of
// protools-layouts hold a block after the entries of their playlists
// and audio tracks lists; their tempo and meter are what their names say (a change to 140 BPM and
// to 3/4 at bar 2), the others' as the sessions' own tests give them or as read.
TEST (ProToolsSessions, SharedSessionsReadWithTheirTracksPlacementsAndNotes)
{
    TONVIK_REQUIRE_FIXTURES (fixtures, "protools");
    TONVIK_REQUIRE_FIXTURES (more, "protools-more");
    TONVIK_REQUIRE_FIXTURES (layouts, "protools-layouts");
    struct Session
    {
        std::filesystem::path file;
        std::size_t audioTracks, audioPlacements, audioClips, midiRegions;
        std::map<std::string, TrackCounts> midi;
        Change tempo, meter;
        // Stereo clips kept in two mono files.
        int twoFileClips = 0;
    };
    const Session sessions[] = {
        { fixtures / "RegionTest.ptx", 4, 6, 4, 0, {}, { 1, 0, 120 }, {} },
        { fixtures / "nahsra58-Pro Tools 3 (Student Version).ptx", 2, 8, 4, 17,
          { { "Inst 1", { 3, 174 } }, { "Inst 3", { 4, 64 } }, { "Inst 2", { 5, 18 } }, { "Inst 4", { 2, 232 } },
            { "Inst 5", { 2, 112 } }, { "Inst 6", { 2, 254 } }, { "Inst 7", { 2, 124 } } },
          { 1, 0, 120 }, {} },
        { fixtures / "nahsra58-Student copy of SinkDown.Midi Assn 1.ptx", 4, 8, 6, 1, { { "Inst 2", { 1, 17 } } }, { 1, 0, 160 }, {} },
        { fixtures / "skirsdeda-RegionPosLimits.ptx", 2, 5, 5, 6, { { "MIDI in samples", { 3, 11 } }, { "MIDI in ticks", { 2, 11 } } },
          { 1, 0, 500 }, {} },
        { fixtures / "skirsdeda-big_duration_mess.ptx", 2, 3, 2, 4, { { "MIDI 1", { 3, 19 } }, { "MIDI 2", { 1, 3 } } }, { 1, 0, 999 }, {}, 1 },
        { fixtures / "skirsdeda-TempoTimeKeySig.ptx", 2, 14, 14, 0, {}, { 23, 7701600000, 200 }, { 9, 191844960000, 2, 4 } },
        { more / "evanheismusic-Fool Me - Public Domain Release.ptx", 12, 24, 12, 30,
          { { "Vocal Melody", { 1, 508 } }, { "Strings", { 1, 44 } }, { "Horn", { 1, 22 } }, { "Candy Horn 1", { 1, 216 } },
            { "Candy Horn 2", { 1, 216 } }, { "Drums", { 1, 2074 } }, { "Verse/Pre Strings", { 1, 366 } }, { "synthguitar 1", { 1, 94 } },
            { "synthguitar 2", { 1, 285 } }, { "Chorus Guitar", { 1, 144 } }, { "Stab", { 1, 162 } },
            { "80s Bell Electric Piano", { 1, 240 } }, { "Fortnite Synth", { 1, 48 } }, { "Cave", { 1, 16 } } },
          { 1, 0, 141.3001179245283 }, { 3, 171840000, 4, 4 } },
        { layouts / "3 stereo 3 different clips.ptx", 3, 6, 3, 0, {}, { 1, 0, 120 }, {} },
        { layouts / "120 to 140bpm.ptx", 0, 0, 0, 0, {}, { 2, 3840000, 140 }, {} },
        { layouts / "3-4 meter at bar 2.ptx", 0, 0, 0, 0, {}, { 1, 0, 120 }, { 2, 3840000, 3, 4 } },
    };
    const auto tempoOf = [] (const ProToolsDocument& d)
    { return d.tempo.empty() ? Change {} : Change { d.tempo.size(), d.tempo.back().tick, d.tempo.back().bpm }; };
    const auto meterOf = [] (const ProToolsDocument& d)
    {
        return d.meter.empty() ? Change {}
                               : Change { d.meter.size(), d.meter.back().tick, static_cast<double> (d.meter.back().numerator), d.meter.back().denominator };
    };
    for (const auto& session : sessions)
    {
        SCOPED_TRACE (session.file.filename().string());
        const auto bytes = test::readBytes (session.file);
        const auto read = readProTools (bytes.data(), bytes.size());
        ASSERT_TRUE (read.document) << read.error;
        const auto& document = *read.document;
        EXPECT_EQ (placedAudioTracksOf (document), session.audioTracks);
        EXPECT_EQ (audioPlacementsOf (document), session.audioPlacements);
        EXPECT_EQ (document.midiRegions.size(), session.midiRegions);
        EXPECT_EQ (tempoOf (document), session.tempo);
        EXPECT_EQ (meterOf (document), session.meter);
        EXPECT_EQ (midiTracksOf (document), session.midi);
        EXPECT_EQ (document.damage, "");
        for (const auto& track : document.tracks)
            EXPECT_NE (track.name, "") << "every track has the name the session shows";

        // Every MIDI placement and every stereo clip becomes a clip that the check keeps.
        const auto conversion = convertProTools (document);
        ASSERT_TRUE (conversion.project);
        const auto checked = readDawProject (*conversion.project);
        ASSERT_TRUE (checked.errors.empty()) << checked.errors.front();
        std::size_t midiPlacements = 0;
        for (const auto& track : document.tracks)
            if (track.midi)
                midiPlacements += track.placements.size();
        // A session with no clips has no lanes.
        const auto* lanes = firstChild (*firstChild (*conversion.project, "Arrangement"), "Lanes");
        std::size_t clips = 0;
        if (lanes != nullptr)
            for (const auto& lane : lanes->children)
                clips += lane.children.size();
        EXPECT_EQ (clips, midiPlacements + session.audioClips);
        // A clip kept in two mono files has a second reference, to the right file it keeps.
        const auto kept = std::count_if (conversion.audio.begin(), conversion.audio.end(), [] (const auto& r) { return r.keptRightFile; });
        EXPECT_EQ (conversion.audio.size() - static_cast<std::size_t> (kept), session.audioClips);
        EXPECT_EQ (kept, session.twoFileClips);
        EXPECT_EQ (findingCountOf (conversion.findings, "protools_stereo_zwei_dateien"), session.twoFileClips);

        // The clips kept in two mono files are told by their names and files, and only they.
        int told = 0;
        for (const auto& reference : conversion.audio)
        {
            if (reference.keptRightFile)
                continue;
            const auto& clip = lanes->children.at (reference.lane).children.at (reference.clip);
            const auto* name = clip.findAttribute ("name");
            const auto& file = document.audioFiles.at (reference.audioFile).name;
            told += name != nullptr && file && isLeftFileOfSplitStereoClip (*name, *file) ? 1 : 0;
        }
        EXPECT_EQ (told, session.twoFileClips);
    }
}

// A region plays its part of its source where it lies: "Inst 5-01" begins 20 ticks before the
// session start and 3,840,020 ticks before its source's first note, so that note sounds at
// beat 4 (not 20 ticks early, as when the region started at its first note, nor 20 ticks late,
// as when its start were taken without its sign); the part before the start is cut off.
TEST (ProToolsSessions, RegionsPlayTheirPartOfTheSourceWhereTheyLie)
{
    TONVIK_REQUIRE_FIXTURES (fixtures, "protools");
    const auto bytes = test::readBytes (fixtures / "nahsra58-Pro Tools 3 (Student Version).ptx");
    const auto document = *readProTools (bytes.data(), bytes.size()).document;
    const auto& region = document.midiRegions[9];
    EXPECT_EQ (region.name, "Inst 5-01");
    EXPECT_EQ (region.start, -3840020);
    EXPECT_EQ (region.length, 26880000u);
    EXPECT_FALSE (region.inSamples);

    const auto conversion = convertProTools (document);
    const XmlNode* clip = nullptr;
    for (const auto& lane : firstChild (*firstChild (*conversion.project, "Arrangement"), "Lanes")->children)
        for (const auto& each : lane.children)
            if (const auto* name = each.findAttribute ("name"); name != nullptr && *name == "Inst 5-01")
                clip = &each;
    ASSERT_NE (clip, nullptr);
    EXPECT_EQ (*clip->findAttribute ("time"), "0");
    EXPECT_EQ (*clip->findAttribute ("playStart"), "0.000020833333333333333");
    const auto& notes = firstChild (*clip, "Notes")->children;
    ASSERT_EQ (notes.size(), 56u);
    EXPECT_EQ (*notes.front().findAttribute ("time"), "4.000020833333333");
}

TEST (ProToolsSessions, TempoMeterAndKeysOfTheSession)
{
    TONVIK_REQUIRE_FIXTURES (fixtures, "protools");
    const auto bytes = test::readBytes (fixtures / "skirsdeda-TempoTimeKeySig.ptx");
    const auto document = *readProTools (bytes.data(), bytes.size()).document;

    // As the session's own test lists them: 200 BPM on the first sixteenth, 51 to 67 on the
    // next fifteen, ... and 200 again at the end; meters down to 6/16; 15 keys.
    ASSERT_EQ (document.tempo.size(), 23u);
    EXPECT_EQ (document.tempo[0].bpm, 200.0);
    EXPECT_EQ (document.tempo[1].tick, 240000u);
    EXPECT_EQ (document.tempo[1].bpm, 51.0);
    EXPECT_EQ (document.tempo[22].tick, 7701600000u);
    EXPECT_EQ (document.tempo[22].bpm, 200.0);
    const std::tuple<std::uint64_t, std::uint32_t, std::uint32_t> meters[] {
        { 0, 4, 4 },           { 3840000, 2, 4 },     { 5760000, 3, 4 },     { 7474080000, 3, 4 },  { 50311200000, 2, 4 },
        { 191832480000, 3, 8 }, { 191833920000, 5, 2 }, { 191843520000, 6, 16 }, { 191844960000, 2, 4 } };
    ASSERT_EQ (document.meter.size(), std::size (meters));
    for (std::size_t i = 0; i < std::size (meters); ++i)
    {
        EXPECT_EQ (document.meter[i].tick, std::get<0> (meters[i])) << i;
        EXPECT_EQ (document.meter[i].numerator, std::get<1> (meters[i])) << i;
        EXPECT_EQ (document.meter[i].denominator, std::get<2> (meters[i])) << i;
    }
    ASSERT_EQ (document.keys.size(), 15u);
    EXPECT_EQ (document.keys[2].tick, 5760000u);
    EXPECT_FALSE (document.keys[2].major);
    EXPECT_FALSE (document.keys[2].sharps);
    EXPECT_EQ (document.keys[2].signs, 5u);
    EXPECT_EQ (document.keys[14].tick, 183007200000u);

    const auto conversion = convertProTools (document);
    EXPECT_EQ (conversion.declaredKey, Value<std::string>::of ("F# major", Origin::file)) << "six sharps at the start";
    EXPECT_EQ (findingCountOf (conversion.findings, "protools_tonartwechsel"), 14);
    const auto checked = readDawProject (*conversion.project);
    ASSERT_TRUE (checked.errors.empty()) << checked.errors.front();
    EXPECT_TRUE (checked.tempoMapComplete);
}

// The plug-ins of the student session: each instrument track's one insert, the click on the
// click track (which has no playlist, so its device names only its channel).
TEST (ProToolsSessions, InsertSlotsBecomeTheDevicesOfTheirTracks)
{
    TONVIK_REQUIRE_FIXTURES (fixtures, "protools");
    const auto bytes = test::readBytes (fixtures / "nahsra58-Pro Tools 3 (Student Version).ptx");
    const auto document = *readProTools (bytes.data(), bytes.size()).document;
    ASSERT_EQ (document.plugins.size(), 6u);
    EXPECT_EQ (document.leftOut.plugins, 0);
    const auto conversion = convertProTools (document);
    std::map<std::string, std::string> trackNames;
    for (std::size_t t = 0; t < document.tracks.size(); ++t)
        trackNames["protools_track_" + std::to_string (t)] = document.tracks[t].name;
    std::map<std::string, std::string> devices;
    for (const auto& device : conversion.devices)
    {
        EXPECT_EQ (device.format, "unknown");
        EXPECT_EQ (device.slot, 0);
        devices[device.trackDawId ? "track " + trackNames[*device.trackDawId] : "channel " + device.channel] = device.name + " " + device.pluginId;
    }
    EXPECT_EQ (devices, (std::map<std::string, std::string> { { "channel Click", "Click II aax:Digi:clik:CkRT" },
                                                              { "track Inst 1", "Stylus RMX aax:Spec:SRMX:stRT" },
                                                              { "track Inst 2", "Superior Drummer MultiOut aax:Toon:Dfh2:ster" },
                                                              { "track Inst 3", "Stylus RMX aax:Spec:SRMX:stRT" },
                                                              { "track Inst 4", "Stylus RMX aax:Spec:SRMX:stRT" },
                                                              { "track Inst 5", "Xpand!2 aax:Wzoo:WSL1:WSL1" },
                                                              { "track Inst 6", "Xpand!2 aax:Wzoo:WSL1:WSL1" },
                                                              { "track Inst 7", "DB-33 aax:Wzoo:DB33:DB33" } }));
    EXPECT_EQ (findingCountOf (conversion.findings, "protools_plugins_ausgelassen"), 0);
}
// Tracks named after their audio file leave their playlists unnamed; the tracks list names them
// as Pro Tools does (SOURCES.md lists those of the protools-more and protools-layouts sessions),
// each stereo track once with the clips of both channels.
TEST (ProToolsSessions, AudioTracksNamedAfterTheirFileKeepThatName)
{
    TONVIK_REQUIRE_FIXTURES (fixtures, "protools");
    TONVIK_REQUIRE_FIXTURES (more, "protools-more");
    TONVIK_REQUIRE_FIXTURES (layouts, "protools-layouts");
    using Tracks = std::vector<std::pair<std::string, std::size_t>>;
    const auto audioTracks = [] (const std::filesystem::path& file)
    {
        const auto bytes = test::readBytes (file);
        Tracks tracks;
        for (const auto& track : readProTools (bytes.data(), bytes.size()).document.value_or (ProToolsDocument {}).tracks)
            if (! track.midi)
                tracks.emplace_back (track.name, track.placements.size());
        return tracks;
    };
    EXPECT_EQ (audioTracks (fixtures / "skirsdeda-big_duration_mess.ptx"), (Tracks { { "Audio 1", 1 }, { "file_example_WAV_1MG", 2 } }));
    EXPECT_EQ (audioTracks (layouts / "3 stereo 3 different clips.ptx"), (Tracks { { "Audio 1", 2 }, { "Audio 2", 2 }, { "Audio 3", 2 } }));
    EXPECT_EQ (audioTracks (more / "evanheismusic-Fool Me - Public Domain Release.ptx"),
               (Tracks { { "Scratch Vox", 2 }, { "Scratch Bridge Adlib", 2 }, { "Bass 1_bip", 2 }, { "Bass 2_bip_1", 2 },
                         { "metro-24b_bip merged", 2 }, { "FoolMe_JustDoIt?_2#01_bip merged_3", 2 }, { "FoolMe_JustDoIt?_2#01_bip merged_2", 2 },
                         { "FoolMe_JustDoIt?_2#01_bip merged_1", 2 }, { "Downward Crash Echo_bip merged", 2 },
                         { "shs_oat_texture_single_hit_outdoor_crunch_5_1_bip merged", 2 }, { "ChalkSidewalkDraw_S08FO_bip merged", 2 },
                         { "FX", 2 } }));
}

// The protools-more session moved its song start: its first tempo event, bar 1, lies at frame
// 30,573 (0.637 s at 48 kHz, 1.5 beats at 141.3 BPM). Its MIDI regions are placed 1,439,990 ticks
// before bar 1, which is that frame less 0.26 ticks: they begin at the session's first frame, as
// its 12 stereo audio clips do, and their first notes sound 16 beats later.
TEST (ProToolsSessions, MidiRegionsOfAMovedSongStartBeginWithTheAudio)
{
    TONVIK_REQUIRE_FIXTURES (more, "protools-more");
    const auto bytes = test::readBytes (more / "evanheismusic-Fool Me - Public Domain Release.ptx");
    const auto document = *readProTools (bytes.data(), bytes.size()).document;
    EXPECT_EQ (document.songStartFrame, 30573u);
    ASSERT_EQ (document.tracks.size(), 26u);
    EXPECT_EQ (document.tracks[2].name, "Vocal Melody");
    EXPECT_EQ (document.tracks[2].placements[0].position, -1439990);

    const auto conversion = convertProTools (document);
    std::size_t audio = 0, midi = 0;
    const XmlNode* vocal = nullptr;
    for (const auto& lane : firstChild (*firstChild (*conversion.project, "Arrangement"), "Lanes")->children)
        for (const auto& clip : lane.children)
        {
            if (const auto* name = clip.findAttribute ("name"); name != nullptr && *name == "Vocal Melody-01")
                vocal = &clip;
            const auto time = readFiniteDouble (*clip.findAttribute ("time")).value_or (-1);
            if (firstChild (clip, "Notes") == nullptr)
            {
                ++audio;
                EXPECT_EQ (time, 0.0);
                continue;
            }
            ++midi;
            EXPECT_GE (time, 0.0);
            EXPECT_LT (time, 0.0001) << "within 47 ticks of the first frame";
        }
    EXPECT_EQ (audio, 12u) << "one per stereo clip";
    EXPECT_EQ (midi, 14u);

    // Vocal Melody's first note, on the timeline: its clip's start plus the note's place less
    // what the clip leaves out of its start.
    ASSERT_NE (vocal, nullptr);
    const auto number = [] (const XmlNode& node, const char* name)
    {
        const auto* text = node.findAttribute (name);
        return text != nullptr ? readFiniteDouble (*text).value_or (0) : 0.0;
    };
    const auto firstNote = number (*vocal, "time") + number (firstChild (*vocal, "Notes")->children.front(), "time") - number (*vocal, "playStart");
    EXPECT_NEAR (firstNote, 16.0, 0.0001);
    const auto checked = readDawProject (*conversion.project);
    EXPECT_TRUE (checked.errors.empty()) << checked.errors.front();
}

// The sessions of protools-layouts, converted: the stereo clips, named without the channel
// Pro Tools adds to each channel's region, lie at 2 s, frame 88,200 at the
// session's 44.1 kHz (ptftool lists 96,000, at the 48 kHz it reads them in), which is bar 2 at
// 120 BPM; the tempo goes to 140 BPM and the meter to 3/4 there.
TEST (ProToolsSessions, SessionsWithBlocksAfterTheirListEntriesConvertWhole)
{
    TONVIK_REQUIRE_FIXTURES (layouts, "protools-layouts");
    const auto converted = [&] (const char* file)
    {
        const auto bytes = test::readBytes (layouts / file);
        const auto read = readProTools (bytes.data(), bytes.size());
        EXPECT_TRUE (read.document) << file << ": " << read.error;
        auto project = convertProTools (read.document.value_or (ProToolsDocument {})).project.value_or (XmlNode {});
        EXPECT_TRUE (readDawProject (project).errors.empty()) << file;
        return project;
    };
    const auto points = [] (const XmlNode& project, const char* automation, std::initializer_list<const char*> names)
    {
        std::vector<std::string> found;
        if (const auto* changes = firstChild (*firstChild (project, "Arrangement"), automation))
            for (const auto& point : changes->children)
                for (const auto* name : names)
                    found.push_back (*point.findAttribute (name));
        return found;
    };

    const auto clips = converted ("3 stereo 3 different clips.ptx");
    std::vector<std::string> placed;
    for (const auto& lane : firstChild (*firstChild (clips, "Arrangement"), "Lanes")->children)
        for (const auto& clip : lane.children)
            placed.push_back (*clip.findAttribute ("name") + " at " + *clip.findAttribute ("time"));
    EXPECT_EQ (placed, (std::vector<std::string> { "0102 at 4", "0277 at 4", "0496 at 4" }));

    EXPECT_EQ (points (converted ("120 to 140bpm.ptx"), "TempoAutomation", { "time", "value" }),
               (std::vector<std::string> { "0", "120", "4", "140" }));
    EXPECT_EQ (points (converted ("3-4 meter at bar 2.ptx"), "TimeSignatureAutomation", { "time", "numerator", "denominator" }),
               (std::vector<std::string> { "0", "4", "4", "4", "3", "4" }));
}

// Cut and zeroed copies of every shared session: one whose blocks of the timeline are gone is
// refused with why; one that still holds them reads with the damage said.
TEST (ProToolsSessions, CutAndZeroedCopiesAreRefusedOrSayTheDamage)
{
    TONVIK_REQUIRE_FIXTURES (fixtures, "protools");
    TONVIK_REQUIRE_FIXTURES (more, "protools-more");
    TONVIK_REQUIRE_FIXTURES (layouts, "protools-layouts");
    enum Outcome
    {
        refusedCut,
        refusedMissing,
        keptCut,
        keptMissing
    };
    struct Copies
    {
        std::filesystem::path file;
        Outcome cut1, cut10, cut50, cut90, beforeIndex, thirdZeroed;
    };
    // The student sessions keep most of their bytes in the mixer, which the timeline does not
    // need; the others end in it. The sessions of protools-layouts keep their timeline in their
    // last third.
    const Copies sessions[] = {
        { fixtures / "RegionTest.ptx", refusedCut, refusedCut, keptCut, keptCut, keptCut, refusedMissing },
        { fixtures / "nahsra58-Pro Tools 3 (Student Version).ptx", refusedCut, refusedCut, keptCut, keptCut, keptCut, keptMissing },
        { fixtures / "nahsra58-Student copy of SinkDown.Midi Assn 1.ptx", refusedCut, refusedCut, keptCut, keptCut, keptCut, refusedMissing },
        { fixtures / "skirsdeda-RegionPosLimits.ptx", refusedCut, refusedCut, refusedCut, keptCut, keptCut, refusedMissing },
        { fixtures / "skirsdeda-TempoTimeKeySig.ptx", refusedCut, refusedCut, refusedCut, keptCut, keptCut, refusedMissing },
        { fixtures / "skirsdeda-big_duration_mess.ptx", refusedCut, refusedCut, refusedCut, keptCut, keptCut, refusedMissing },
        { more / "evanheismusic-Fool Me - Public Domain Release.ptx", refusedCut, refusedCut, refusedCut, keptCut, keptCut, refusedMissing },
        { layouts / "3 stereo 3 different clips.ptx", refusedCut, refusedCut, refusedCut, keptCut, keptCut, keptMissing },
        { layouts / "120 to 140bpm.ptx", refusedCut, refusedCut, refusedCut, keptCut, keptCut, keptMissing },
        { layouts / "3-4 meter at bar 2.ptx", refusedCut, refusedCut, refusedCut, keptCut, keptCut, keptMissing },
    };
    // By outcome.
    const char* const texts[] { "file is cut off", "blocks are missing", "file is cut off", "blocks are missing" };
    for (const auto& session : sessions)
    {
        const auto bytes = test::readBytes (session.file);
        std::string error;
        const auto decoded = protools::decodeSession (bytes.data(), bytes.size(), error);
        ASSERT_TRUE (decoded) << error;
        const auto indexAt = decoded->blocks[decoded->topLevel.back()].begin - 9;
        const auto cutAt = [&] (std::size_t end) { return std::vector<std::uint8_t> (bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t> (end)); };
        auto zeroed = bytes;
        std::fill (zeroed.begin() + static_cast<std::ptrdiff_t> (bytes.size() / 3), zeroed.begin() + static_cast<std::ptrdiff_t> (bytes.size() * 2 / 3), 0);
        const std::tuple<const char*, std::vector<std::uint8_t>, Outcome> copies[] {
            { "cut to 1 %", cutAt (bytes.size() / 100), session.cut1 },   { "cut to 10 %", cutAt (bytes.size() / 10), session.cut10 },
            { "cut to 50 %", cutAt (bytes.size() / 2), session.cut50 },   { "cut to 90 %", cutAt (bytes.size() * 9 / 10), session.cut90 },
            { "cut before the index", cutAt (indexAt), session.beforeIndex }, { "a third zeroed", zeroed, session.thirdZeroed },
        };
        for (const auto& [what, copy, outcome] : copies)
        {
            SCOPED_TRACE (session.file.filename().string() + ", " + what);
            const auto read = readProTools (copy.data(), copy.size());
            const std::string text = texts[outcome];
            if (outcome == refusedCut || outcome == refusedMissing)
            {
                EXPECT_EQ (read.error, "Pro Tools reader: " + text);
                continue;
            }
            ASSERT_TRUE (read.document) << read.error;
            EXPECT_EQ (read.document->damage, text);
            const auto conversion = convertProTools (*read.document);
            EXPECT_EQ (conversion.findings.front(), (ImportFinding { "protools_datei_beschaedigt", text, 1 }));
        }
    }
}
} // namespace
