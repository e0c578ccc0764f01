/*
 * Tests how MPC audio clips become clip elements with a sample behind them, and which findings and
 * missing samples are left over. The clip tests fill a Rig with the project's file list and the
 * answers of a pretend disk and hand both to mpc::AudioClips. That object gathers its counts from
 * one clip() call to the next, so addFindings() has to come after the clips it should count, and
 * adding a clip() call can change the numbers expected further down.
 */
#include "Core/Formats/Mpc/MpcAudioClips.h"
#include "../TreeXml.h"
#include "MpcInputs.h"

#include <gtest/gtest.h>

namespace
{
namespace mpc = tonvik::mpc;
using namespace tonvik::test::mpc;
using tonvik::test::xml;

TEST (MpcAudioClips, SampleNamesAndPlaces)
{
    EXPECT_EQ (mpc::sampleStem ("C:\\Samples\\Kick 01.wav"), "Kick 01");
    EXPECT_EQ (mpc::sampleStem ("Loops/a.b.wav"), "a.b");
    EXPECT_EQ (mpc::sampleStem ("Snare"), "Snare");
    // The dot belongs to the folder, so it must not be taken for the start of an extension.
    EXPECT_EQ (mpc::sampleStem ("Dir.x/Hat"), "Hat");
    // The leading dot folder is dropped and backslashes become slashes before the project folder
    // is put in front.
    EXPECT_EQ (mpc::samplePlace (".\\Samples\\Kick.wav", "/Users/me/Song"), "/Users/me/Song/Samples/Kick.wav");
    EXPECT_EQ (mpc::samplePlace ("Kick.wav", "/Users/me/Song"), "/Users/me/Song/Kick.wav");
}

// The lookup captures this, so a Rig has to stay where it was built: a copy would go on reading
// the answers and raising the counter of the first one. A path without an answer yields a default
// SampleFile, which stands for a file that is not there.
struct Rig
{
    tonvik::MpcProjectFile project;
    std::map<std::string, tonvik::SampleFile> answers;
    int questions = 0;
    tonvik::SampleLookup lookup = [this] (const std::string& path)
    {
        ++questions;
        const auto found = answers.find (path);
        return found != answers.end() ? found->second : tonvik::SampleFile {};
    };
};

tonvik::SampleFile wav (std::uint64_t frames, std::uint64_t rate)
{
    return { true, tonvik::AudioHeader { "wav", "pcm", frames, 1, rate, 16 } };
}

TEST (MpcAudioClips, LengthConfirmedAgainstTheSample)
{
    Rig rig;
    rig.project.files = { "Loops\\Beat.wav" };
    rig.answers["/s/Loops/Beat.wav"] = wav (96000, 48000);
    mpc::AudioClips clips (rig.project, "/s", rig.lookup);

    // 2 seconds at 120 BPM are 4 beats, 384 pulses at 96: 385 is within 2 pulses, 387 is not.
    const auto confirmed = clips.clip ({ 0, "Beat", 385, 0, 96000 }, 0.0, 96, 120.0, "", "slot");
    EXPECT_EQ (xml (confirmed), R"(<Clip time="0" duration="4.010416666666667" contentTimeUnit="seconds" name="Beat">)"
                                R"(<Audio duration="2" sampleRate="48000" channels="1"><File path="/s/Loops/Beat.wav" external="true"/></Audio></Clip>)");
    const auto notConfirmed = clips.clip ({ 96, "Beat", 387, 0, 96000 }, 4.0, 96, 120.0, "t", "");
    EXPECT_EQ (notConfirmed.findAttribute ("duration"), nullptr);
    // Pulse 96 at 96 pulses per beat is beat 1, and the offset of 4 beats makes it 5.
    EXPECT_EQ (*notConfirmed.findAttribute ("time"), "5");
    ASSERT_EQ (notConfirmed.children.size(), 1u) << "the sound stays";

    // Frames 48000 to 96000 last 1 second, which is 2 beats or 192 pulses at 120 BPM, so this
    // length is confirmed. The start is written in seconds, like the content.
    const auto withStart = clips.clip ({ 0, "Beat", 192, 48000, 96000 }, 0.0, 96, 120.0, "", "slot");
    EXPECT_EQ (*withStart.findAttribute ("playStart"), "1");
    EXPECT_EQ (withStart.attributes.back().first, "playStart");
    const auto noTempo = clips.clip ({ 0, "Beat", 384, 0, 96000 }, 0.0, 96, std::nullopt, "", "slot");
    EXPECT_EQ (noTempo.findAttribute ("duration"), nullptr);
    EXPECT_EQ (noTempo.children.size(), 1u);
    // 386 pulses would be within the tolerance, but the clip ends at frame 96001 of a sample that
    // has 96000.
    const auto pastTheEnd = clips.clip ({ 0, "Beat", 386, 0, 96001 }, 0.0, 96, 120.0, "", "slot");
    EXPECT_EQ (pastTheEnd.findAttribute ("duration"), nullptr);
    EXPECT_EQ (rig.questions, 1) << "one question per path";

    std::vector<tonvik::ImportFinding> findings;
    clips.addFindings (findings);
    // The three are notConfirmed, noTempo and pastTheEnd.
    EXPECT_EQ (findings, (std::vector<tonvik::ImportFinding> { { "mpc_audioclip_laenge_unbekannt", "3 Audio-Clips", 3 } }));
    EXPECT_TRUE (clips.missingSamples.empty());
}

TEST (MpcAudioClips, SamplesWithoutSound)
{
    Rig rig;
    rig.project.files = { "A\\Kick.wav", "B\\Kick.aif", "Hat.wav", "Empty.wav", "Gone.wav" };
    rig.answers["/s/Hat.wav"] = { true, std::nullopt };
    rig.answers["/s/Empty.wav"] = wav (0, 44100);
    mpc::AudioClips clips (rig.project, "/s", rig.lookup);
    // Four ways to have no sound without a missing file: Kick fits two files, Hat exists but has
    // no header, Empty has 0 frames, and Unknown fits no file.
    for (const auto* name : { "Kick", "Hat", "Empty", "Unknown" })
    {
        const auto clip = clips.clip ({ 0, name, 96, 0, 10 }, 0.0, 96, 120.0, "", "slot");
        EXPECT_TRUE (clip.children.empty()) << name;
        EXPECT_EQ (clip.attributes.size(), 3u) << name;
    }
    EXPECT_TRUE (clips.missingSamples.empty()) << "two entries of one name are not looked up";
    // 192 pulses are 2 beats, and with the offset of 8 the record gives beat 10 as the place.
    clips.clip ({ 192, "Gone", 96, 0, 10 }, 8.0, 96, 120.0, "mpc_track_2", "");
    EXPECT_EQ (clips.missingSamples, (std::vector<tonvik::MissingSampleRef> { { "/s/Gone.wav", "mpc_track_2", "10", "", "Gone.wav" } }));

    std::vector<tonvik::ImportFinding> findings;
    clips.addFindings (findings);
    // The four clips of the loop and Gone make five, both without sound and without a confirmed
    // length.
    EXPECT_EQ (findings, (std::vector<tonvik::ImportFinding> { { "mpc_audio_ohne_tonquelle", "5 Audio-Clips", 5 },
                                                               { "mpc_audioclip_laenge_unbekannt", "5 Audio-Clips", 5 } }));

    // Calling an empty std::function throws, so clip() must get by without asking. A file that
    // nobody asked about does not count as missing.
    const tonvik::SampleLookup none;
    mpc::AudioClips unasked (rig.project, "/s", none);
    EXPECT_TRUE (unasked.clip ({ 0, "Hat", 96, 0, 10 }, 0.0, 96, 120.0, "", "slot").children.empty());
    EXPECT_TRUE (unasked.missingSamples.empty());
}
} // namespace
