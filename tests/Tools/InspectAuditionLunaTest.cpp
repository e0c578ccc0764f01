/*
 * Checks what the inspect tool reports for Audition sessions and LUNA packages built on the spot
 * from fixtures. Each test writes its project to a fresh folder, runs the tool in one or more
 * modes and compares the parsed output. The summary tests look at counts and names, the --tree
 * part at the converted structure, and the --plugin-states parts at one line of text per plugin,
 * which stateLines makes from the JSON.
 */
#include "Core/Formats/Audition/SessionFixtures.h"
#include "Core/Data/JsonReader.h"
#include "Core/Data/JsonValue.h"
#include "Core/PluginStates/Base64Text.h"
#include "Scan/LunaPackages.h"
#include "Scan/SampleFixtures.h"
#include "Support/TestSupport.h"
#include "Tools/InspectLine.h"
#include "Tools/InspectRun.h"

#include <juce_core/juce_core.h>

#include <gtest/gtest.h>

namespace
{
using namespace tonvik::test;
namespace fs = std::filesystem;

std::string text (const tonvik::JsonValue* value)
{
    const auto* string = tonvik::jsonString (value);
    return string != nullptr ? *string : "(not a text)";
}

// Flattens each state to deviceName|trackKey|format|reason|bytes in the order reported, so one
// comparison covers number, order and content. An empty reason leaves two bars side by side, as in
// "Delay|audition_track_0|vst3||81", and a byte count that is no integer shows as -1.
std::vector<std::string> stateLines (const tonvik::JsonValue& line)
{
    std::vector<std::string> states;
    for (const auto& state : line.member ("states")->items)
        states.push_back (text (state.member ("deviceName")) + "|" + text (state.member ("trackKey")) + "|" + text (state.member ("format")) + "|"
                          + text (state.member ("reason")) + "|" + std::to_string (tonvik::jsonInteger (state.member ("bytes")).value_or (-1)));
    return states;
}

TEST (InspectAuditionLuna, AnAuditionSessionAsTheScanReadsIt)
{
    using namespace tonvik::test::sesx;
    const auto folder = freshFolder ("audition");
    writtenFile (folder / "one.wav", sineWav (2, 48000, 48000));
    Session session;
    // The first clip covers samples 0 to 48000. The second starts and ends at 5 and so has no
    // length, yet the counts below expect two clips, both of them audio.
    session.tracks = audioTrack ("1", named ("Vox") + audioParameters ("", levels ("1", "-50")) + placedClip ("1", 0, 48000, 0, 48000)
                                          + audioClip ("fileID=\"1\" startPoint=\"5\" endPoint=\"5\""))
                   + audioTrack ("2", named ("Pad"));
    session.files = file ("1", "C:\\Old\\one.wav", "one.wav");
    session.xmp = xmpPacket (xmpTrack ("f48000", { marker ("96000", "Two") }));
    writeText (folder / "Song.sesx", text (session));

    const auto line = inspectLine ({ (folder / "Song.sesx").string() });
    EXPECT_EQ (text (line.member ("application")), "Adobe Audition 26.5");
    EXPECT_EQ (text (line.member ("format")), "audition");
    EXPECT_EQ (tonvik::jsonInteger (line.member ("tracks")), 2);
    EXPECT_EQ (tonvik::jsonInteger (line.member ("clips")), 2);
    EXPECT_EQ (tonvik::jsonInteger (line.member ("audioClips")), 2);
    EXPECT_EQ (tonvik::jsonInteger (line.member ("scenes")), 1);
    EXPECT_EQ (tonvik::jsonInteger (line.member ("markers")), 1);
    EXPECT_EQ (tonvik::jsonInteger (line.member ("samples")), 1);

    const auto [tree, exitCode] = inspect ({ "--tree", (folder / "Song.sesx").string() });
    ASSERT_EQ (exitCode, 0);
    // The document owns its elements, so the track and clip pointers taken below are valid only
    // while xml lives.
    const auto xml = juce::parseXML (tree);
    ASSERT_NE (xml, nullptr);
    const auto* track = xml->getChildByName ("Structure")->getChildByName ("Track");
    EXPECT_EQ (track->getStringAttribute ("id"), "audition_track_0");
    // The session gives the pan as -50. On a scale from -100 to 100 mapped to 0 to 1 that is (-50
    // + 100) / 200 = 0.25.
    EXPECT_EQ (track->getChildByName ("Channel")->getChildByName ("Pan")->getStringAttribute ("value"), "0.25");
    const auto* clip = xml->getChildByName ("Arrangement")->getChildByName ("Lanes")->getChildByName ("Clips")->getChildByName ("Clip");
    EXPECT_EQ (clip->getStringAttribute ("time"), "0");
    // Times in the tree are in beats: 48000 samples at 48000 per second last one second, which is
    // 2 beats at a tempo of 120. The marker at sample 96000 lands on beat 4 in the same way.
    EXPECT_EQ (clip->getStringAttribute ("duration"), "2");
    EXPECT_EQ (xml->getChildByName ("Arrangement")->getChildByName ("Markers")->getChildByName ("Marker")->getStringAttribute ("time"), "4");
    EXPECT_EQ (xml->getChildByName ("Scenes")->getChildByName ("Scene")->getStringAttribute ("id"), "audition_audio_scene_0");
}

TEST (InspectAuditionLuna, PluginStatesOfAuditionSessions)
{
    using namespace tonvik::test::sesx;
    const auto folder = freshFolder ("states");
    // The settings are two 64-bit numbers followed by the state itself. The first number, 5, is
    // the length of "state", so changing that text means changing the number and the sum expected
    // below.
    Bytes settings;
    put64 (settings, 5);
    put64 (settings, 0);
    appendBytes (settings, bytesOf ("state"));
    std::string encoded;
    tonvik::appendBase64 (encoded, settings.data(), settings.size());
    Session session;
    // All four plugins sit on one track and differ in id and settings. Delay and Unknown share an
    // id, but the four Base64 characters of Unknown hold just three bytes, fewer than the sixteen
    // that the two leading numbers of Delay take. The id of Reverb has no number and colon in
    // front and is expected as builtin, while the 4 before the colon makes Filter an au plugin.
    session.tracks = audioTrack ("1", rack (slot ("0", rackComponent ("Delay", "3:56535458 41627364 656C6179 00000000", encoded))
                                            + slot ("1", rackComponent ("Unknown", "3:56535458 41627364 656C6179 00000000", "AAAA"))
                                            + slot ("2", rackComponent ("Reverb", "8D8F24A1-5C7A-4F5B-9E2B-37C3A5C9D001"))
                                            + slot ("3", rackComponent ("Filter", "4:1 2 3", "AAAA"))));
    writeText (folder / "Session.sesx", text (session));
    writeBytes (folder / "Old.ses", ses::file ({ ses::header (44100), ses::trackEffects ({ "Effects\\Echo" }) }));

    auto line = inspectLine ({ "--plugin-states", (folder / "Session.sesx").string() });
    EXPECT_EQ (text (line.member ("format")), "audition");
    // Delay comes out as a VST3 preset of 81 bytes: a header of 48, the state of 5, 8 for the
    // chunk list's mark and count, and 20 for its single entry. The refused plugins stay in the
    // list with a reason and 0 bytes.
    EXPECT_EQ (stateLines (line), (std::vector<std::string> {
                                      "Delay|audition_track_0|vst3||" + std::to_string (48 + 5 + 8 + 20),
                                      "Unknown|audition_track_0|vst3|Plugin settings do not match the plugin|0",
                                      "Reverb|audition_track_0|builtin|Plugin format is not supported|0",
                                      "Filter|audition_track_0|au|Plugin settings do not match the plugin|0",
                                  }));
    line = inspectLine ({ "--plugin-states", (folder / "Old.ses").string() });
    EXPECT_TRUE (line.member ("states")->items.empty()) << "a binary session keeps no plugin settings";
}

TEST (InspectAuditionLuna, ALunaPackageAndItsPluginStates)
{
    TONVIK_REQUIRE_PYTHON_SQLITE();
    using namespace tonvik::test::lunapackage;
    // The first effect has '1' in its first column and is expected on a track. The second leaves
    // that column empty and ends with '1', the number Bus A is given, so it is expected with an
    // empty track key and the reason that it is not on a single track. Both still count as
    // devices.
    const auto folder = package (freshFolder ("luna") / "Song.luna",
                                 std::string (schema) + typicalRows ("")
                                     + "INSERT INTO buses VALUES ('Bus A', 1);"
                                       "INSERT INTO effects VALUES ('1', 'uaudio_pultec', 'EQ', 72, 1, 1, X'01', ''),"
                                       "('', 'com.maker.vst3.0123456789ABCDEF0123456789ABCDEF', 'Glue', 66, 1, 1, X'01', '1');");
    const auto line = inspectLine ({ (folder).string() });
    EXPECT_EQ (text (line.member ("application")), "LUNA");
    EXPECT_EQ (text (line.member ("format")), "luna");
    EXPECT_EQ (tonvik::jsonInteger (line.member ("notes")), 1);
    EXPECT_EQ (tonvik::jsonInteger (line.member ("devices")), 2);

    const auto states = inspectLine ({ "--plugin-states", folder.string() });
    EXPECT_EQ (text (states.member ("format")), "luna");
    EXPECT_EQ (stateLines (states), (std::vector<std::string> { "EQ|luna_track_ta|builtin|Plugin format is not supported|0",
                                                                "Glue||vst3|Plugin is not on a single track|0" }));
}
} // namespace
