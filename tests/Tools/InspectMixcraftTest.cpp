/*
 * Builds Mixcraft files from single blocks, writes them to fresh folders and checks what the
 * inspect tool says about them. The first test sends one project through three modes, the plain
 * JSON line, --tree and --devices, and compares tracks, clips, findings and effects. The second
 * test changes the bytes, the file extension or the time signature, and expects exit code 1 with a
 * matching reason. The blocks come from the mixcraft helpers, aliased as w, and the bytes are
 * altered only after w::file has put them together.
 */
#include "Core/AudioFixtures.h"
#include "Core/Formats/Mixcraft/MixcraftWriter.h"
#include "Core/Data/JsonReader.h"
#include "Core/Data/JsonValue.h"
#include "Support/TestSupport.h"
#include "Tools/InspectLine.h"
#include "Tools/InspectRun.h"

#include <juce_core/juce_core.h>

#include <gtest/gtest.h>

#include <filesystem>

namespace
{
using namespace tonvik::test;
namespace w = tonvik::test::mixcraft;

std::string text (const tonvik::JsonValue* value)
{
    const auto* string = value != nullptr ? tonvik::jsonString (value) : nullptr;
    return string != nullptr ? *string : "(not a text)";
}

std::filesystem::path writtenProject (const std::vector<w::Bytes>& blocks, const std::string& hint)
{
    const auto folder = freshFolder (hint);
    writeBytes (folder / "Vox.wav", pcmWav ({ 1, 1, 44100, 16 }, 44100));
    writeBytes (folder / "Song.mx10", w::file (blocks));
    return folder / "Song.mx10";
}

TEST (InspectMixcraft, AProjectWithAVocalTakeKeysMarkersAndEffects)
{
    const auto file = writtenProject (w::voxAndKeys(), "mixcraft").string();

    const auto line = inspectLine ({ file });
    EXPECT_EQ (text (line.member ("format")), "mixcraft");
    // The tempo is compared as text, so all three decimals must survive the conversion.
    EXPECT_EQ (text (line.member ("tempo")), "128.123");
    EXPECT_EQ (text (line.member ("timeSignature")), "7/8");
    EXPECT_EQ (tonvik::jsonInteger (line.member ("tracks")), 2);
    EXPECT_EQ (tonvik::jsonInteger (line.member ("notes")), 1);
    EXPECT_EQ (tonvik::jsonInteger (line.member ("audioClips")), 1);
    EXPECT_EQ (tonvik::jsonInteger (line.member ("markers")), 1);
    EXPECT_EQ (tonvik::jsonInteger (line.member ("devices")), 2);
    const auto* findings = line.member ("findings");
    ASSERT_NE (findings, nullptr);
    // The tempo change mark only says that the tempo changes; the change itself is named as left
    // out once, and no part of the project is counted as omitted for the mark.
    ASSERT_EQ (findings->items.size(), 2u) << inspect ({ file }).first;
    // Findings are checked by position, so their order counts too. The empty detail is a real
    // empty text, because a missing one would read as "(not a text)".
    EXPECT_EQ (text (findings->items[0].member ("code")), "mixcraft_note_ohne_ende");
    EXPECT_EQ (text (findings->items[0].member ("detail")), "");
    EXPECT_EQ (tonvik::jsonInteger (findings->items[0].member ("count")), 1);
    EXPECT_EQ (text (findings->items[1].member ("code")), "tempowechsel_nicht_uebernommen");
    EXPECT_EQ (tonvik::jsonInteger (findings->items[1].member ("count")), 1);

    const auto [tree, treeExit] = inspect ({ "--tree", file });
    ASSERT_EQ (treeExit, 0);
    const auto xml = juce::parseXML (tree);
    ASSERT_NE (xml, nullptr) << tree;
    const auto* application = xml->getChildByName ("Application");
    EXPECT_EQ (application->getStringAttribute ("name"), "Mixcraft");
    // getStringAttribute gives an empty text for an absent attribute as well, so only this check
    // shows that the version is present and empty.
    EXPECT_TRUE (application->hasAttribute ("version"));
    EXPECT_EQ (application->getStringAttribute ("version"), "");
    const auto* structure = xml->getChildByName ("Structure");
    // The tracks are taken by position: the audio track comes first, the one with notes second,
    // and the lanes below follow the same order.
    const auto* vox = structure->getChildElement (0);
    EXPECT_EQ (vox->getStringAttribute ("id"), "mixcraft_track_0");
    EXPECT_EQ (vox->getStringAttribute ("contentType"), "audio");
    const auto* channel = vox->getChildByName ("Channel");
    ASSERT_NE (channel, nullptr) << tree;
    EXPECT_EQ (channel->getChildByName ("Volume")->getStringAttribute ("value"), "1");
    EXPECT_EQ (channel->getChildByName ("Pan")->getStringAttribute ("value"), "0.5");
    EXPECT_EQ (structure->getChildElement (1)->getStringAttribute ("contentType"), "notes");

    const auto* arrangement = xml->getChildByName ("Arrangement");
    const auto* lanes = arrangement->getChildByName ("Lanes");
    const auto* audioClip = lanes->getChildElement (0)->getChildByName ("Clip");
    const auto* warps = audioClip->getChildByName ("Warps");
    ASSERT_NE (warps, nullptr) << tree;
    // The first warp point ties the clip's start to second 0 of the audio, the last one ties its
    // loop end to second 1, the full duration of the file. The loop end is read from the clip
    // because it is no round number: at a steady 128.123 beats per minute, one second is 128.123 /
    // 60, about 2.135 beats.
    EXPECT_EQ (warps->getChildElement (0)->getStringAttribute ("time"), "0");
    EXPECT_EQ (warps->getChildElement (0)->getStringAttribute ("contentTime"), "0");
    EXPECT_EQ (warps->getChildElement (1)->getStringAttribute ("time"), audioClip->getStringAttribute ("loopEnd"));
    EXPECT_EQ (warps->getChildElement (1)->getStringAttribute ("contentTime"), "1");
    EXPECT_EQ (warps->getChildByName ("Audio")->getStringAttribute ("duration"), "1");
    const auto* note = lanes->getChildElement (1)->getChildByName ("Clip")->getChildByName ("Notes")->getChildElement (0);
    EXPECT_EQ (note->getStringAttribute ("time"), "0");
    EXPECT_EQ (note->getStringAttribute ("duration"), "1");
    EXPECT_EQ (note->getStringAttribute ("key"), "60");
    EXPECT_EQ (note->getStringAttribute ("vel"), "1");
    EXPECT_EQ (note->getStringAttribute ("channel"), "0");
    const auto* marker = arrangement->getChildByName ("Markers")->getChildElement (0);
    EXPECT_EQ (marker->getStringAttribute ("time"), "2");
    EXPECT_EQ (marker->getStringAttribute ("name"), "B");
    // The element must be there although the findings name the tempo change as left out.
    EXPECT_NE (arrangement->getChildByName ("TempoAutomation"), nullptr);

    const auto devicesLine = inspectLine ({ "--devices", file });
    const auto* devices = devicesLine.member ("devices");
    ASSERT_EQ (devices->items.size(), 2u);
    // The slot is the device's place in the chain, not its index in this list. The second device
    // keeps slot 2, and the gap at 1 is not closed.
    EXPECT_EQ (tonvik::jsonInteger (devices->items[0].member ("slot")), 0);
    EXPECT_EQ (tonvik::jsonInteger (devices->items[1].member ("slot")), 2);
    for (const auto& device : devices->items)
    {
        EXPECT_EQ (text (device.member ("role")), "audioFX");
        EXPECT_EQ (text (device.member ("format")), "unknown");
        EXPECT_EQ (text (device.member ("track")), "mixcraft_track_0");
    }
}

TEST (InspectMixcraft, BadFilesEndWithTheirReason)
{
    const auto folder = freshFolder ("mixcraft-bad");
    // The name is passed in along with the bytes because its extension takes part in how the tool
    // judges the file.
    const auto run = [&] (const std::string& name, const w::Bytes& bytes)
    {
        writeBytes (folder / name, bytes);
        return inspect ({ (folder / name).string() });
    };

    auto sizeOff = w::file (w::voxAndKeys());
    // In a RIFF file the size follows the four letters of the opening tag, lowest byte first. One
    // more here makes the header promise a byte that the file does not have.
    sizeOff[4] += 1;
    const auto [riff, riffExit] = run ("size.mx8", sizeOff);
    EXPECT_EQ (riffExit, 1);
    EXPECT_NE (riff.find ("Mixcraft file not readable: Mixcraft file is cut off"), std::string::npos) << riff;

    // The same blocks are read without complaint as Song.mx10 in the first test, so the extension
    // is what gets them refused here.
    const auto [older, olderExit] = run ("older.mx7", w::file (w::voxAndKeys()));
    EXPECT_EQ (olderExit, 1);
    EXPECT_NE (older.find ("Mixcraft 7 projects are not read"), std::string::npos) << older;

    // RIFF pads a block of odd length to an even one, so these 3 bytes take up 4. The pad byte is
    // removed and the size in the header lowered by one to match; otherwise the file would be
    // reported as cut off, and the block tree would not be what fails.
    auto noPad = w::file ({ w::version (2.0), w::block ("ABCD", w::Bytes (3, 1)) });
    noPad.pop_back();
    noPad[4] -= 1;
    const auto [pad, padExit] = run ("pad.mx9", noPad);
    EXPECT_EQ (padExit, 1);
    EXPECT_NE (pad.find ("Mixcraft file not readable: corrupt Mixcraft block tree"), std::string::npos) << pad;

    // A time signature beyond the schema's integers: two problems, of which only the first is said.
    const auto [check, checkExit] = run ("check.mx10", w::file ({ w::version (2.0), w::markers ({ { 0, 120, 4294967295u, 2147483648u, true, true, "" } }),
                                                                  w::track (true, "A") }));
    // Both values exceed 2147483647, the largest signed 32-bit integer: the denominator by one,
    // the numerator as the largest unsigned value. The message must name the numerator alone, and
    // must not hint at the other problem with "more" or the German "weitere".
    EXPECT_EQ (checkExit, 1);
    EXPECT_NE (check.find ("Converted project not readable: "), std::string::npos) << check;
    EXPECT_NE (check.find ("numerator"), std::string::npos) << check;
    EXPECT_EQ (check.find ("denominator"), std::string::npos) << check;
    EXPECT_EQ (check.find ("more"), std::string::npos) << check;
    EXPECT_EQ (check.find ("weitere"), std::string::npos) << check;
}
} // namespace
