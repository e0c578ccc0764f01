/*
 * Inspects songs assembled from XML parts by the fixtures and compares the summary, the tree and
 * the device list with what went in. Each test starts from the same base song and changes one
 * aspect of it, such as a bent clip, a key map or a left-out root element. Findings are flattened
 * into one string, so a single comparison covers code, detail, count and order. Unreadable songs
 * must still print JSON, with the reason in it.
 */
#include "Core/Formats/StudioOne/SongFixtures.h"
#include "Core/Data/JsonReader.h"
#include "Core/Data/JsonValue.h"
#include "Support/TestSupport.h"
#include "Tools/InspectLine.h"
#include "Tools/InspectRun.h"

#include <gtest/gtest.h>

namespace
{
using namespace tonvik::test;
namespace songs = tonvik::test::studioone;

// Returns a placeholder where there is no string, which keeps the comparisons and the joined
// findings below readable.
std::string text (const tonvik::JsonValue* value)
{
    const auto* string = tonvik::jsonString (value);
    return string != nullptr ? *string : "(not a text)";
}

// Joins the findings in the order printed, each as code=detail (count); with -1 where no integer
// count is given. A finding with an empty detail and no count thus reads "code= (-1);".
std::string findings (const tonvik::JsonValue& line)
{
    std::string out;
    for (const auto& finding : line.member ("findings")->items)
        out += text (finding.member ("code")) + "=" + text (finding.member ("detail")) + " ("
             + std::to_string (tonvik::jsonInteger (finding.member ("count")).value_or (-1)) + ");";
    return out;
}

TEST (InspectStudioOne, ASongAsStudioOneFiveSavesIt)
{
    const auto folder = freshFolder ("studioone");
    writeBytes (folder / "Song.song", songs::songBytes (songs::studioOneFiveSong()));
    writeBytes (folder / "Bent.song", songs::songBytes (songs::studioOneFiveSong (1)));
    const auto file = (folder / "Song.song").string();

    const auto line = inspectLine ({ file });
    EXPECT_EQ (text (line.member ("format")), "studioone") << text (line.member ("error"));
    EXPECT_EQ (text (line.member ("application")), "Studio One 5.3.0.65413");
    EXPECT_EQ (text (line.member ("tempo")), "120");
    EXPECT_EQ (text (line.member ("timeSignature")), "4/4");
    EXPECT_EQ (text (line.member ("declaredKey")->member ("reasonCode")), "keine Tonart am Songanfang");
    EXPECT_EQ (tonvik::jsonInteger (line.member ("clips")), 4);
    // The four clips refer to recordings that the test does not supply, so they count as missing
    // samples and not as audio clips.
    EXPECT_EQ (tonvik::jsonInteger (line.member ("audioClips")), 0) << "no clip has its audio";
    EXPECT_EQ (tonvik::jsonInteger (line.member ("missingSamples")), 4);
    EXPECT_EQ (findings (line), "studioone_audio_ohne_tonquelle=Datei nicht gefunden: 4 (4);");

    const auto [tree, treeExit] = inspect ({ "--tree", file });
    EXPECT_EQ (treeExit, 0);
    EXPECT_NE (tree.find ("<Channel destination=\"studioone_channel_0\">"), std::string::npos) << tree;
    EXPECT_NE (tree.find ("id=\"studioone_channel_0\" name=\"Main\" role=\"master\""), std::string::npos) << tree;
    EXPECT_NE (tree.find ("<Clip time=\"2\" duration=\"2\" contentTimeUnit=\"seconds\" name=\"Take 1\""), std::string::npos) << tree;
    std::size_t secondsClips = 0;
    // Searching on from one character past the last hit counts each occurrence once; the 4 found
    // match the song's four clips.
    for (auto at = tree.find ("contentTimeUnit=\"seconds\""); at != std::string::npos; at = tree.find ("contentTimeUnit=\"seconds\"", at + 1))
        ++secondsClips;
    EXPECT_EQ (secondsClips, 4u);

    const auto bent = inspectLine ({ (folder / "Bent.song").string() });
    // One of the four clips is now reported for its bend instead of its missing file: 1 + 3 = 4,
    // so a clip is counted under one reason and not under both.
    EXPECT_EQ (findings (bent), "studioone_audio_ohne_tonquelle=Audio Bend: 1; Datei nicht gefunden: 3 (4);");
}

TEST (InspectStudioOne, DevicesAndTheSongKey)
{
    auto song = songs::studioOneFiveSong();
    // Replacing the whole time context leaves a tempo and a key but no time signature, which is
    // why the signature is null and a finding is expected below.
    song.timeContext = songs::tempoMap() + songs::keyMap ("<K root=\"3\" scale=\"minor\"/>");
    song.mixer = "<AudioTrackChannel label=\"normal file\">" + songs::uid ("uniqueID", "{T}")
               + "<Attributes name=\"FX01\"><Attributes x:id=\"classInfo\" classID=\"{0a1b2c3d-4e5f-6a7b-8c9d-0e1f2a3b4c5d}\" name=\"Comp\""
                 " category=\"AudioEffect\" subCategory=\"VST3\"/></Attributes></AudioTrackChannel>";
    const auto folder = freshFolder ("studioone-devices");
    writeBytes (folder / "Keyed.song", songs::songBytes (song));
    const auto file = (folder / "Keyed.song").string();

    const auto line = inspectLine ({ file });
    // Root 3 must come out as A. Counted in semitones from C it would be D sharp, so the number
    // cannot be read that way.
    EXPECT_EQ (text (line.member ("declaredKey")->member ("value")), "A minor");
    EXPECT_EQ (line.member ("timeSignature")->kind, tonvik::JsonValue::Kind::null);
    EXPECT_NE (findings (line).find ("studioone_taktart_unklar= (-1);"), std::string::npos) << findings (line);

    const auto devicesLine = inspectLine ({ "--devices", file });
    const auto* devices = devicesLine.member ("devices");
    ASSERT_EQ (devices->items.size(), 1u);
    const auto& comp = devices->items[0];
    // The class id loses its braces and hyphens and is turned to upper case, so that different
    // spellings of one id compare equal.
    EXPECT_EQ (text (comp.member ("pluginId")), "vst3:0A1B2C3D4E5F6A7B8C9D0E1F2A3B4C5D");
    EXPECT_EQ (text (comp.member ("track")), "studioone_track_0");
    // The insert named FX01 is the first on its channel and is listed as slot 0.
    EXPECT_EQ (tonvik::jsonInteger (comp.member ("slot")), 0);
    EXPECT_EQ (text (comp.member ("role")), "audioFX");
}

TEST (InspectStudioOne, UnreadableSongsSayWhy)
{
    const auto folder = freshFolder ("studioone-bad");
    writeText (folder / "Text.song", "no zip");
    auto song = songs::studioOneFiveSong();
    // The rest of the song stays intact, so the reader gets past the zip and fails on the absent
    // root element.
    song.withRoot = false;
    writeBytes (folder / "Rootless.song", songs::songBytes (song));
    for (const auto& [name, error] : { std::pair { "Text.song", "Studio One file not readable: not a Studio One song" },
                                       std::pair { "Rootless.song", "Studio One file not readable: Attributes x:id=Root is missing" } })
    {
        const auto [output, exitCode] = inspect ({ (folder / name).string() });
        EXPECT_EQ (exitCode, 1);
        const auto read = tonvik::readJson (output.data(), output.size());
        ASSERT_TRUE (read.value) << output;
        EXPECT_EQ (text (read.value->member ("errorCode")), error);
        // An unreadable song has a plain null here, whereas a readable song without a key has an
        // object with a reasonCode.
        EXPECT_EQ (read.value->member ("declaredKey")->kind, tonvik::JsonValue::Kind::null);
    }
}
} // namespace
