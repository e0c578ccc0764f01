/*
 * Tests how audio clips are read from MorningDAW song JSON, which paths are tried for their files,
 * and how the files that were found enter the project tree. The reading tests build a clip entry
 * with audioClip, put it into a song text and pass that to audioOf, which returns a fresh song
 * with its clips, assets and count of unreadable parts. The later tests call mdAssetCandidates and
 * applyMdAudio directly. applyMdAudio changes the tree it is given and appends to the findings, so
 * the steps of its test run in order and clear the findings in between.
 */
#include "Core/Formats/FindingPrinter.h"
#include "Core/Formats/MorningDaw/MdAudio.h"
#include "Core/Formats/TreeXml.h"
#include "MdJson.h"

#include <gtest/gtest.h>

#include <map>

namespace
{
using namespace tonvik;
using namespace tonvik::test;
using namespace tonvik::test::md;

using Members = std::map<std::string, std::string>;

/** An audio clip entry: a plain clip of asset 0 with some members changed ("" removes one). */
std::string audioClip (const Members& changed = {})
{
    // These defaults make a clip that is read without complaint, and the expected clips below
    // repeat the same start, length and offset.
    Members members { { "t", "0" }, { "a", "0" }, { "start", "8" }, { "len", "4" }, { "off", "0.5" }, { "rate", "1" }, { "semis", "0" },
                      { "gain", "1" }, { "mute", "false" }, { "rev", "false" }, { "inv", "false" } };
    for (const auto& [name, value] : changed)
        members[name] = value;
    std::string text;
    // Values go in as raw JSON, so a string has to bring its own quotes. The map sorts the names,
    // so the order of the members in the text is alphabetical.
    for (const auto& [name, value] : members)
        if (! value.empty())
            text += std::string (text.empty() ? "{" : ",") + "\"" + name + "\":" + value;
    return text + "}";
}

MdSong audioOf (const std::string& songMembers, std::optional<std::int64_t> trackCount = std::nullopt)
{
    MdSong song;
    readMdAudio (json ("{" + songMembers + "}"), song, trackCount);
    return song;
}

// Four entries, of which the first two have a path. The other two keep their places in the list,
// so a clip's index still meets the right asset, and they are not counted as unreadable by
// themselves.
const std::string threeAssets = R"("audio_assets":[{"path":"a.wav"},{"path":"b.wav","factory":"drums/b.wav"},{"factory":"only.wav"},"x"])";

TEST (MdAudio, AudioClipsAndTheirPlayback)
{
    struct Case
    {
        Members changed;
        std::optional<MdAudioClip> clip;
    };
    // The expected clip. Speed is the rate times two to the power of semis / 12: rate 0.5 with -12
    // semitones gives 0.5 * 0.5 = 0.25.
    const auto clip = [] (std::int64_t asset, double speed, bool warped = false, double transpose = 0, double scale = 1)
    {
        MdAudioClip c;
        c.asset = asset;
        c.start = 8;
        c.length = 4;
        c.offset = 0.5;
        c.speed = speed;
        c.warped = warped;
        c.transpose = transpose;
        c.warpScale = scale;
        return c;
    };
    auto flags = clip (0, 1);
    flags.mute = flags.reversed = flags.inverted = true;
    flags.gain = 0;
    flags.name = "Take";
    // A warp_source that names another asset replaces the clip's asset and demands rate 1 and no
    // semitones. When it names the same asset, or is written 1.0 and so is no integer, the clip
    // stays a plain one and its transpose and scale keep their defaults. Bad values of these two
    // are refused even without a warp_source.
    const Case cases[] {
        { {}, clip (0, 1) },
        { { { "semis", "12" } }, clip (0, 2) },
        { { { "rate", "0.5" }, { "semis", "-12" } }, clip (0, 0.25) },
        { { { "warp_source", "0" }, { "transpose", "3" }, { "warp_scale", "2" } }, clip (0, 1) }, // the same asset is no warp
        { { { "warp_source", "1" }, { "transpose", "3" }, { "warp_scale", "2" } }, clip (1, 1, true, 3, 2) },
        { { { "warp_source", "1" } }, clip (1, 1, true) },
        { { { "warp_source", "1.0" }, { "rate", "1.5" } }, clip (0, 1.5) },
        { { { "mute", "true" }, { "rev", "true" }, { "inv", "true" }, { "gain", "0" }, { "name", "\"Take\"" } }, flags },
        { { { "warp_source", "1" }, { "rate", "1.5" } }, std::nullopt },
        { { { "warp_source", "1" }, { "semis", "1" } }, std::nullopt },
        { { { "warp_source", "-1" } }, std::nullopt },
        { { { "rev", "" } }, std::nullopt },
        { { { "mute", "0" } }, std::nullopt },
        { { { "t", "-1" } }, std::nullopt },
        { { { "a", "1.0" } }, std::nullopt },
        { { { "start", "-1" } }, std::nullopt },
        { { { "len", "0" } }, std::nullopt },
        { { { "off", "-0.5" } }, std::nullopt },
        { { { "rate", "0" } }, std::nullopt },
        { { { "gain", "-1" } }, std::nullopt },
        { { { "semis", "" } }, std::nullopt },
        { { { "warp_scale", "0" } }, std::nullopt },
        { { { "transpose", "\"up\"" } }, std::nullopt },
        { { { "rate", "1e308" }, { "semis", "12" } }, std::nullopt }, // the speed is no finite number
        { { { "a", "2" } }, std::nullopt },                            // an asset without a path
        { { { "a", "3" } }, std::nullopt },                            // an entry that is no object
        { { { "a", "4" } }, std::nullopt },
    };
    for (const auto& c : cases)
    {
        const auto entry = audioClip (c.changed);
        const auto song = audioOf (threeAssets + R"(,"audio_clips":[)" + entry + "]");
        ASSERT_EQ (song.audioAssets.size(), 4u);
        EXPECT_EQ (song.audioClips, c.clip ? std::vector<MdAudioClip> { *c.clip } : std::vector<MdAudioClip> {}) << entry;
        // A refused clip counts once, and an accepted one leaves the count at zero even beside
        // assets that have no path.
        EXPECT_EQ (song.counts.unreadable, c.clip ? 0u : 1u) << entry;
    }
}

TEST (MdAudio, WhatTheAssetsAndTheTrackCountLeaveOut)
{
    auto song = audioOf (R"("audio_clips":[)" + audioClip() + "]");
    EXPECT_TRUE (song.audioClips.empty());
    EXPECT_EQ (song.counts.unreadable, 1u) << "clips without assets count once";
    // An object where the list of clips should be counts as one unreadable part and stops the
    // reading before the assets.
    song = audioOf (R"("audio_assets":[{"path":"a.wav"}],"audio_clips":{})");
    EXPECT_TRUE (song.audioAssets.empty()) << "not even the assets are read";
    EXPECT_EQ (song.counts.unreadable, 1u);
    EXPECT_EQ (audioOf ("").counts.unreadable, 0u);

    // With a track count of 2 the valid tracks are 0 and 1, so the second clip is refused.
    song = audioOf (threeAssets + R"(,"audio_clips":[)" + audioClip ({ { "t", "1" } }) + "," + audioClip ({ { "t", "2" } }) + "]", 2);
    ASSERT_EQ (song.audioClips.size(), 1u);
    EXPECT_EQ (song.audioClips[0].track, 1);
    EXPECT_EQ (song.counts.unreadable, 1u);

    // The JSON text holds an escaped control character, which a name may not contain.
    song = audioOf (threeAssets + R"(,"audio_clips":[)" + audioClip ({ { "name", "\"a\\u0001\"" } }) + "]");
    ASSERT_EQ (song.audioClips.size(), 1u) << "a bad name is counted, the clip kept";
    EXPECT_EQ (song.audioClips[0].name, "");
    EXPECT_EQ (song.counts.unreadable, 1u);
    EXPECT_EQ (song.audioAssets[1], (MdAudioAsset { "b.wav", "drums/b.wav" }));
    // The entry that is a plain string becomes an empty asset and keeps its place.
    EXPECT_EQ (song.audioAssets[3], MdAudioAsset {});
}

// The factory sample comes first, then an absolute path as it stands, then places below the
// project folder. Backslashes become slashes and slashes at the end of a folder are dropped, which
// leaves nothing of "/".
TEST (MdAudio, CandidatePathsInTheOrderToTry)
{
    struct Case
    {
        MdAudioAsset asset;
        std::string project;
        std::string samples;
        std::vector<std::string> candidates;
    };
    // An absolute path is also sought by its last folder and file name below the project, so
    // C:/Users/x/kick.wav gives x/kick.wav there. For a relative path this can repeat the same
    // candidate, and repeats are kept. An asset without a path yields none, even when it has a
    // factory name.
    const Case cases[] {
        { { "C:\\Users\\x\\kick.wav", "drums/kick.wav" }, "/Users/me/Songs/", "/Factory/samples",
          { "/Factory/samples/drums/kick.wav", "C:/Users/x/kick.wav", "/Users/me/Songs/x/kick.wav" } },
        { { "Samples/kick.wav", "" }, "/p", "/Factory", { "/p/Samples/kick.wav", "/p/Samples/kick.wav" } },
        { { "/kick.wav", "" }, "/p", "/Factory", { "/kick.wav" } },
        { { "C:/kick.wav", "" }, "/p", "/Factory", { "C:/kick.wav" } },
        { { "kick.wav", "" }, "/p", "/Factory", { "/p/kick.wav" } },
        { { "loops/", "" }, "/p", "/Factory", { "/p/loops/" } },
        { { "", "only.wav" }, "/p", "/Factory", {} },
        { { "a/b.wav", "x\\y.wav" }, "/", "\\Factory\\\\", { "/Factory/x/y.wav" } }, // "/" as project folder is none
        { { "/a/b.wav", "y.wav" }, "/p", "", { "/a/b.wav", "/p/a/b.wav" } },
    };
    for (const auto& c : cases)
        EXPECT_EQ (mdAssetCandidates (c.asset, c.project, c.samples), c.candidates) << c.asset.path;
}

// Two lanes with one and two empty clips, so the valid places are (0, 0), (1, 0) and (1, 1).
XmlNode lanesTree()
{
    auto clips = [] (int count)
    {
        auto element = xmlElement ("Clips");
        for (int i = 0; i < count; ++i)
            element.children.push_back (xmlElement ("Clip"));
        return element;
    };
    return xmlElement ("Project", {}, { xmlElement ("Arrangement", {}, { xmlElement ("Lanes", {}, { clips (1), clips (2) }) }) });
}

TEST (MdAudio, FoundFilesGoIntoTheirClipsAndTheOthersAreCounted)
{
    const AudioHeader stereo { "wav", "pcm", 88200, 2, 44100, 16 };
    // Each reference lists its places as lane and clip index, and belongs to the resolution at the
    // same position below.
    const std::vector<MdAudioReference> references {
        { { "a.wav", "" }, { { 1, 1 }, { 0, 0 }, { 0, 5 }, { 2, 0 } } }, // two places that are not in the tree
        { { "b.wav", "" }, { { 1, 0 } } },
        { { "c.wav", "" }, { { 0, 0 }, { 1, 0 } } },
        { { "d.wav", "" }, { { 0, 0 } } },
    };
    // Just the first can be used: the others lack a path, lack a header, or have a header with no
    // frames.
    const std::vector<MdAudioResolution> resolutions {
        { "/p/a.wav", stereo },
        { "", stereo },
        { "/p/c.wav", std::nullopt },
        { "/p/d.wav", AudioHeader { "wav", "pcm", 0, 2, 44100, 16 } },
    };
    auto tree = lanesTree();
    std::vector<ImportFinding> findings { { "earlier", "", 1 } };
    EXPECT_EQ (applyMdAudio (references, resolutions, tree, findings), "");
    // The duration is in seconds: 88200 frames at 44100 per second give 2.
    const std::string audio = R"(<Audio duration="2" sampleRate="44100" channels="2"><File path="/p/a.wav" external="true"/></Audio>)";
    EXPECT_EQ (xml (tree), "<Project><Arrangement><Lanes><Clips><Clip>" + audio + "</Clip></Clips><Clips><Clip/><Clip>" + audio
                               + "</Clip></Clips></Lanes></Arrangement></Project>");
    // The count is of places and not of files: one for b.wav, two for c.wav and one for d.wav. The
    // places of a.wav that are not in the tree add nothing, and the earlier finding stays.
    EXPECT_EQ (findings, (std::vector<ImportFinding> { { "earlier", "", 1 }, { "md_audio_ohne_datei", "4", 4 } }));

    auto bare = xmlElement ("Project");
    findings.clear();
    EXPECT_EQ (applyMdAudio (references, resolutions, bare, findings), "");
    EXPECT_EQ (xml (bare), "<Project/>");
    EXPECT_EQ (findings, (std::vector<ImportFinding> { { "md_audio_ohne_datei", "4", 4 } })) << "counted without lanes too";

    findings.clear();
    // Four references against one resolution cannot be paired, so the call returns an error text
    // and adds no finding.
    EXPECT_EQ (applyMdAudio (references, { resolutions[0] }, tree, findings), "MorningDAW audio references and resolutions differ");
    EXPECT_TRUE (findings.empty());
    // The file was found, so nothing is reported although this tree has no clip to put it into.
    EXPECT_EQ (applyMdAudio ({ references[0] }, { resolutions[0] }, bare, findings), "");
    EXPECT_TRUE (findings.empty()) << "all found: no finding";
}
} // namespace
