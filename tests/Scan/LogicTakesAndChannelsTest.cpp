// Real Logic Pro and GarageBand bundles whose users recorded into take folders, comped, played
// through a multi-instrument or filled an older GarageBand song with Apple Loops (see the
// folder's SOURCES.md).
#include "LogicBundleReads.h"
#include "Support/TestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>

namespace
{
namespace bundle = tonvik::test::logicbundle;

// The nth track of that name, counted from 0, or null when there are fewer. The && lowers nth only
// on a track whose name matches: with nth 1 the first match brings it to 0 and the second match is
// returned. The pointer goes into project.tracks, so it lasts no longer than the project.
const tonvik::Track* trackNamed (const tonvik::Project& project, const std::string& name, std::size_t nth = 0)
{
    for (const auto& track : project.tracks)
        if (track.name == name && nth-- == 0)
            return &track;
    return nullptr;
}

// Keeps the order of project.clips, which the tests below rely on when they take clips[0] and
// clips[1] as the earliest sections. The result holds pointers into project.clips, not copies,
// because indexOf works out an index from them.
std::vector<const tonvik::Clip*> clipsOn (const tonvik::Project& project, const tonvik::Track& track)
{
    std::vector<const tonvik::Clip*> clips;
    for (const auto& clip : project.clips)
        if (clip.trackDawId == track.dawId)
            clips.push_back (&clip);
    return clips;
}

/** The file names the missing samples expect, by the clip that uses them. */
std::map<std::size_t, std::string> missingFiles (const tonvik::Project& project)
{
    std::map<std::size_t, std::string> files;
    // One sample can serve several clips, so its path is entered once for each of them. A clip
    // that no missing sample lists has no entry, and should two samples list the same clip, the
    // later path wins.
    for (const auto& sample : project.missingSamples)
        for (const auto clip : sample.clipIndexes)
            files[static_cast<std::size_t> (clip)] = sample.expectedPath;
    return files;
}

// Pointer subtraction gives the key that missingFiles uses. It is defined only for a pointer into
// this same project's clips, such as clipsOn returns, never for the address of a copied clip.
std::size_t indexOf (const tonvik::Project& project, const tonvik::Clip* clip)
{
    return static_cast<std::size_t> (clip - project.clips.data());
}
} // namespace

TEST (LogicTakesAndChannels, TakeFoldersPlayTheTakeTheUserChoseUpToTheFoldersEnd)
{
    TONVIK_REQUIRE_FIXTURES (folder, "logic-bundles-more");
    const auto read = bundle::read (folder / "sven-gravitatsiooni_vonked.band");
    ASSERT_EQ (read.error, "");
    const auto& project = read.project;
    // 27 regions of their own and 59 take folders, each playing one of its takes.
    EXPECT_EQ (project.clips.size(), 86u);
    // The findings are searched as JSON text, so the code, the order of the keys and the spacing
    // must all match.
    EXPECT_NE (project.importFindings.find ("\"audio_take_clips_ausgeschlossen\",\"detail\":\"131 Takes\""), std::string::npos)
        << project.importFindings;

    // "sest" records a reference into folders cut to 800 ticks of takes ten times as long.
    const auto* sest = trackNamed (project, "sest");
    ASSERT_NE (sest, nullptr);
    const auto clips = clipsOn (project, *sest);
    ASSERT_EQ (clips.size(), 4u);
    EXPECT_EQ (clips[0]->time, "47.25");
    // Durations are text in beats: 800 ticks at 960 to the beat are 0.8333. A take played at its
    // full length would give about ten times that, and a missing duration counts as 0, which fails
    // as well.
    EXPECT_NEAR (std::stod (clips[0]->duration.value_or ("0")), 800.0 / 960.0, 1e-9);
    const auto missing = missingFiles (project);
    // map::at throws on a missing key, so the count is asserted before the path is looked up.
    ASSERT_EQ (missing.count (indexOf (project, clips[0])), 1u) << "its file is not in the bundle";
    EXPECT_TRUE (missing.at (indexOf (project, clips[0])).ends_with ("/Media/Audio Files/Ref 1#05.wav")) << missing.at (indexOf (project, clips[0]));
}

TEST (LogicTakesAndChannels, ACompPlaysItsSectionsFromTheirTakesAndAMutedFolderMutesThem)
{
    TONVIK_REQUIRE_FIXTURES (folder, "logic-bundles-more");
    const auto read = bundle::read (folder / "logicers-sekaowa.logicx");
    ASSERT_EQ (read.error, "");
    const auto& project = read.project;
    const auto missing = missingFiles (project);

    // The comp at bar 2 of "Guiter 1" joins a section of one take to one of another.
    const auto* guitar = trackNamed (project, "Guiter 1");
    ASSERT_NE (guitar, nullptr);
    const auto clips = clipsOn (project, *guitar);
    ASSERT_GE (clips.size(), 2u);
    // Times count beats from 0, so with four beats to the bar, bar 2 begins at beat 4.
    EXPECT_EQ (clips[0]->time, "4");
    const auto firstEnd = 4 + std::stod (clips[0]->duration.value_or ("0"));
    // A tolerance of 0.05 beats lets the sections meet with a slight gap or overlap; the 1e-9 used
    // elsewhere only absorbs rounding.
    EXPECT_NEAR (std::stod (clips[1]->time.value_or ("0")), firstEnd, 0.05) << "the second section follows the first";
    ASSERT_EQ (missing.count (indexOf (project, clips[0])), 1u);
    ASSERT_EQ (missing.count (indexOf (project, clips[1])), 1u);
    // Two sections cut from one take would share a path, so different paths show that the comp
    // switched takes.
    EXPECT_NE (missing.at (indexOf (project, clips[0])), missing.at (indexOf (project, clips[1])));
    // The folder spans beats 4 to 160.
    EXPECT_LE (std::stod (clips[1]->time.value_or ("0")) + std::stod (clips[1]->duration.value_or ("0")), 160.0 + 1e-9);

    const auto* second = trackNamed (project, "Comp Guiter 2");
    ASSERT_NE (second, nullptr);
    const auto secondClips = clipsOn (project, *second);
    // A muted clip stays in the project with enable set to the text "false"; it is not dropped. An
    // empty list would therefore be a failure, and front() needs at least one clip.
    ASSERT_FALSE (secondClips.empty());
    EXPECT_EQ (secondClips.front()->enable, "false") << "the folder at bar 41 is muted";
}

TEST (LogicTakesAndChannels, MultiInstrumentChannelsKeepTheirNotesAndAliasesPlayTheirOriginals)
{
    TONVIK_REQUIRE_FIXTURES (folder, "logic-bundles-more");
    const auto read = bundle::read (folder / "acarabott-test.logicx");
    ASSERT_EQ (read.error, "");
    const auto& project = read.project;
    ASSERT_EQ (project.tracks.size(), 16u);
    // Ids of the tracks that own an instrument device. Below, a channel must be absent from this
    // set and the added instrument of the same name present.
    std::set<std::string> withInstrument;
    for (const auto& device : project.devices)
        if (device.role == "instrument" && device.trackDawId)
            withInstrument.insert (*device.trackDawId);

    // Eight channels of a multi-instrument, which Logic names by their context, then the eight
    // software instruments the user added, whose regions are aliases of the channels' regions.
    const struct
    {
        const char* name;
        std::size_t notes;
    } pairs[] = { { "Bright Mk II Blackface", 32 }, { "Roland TR-808 Kit", 43 } };
    for (const auto& pair : pairs)
    {
        SCOPED_TRACE (pair.name);
        // Both tracks of a pair carry the same name, so only their order in project.tracks tells
        // them apart: match 0 is the channel, match 1 the instrument.
        const auto* channel = trackNamed (project, pair.name, 0);
        const auto* instrument = trackNamed (project, pair.name, 1);
        ASSERT_NE (channel, nullptr);
        ASSERT_NE (instrument, nullptr);
        EXPECT_EQ (channel->contentType, "notes");
        EXPECT_EQ (withInstrument.count (channel->dawId), 0u) << "a MIDI channel has no instrument";
        EXPECT_EQ (withInstrument.count (instrument->dawId), 1u);
        for (const auto* track : { channel, instrument })
        {
            // Both tracks must give the same note count, so an alias that came in without its
            // original's notes would fail on the second pass.
            const auto clips = clipsOn (project, *track);
            ASSERT_EQ (clips.size(), 1u);
            EXPECT_EQ (bundle::notesOf (*clips[0]), pair.notes);
        }
    }
    for (const auto& track : project.tracks)
        EXPECT_FALSE (track.name.value_or ("").starts_with ("@")) << "Logic's name for a name the context gives";
}

TEST (LogicTakesAndChannels, TheLargestOlderGarageBandSongComesInWithItsLoops)
{
    TONVIK_REQUIRE_FIXTURES (folder, "logic-bundles-more");
    const auto read = bundle::read (folder / "matthewmatze-My Song.band");
    ASSERT_EQ (read.error, "");
    const auto& project = read.project;
    // Compared as a list, so order and repeats count: "Grand Piano" has to appear twice, at the
    // first and the eighth place.
    std::vector<std::string> names;
    for (const auto& track : project.tracks)
        names.push_back (track.name.value_or (""));
    EXPECT_EQ (names, (std::vector<std::string> { "Grand Piano", "Electric Piano", "Classic Rock Organ", "Smokey Clav", "Solo Star", "Falling Star",
                                                  "Synchro Nice", "Grand Piano", "Audio 1", "Audio 2", "Audio 3", "Audio 4", "Audio 5", "Audio 6" }));
    EXPECT_EQ (project.importFindings.find ("garageband_alt_spuren_nicht_gelesen"), std::string::npos);

    // Twenty Apple Loops, of which one names a file the song keeps no record of.
    EXPECT_EQ (project.clips.size(), 19u);
    // The twentieth loop becomes this finding and not a clip: 19 clips and 1 region make up the
    // 20.
    EXPECT_NE (project.importFindings.find ("\"logic_region_ohne_laenge\",\"detail\":\"1 Regionen\""), std::string::npos) << project.importFindings;
    const auto missing = missingFiles (project);
    // The map has one key per clip index, so equal sizes mean that each of the 19 clips lacks its
    // file, however many samples they share.
    EXPECT_EQ (missing.size(), project.clips.size());
    for (const auto& [clip, path] : missing)
        EXPECT_TRUE (path.starts_with ("/Library/Audio/Apple Loops/Apple/")) << path;
    const auto mastermind = std::find_if (project.clips.begin(), project.clips.end(), [] (const tonvik::Clip& c) { return c.name == "Mastermind"; });
    ASSERT_NE (mastermind, project.clips.end());
    EXPECT_EQ (mastermind->time, "73");
    EXPECT_EQ (mastermind->trackDawId, trackNamed (project, "Audio 6")->dawId);
}
