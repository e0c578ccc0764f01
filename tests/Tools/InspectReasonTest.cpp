/*
 * Checks the inspection tool on one complete song from a shared fixture and on two files it must
 * refuse. The good song is read twice, once for the JSON summary and once with --tree for the XML,
 * so that counts and structure are confirmed separately. The refused files are built byte by byte,
 * and their output is searched for the reason given by the reader.
 */
#include "Core/Data/JsonReader.h"
#include "Core/Data/JsonValue.h"
#include "Support/ReasonExampleSong.h"
#include "Support/TestSupport.h"
#include "Tools/InspectRun.h"

#include <juce_core/juce_core.h>

#include <gtest/gtest.h>

#include <cstring>

namespace
{
using namespace tonvik::test;
using namespace tonvik::test::reason;

TEST (InspectReason, ASongAsTheScanReadsIt)
{
    const auto file = freshFolder ("inspect-reason") / "Song.reason";
    writeBytes (file, exampleSong());

    const auto [output, exitCode] = inspect ({ file.string() });
    ASSERT_EQ (exitCode, 0) << output;
    const auto read = tonvik::readJson (output.data(), output.size());
    ASSERT_TRUE (read.value) << output;
    const auto& line = *read.value;
    EXPECT_EQ (*tonvik::jsonString (line.member ("format")), "reason");
    EXPECT_EQ (*tonvik::jsonString (line.member ("tempo")), "120");
    EXPECT_EQ (*tonvik::jsonString (line.member ("timeSignature")), "4/4");
    EXPECT_EQ (tonvik::jsonInteger (line.member ("tracks")), 2);
    // An empty list means the example song is read with nothing to report, so a new finding for
    // ordinary content would fail here.
    EXPECT_TRUE (line.member ("findings")->items.empty());

    const auto [tree, treeExit] = inspect ({ "--tree", file.string() });
    ASSERT_EQ (treeExit, 0);
    const auto xml = juce::parseXML (tree);
    ASSERT_NE (xml, nullptr);
    const auto* application = xml->getChildByName ("Application");
    EXPECT_EQ (application->getStringAttribute ("name"), "Reason");
    EXPECT_EQ (application->getStringAttribute ("version"), "11.3.0");
    const auto* structure = xml->getChildByName ("Structure");
    ASSERT_EQ (structure->getNumChildElements(), 2);
    EXPECT_EQ (structure->getChildElement (0)->getStringAttribute ("id"), "reason_track_0");
    // The ids jump from 0 to 2 although two tracks are written, so an id does not follow from the
    // position in this list.
    EXPECT_EQ (structure->getChildElement (1)->getStringAttribute ("id"), "reason_track_2");
    const auto* lanes = xml->getChildByName ("Arrangement")->getChildByName ("Lanes");
    const auto* clip = lanes->getChildElement (0)->getChildByName ("Clip");
    EXPECT_EQ (clip->getStringAttribute ("name"), "A");
    EXPECT_EQ (clip->getStringAttribute ("time"), "0");
    // The clip lasts 4 beats but loops over beats 0 to 2, so its content is heard 4 / 2 = 2 times.
    EXPECT_EQ (clip->getStringAttribute ("duration"), "4");
    EXPECT_EQ (clip->getStringAttribute ("loopStart"), "0");
    EXPECT_EQ (clip->getStringAttribute ("loopEnd"), "2");
    const auto* audio = lanes->getChildElement (1)->getChildByName ("Clip")->getChildByName ("Warps")->getChildByName ("Audio");
    EXPECT_EQ (audio->getChildByName ("File")->getStringAttribute ("path"), "audio/02 Bass.wav");
}

TEST (InspectReason, BadSongsExitWithTheReadersReason)
{
    const auto folder = freshFolder ("inspect-reason-bad");
    Bytes oldSong (40, ' ');
    // The text is 31 characters long and is copied without its terminating zero, leaving 9 of the
    // 40 bytes as spaces.
    std::memcpy (oldSong.data(), "Propellerheads Reason Song File", 31);
    const struct
    {
        const char* name;
        Bytes bytes;
        const char* reason;
    } cases[] = {
        { "short.reason", Bytes (30, 0), "not a Reason song" },
        { "old.reason", oldSong, "song stored encrypted" },
    };
    for (const auto& c : cases)
    {
        writeBytes (folder / c.name, c.bytes);
        const auto [output, exitCode] = inspect ({ (folder / c.name).string() });
        EXPECT_EQ (exitCode, 1) << c.name;
        // The common prefix is searched together with the reason, so the two must stand directly
        // next to each other in the output.
        EXPECT_NE (output.find (std::string ("Reason file not readable: ") + c.reason), std::string::npos) << output;
    }
}
} // namespace
