/*
 * Checks how volume, pan and output routing are read from track elements, and how they appear in
 * the structure built from a whole edit. The levels tests parse small fragments with elementOf and
 * call the single readers directly. The structure tests go through structureOf, which reads a
 * complete edit and prints the resulting nodes as one string, so ids, nesting and order are all
 * compared at once.
 */
#include "Core/Formats/Tracktion/EditFixtures.h"
#include "Core/Formats/Tracktion/TracktionLevels.h"
#include "Core/Formats/Tracktion/TracktionStructure.h"
#include "Core/Formats/TreeXml.h"

#include <gtest/gtest.h>

namespace
{
using namespace tonvik;
using namespace tonvik::test::tracktion;

XmlNode elementOf (const std::string& text)
{
    const auto tree = readTracktionTree (reinterpret_cast<const std::uint8_t*> (text.data()), text.size());
    EXPECT_TRUE (tree.root) << text;
    // An unparsable fragment is reported above, and the empty node lets the remaining cases run.
    return tree.root ? *tree.root : XmlNode();
}

// A level is given only when exactly one enabled volume plugin exists and nothing else controls
// the value.
TEST (TracktionLevels, TheSingleEnabledVolumePluginUnlessSomethingDrivesIt)
{
    const std::optional<double> none;
    // FILTER counts like PLUGIN, so one of each is already ambiguous. Only enabled="0" disables;
    // "false" does not. A curve or modifier removes the level its paramID names, "master volume"
    // meaning volume, with case mattering, so "Pan" removes nothing. A curve without paramID, or
    // any MACRO, could drive either and removes both. Missing attributes give the defaults, but
    // values out of range give none.
    const struct
    {
        const char* plugins;
        std::optional<double> volume, pan;
    } cases[] = {
        { "", none, none },
        { "<PLUGIN type=\"volume\"/>", tracktionUnityVolume, 0.0 },
        { "<PLUGIN type=\"volume\"/><FILTER type=\"volume\"/>", none, none },
        { "<PLUGIN type=\"volume\" volume=\"1\" pan=\"-1\"/>", 1.0, -1.0 },
        { "<PLUGIN type=\"volume\" volume=\"0\" pan=\"-1.5\"/>", none, none },
        { "<PLUGIN type=\"volume\" volume=\"1.5\" pan=\"x\"/>", none, none },
        { "<FILTER type=\"volume\" volume=\"0.5\" enabled=\"0\"/>", none, none },
        { "<PLUGIN type=\"volume\" volume=\"0.5\" enabled=\"false\"/>", 0.5, 0.0 },
        { "<PLUGIN type=\"volume\" volume=\"0.5\"><AUTOMATIONCURVE paramID=\"pan\"/></PLUGIN>", 0.5, none },
        { "<PLUGIN type=\"volume\" volume=\"0.5\"><AUTOMATIONCURVE/></PLUGIN>", none, none },
        { "<PLUGIN type=\"volume\" volume=\"0.5\"><AUTOMATIONCURVE paramID=\"master volume\"/></PLUGIN>", none, 0.0 },
        { "<PLUGIN type=\"volume\" volume=\"0.5\"><AUTOMATIONCURVE paramID=\"Pan\"/></PLUGIN>", 0.5, 0.0 },
        { "<PLUGIN type=\"volume\" volume=\"0.5\"><MODIFIERASSIGNMENTS><LFO paramID=\"volume\"/></MODIFIERASSIGNMENTS></PLUGIN>", none, 0.0 },
        { "<PLUGIN type=\"volume\" volume=\"0.5\"><MACROPARAMETERS/></PLUGIN>", 0.5, 0.0 },
        { "<PLUGIN type=\"volume\" volume=\"0.5\"><MACROPARAMETERS><MACRO/></MACROPARAMETERS></PLUGIN>", none, none },
    };
    for (const auto& c : cases)
    {
        const auto levels = readTracktionLevels (elementOf ("<TRACK>" + std::string (c.plugins) + "</TRACK>"));
        EXPECT_EQ (levels.volume, c.volume) << c.plugins;
        EXPECT_EQ (levels.pan, c.pan) << c.plugins;
    }
    // Two master elements are ambiguous and give no master at all, just as two volume plugins give
    // no level.
    EXPECT_FALSE (readTracktionMaster (elementOf ("<EDIT><MASTERVOLUME/><MASTERVOLUME/></EDIT>")));
    EXPECT_EQ (readTracktionMaster (elementOf ("<EDIT><MASTERVOLUME><PLUGIN type=\"volume\"/></MASTERVOLUME></EDIT>")),
               (TracktionLevels { tracktionUnityVolume, 0.0 }));
}

TEST (TracktionLevels, OutputDeviceNamesATrackNumber)
{
    // The name must be "track ", then at most nine digits without a leading zero. The number is
    // returned as written, so "track 3" gives 3 and not an index. A second DEVICE or a second
    // OUTPUTDEVICES, even an empty one, leaves the target unclear and gives none.
    const struct
    {
        const char* devices;
        std::optional<std::size_t> track;
    } cases[] = {
        { "<OUTPUTDEVICES><DEVICE name=\"track 3\"/></OUTPUTDEVICES>", 3 },
        { "<OUTPUTDEVICES><DEVICE name=\"track 999999999\"/></OUTPUTDEVICES>", 999999999 },
        { "<OUTPUTDEVICES><DEVICE name=\"track 03\"/></OUTPUTDEVICES>", std::nullopt },
        { "<OUTPUTDEVICES><DEVICE name=\"track 3a\"/></OUTPUTDEVICES>", std::nullopt },
        { "<OUTPUTDEVICES><DEVICE name=\"track 1234567890\"/></OUTPUTDEVICES>", std::nullopt },
        { "<OUTPUTDEVICES><DEVICE name=\"Track 3\"/></OUTPUTDEVICES>", std::nullopt },
        { "<OUTPUTDEVICES><DEVICE name=\"track\"/></OUTPUTDEVICES>", std::nullopt },
        { "<OUTPUTDEVICES><DEVICE name=\"track 3\"/><DEVICE name=\"track 3\"/></OUTPUTDEVICES>", std::nullopt },
        { "<OUTPUTDEVICES><DEVICE name=\"track 3\"/></OUTPUTDEVICES><OUTPUTDEVICES/>", std::nullopt },
        { "<OUTPUTDEVICES><OTHER name=\"track 3\"/></OUTPUTDEVICES>", std::nullopt },
    };
    for (const auto& c : cases)
        EXPECT_EQ (readTracktionOutputTrack (elementOf ("<TRACK>" + std::string (c.devices) + "</TRACK>")), c.track) << c.devices;
}

// Joins the top-level nodes without a separator; nested tracks are printed inside their folder.
std::string structureOf (const std::string& children)
{
    std::string out;
    for (const auto& node : tracktionStructure (editOf (editText (children))))
        out += test::xml (node);
    return out;
}

TEST (TracktionStructure, TracksNestInTheirFoldersInDocumentOrder)
{
    // Tracks and folders are numbered separately, so the track after folder 0 is track 1. A MIDI
    // clip makes the content type notes even beside an audio clip, and a track without clips
    // counts as audio.
    EXPECT_EQ (structureOf (track ("", "name=\"A\"") + "<FOLDERTRACK name=\"F\">" + track() + track ("<MIDICLIP/><AUDIOCLIP/>")
                            + "</FOLDERTRACK>" + track()),
               "<Track id=\"tracktion_track_0\" name=\"A\" contentType=\"audio\"/>"
               "<Track id=\"tracktion_folder_0\" name=\"F\" contentType=\"tracks\">"
               "<Track id=\"tracktion_track_1\" contentType=\"audio\"/><Track id=\"tracktion_track_2\" contentType=\"notes\"/></Track>"
               "<Track id=\"tracktion_track_3\" contentType=\"audio\"/>");
}

TEST (TracktionStructure, LevelsSubmixesAndRouting)
{
    const auto volume = [] (const std::string& value) { return "<PLUGIN type=\"volume\" volume=\"" + value + "\"/>"; };
    // Device names count tracks from 1 and ids from 0, so this leads to tracktion_track_1.
    const std::string output2 = "<OUTPUTDEVICES><DEVICE name=\"track 2\"/></OUTPUTDEVICES>";
    // The stored volume is not the linear gain: a plugin without the attribute gives 1, a stored 1
    // gives 1.995262 and 0.5 gives 0.404439. Pan moves from -1..1 to 0..1, so the centre is 0.5.
    // The third track keeps its Channel because the pan is still written.
    EXPECT_EQ (structureOf (track ("<PLUGIN type=\"volume\"/>" + output2) + track (volume ("1")) + track (volume ("0.000000001"))
                            + track ("<OUTPUTDEVICES><DEVICE name=\"track 4\"/></OUTPUTDEVICES>")
                            + "<MASTERVOLUME>" + volume ("0.5") + "</MASTERVOLUME>"),
               "<Track id=\"tracktion_track_0\" contentType=\"audio\"><Channel destination=\"tracktion_track_1\">"
               "<Volume unit=\"linear\" value=\"1\"/><Pan unit=\"normalized\" value=\"0.5\"/></Channel></Track>"
               "<Track id=\"tracktion_track_1\" contentType=\"audio\"><Channel>"
               "<Volume unit=\"linear\" value=\"1.995262\"/><Pan unit=\"normalized\" value=\"0.5\"/></Channel></Track>"
               "<Track id=\"tracktion_track_2\" contentType=\"audio\"><Channel><Pan unit=\"normalized\" value=\"0.5\"/></Channel></Track>"
               "<Track id=\"tracktion_track_3\" contentType=\"audio\"/>"
               "<Channel id=\"tracktion_master\" name=\"Master\" role=\"master\">"
               "<Volume unit=\"linear\" value=\"0.404439\"/><Pan unit=\"normalized\" value=\"0.5\"/></Channel>")
        << "a track naming itself gets no destination; a volume that rounds to 0 gives no Volume";

    // The track sits in "Plain", which is no submix, so it goes to the next submix above, folder
    // 0, although "track 2" exists. Submix ids reuse the folder index, hence 0 and 2 with no 1.
    // The inner submix feeds the outer one, and the submix channels follow after all tracks.
    EXPECT_EQ (structureOf ("<FOLDERTRACK name=\"Bus\"><PLUGIN type=\"eq\"/><FOLDERTRACK name=\"Plain\"><PLUGIN type=\"vca\"/>"
                            + track (output2) + "</FOLDERTRACK>" + "<FOLDERTRACK><FILTER/></FOLDERTRACK></FOLDERTRACK>" + track()),
               "<Track id=\"tracktion_folder_0\" name=\"Bus\" contentType=\"tracks\">"
               "<Track id=\"tracktion_folder_1\" name=\"Plain\" contentType=\"tracks\">"
               "<Track id=\"tracktion_track_0\" contentType=\"audio\"><Channel destination=\"tracktion_submix_0\"/></Track></Track>"
               "<Track id=\"tracktion_folder_2\" contentType=\"tracks\"/></Track>"
               "<Track id=\"tracktion_track_1\" contentType=\"audio\"/>"
               "<Channel id=\"tracktion_submix_0\" role=\"submix\" name=\"Bus\"/>"
               "<Channel id=\"tracktion_submix_2\" role=\"submix\" destination=\"tracktion_submix_0\"/>")
        << "the submix folder above wins over the output device; a VCA folder only groups, an untyped plugin mixes";
}
} // namespace
