/*
 * Checks how Tracktion edits are inspected, from an older edit written as XML text and from a
 * newer one built as a JUCE value tree. The value tree is saved twice, in JUCE's binary form and
 * as XML, and the line, tree and device outputs of the two files must agree. layout() supplies the
 * saved bus layout for both edits; whether it has an input bus decides if a hosted plugin counts
 * as an instrument.
 */
#include "Core/Formats/Tracktion/EditFixtures.h"
#include "Core/Data/JsonReader.h"
#include "Core/Data/JsonValue.h"
#include "Support/TestSupport.h"
#include "Tools/InspectLine.h"
#include "Tools/InspectRun.h"

#include <juce_core/juce_core.h>
#include <juce_data_structures/juce_data_structures.h>

#include <gtest/gtest.h>

#include <regex>

namespace
{
using namespace tonvik::test;
namespace edits = tonvik::test::tracktion;
namespace fs = std::filesystem;

// The marker also serves as an expected value: a line whose error field is null gives this text,
// which is how the second test shows that reading worked.
std::string text (const tonvik::JsonValue* value)
{
    const auto* string = tonvik::jsonString (value);
    return string != nullptr ? *string : "(not a text)";
}

/** A saved bus layout in the memory-block text of JUCE hosts, with or without an input bus. */
juce::String layout (bool withInput)
{
    // These 9 bytes open the block, and each bus list adds its name, a terminating zero and three
    // more bytes. Outputs alone make 9 + 11 = 20 bytes; with inputs it is 30.
    std::vector<std::uint8_t> block { 'L', 'A', 'Y', 'O', 'U', 'T', 0, 0, 1 };
    const auto add = [&] (const char* list)
    {
        block.push_back (1);
        // The + 1 copies the terminating zero as well, which separates the name from the bytes
        // after it.
        block.insert (block.end(), list, list + std::strlen (list) + 1);
        block.insert (block.end(), { 2, 1 });
    };
    if (withInput)
        add ("INPUTS");
    add ("OUTPUTS");
    // MemoryBlock has its own text form: the size in bytes, a dot, then the data in an alphabet
    // that differs from standard Base64. Text from a common Base64 encoder would not fit here.
    return juce::MemoryBlock (block.data(), block.size()).toBase64Encoding();
}

TEST (InspectTracktion, AnOlderEditWithAMidiClipAndAHostedPlugin)
{
    const auto folder = freshFolder ("tracktion");
    const auto notes = edits::note ("40", "0", "2", "127", " c=\"5\"") + edits::note ("49", "4", "4", "127", " c=\"5\"")
                     + edits::note ("53", "2", "2", "127", " c=\"5\"");
    // The empty track comes first, so the plugin and the clip are on the second one. That gives
    // two tracks in the count and, as the keys start at 0, tracktion_track_1 for the device.
    writeText (folder / "Song.tracktionedit",
               edits::editText (edits::tempoSequence() + edits::track()
                                    + edits::track ("<PLUGIN type=\"vst\" name=\"Amp\" filename=\"C:\\VST3\\Amp.vst3\" base64:parameters=\"AA==\" "
                                                    "base64:layout=\""
                                                    + layout (true).toStdString() + "\"/>" + edits::midiClip ("start=\"0\" length=\"6\" offset=\"0\"", notes)),
                                "Waveform 10.1.5"));
    const auto file = (folder / "Song.tracktionedit").string();

    const auto line = inspectLine ({ file });
    EXPECT_EQ (text (line.member ("format")), "tracktion");
    EXPECT_EQ (text (line.member ("application")), "Tracktion Waveform 10.1.5");
    EXPECT_EQ (tonvik::jsonInteger (line.member ("tracks")), 2);
    EXPECT_EQ (tonvik::jsonInteger (line.member ("notes")), 3);
    EXPECT_EQ (tonvik::jsonInteger (line.member ("devices")), 1);
    EXPECT_TRUE (line.member ("findings")->items.empty());

    const auto [tree, treeExit] = inspect ({ "--tree", file });
    EXPECT_EQ (treeExit, 0);
    // The clip's length of 6 becomes 12, while the notes keep their start and length: clip times
    // are converted to the beats in which notes are already stored. The velocity is scaled so that
    // 127 becomes 1.
    EXPECT_NE (tree.find ("<Clip time=\"0\" duration=\"12\" playStart=\"0\">"), std::string::npos) << tree;
    EXPECT_NE (tree.find ("<Note time=\"4\" duration=\"4\" key=\"49\" vel=\"1\"/>"), std::string::npos) << tree;
    EXPECT_EQ (tree.find ("channel="), std::string::npos) << "the note's colour is no channel";

    const auto devicesLine = inspectLine ({ "--devices", file });
    const auto* devices = devicesLine.member ("devices");
    ASSERT_EQ (devices->items.size(), 1u);
    const auto& amp = devices->items[0];
    // The edit says just "vst" as the type; the file name ending in .vst3 is what tells the newer
    // format apart.
    EXPECT_EQ (text (amp.member ("format")), "vst3");
    EXPECT_EQ (tonvik::jsonInteger (amp.member ("slot")), 0);
    EXPECT_EQ (text (amp.member ("track")), "tracktion_track_1");
    EXPECT_EQ (amp.member ("role")->kind, tonvik::JsonValue::Kind::null) << "the plugin takes an audio input";
}

/** One edit as a value tree: tempo, a track with a hosted instrument, levels, a MIDI and an audio
    clip, a submix folder, a marker and the master. */
juce::ValueTree valueTreeEdit()
{
    const auto node = [] (const char* type, std::initializer_list<juce::NamedValueSet::NamedValue> properties)
    {
        return juce::ValueTree (type, properties);
    };
    juce::ValueTree edit ("EDIT");
    // The null pointer in these calls means that no undo manager records the change.
    edit.setProperty ("appVersion", "Waveform 13.0.1", nullptr);
    auto tempo = node ("TEMPOSEQUENCE", {});
    tempo.appendChild (node ("TEMPO", { { "startBeat", 0.0 }, { "bpm", 90.0 }, { "curve", 1.0 } }), nullptr);
    tempo.appendChild (node ("TIMESIG", { { "startBeat", 0.0 }, { "numerator", 3 }, { "denominator", 4 } }), nullptr);
    edit.appendChild (tempo, nullptr);

    auto keys = node ("TRACK", { { "name", "Keys" } });
    keys.appendChild (node ("PLUGIN", { { "type", "vst" }, { "name", "Synth" }, { "filename", "/p/Synth.vst3" }, { "base64:layout", layout (false) } }),
                      nullptr);
    keys.appendChild (node ("PLUGIN", { { "type", "volume" }, { "volume", 0.5 }, { "pan", -0.25 }, { "enabled", true } }), nullptr);
    auto clip = node ("MIDICLIP", { { "start", 1.0 }, { "length", 2.0 }, { "offset", 0.0 }, { "name", "Riff" } });
    auto sequence = node ("MIDISEQUENCE", {});
    sequence.appendChild (node ("NOTE", { { "p", 60 }, { "b", 0.5 }, { "l", 1.0 }, { "v", 100 } }), nullptr);
    // The binary form keeps b as an integer and m as a boolean, whereas the XML has the texts "1"
    // and "0". Both have to be read alike for the outputs to match.
    sequence.appendChild (node ("NOTE", { { "p", 64 }, { "b", 1 }, { "l", 0.25 }, { "v", 90 }, { "m", false } }), nullptr);
    clip.appendChild (sequence, nullptr);
    keys.appendChild (clip, nullptr);
    keys.appendChild (node ("AUDIOCLIP", { { "start", 0.0 }, { "length", 1.0 }, { "offset", 0.0 }, { "source", "/nowhere/take.wav" } }), nullptr);
    edit.appendChild (keys, nullptr);

    auto folder = node ("FOLDERTRACK", { { "name", "Bus" } });
    folder.appendChild (node ("PLUGIN", { { "type", "reverb" } }), nullptr);
    folder.appendChild (node ("TRACK", { { "name", "Pad" } }), nullptr);
    edit.appendChild (folder, nullptr);
    auto markers = node ("MARKERTRACK", {});
    markers.appendChild (node ("MARKERCLIP", { { "start", 2.0 }, { "name", "Chorus" } }), nullptr);
    edit.appendChild (markers, nullptr);
    auto master = node ("MASTERVOLUME", {});
    master.appendChild (node ("PLUGIN", { { "type", "volume" } }), nullptr);
    edit.appendChild (master, nullptr);
    return edit;
}

// Removes the path and the checksum, which differ between any two files, so that the rest can be
// compared as plain text. The path pattern ends at the first quote, so it expects paths without
// one.
std::string withoutFile (std::string line)
{
    line = std::regex_replace (line, std::regex ("\"file\":\"[^\"]*\""), "");
    return std::regex_replace (line, std::regex ("\"checksum\":\"[0-9a-f]*\""), "");
}

TEST (InspectTracktion, OneEditInBothFormsReadsTheSame)
{
    const auto folder = freshFolder ("forms");
    const auto edit = valueTreeEdit();
    const auto binary = juce::File (juce::String ((folder / "Binary.tracktionedit").string()));
    {
        // The block closes the stream, and with it writes out what is buffered, before the tool
        // opens the file. The stream would append to an existing file, so the folder has to be
        // fresh.
        juce::FileOutputStream out (binary);
        ASSERT_TRUE (out.openedOk());
        edit.writeToStream (out);
    }
    const auto xml = folder / "Xml.tracktionedit";
    writeText (xml, edit.toXmlString().toStdString());
    const auto binaryPath = binary.getFullPathName();
    const auto xmlPath = juce::String (xml.string());

    const auto binaryLine = inspect ({ binaryPath }).first;
    EXPECT_EQ (withoutFile (binaryLine), withoutFile (inspect ({ xmlPath }).first));
    // Equal lines alone would also result if both files failed in the same way, so the content is
    // checked too.
    const auto line = inspectLine ({ binaryPath });
    EXPECT_EQ (text (line.member ("error")), "(not a text)") << binaryLine;
    EXPECT_EQ (tonvik::jsonInteger (line.member ("tracks")), 3) << "the folder is a track too";
    EXPECT_EQ (tonvik::jsonInteger (line.member ("notes")), 2);
    EXPECT_EQ (tonvik::jsonInteger (line.member ("markers")), 1);
    // The synth and the reverb count; the volume plugins on the track and on the master do not.
    EXPECT_EQ (tonvik::jsonInteger (line.member ("devices")), 2);

    const auto binaryTree = inspect ({ "--tree", binaryPath }).first;
    EXPECT_NE (binaryTree.find ("<Note time=\"0.5\""), std::string::npos) << binaryTree;
    EXPECT_EQ (binaryTree, inspect ({ "--tree", xmlPath }).first);
    const auto binaryDevices = withoutFile (inspect ({ "--devices", binaryPath }).first);
    EXPECT_NE (binaryDevices.find ("\"role\":\"instrument\""), std::string::npos) << "the layout keeps its name in the binary form";
    EXPECT_EQ (binaryDevices, withoutFile (inspect ({ "--devices", xmlPath }).first));
}
} // namespace
