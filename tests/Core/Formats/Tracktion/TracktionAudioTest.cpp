/*
 * Checks how audio clips of an edit become project clips plus a list of audio references, and how
 * files found for those references are written back into the clips. Most tests build an edit text
 * from fragments, read and convert it, and compare the resulting XML and findings as exact text
 * and values. The last test takes the second step: it pairs each reference with a resolution by
 * position and applies them to the converted project.
 */
#include "Core/Formats/FindingPrinter.h"
#include "Core/Formats/Tracktion/EditFixtures.h"
#include "Core/Formats/Tracktion/TracktionAudio.h"
#include "Core/Formats/Tracktion/TracktionConversion.h"
#include "Core/Formats/TreeXml.h"

#include <gtest/gtest.h>

namespace
{
using namespace tonvik;
using namespace tonvik::test::tracktion;

// The arguments are pasted in unescaped, so they must already be valid XML. The source attribute
// is written even when empty, and the default is an absolute path because a bare file name would
// add a finding of its own.
std::string audioClip (const std::string& attributes, const std::string& source = "/Audio/a.wav", const std::string& children = "")
{
    return "<AUDIOCLIP " + attributes + " source=\"" + source + "\">" + children + "</AUDIOCLIP>";
}

// The clips share a single track. An empty `tempo` gives an edit without a tempo sequence, so
// seconds cannot be turned into beats.
TracktionConversion convertedClips (const std::string& clips, const std::string& tempo = tempoSequence())
{
    return convertTracktion (editOf (editText (tempo + track (clips))));
}

// Joins the clips of the first track's lane only. Without an arrangement or lanes the result is
// empty; a Lanes node must have at least one child, as front() needs one.
std::string laneOf (const TracktionConversion& conversion)
{
    std::string out;
    if (const auto* arrangement = firstChild (*conversion.project, "Arrangement"))
        if (const auto* lanes = firstChild (*arrangement, "Lanes"))
            for (const auto& clip : lanes->children.front().children)
                out += test::xml (clip);
    return out;
}

std::string scenesOf (const TracktionConversion& conversion)
{
    const auto* scenes = firstChild (*conversion.project, "Scenes");
    return scenes != nullptr ? test::xml (*scenes) : "";
}

// Keeps the order and drops the counts, for checks where only the kind of finding matters.
std::vector<std::string> codes (const std::vector<ImportFinding>& findings)
{
    std::vector<std::string> out;
    for (const auto& finding : findings)
        out.push_back (finding.code);
    return out;
}

TEST (TracktionAudioClips, OnTheLaneOrAsASceneInSeconds)
{
    // At 120 bpm a second is two beats, so start 2 becomes time 4 and length 1 becomes duration 2.
    // The offset stays in seconds, which is why the clip names a content time unit.
    const auto placed = convertedClips (audioClip ("start=\"2\" length=\"1\" offset=\"0.5\" name=\"Vox\" mute=\"1\""));
    EXPECT_EQ (laneOf (placed), "<Clip time=\"4\" duration=\"2\" contentTimeUnit=\"seconds\" playStart=\"0.5\" name=\"Vox\" enable=\"false\"/>");
    ASSERT_EQ (placed.audio.size(), 1u);
    EXPECT_EQ (placed.audio[0].laneIndex, 0u);
    EXPECT_EQ (placed.audio[0].clipIndex, 0u);
    EXPECT_FALSE (placed.audio[0].inScene);
    EXPECT_TRUE (placed.findings.empty());

    // Without an offset it is unknown where in the file the clip begins, so it leaves the lane for
    // a scene. There it starts at 0 and its length stays 1, in seconds.
    const auto scene = convertedClips (audioClip ("start=\"2\" length=\"1\" name=\"Vox\""));
    EXPECT_EQ (scenesOf (scene), "<Scenes><Scene id=\"tracktion_audio_scene_0\" name=\"Vox\"><Lanes>"
                                 "<ClipSlot id=\"tracktion_audio_scene_0_slot\" track=\"tracktion_track_0\" timeUnit=\"seconds\">"
                                 "<Clip time=\"0\" duration=\"1\" name=\"Vox\"/></ClipSlot></Lanes></Scene></Scenes>");
    EXPECT_EQ (scene.audio[0].laneIndex, 0u);
    EXPECT_TRUE (scene.audio[0].inScene);
    EXPECT_EQ (codes (scene.findings), (std::vector<std::string> { "tracktion_clip_als_szene" }));

    // An offset alone is not enough for the lane: with no tempo map the clip also goes to a scene,
    // but keeps its playStart.
    const auto noMap = convertedClips (audioClip ("start=\"2\" length=\"1\" offset=\"0\""), "");
    EXPECT_NE (scenesOf (noMap).find ("<Clip time=\"0\" duration=\"1\" contentTimeUnit=\"seconds\" playStart=\"0\"/>"), std::string::npos);

    // An unreadable start and a zero length each drop the clip with its reference; both are
    // counted in one finding.
    const auto dropped = convertedClips (audioClip ("start=\"x\" length=\"1\" offset=\"0\"") + audioClip ("start=\"0\" length=\"0\" offset=\"0\""));
    EXPECT_TRUE (dropped.audio.empty());
    EXPECT_EQ (dropped.findings, (std::vector<ImportFinding> { { "tracktion_clip_weg", "2", 2 } }));
}

TEST (TracktionAudioClips, StretchedClipsKeepTheirPlaceWithoutTheirPlayStart)
{
    // Each attribute alone must be enough to lose the playStart, including a transpose that is no
    // number. Time and duration are still converted as for a plain clip.
    for (const std::string attributes : { "speed=\"2\"", "loopStart=\"0.5\"", "autoTempo=\"1\"", "transpose=\"x\"", "pitchChange=\"-1\"" })
    {
        const auto stretched = convertedClips (audioClip ("start=\"2\" length=\"1\" offset=\"0\" " + attributes));
        EXPECT_EQ (laneOf (stretched), "<Clip time=\"4\" duration=\"2\"/>") << attributes;
        EXPECT_EQ (stretched.findings, (std::vector<ImportFinding> { { "tracktion_audio_dehnung_ungeprueft", "1", 1 } })) << attributes;
    }
    // A warp child element has the same effect as the attributes.
    EXPECT_EQ (laneOf (convertedClips (audioClip ("start=\"0\" length=\"1\" offset=\"0\"", "/a.wav", "<WARPTIME/>"))),
               "<Clip time=\"0\" duration=\"2\"/>");
    // Neutral values written out in full do not count as stretching.
    const auto unchanged = convertedClips (audioClip ("start=\"0\" length=\"1\" offset=\"0\" speed=\"1\" transpose=\"0\" autoTempo=\"0\""));
    EXPECT_TRUE (unchanged.findings.empty());
}

TEST (TracktionAudioClips, SourcesAreCatalogueIdsPathsOrUnknown)
{
    // Catalogue ids are read as hexadecimal, so "4b1a/0003f" gives item 0x3f, while the file name
    // keeps the text "0003f" with its zeros. Drive, slash and double backslash starts make a path.
    // A relative name gives no path, yet its last part is still kept as the file name.
    const struct
    {
        const char* source;
        std::optional<std::uint32_t> projectId, itemId;
        std::optional<std::string> path;
        const char* fileName;
    } cases[] = {
        { "4b1a/0003f", 0x4b1a, 0x3f, std::nullopt, "0003f" },
        { "C:\\Audio\\a.wav", std::nullopt, std::nullopt, "C:\\Audio\\a.wav", "a.wav" },
        { "/Users/x/a.wav", std::nullopt, std::nullopt, "/Users/x/a.wav", "a.wav" },
        { "\\\\server\\a.wav", std::nullopt, std::nullopt, "\\\\server\\a.wav", "a.wav" },
        { "a.wav", std::nullopt, std::nullopt, std::nullopt, "a.wav" },
        { "Audio/a.wav", std::nullopt, std::nullopt, std::nullopt, "a.wav" },
        { "", std::nullopt, std::nullopt, std::nullopt, "" },
    };
    for (const auto& c : cases)
    {
        const auto conversion = convertedClips (audioClip ("start=\"0\" length=\"1\" offset=\"0\"", c.source));
        ASSERT_EQ (conversion.audio.size(), 1u) << c.source;
        const auto& reference = conversion.audio[0];
        EXPECT_EQ (reference.source, c.source);
        EXPECT_EQ (reference.fileName, c.fileName) << c.source;
        EXPECT_EQ (reference.projectId, c.projectId) << c.source;
        EXPECT_EQ (reference.itemId, c.itemId) << c.source;
        EXPECT_EQ (reference.path, c.path) << c.source;
        // Unknown means neither ids nor a path. Such a clip still yields a reference, so the list
        // of references stays complete, and it adds exactly one finding.
        const bool unknown = ! c.projectId && ! c.path;
        EXPECT_EQ (reference.unrecognisedSource, unknown) << c.source;
        EXPECT_EQ (codes (conversion.findings), unknown ? std::vector<std::string> { "tracktion_audioquelle_unbekannt" } : std::vector<std::string>())
            << c.source;
    }
}

// Sets only the three values the tests vary; the other fields keep their defaults.
AudioHeader header (std::uint64_t frames, std::uint64_t rate, std::int32_t channels)
{
    AudioHeader h;
    h.frames = frames;
    h.sampleRate = rate;
    h.channels = channels;
    return h;
}

TEST (TracktionAudio, FoundFilesAreWrittenIntoTheirClips)
{
    // Six references, one per case, in clip order: a lane clip, a scene clip (no offset), a
    // relative source, a catalogue source, and two more lane clips.
    auto conversion = convertedClips (audioClip ("start=\"0\" length=\"1\" offset=\"0\"") + audioClip ("start=\"0\" length=\"1\"")
                                      + audioClip ("start=\"1\" length=\"1\" offset=\"0\"", "a.wav")
                                      + audioClip ("start=\"2\" length=\"1\" offset=\"0\"", "1/2")
                                      + audioClip ("start=\"3\" length=\"1\" offset=\"0\"") + audioClip ("start=\"4\" length=\"1\" offset=\"0\""));
    ASSERT_EQ (conversion.audio.size(), 6u);
    // Resolutions match references by position, so the two lists must be equally long. Entry 2
    // stays at its defaults for the unknown source, entry 4 has a header with no frames, and entry
    // 5 is flagged ambiguous.
    std::vector<TracktionAudioResolution> resolutions (6);
    resolutions[0] = { "/found/a.wav", header (96000, 48000, 2), false, false };
    resolutions[1] = { "/found/b.wav", header (44100, 44100, 1), false, false };
    resolutions[3].catalogueMissing = true;
    resolutions[4] = { "/found/c.wav", header (0, 48000, 2), false, false };
    resolutions[5] = { "/found/d.wav", header (100, 48000, 2), true, false };

    auto& project = *conversion.project;
    std::vector<ImportFinding> findings;
    // A length mismatch is returned as an error text and adds no finding, so the same project and
    // list can serve the real call below.
    EXPECT_EQ (applyTracktionAudio (conversion.audio, {}, project, findings), "Tracktion audio references and resolutions differ");
    EXPECT_TRUE (findings.empty());
    EXPECT_EQ (applyTracktionAudio (conversion.audio, resolutions, project, findings), "");
    // Cuts out the first clip; 7 is the length of the closing tag. The clip's duration of 2 is in
    // beats, while the audio's 2 is in seconds: 96000 frames at 48000 per second.
    EXPECT_EQ (laneOf (conversion).substr (0, laneOf (conversion).find ("</Clip>") + 7),
               "<Clip time=\"0\" duration=\"2\" contentTimeUnit=\"seconds\" playStart=\"0\"><Audio duration=\"2\" sampleRate=\"48000\" "
               "channels=\"2\"><File path=\"/found/a.wav\" external=\"true\"/></Audio></Clip>");
    // The clip in the scene is filled as well: 44100 frames at 44100 per second make one second.
    EXPECT_NE (scenesOf (conversion).find ("<Clip time=\"0\" duration=\"1\"><Audio duration=\"1\" sampleRate=\"44100\" channels=\"1\">"),
               std::string::npos);
    EXPECT_EQ (findings, (std::vector<ImportFinding> { { "tracktion_audio_ohne_tonquelle", "1", 1 }, { "tracktion_audio_mehrdeutig", "1", 1 } }))
        << "the unknown source and the missing catalogue are reported elsewhere; an ambiguous file is only ambiguous";

    // A reference whose clip is not in the tree is passed over.
    XmlNode empty = xmlElement ("Project");
    std::vector<ImportFinding> none;
    EXPECT_EQ (applyTracktionAudio (conversion.audio, resolutions, empty, none), "");
    EXPECT_EQ (test::xml (empty), "<Project/>");
}
} // namespace
