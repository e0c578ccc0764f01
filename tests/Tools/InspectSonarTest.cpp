/*
 * Writes binary projects with a fixture writer, runs the inspection tool on them and checks the
 * summary, the tree and the device list. The good project needs a recording on disk next to it, so
 * both are laid out before the tool starts. The bad files are too short, altered in one place or
 * swollen with repeated index entries, and must end with exit code 1 and a reason. The last of
 * these also guards the running time, by comparing the work for a small and a large index.
 */
#include "Core/AudioFixtures.h"
#include "Core/Formats/Sonar/SonarWriter.h"
#include "Core/Data/JsonReader.h"
#include "Core/Data/JsonValue.h"
#include "Support/TestSupport.h"
#include "Support/WorkGrowth.h"
#include "Tools/InspectLine.h"
#include "Tools/InspectRun.h"

#include <juce_core/juce_core.h>

#include <gtest/gtest.h>

#include <filesystem>

namespace
{
using namespace tonvik::test;
namespace sonar = tonvik::test::sonar;

// Gives a visible placeholder for anything that is not a string, so a wrong member shows up in the
// failure message.
std::string text (const tonvik::JsonValue* value)
{
    const auto* string = tonvik::jsonString (value);
    return string != nullptr ? *string : "(not a text)";
}

// Puts the recording into an Audio folder beside the project and returns the project's path. The
// recording is 110250 / 44100 = 2.5 seconds long.
std::filesystem::path projectWithTake (const sonar::Project& project, const std::string& folderHint)
{
    const auto folder = freshFolder (folderHint);
    std::filesystem::create_directories (folder / "Audio");
    writeBytes (folder / "Audio" / "Take 1.wav", pcmWav ({ 1, 1, 44100, 16 }, 110250));
    writeBytes (folder / "Song.cwp", sonar::write (project));
    return folder / "Song.cwp";
}

TEST (InspectSonar, ANewerProjectWithKeysAVocalTakeAndAPlugin)
{
    const auto file = projectWithTake (sonar::vocalAndKeys(), "sonar").string();

    const auto line = inspectLine ({ file });
    EXPECT_EQ (text (line.member ("format")), "sonar");
    EXPECT_EQ (text (line.member ("tempo")), "120");
    EXPECT_EQ (text (line.member ("timeSignature")), "4/4");
    EXPECT_EQ (tonvik::jsonInteger (line.member ("tracks")), 2);
    EXPECT_EQ (tonvik::jsonInteger (line.member ("notes")), 2);
    EXPECT_EQ (tonvik::jsonInteger (line.member ("audioClips")), 1);
    EXPECT_EQ (tonvik::jsonInteger (line.member ("samples")), 1);
    EXPECT_EQ (tonvik::jsonInteger (line.member ("devices")), 1);
    // With the recording in place there is nothing to report.
    EXPECT_TRUE (line.member ("findings")->items.empty()) << juce::String (file);

    const auto [tree, treeExit] = inspect ({ "--tree", file });
    ASSERT_EQ (treeExit, 0);
    const auto xml = juce::parseXML (tree);
    ASSERT_NE (xml, nullptr) << tree;
    const auto* application = xml->getChildByName ("Application");
    EXPECT_EQ (application->getStringAttribute ("name"), "Cakewalk Sonar");
    EXPECT_EQ (application->getStringAttribute ("version"), "26.0.3");
    const auto* vocal = xml->getChildByName ("Structure")->getChildElement (1);
    // Ids count from zero, so the second track in the structure is sonar_track_1.
    EXPECT_EQ (vocal->getStringAttribute ("id"), "sonar_track_1");
    const auto* channel = vocal->getChildByName ("Channel");
    ASSERT_NE (channel, nullptr) << tree;
    EXPECT_EQ (channel->getChildByName ("Volume")->getStringAttribute ("value"), "1");
    EXPECT_EQ (channel->getChildByName ("Pan")->getStringAttribute ("value"), "0.5");
    const auto* lanes = xml->getChildByName ("Arrangement")->getChildByName ("Lanes");
    const auto* clip = lanes->getChildElement (1)->getChildByName ("Clip");
    // At 120 BPM a second holds two beats, so 2.5 seconds are 5 beats.
    EXPECT_EQ (clip->getStringAttribute ("duration"), "5") << tree;
    const auto* audioFile = clip->getChildByName ("Audio")->getChildByName ("File");
    EXPECT_EQ (audioFile->getStringAttribute ("external"), "true");
    // Just the end of the path is compared, because the part before it depends on where the test
    // folder lies.
    EXPECT_TRUE (audioFile->getStringAttribute ("path").endsWith ("Audio/Take 1.wav"));

    const auto devicesLine = inspectLine ({ "--devices", file });
    const auto* devices = devicesLine.member ("devices");
    ASSERT_EQ (devices->items.size(), 1u);
    const auto& comp = devices->items[0];
    EXPECT_EQ (text (comp.member ("format")), "vst2");
    EXPECT_EQ (text (comp.member ("pluginId")), "vst2:65538");
    EXPECT_EQ (text (comp.member ("role")), "audioFX");
    // Slots count from zero too, so the track's single plugin sits in slot 0.
    EXPECT_EQ (tonvik::jsonInteger (comp.member ("slot")), 0);
    EXPECT_EQ (text (comp.member ("track")), "sonar_track_1");
}

TEST (InspectSonar, BadFilesEndWithTheirReason)
{
    const auto folder = freshFolder ("sonar-bad");
    // Writes the bytes under the given name and inspects that file; a repeated name overwrites the
    // earlier file.
    const auto run = [&] (const std::string& name, const sonar::Bytes& bytes)
    {
        writeBytes (folder / name, bytes);
        return inspect ({ (folder / name).string() });
    };

    const auto [tooShort, tooShortExit] = run ("short.cwp", sonar::Bytes (63, 0));
    EXPECT_EQ (tooShortExit, 1);
    EXPECT_NE (tooShort.find ("Sonar file not readable: not a Cakewalk Sonar project"), std::string::npos) << tooShort;

    auto wrongGroup = sonar::write (sonar::vocalAndKeys());
    // Replaces four bytes at offset 47 of a project that is otherwise the readable one from the
    // test above, so the refusal comes from this value alone.
    sonar::writeAt (wrongGroup, 39 + 8, 0x10050000, 4);
    const auto [group, groupExit] = run ("group.cwp", wrongGroup);
    EXPECT_EQ (groupExit, 1);
    EXPECT_NE (group.find ("Sonar file not readable: corrupt Sonar block tree"), std::string::npos) << group;

    // One 64 KB track block named by many index entries: the scan budget ends the reading
    // however many there are, where reading the block for each entry grows with them.
    const auto repeatedBlock = [] (long long entries)
    {
        sonar::Project many;
        sonar::Track big { "Big", {} };
        big.clips.push_back (sonar::Bytes (65536, 0x11));
        many.extraBody = sonar::newerTrack (big);
        // The entries are identical, so the file grows by index entries while the large block is
        // stored once.
        for (long long i = 0; i < entries; ++i)
            many.extraIndex.emplace_back (2, 0);
        return sonar::write (many);
    };
    const auto [repeated, repeatedExit] = run ("repeated.cwp", repeatedBlock (10000));
    EXPECT_EQ (repeatedExit, 1);
    EXPECT_NE (repeated.find ("Sonar file not readable: corrupt Sonar block tree"), std::string::npos) << repeated;
    // Both files are built beforehand, so that building them does not count towards the measured
    // work.
    const sonar::Bytes files[] = { repeatedBlock (640), repeatedBlock (64000) };
    // The comparison serves as an index: false picks the file with 640 entries, true the one with
    // 64000.
    const auto growth = workGrowth ([&] (long long entries) { EXPECT_EQ (run ("sized.cwp", files[entries == 64000]).second, 1); }, 640, 64000);
    // The index is 64000 / 640 = 100 times as long. The limit of 20 leaves room for the growing
    // file itself, but not for work that rises in step with the entries.
    EXPECT_LT (growth, 20.0) << "a hundred times the entries; reading the block for each would take a hundred times as long";
}
} // namespace
