/*
 * Checks how resolved audio files are written into an already built project tree, and which
 * findings are reported when a file cannot be used as it is. Each test builds a small tree, pairs
 * references with resolutions by position, calls applyAuditionAudio and compares both the tree and
 * the findings list, which the call changes in place. The returned text is empty on success and
 * holds a message when the two lists do not fit together. One reference deliberately lists places
 * the tree does not have.
 */
#include "Core/Formats/Audition/AuditionAudio.h"
#include "Core/Formats/FindingPrinter.h"
#include "Core/Formats/TreeXml.h"

#include <gtest/gtest.h>

namespace
{
using namespace tonvik::test;
using tonvik::AuditionAudioReference;
using tonvik::AuditionAudioResolution;
using tonvik::ImportFinding;
using tonvik::XmlNode;
using tonvik::xmlElement;

XmlNode timelineClip() { return xmlElement ("Clip", { { "time", "0" }, { "duration", "1" }, { "contentTimeUnit", "seconds" }, { "playStart", "0" } }); }

/** Two timeline clips on track 1 (track 0 has none), one scene clip; `timeUnit` on the lanes when not empty. */
XmlNode project (const std::string& timeUnit)
{
    tonvik::AttributeList lanes;
    if (! timeUnit.empty())
        lanes.emplace_back ("timeUnit", timeUnit);
    auto doubled = timelineClip();
    // Gives the second clip the same attribute twice, so the tests can show whether one or both
    // copies are handled.
    doubled.attributes.emplace_back ("contentTimeUnit", "seconds");
    auto slot = xmlElement ("ClipSlot", { { "id", "s_slot" } }, { xmlElement ("Clip", { { "time", "0" } }) });
    return xmlElement ("Project", {},
                       { xmlElement ("Arrangement", {}, { xmlElement ("Lanes", lanes, { xmlElement ("Clips", { { "track", "audition_track_1" } },
                                                                                                    { timelineClip(), doubled }) }) }),
                         xmlElement ("Scenes", {}, { xmlElement ("Scene", { { "id", "s" } }, { xmlElement ("Lanes", {}, { slot }) }) }) });
}

AuditionAudioReference reference (std::int64_t rate = 48000)
{
    AuditionAudioReference r;
    r.fileId = "1";
    r.fileName = "a.wav";
    r.sampleRate = rate;
    r.useCount = 5;
    // The tree has a match for the first three: both timeline clips and the scene clip. The fourth
    // names a third clip on track 1 and the fifth a second scene, neither of which exists.
    // `useCount` still counts all five.
    r.locations = { { 1, 0, 0, false }, { 1, 1, 0, false }, { 0, 0, 0, true }, { 1, 2, 0, false }, { 0, 0, 1, true } };
    return r;
}

// The defaults describe a usable file: 96000 frames at 48000 are 2 seconds, the duration expected
// in the XML. Tests pass 0 for one value to make the header unusable.
AuditionAudioResolution found (std::uint64_t rate, std::int32_t channels = 2, std::uint64_t frames = 96000)
{
    tonvik::AudioHeader header;
    header.sampleRate = rate;
    header.channels = channels;
    header.frames = frames;
    return { "/audio/a.wav", header, false };
}

TEST (AuditionAudio, FoundFilesPlayInEveryClipOfTheirReference)
{
    auto tree = project ("seconds");
    // Starts with a finding of its own to show that a successful call neither clears the list nor
    // adds to it.
    std::vector<ImportFinding> findings { { "own", "1", 1 } };
    EXPECT_EQ (tonvik::applyAuditionAudio ({ reference() }, { found (48000) }, tree, findings), "");
    const std::string audio = "<Audio duration=\"2\" sampleRate=\"48000\" channels=\"2\"><File path=\"/audio/a.wav\" external=\"true\"/></Audio>";
    EXPECT_EQ (xml (tree), "<Project><Arrangement><Lanes timeUnit=\"seconds\"><Clips track=\"audition_track_1\">"
                           "<Clip time=\"0\" duration=\"1\" contentTimeUnit=\"seconds\" playStart=\"0\">" + audio + "</Clip>"
                           "<Clip time=\"0\" duration=\"1\" contentTimeUnit=\"seconds\" playStart=\"0\" contentTimeUnit=\"seconds\">" + audio + "</Clip>"
                           "</Clips></Lanes></Arrangement><Scenes><Scene id=\"s\"><Lanes><ClipSlot id=\"s_slot\"><Clip time=\"0\">" + audio
                               + "</Clip></ClipSlot></Lanes></Scene></Scenes></Project>")
        << "locations past the clips or the scenes are passed over";
    EXPECT_EQ (findings, (std::vector<ImportFinding> { { "own", "1", 1 } }));
}

TEST (AuditionAudio, AnotherRateLeavesClipsWithoutPlaybackTiming)
{
    // Runs once with a time unit on the arrangement's lanes and once without, because the clips'
    // remaining attributes depend on it.
    for (const std::string unit : { "seconds", "" })
    {
        auto tree = project (unit);
        std::vector<ImportFinding> findings;
        EXPECT_EQ (tonvik::applyAuditionAudio ({ reference() }, { found (44100) }, tree, findings), "");
        const auto& clips = tree.children[0].children[0].children[0].children;
        // With lanes in seconds, the clip gets a single content unit of beats; without a lane
        // unit, it has none left. `playStart` goes in both cases.
        const tonvik::AttributeList expected = unit == "seconds"
            ? tonvik::AttributeList { { "time", "0" }, { "duration", "1" }, { "contentTimeUnit", "beats" } }
            : tonvik::AttributeList { { "time", "0" }, { "duration", "1" } };
        EXPECT_EQ (clips[0].attributes, expected) << unit;
        EXPECT_EQ (clips[1].attributes, expected) << unit << ": both of a clip's content units go";
        const auto& sceneClip = tree.children[1].children[0].children[0].children[0].children[0];
        // The scene's lanes carry no unit in either run, yet its clip gets beats both times, even
        // though it had no content unit before.
        EXPECT_EQ (sceneClip.attributes, (tonvik::AttributeList { { "time", "0" }, { "contentTimeUnit", "beats" } }));
        // The audio is still attached despite the differing rate; what the clip loses is its
        // playback timing.
        EXPECT_EQ (clips[0].children.size(), 1u);
        // The count is the reference's `useCount` of 5, not the three clips that were actually
        // changed.
        EXPECT_EQ (findings, (std::vector<ImportFinding> { { "audition_audio_rate_ungeprueft", "5", 5 } }));
    }
}

TEST (AuditionAudio, MissingAndAmbiguousFilesAreCountedPerReference)
{
    auto tree = project ("");
    // A copy taken before the calls, so that the later comparisons prove the tree was left alone.
    const auto untouched = tree;
    std::vector<ImportFinding> findings;
    AuditionAudioResolution noHeader { "/audio/a.wav", std::nullopt, false };
    AuditionAudioResolution ambiguous { "", std::nullopt, true };
    // The first four have a path but no usable header: it is missing, or has zero channels, rate
    // or frames. The last two are ambiguous and form a finding of their own. The counts are 4 and
    // 2 although each reference has five uses.
    EXPECT_EQ (tonvik::applyAuditionAudio ({ reference(), reference(), reference(), reference(), reference(), reference() },
                                           { noHeader, found (48000, 0), found (0), found (48000, 2, 0), ambiguous, ambiguous }, tree, findings),
               "");
    EXPECT_EQ (xml (tree), xml (untouched));
    EXPECT_EQ (findings, (std::vector<ImportFinding> { { "audition_audio_ohne_tonquelle", "4", 4 }, { "audition_audio_mehrdeutig", "2", 2 } }));

    // Two references against one resolution cannot be paired, so the call returns a message and
    // changes nothing: the two findings are those left from the call above.
    EXPECT_EQ (tonvik::applyAuditionAudio ({ reference(), reference() }, { found (48000) }, tree, findings),
               "Audition-Audioreferenzen und Aufloesungen unterscheiden sich");
    EXPECT_EQ (xml (tree), xml (untouched));
    EXPECT_EQ (findings.size(), 2u);
}
} // namespace
