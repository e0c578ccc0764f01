/*
 * Runs the command line tools on binary Live sets in fresh folders and checks what they print and
 * store. One test follows a set through the summary, the --tree output and a scan, then reads the
 * row the scan left in the database. The other writes one pair of plugins as packed XML and as a
 * binary set, and expects the same --plugin-states output from the format field on. This holds
 * only while binarySetWithPlugins and the XML fixtures carry the same values.
 */
#include "Core/Formats/Ableton/LiveStateFixtures.h"
#include "Core/Data/JsonReader.h"
#include "Core/Data/JsonValue.h"
#include "Library/Database/TonvikDatabase.h"
#include "Library/Places/TonvikPaths.h"
#include "Support/LiveBinaryWriter.h"
#include "Support/TestSupport.h"
#include "Tools/InspectRun.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

namespace
{
using namespace tonvik::test;

/** The binary twin of two audio tracks, the first holding the default VST2 fixture's device,
    the second a VST3 effect whose processor and controller states are byte blocks. */
livebinary::Bytes binarySetWithPlugins (bool bigEndian)
{
    using namespace livebinary;
    // The plans list each class's fields in the order their values are written below, so moving or
    // adding a field here means moving or adding its value there. Object fields are written in
    // place: the StringValue of PlugName appears below only as the text Synth, with no class
    // reference before it.
    const std::vector<ClassPlan> plans {
        { "TrackList", entries },
        { "AudioTrack", 0, { objectField ("DeviceChain", "OuterChain") } },
        { "OuterChain", 0, { objectField ("DeviceChain", "InnerChain") } },
        { "InnerChain", 0, { objectField ("Devices", "DeviceList") } },
        { "DeviceList", entries },
        { "PluginDevice", 0, { objectField ("PluginDesc", "PluginDesc") } },
        { "PluginDesc", entries },
        { "VstPluginInfo", 0,
          { objectField ("PlugName", "StringValue"), objectField ("UniqueId", "IntValue"), objectField ("Category", "IntValue"),
            objectField ("FileName", "StringValue"), objectField ("Preset", "Vst2Preset") } },
        { "Vst2Preset", 0, { objectField ("VstPreset", "VstPreset") } },
        { "VstPreset", 0,
          { { "UniqueId", int32 }, { "Type", int32 }, { "PluginVersion", int32 }, { "ProgramNumber", int32 }, { "ProgramCount", int32 },
            { "ParameterCount", int32 }, { "Buffer", byteBlock } } },
        { "Vst3PluginInfo", 0,
          { objectField ("Name", "StringValue"), objectField ("DeviceType", "IntValue"), objectField ("Uid", "Uid"),
            objectField ("Preset", "Vst3Holder") } },
        { "Uid", 0, { { "Fields[0]", int32 }, { "Fields[1]", int32 }, { "Fields[2]", int32 }, { "Fields[3]", int32 } } },
        { "Vst3Holder", 0, { objectField ("Vst3Preset", "Vst3Preset") } },
        { "Vst3Preset", 0, { { "ProcessorState", byteBlock }, { "ControllerState", byteBlock } } },
        { "StringValue", 0, { { "Value", text } } },
        { "IntValue", 0, { { "Value", int32 } } },
    };
    Writer w (bigEndian);
    w.start ({ objectField ("Tracks", "TrackList") }, plans);

    // Each list of entries is its count, the entries, then an empty class reference.
    w.u32 (2).classRef ("AudioTrack").u32 (1);
    w.u32 (1).classRef ("PluginDevice").u32 (10);
    // Read against the VstPluginInfo plan, Synth is PlugName, 42 UniqueId, 2 Category and
    // Synth.dll FileName. The next line goes straight on into VstPreset, from UniqueId 42 to the
    // four bytes of Buffer.
    w.u32 (1).classRef ("VstPluginInfo").u32 (0).ascii ("Synth").i32 (42).i32 (2).ascii ("Synth.dll");
    w.i32 (42).i32 (1178747752).i32 (7).i32 (3).i32 (1).i32 (0).block ({ 1, 2, 3, 4 });
    // Two lists end here, the PluginDesc and the device list around it, hence two empty
    // references. The track list stays open for the second track and is closed just before the
    // return.
    w.classRef ("").classRef ("");

    w.classRef ("AudioTrack").u32 (2);
    w.u32 (1).classRef ("PluginDevice").u32 (20);
    w.u32 (1).classRef ("Vst3PluginInfo").u32 (0).ascii ("Comp").i32 (2).i32 (1).i32 (-2).i32 (3).i32 (2147483647);
    w.block ({ 0x0A, 0x0B, 0x0C }).block ({ 0xC0, 0xDE });
    w.classRef ("").classRef ("");
    w.classRef ("");
    return w.out;
}

TEST (InspectAbletonBinary, AnOldBinarySetIsReadAndStored)
{
    const auto folder = freshFolder ("old-live");
    const auto file = folder / "Old Song.als";
    writeBytes (file, livebinary::midiSong (false, 1, 2, 2));

    const auto [output, exitCode] = inspect ({ juce::String (file.string()) });
    ASSERT_EQ (exitCode, 0) << output;
    const auto line = tonvik::readJson (output.data(), output.size());
    ASSERT_TRUE (line.value) << line.error << ": " << output;
    EXPECT_EQ (*tonvik::jsonString (line.value->member ("format")), "ableton");
    EXPECT_EQ (tonvik::jsonInteger (line.value->member ("notes")), 4);

    const auto [tree, treeExit] = inspect ({ "--tree", juce::String (file.string()) });
    EXPECT_EQ (treeExit, 0);
    EXPECT_NE (tree.find ("name=\"Track 1\""), std::string::npos) << tree;
    EXPECT_NE (tree.find ("contentType=\"notes\""), std::string::npos) << tree;

    const auto [scanned, scanExit] = runTool (TONVIK_SCAN, { juce::String (folder.string()) });
    EXPECT_EQ (scanExit, 0) << scanned;
    TonvikDatabase reader;
    ASSERT_TRUE (reader.open (TonvikPaths().dataFolder.getChildFile ("tonvik.db"), TonvikDatabase::Role::Reader)) << reader.lastError;
    TonvikDatabase::Statement stored (reader, "SELECT source_format FROM projects WHERE path = ?");
    // The path string is a temporary that dies with this statement, so SQLITE_TRANSIENT makes
    // SQLite keep its own copy for the step below.
    sqlite3_bind_text (stored.stmt, 1, file.string().c_str(), -1, SQLITE_TRANSIENT);
    ASSERT_EQ (sqlite3_step (stored.stmt), SQLITE_ROW) << scanned;
    EXPECT_STREQ (reinterpret_cast<const char*> (sqlite3_column_text (stored.stmt, 0)), "ableton");
}
TEST (InspectAbletonBinary, AnOldBinarySetGivesThePluginStatesOfItsXmlForm)
{
    const auto folder = freshFolder ("old-live-states");
    const auto xmlFile = folder / "Xml.als";
    Vst3Fixture vst3;
    // Each field is a signed 32-bit number that becomes eight hex digits of the plugin id: 1 gives
    // 00000001, -2 gives FFFFFFFE, 3 gives 00000003 and 2147483647 gives 7FFFFFFF. The binary twin
    // writes the same four numbers as its Uid.
    vst3.fields = { "1", "-2", "3", "2147483647" };
    vst3.controller = "C0DE";
    writeBytes (xmlFile, packedSet ("<Tracks>" + deviceTrack ("AudioTrack", "1", vst2Device ({}))
                                    + deviceTrack ("AudioTrack", "2", vst3Device (vst3)) + "</Tracks>"));
    const auto [xmlOutput, xmlExit] = inspect ({ "--plugin-states", juce::String (xmlFile.string()) });
    ASSERT_EQ (xmlExit, 0) << xmlOutput;
    // The two sets have different file names, so the comparison starts at the format field and
    // leaves out whatever is printed before it. Without that field, find would give npos and
    // substr would throw.
    const auto xmlStates = xmlOutput.substr (xmlOutput.find ("\"format\""));
    // Both plugins must be usable, or the comparison would prove little.
    EXPECT_NE (xmlStates.find ("\"pluginId\":\"vst3:00000001FFFFFFFE000000037FFFFFFF\""), std::string::npos) << xmlStates;
    const auto usable = xmlStates.find ("\"reason\":\"\"");
    ASSERT_NE (usable, std::string::npos) << xmlStates;
    // Searching from one character after the first hit finds the second plugin's empty reason. The
    // ASSERT above keeps npos + 1 from wrapping round to 0.
    EXPECT_NE (xmlStates.find ("\"reason\":\"\"", usable + 1), std::string::npos) << xmlStates;

    for (const bool bigEndian : { false, true })
    {
        SCOPED_TRACE (bigEndian ? "big-endian" : "little-endian");
        const auto binaryFile = folder / "Binary.als";
        writeBytes (binaryFile, binarySetWithPlugins (bigEndian));
        const auto [output, exitCode] = inspect ({ "--plugin-states", juce::String (binaryFile.string()) });
        ASSERT_EQ (exitCode, 0) << output;
        EXPECT_EQ (output.substr (output.find ("\"format\"")), xmlStates);
    }
}
} // namespace
