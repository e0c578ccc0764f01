#include "Core/Formats/ProTools/ProToolsConversion.h"
#include "Core/Formats/ProTools/ProToolsReader.h"
#include "Core/DawTree/DawProjectCheck.h"
#include "Core/Formats/FindingPrinter.h"
#include "Support/TestSupport.h"

#include <gtest/gtest.h>

#include <map>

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

// The real sessions as the ptformat project's ptftool lists them (SOURCES.md), but for the names
// of the student session's MIDI tracks: ptftool names each by the track list without the audio
// tracks, so the "Click" track (which has no playlist) takes the first name and every other name
// moves one down. The region names ("Inst 5-01" on "Inst 5", "Inst 7-02" on "Inst 7") say the
// playlists' own names are the tracks'.
TEST (ProToolsSessions, SharedSessionsReadWithTheirTracksPlacementsAndNotes)
{
    TONVIK_REQUIRE_FIXTURES (fixtures, "protools");
    struct Session
    {
        const char* file;
        std::size_t audioPlacements, midiRegions;
        std::map<std::string, TrackCounts> midi;
    };
    const Session sessions[] = {
        { "RegionTest.ptx", 6, 0, {} },
        { "nahsra58-Pro Tools 3 (Student Version).ptx", 8, 17,
          { { "Inst 1", { 3, 174 } }, { "Inst 3", { 4, 64 } }, { "Inst 2", { 5, 18 } }, { "Inst 4", { 2, 232 } },
            { "Inst 5", { 2, 112 } }, { "Inst 6", { 2, 254 } }, { "Inst 7", { 2, 124 } } } },
        { "nahsra58-Student copy of SinkDown.Midi Assn 1.ptx", 8, 1, { { "Inst 2", { 1, 17 } } } },
        { "skirsdeda-RegionPosLimits.ptx", 5, 6, { { "MIDI in samples", { 3, 11 } }, { "MIDI in ticks", { 2, 11 } } } },
        { "skirsdeda-big_duration_mess.ptx", 3, 4, { { "MIDI 1", { 3, 19 } }, { "MIDI 2", { 1, 3 } } } },
        { "skirsdeda-TempoTimeKeySig.ptx", 14, 0, {} },
    };
    for (const auto& session : sessions)
    {
        SCOPED_TRACE (session.file);
        const auto bytes = test::readBytes (fixtures / session.file);
        const auto read = readProTools (bytes.data(), bytes.size());
        ASSERT_TRUE (read.document) << read.error;
        const auto& document = *read.document;
        EXPECT_EQ (audioPlacementsOf (document), session.audioPlacements);
        EXPECT_EQ (document.midiRegions.size(), session.midiRegions);
        EXPECT_EQ (midiTracksOf (document), session.midi);

        // Every placement becomes a clip that the check keeps.
        const auto conversion = convertProTools (document);
        ASSERT_TRUE (conversion.project);
        const auto checked = readDawProject (*conversion.project);
        ASSERT_TRUE (checked.errors.empty()) << checked.errors.front();
        std::size_t placements = 0;
        for (const auto& track : document.tracks)
            placements += track.placements.size();
        std::size_t clips = 0;
        for (const auto& lane : firstChild (*firstChild (*conversion.project, "Arrangement"), "Lanes")->children)
            clips += lane.children.size();
        EXPECT_EQ (clips, placements);
        EXPECT_EQ (conversion.audio.size(), session.audioPlacements);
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
} // namespace
