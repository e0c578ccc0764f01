/*
 * Checks how resolved audio files are written into an already converted project. Each reference
 * names a clip by position and is paired with the resolution at the same index; applying them adds
 * audio to the clip, trims it to a piece, or removes it. What cannot be applied becomes a finding
 * and the call still succeeds, while an inconsistent input returns an error text. The helpers
 * build a one-lane project and the two matching lists, so a test states only what differs.
 */
#include "Core/Formats/Sonar/SonarAudio.h"

#include <gtest/gtest.h>

namespace
{
using tonvik::xmlElement;

// Each clip's time is its own position, so a test can tell after removals which clips are left.
tonvik::XmlNode projectWithClips (std::size_t count)
{
    std::vector<tonvik::XmlNode> clips;
    for (std::size_t i = 0; i < count; ++i)
        clips.push_back (xmlElement ("Clip", { { "time", std::to_string (i) }, { "duration", "5" }, { "name", "" } }));
    auto lanes = xmlElement ("Lanes", {}, { xmlElement ("Clips", { { "track", "sonar_track_0" } }, std::move (clips)) });
    return xmlElement ("Project", {}, { xmlElement ("Arrangement", {}, { std::move (lanes) }) });
}

// Gives a resolution that was found, with a readable stereo header. The length follows from frames
// divided by rate: 441000 frames at 44100 make 10 seconds.
tonvik::SonarAudioResolution found (std::uint64_t frames, std::uint64_t rate = 44100)
{
    tonvik::AudioHeader header;
    header.frames = frames;
    header.sampleRate = rate;
    header.channels = 2;
    return { "/p/Audio/Take.wav", header };
}

// Walks Project, Arrangement, Lanes and Clips by first child, so it depends on the nesting built
// above. The last step throws if the clip is absent.
const tonvik::XmlNode& clipOf (const tonvik::XmlNode& project, std::size_t index)
{
    return project.children[0].children[0].children[0].children.at (index);
}

// Returns a marker for a missing attribute, which keeps it distinct from one that is present but
// empty.
std::string attribute (const tonvik::XmlNode& node, const char* name)
{
    const auto* value = node.findAttribute (name);
    return value != nullptr ? *value : "(none)";
}

tonvik::SonarAudioReference single (double offset, bool hasOffset = true)
{
    tonvik::SonarAudioReference reference;
    reference.path = "Take.wav";
    reference.seconds = 4;
    reference.offset = offset;
    reference.hasOffset = hasOffset;
    return reference;
}

// The file lasts 10 seconds and the clip 4. An offset of 10 starts at the file's end, and -4 fills
// the whole clip with silence, so neither leaves any sound and both are dropped with a finding. At
// -3.5, half a second remains and the offset is kept.
TEST (SonarAudio, SingleClipsGetTheirFileAndOffset)
{
    const struct
    {
        double offset;
        const char* playStart;
    } cases[] = { { 1.5, "1.5" }, { 10, "(none)" }, { -4, "(none)" }, { -3.5, "-3.5" } };
    for (const auto& c : cases)
    {
        auto project = projectWithClips (1);
        std::vector<tonvik::ImportFinding> findings;
        EXPECT_EQ (tonvik::applySonarAudio ({ single (c.offset) }, { found (441000) }, project, findings), "");
        const auto& clip = clipOf (project, 0);
        EXPECT_EQ (attribute (clip, "playStart"), c.playStart) << c.offset;
        EXPECT_EQ (findings.size(), std::string (c.playStart) == "(none)" ? 1u : 0u) << c.offset;
        // A rejected offset costs only the start position: the clip gets its audio in all four
        // cases.
        const auto& audio = clip.children.at (0);
        EXPECT_EQ (attribute (audio, "duration"), "10");
        EXPECT_EQ (attribute (audio, "sampleRate"), "44100");
        EXPECT_EQ (attribute (audio, "channels"), "2");
        EXPECT_EQ (attribute (audio.children.at (0), "external"), "true");
    }
}

// Three ways to fail: no resolution at all, an empty path with a header, which counts as
// ambiguous, and a path whose header is blank, which counts as missing. Findings follow the order
// of the references, and the two equal ones are not merged. The clips stay in place without audio.
TEST (SonarAudio, MissingAmbiguousAndUnreadableSourcesAreCounted)
{
    auto project = projectWithClips (3);
    std::vector<tonvik::ImportFinding> findings;
    auto second = single (0);
    second.clip = 1;
    auto third = single (0);
    third.clip = 2;
    tonvik::SonarAudioResolution unreadable { "/p/x.wav", tonvik::AudioHeader {} };
    EXPECT_EQ (tonvik::applySonarAudio ({ single (0), second, third }, { {}, { "", tonvik::AudioHeader {} }, unreadable }, project, findings), "");
    const std::vector<tonvik::ImportFinding> expected {
        { "sonar_audio_ohne_tonquelle", "1", 1 },
        { "sonar_audio_mehrdeutig", "1", 1 },
        { "sonar_audio_ohne_tonquelle", "1", 1 },
    };
    EXPECT_EQ (findings, expected);
    for (std::size_t i = 0; i < 3; ++i)
        EXPECT_TRUE (clipOf (project, i).children.empty());
}

// Every piece shares one source clip: a window of 2 seconds starting 0.5 seconds in, placed at
// beat 4, at 120 beats per minute. The part's four numbers are the file index, the start within
// the clip, the start within the file and the length, the last three in frames.
tonvik::SonarAudioReference piece (std::uint64_t clip, tonvik::SonarAudioPiece part, bool hasOffset = true)
{
    tonvik::SonarAudioReference reference;
    reference.clip = clip;
    reference.firstClip = 0;
    reference.path = "Take.wav";
    reference.seconds = 2;
    reference.windowSeconds = 2;
    reference.offset = 0.5;
    reference.hasOffset = hasOffset;
    reference.bpm = 120;
    reference.clipStart = 4;
    reference.pieceMode = true;
    reference.piece = part;
    return reference;
}

// The window covers seconds 0.5 to 2.5. The first piece covers 0 to 1, so 0.5 seconds are heard:
// one beat at 120, placed at beat 4, with the first half second skipped. The piece at frame 200000
// begins after 4.5 seconds and goes without a finding, while the two unsure ones share a single
// finding with count 2.
TEST (SonarAudio, PiecesArePlacedInTheirWindow)
{
    auto project = projectWithClips (4);
    std::vector<tonvik::ImportFinding> findings;
    const std::vector<tonvik::SonarAudioReference> references {
        piece (0, { 1, 0, 0, 44100 }),
        piece (1, { 1, 0, 0, 0 }),                // no length: unsure
        piece (2, { 1, 200000, 0, 100 }),         // after the window: removed, not counted
        piece (3, { 1, 0, 47000, 44100 }),        // past the file's end: unsure
    };
    EXPECT_EQ (tonvik::applySonarAudio (references, std::vector (4, found (48000)), project, findings), "");
    const auto& clips = project.children[0].children[0].children[0].children;
    ASSERT_EQ (clips.size(), 1u);
    EXPECT_EQ (attribute (clips[0], "time"), "4");
    EXPECT_EQ (attribute (clips[0], "duration"), "1");
    EXPECT_EQ (attribute (clips[0], "contentTimeUnit"), "seconds");
    EXPECT_EQ (attribute (clips[0], "playStart"), "0.5");
    EXPECT_EQ (clips[0].attributes.back().first, "playStart");
    EXPECT_EQ (findings, (std::vector<tonvik::ImportFinding> { { "sonar_audio_stueck_unsicher", "", 2 } }));
}

// Without an offset the window is unknown, so pieces cannot be placed. The first clip stays as it
// was, at time 0 rather than beat 4, and the group's other clips go. Clip 2 has no reference and
// is left alone.
TEST (SonarAudio, PiecesWithoutOffsetKeepOnlyTheFirst)
{
    auto project = projectWithClips (4);
    std::vector<tonvik::ImportFinding> findings;
    EXPECT_EQ (tonvik::applySonarAudio ({ piece (0, { 1, 0, 0, 10 }, false), piece (1, { 1, 0, 0, 10 }, false), piece (3, { 1, 0, 0, 10 }, false) },
                                        std::vector (3, found (48000)), project, findings),
               "");
    const auto& clips = project.children[0].children[0].children[0].children;
    // Removing index 1 first would shift clip 3 to position 2, and the second removal would miss
    // it.
    ASSERT_EQ (clips.size(), 2u) << "indexes 3 and 1 go, the later first";
    EXPECT_EQ (attribute (clips[0], "time"), "0");
    EXPECT_EQ (attribute (clips[1], "time"), "2");
    EXPECT_EQ (findings, (std::vector<tonvik::ImportFinding> { { "sonar_audio_versatz_unbekannt", "1", 1 } }));
}

// The lists must be equally long, and each reference must name an existing clip. A project without
// an arrangement is fine as long as nothing refers to it. A missing clip is an error even when its
// resolution is empty, which would otherwise be only a finding.
TEST (SonarAudio, Errors)
{
    std::vector<tonvik::ImportFinding> findings;
    auto project = projectWithClips (1);
    EXPECT_EQ (tonvik::applySonarAudio ({ single (0) }, {}, project, findings), "Sonar audio references and resolutions differ");
    auto bare = xmlElement ("Project");
    EXPECT_EQ (tonvik::applySonarAudio ({}, {}, bare, findings), "");
    EXPECT_EQ (tonvik::applySonarAudio ({ single (0) }, { {} }, bare, findings), "Sonar audio clip missing");
    auto beyond = single (0);
    beyond.clip = 1;
    EXPECT_EQ (tonvik::applySonarAudio ({ beyond }, { {} }, project, findings), "Sonar audio clip missing");
}
} // namespace
