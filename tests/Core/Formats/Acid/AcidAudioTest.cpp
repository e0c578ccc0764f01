/*
 * Tests the two steps that connect ACID clips with their audio files: listing the paths where a
 * file may lie, and writing the results into the clips of a finished project tree. References and
 * resolutions are parallel lists, where entry n of one belongs to entry n of the other. What
 * cannot be resolved leaves its clip empty and is counted in one finding, while input that does
 * not fit together returns an error text.
 */
#include "Core/Formats/Acid/AcidAudio.h"

#include <gtest/gtest.h>

namespace
{
using Strings = std::vector<std::string>;

TEST (AcidAudio, Candidates)
{
    struct Case
    {
        const char* path;
        const char* folder;
        bool drives;
        Strings expected;
    };
    // With drives usable, the stored path comes first, its backslashes turned round, and then the
    // bare file name in the project's folder. The extension counts regardless of case and is kept
    // as written. MIDI files, other types and names without an extension give no candidates.
    const std::vector<Case> cases {
        { "C:\\Loops\\Drums\\kick.WAV", "/Users/a/Projects", false, { "/Users/a/Projects/kick.WAV" } },
        { "C:\\Loops\\Drums\\kick.WAV", "/Users/a/Projects", true, { "C:/Loops/Drums/kick.WAV", "/Users/a/Projects/kick.WAV" } },
        { "/Volumes/Media/loop.aif", "", false, { "/Volumes/Media/loop.aif" } },
        { "loop.flac", "", false, { "loop.flac" } },
        { "loop.txt", "/p", false, {} },
        { "loop", "/p", false, {} },
        { "Keys.mid", "/p", false, {} },
        { "", "/p", false, {} },
    };
    for (const auto& c : cases)
        EXPECT_EQ (tonvik::acidAudioCandidates (c.path, c.folder, c.drives), c.expected) << c.path;
}

tonvik::XmlNode treeWithClips (std::size_t clips)
{
    std::vector<tonvik::XmlNode> children (clips, tonvik::xmlElement ("Clip"));
    auto lanes = tonvik::xmlElement ("Lanes", {}, { tonvik::xmlElement ("Clips", {}, children) });
    return tonvik::xmlElement ("Project", {}, { tonvik::xmlElement ("Arrangement", {}, { lanes }) });
}

TEST (AcidAudio, ApplyWritesFoundAudioAndCountsTheRest)
{
    auto tree = treeWithClips (5);
    const std::vector<tonvik::AcidAudioReference> references { { 0, 0, "a.wav" }, { 0, 1, "b.wav" }, { 0, 2, "c.wav" },
                                                               { 0, 3, "d.wav" }, { 0, 4, "e.wav" } };
    // 88200 frames at 44100 per second are the 2 seconds expected below.
    tonvik::AudioHeader header;
    header.frames = 88200;
    header.sampleRate = 44100;
    header.channels = 2;
    // The last value of a resolution decides whether the external mark is left out. The two empty
    // entries count as files not found, and the one with a path but an empty header counts as
    // unreadable, which makes three in all.
    const std::vector<tonvik::AcidAudioResolution> resolutions { { "/x/a.wav", header, false }, { "b.wav", header, true },
                                                                 {}, {}, { "/x/e.wav", tonvik::AudioHeader {}, false } };
    std::vector<tonvik::ImportFinding> findings;
    EXPECT_EQ (tonvik::applyAcidAudio (references, resolutions, tree, findings), "");
    const auto& clips = tree.children[0].children[0].children[0].children;
    const auto& audio = clips[0].children.at (0);
    EXPECT_EQ (*audio.findAttribute ("duration"), "2");
    EXPECT_EQ (*audio.findAttribute ("sampleRate"), "44100");
    EXPECT_EQ (*audio.findAttribute ("channels"), "2");
    EXPECT_EQ (*audio.children.at (0).findAttribute ("external"), "true");
    EXPECT_EQ (clips[1].children.at (0).children.at (0).findAttribute ("external"), nullptr);
    EXPECT_TRUE (clips[2].children.empty());
    ASSERT_EQ (findings.size(), 1u);
    EXPECT_EQ (findings[0].code, "acid_audio_ohne_tonquelle");
    EXPECT_EQ (findings[0].detail, "Datei nicht gefunden: 2; Kopf nicht lesbar: 1");
    EXPECT_EQ (findings[0].count, 3);
}

TEST (AcidAudio, ApplyRefusesWhatDoesNotFit)
{
    std::vector<tonvik::ImportFinding> findings;
    // The checks run in order: the two lists must be equally long, then the tree needs lanes, then
    // the clip must exist. With nothing to write, a tree without lanes is no error.
    auto bare = tonvik::xmlElement ("Project");
    EXPECT_EQ (tonvik::applyAcidAudio ({}, {}, bare, findings), "");
    EXPECT_EQ (tonvik::applyAcidAudio ({ { 0, 0, "a.wav" } }, {}, bare, findings), "ACID audio references and resolutions differ");
    EXPECT_EQ (tonvik::applyAcidAudio ({ { 0, 0, "a.wav" } }, { {} }, bare, findings), "ACID audio lanes are missing");
    // The tree has one clip, so index 1 is just past the end.
    auto tree = treeWithClips (1);
    EXPECT_EQ (tonvik::applyAcidAudio ({ { 0, 1, "a.wav" } }, { {} }, tree, findings), "ACID audio clip is missing");
    EXPECT_TRUE (findings.empty());
}
} // namespace
