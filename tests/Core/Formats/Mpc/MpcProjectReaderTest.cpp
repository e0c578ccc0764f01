/*
 * Feeds XML text to the readers of the project file, of the list of sequences and songs and of the
 * plugin inserts, and checks what they keep. The fixtures of MpcWriter.h or short literals give
 * the text; projectOf and listOf pass its bytes to a reader, while elementOf parses it into the
 * node that the insert functions take. The expected values draw the line between input refused as
 * a whole, which yields an error message, and a single bad value, which is replaced by -1, an
 * empty text or no value while the rest is still read.
 */
#include "Core/Formats/Mpc/MpcPlugin.h"
#include "Core/Formats/Mpc/MpcProjectReader.h"
#include "Core/Formats/Mpc/MpcSequenceList.h"
#include "Core/Data/XmlReader.h"
#include "MpcWriter.h"

#include <gtest/gtest.h>

namespace
{
using namespace tonvik::test::mpc;

// The size does not count the string's terminating zero, so the empty string reaches the reader as
// zero bytes.
tonvik::MpcProjectRead projectOf (const std::string& text)
{
    return tonvik::readMpcProject (reinterpret_cast<const std::uint8_t*> (text.data()), text.size());
}

tonvik::MpcListRead listOf (const std::string& text)
{
    return tonvik::readMpcSequencesAndSongs (reinterpret_cast<const std::uint8_t*> (text.data()), text.size());
}

// An ASSERT needs a function returning void, so a failed parse is only recorded here, and the
// caller goes on with an empty node instead of reading an absent root.
tonvik::XmlNode elementOf (const std::string& text)
{
    auto read = tonvik::readXml (text);
    EXPECT_TRUE (read.root) << text;
    return read.root.value_or (tonvik::XmlNode {});
}

TEST (MpcProjectReader, TheProjectFile)
{
    ProjectFile file;
    file.masterTempoValue = "95.5";
    // The submix numbers probe what counts as a key. "000003" is read as 3 and the later "3"
    // replaces its name, while "0", "-1" and the seven digits of "0000007" give no entry. A number
    // that gives no name entry does not cost the channel its inserts: "Zero" is still listed among
    // the mixer channels.
    file.mixer = "<Mixer.Submix number=\"000003\"><ProgramName>Bus</ProgramName></Mixer.Submix>"
                 "<Mixer.Submix number=\"0\"><ProgramName>Zero</ProgramName>" + insertXml ("Insert1", "MPC", "X") + "</Mixer.Submix>"
                 "<Mixer.Submix number=\"0000007\"><ProgramName>Seven</ProgramName></Mixer.Submix>"
                 "<Mixer.Submix number=\"-1\"><ProgramName>Minus</ProgramName></Mixer.Submix>"
                 "<Mixer.Submix number=\"3\"><ProgramName>Bus 3</ProgramName></Mixer.Submix>"
                 "<Mixer.Track><ProgramName>Kit</ProgramName>" + insertXml ("Insert2", "VST", "a.vst", "Comp", "00042") + "</Mixer.Track>"
                 "<Mixer.Return><ProgramName>Dry</ProgramName></Mixer.Return>"
                 "<Other>" + insertXml ("Insert1", "MPC", "Y") + "</Other>";
    const auto read = projectOf (file.xml());
    ASSERT_EQ (read.error, "");
    EXPECT_FALSE (read.isMpc3);
    const auto& project = *read.file;
    EXPECT_EQ (project.fileVersion, "2.1");
    EXPECT_EQ (project.applicationVersion, "2.11.3");
    EXPECT_EQ (project.files, (std::vector<std::string> { "Samples\\Kick.wav", "Samples\\Loop.wav" }));
    EXPECT_EQ (project.masterTempoEnabled, "0");
    EXPECT_EQ (project.masterTempoValue, "95.5");
    EXPECT_EQ (project.submixNames, (std::map<std::int32_t, std::string> { { 3, "Bus 3" } }));
    ASSERT_EQ (project.mixerChannels.size(), 2u) << "channels without inserts and other elements are left out";
    EXPECT_EQ (project.mixerChannels[0].name, "Zero");
    EXPECT_EQ (project.mixerChannels[1].name, "Kit");
    // Slots count from 0 while element names count from 1, so Insert2 is slot 1. It is still the
    // first item of the vector, because unused slots take no place there.
    EXPECT_EQ (project.mixerChannels[1].inserts.at (0).slot, 1);
    EXPECT_EQ (project.mixerChannels[1].inserts.at (0).plugin.uid, "42");
}

TEST (MpcProjectReader, BareAndRefusedProjects)
{
    // A missing version reads as an empty text, but a missing tempo setting has no value, which
    // keeps it apart from a setting that is present.
    const auto bare = projectOf ("<Project/>");
    ASSERT_EQ (bare.error, "");
    EXPECT_EQ (bare.file->fileVersion, "");
    EXPECT_TRUE (bare.file->files.empty());
    EXPECT_EQ (bare.file->masterTempoEnabled, std::nullopt);
    EXPECT_EQ (bare.file->masterTempoValue, std::nullopt);
    EXPECT_TRUE (bare.file->mixerChannels.empty());

    // Three bytes cannot be a complete gzip stream, so the answer must come from the leading 0x1F
    // 0x8B and not from unpacking the data.
    const std::uint8_t gzip[] = { 0x1F, 0x8B, 'x' };
    const auto mpc3 = tonvik::readMpcProject (gzip, sizeof gzip);
    EXPECT_TRUE (mpc3.isMpc3);
    EXPECT_EQ (mpc3.error, "MPC 3 project");
    EXPECT_FALSE (mpc3.file);

    // A wrong root, plain text, no bytes at all and an unclosed root end in the same message, and
    // isMpc3 stays false so that these are not taken for the newer format.
    for (const auto* text : { "<Song/>", "not xml", "", "<Project>" })
    {
        const auto read = projectOf (text);
        EXPECT_EQ (read.error, "not an MPC project") << text;
        EXPECT_FALSE (read.file);
        EXPECT_FALSE (read.isMpc3);
    }
}

TEST (MpcSequenceList, SequencesAndSongs)
{
    SequenceList list;
    // Numbers of more than six digits or with a letter become -1, but their entries stay in the
    // list. Only the exact text "True" makes a sequence active; "true" and "TRUE" do not.
    list.sequences = { { "1", "Verse" }, { "0", "Zero" }, { "1234567", "Long" }, { "12a", "Odd" }, { "5", "Lower", "true" },
                       { "6", "Upper", "TRUE" } };
    // The steps cover an index that is not a number, a repeat that is absent and a negative
    // repeat. Each leaves -1 in its own field and keeps the step, so later steps do not move up.
    list.songs = { { "Song 1", "True", { { "0", "2" }, { "x", "1" }, { "3", std::nullopt }, { "4", "-1" } } }, { "Empty", std::nullopt, {} } };
    auto text = list.xml();
    // The searched tag is exactly 21 characters long. Its closing quote keeps it from matching
    // "1234567", so only the first entry loses its number. If the fixture changed its spelling,
    // find would return npos and replace would throw.
    text.replace (text.find ("<Sequence number=\"1\">"), 21, "<Sequence>"); // no number at all
    const auto read = listOf (text);
    ASSERT_EQ (read.error, "");
    const auto& sequences = read.file->sequences;
    ASSERT_EQ (sequences.size(), 6u);
    const std::vector<std::pair<int, bool>> expected { { -1, true }, { 0, true }, { -1, true }, { -1, true }, { 5, false }, { 6, false } };
    for (std::size_t i = 0; i < expected.size(); ++i)
    {
        EXPECT_EQ (sequences[i].number, expected[i].first) << i;
        EXPECT_EQ (sequences[i].active, expected[i].second) << i;
    }
    EXPECT_EQ (sequences[0].name, "Verse");

    const auto& songs = read.file->songs;
    ASSERT_EQ (songs.size(), 2u);
    EXPECT_EQ (songs[0].name, "Song 1");
    EXPECT_EQ (songs[0].tempoIgnore, "True");
    ASSERT_EQ (songs[0].steps.size(), 4u);
    EXPECT_EQ (songs[0].steps[0].sequence, 0);
    EXPECT_EQ (songs[0].steps[0].repeat, 2);
    EXPECT_EQ (songs[0].steps[1].sequence, -1);
    EXPECT_EQ (songs[0].steps[2].repeat, -1);
    EXPECT_EQ (songs[0].steps[3].repeat, -1);
    EXPECT_EQ (songs[1].tempoIgnore, "");
    EXPECT_TRUE (songs[1].steps.empty());
}

TEST (MpcSequenceList, RootsAndRefusals)
{
    // The name of the root does not matter, but AllSeqSamps has to be a child of it: the same
    // element as the root itself is refused below.
    const auto other = listOf ("<Anything><AllSeqSamps/></Anything>");
    ASSERT_EQ (other.error, "");
    EXPECT_TRUE (other.file->sequences.empty());
    EXPECT_TRUE (other.file->songs.empty());
    for (const auto* text : { "<AllSeqSamps/>", "<MPCVObject><Other/></MPCVObject>", "broken <" })
        EXPECT_EQ (listOf (text).error, "the list of sequences is not readable") << text;
}

TEST (MpcPlugin, Uid)
{
    // A uid is normalised to decimal text without leading zeros, with one zero kept for "0000".
    // The bound is that of 32 unsigned bits: 4294967295 passes and 4294967296 does not. Empty
    // text, a sign or a letter gives no value.
    const struct
    {
        const char* text;
        std::optional<std::string> uid;
    } cases[] = { { "0001234", "1234" }, { "4294967295", "4294967295" }, { "0000", "0" }, { "4294967296", std::nullopt },
                  { "12345678901", std::nullopt }, { "", std::nullopt }, { "12a", std::nullopt }, { "-5", std::nullopt } };
    for (const auto& c : cases)
        EXPECT_EQ (tonvik::mpcUid (c.text), c.uid) << c.text;
}

TEST (MpcPlugin, InsertsOfAnElement)
{
    // Inserts pair with their enable elements by number and not by spelling, so Insert04 goes with
    // InsertEnable4. Insert5 and Insert0 lie outside the slots 1 to 4 and are kept without a slot.
    // The names at the end resemble inserts or switches but must add no insert.
    const auto element = elementOf ("<Program>" + insertXml ("Insert1", "VST", "a.vst", "A", "7") + "<InsertEnable1>True</InsertEnable1>"
                                    + insertXml ("Insert04", "MPC", "MPC:Delay", "B") + "<InsertEnable4>False</InsertEnable4>"
                                    + insertXml ("Insert5", "AU", "c", "C") + "<InsertEnable5>yes</InsertEnable5>"
                                    + insertXml ("Insert0", "AU", "d", "D") + "<InsertEnable0>True</InsertEnable0>"
                                    + "<InsertEnable1x/><InsertsEnabled/><Insert/><Insert1234567/></Program>");
    const auto inserts = tonvik::mpcInsertsOfXml (element);
    ASSERT_EQ (inserts.size(), 4u);
    EXPECT_EQ (inserts[0].slot, 0);
    EXPECT_EQ (inserts[0].enabled, true);
    EXPECT_EQ (inserts[0].plugin, (tonvik::MpcPlugin { "A", "VST", "Maker", "a.vst", "7" }));
    EXPECT_EQ (inserts[1].slot, 3);
    EXPECT_EQ (inserts[1].enabled, false);
    EXPECT_EQ (inserts[2].slot, std::nullopt);
    EXPECT_EQ (inserts[2].enabled, std::nullopt);
    EXPECT_EQ (inserts[3].slot, std::nullopt);
    EXPECT_EQ (inserts[3].enabled, true) << "Insert0 reads InsertEnable0";

    // Switching the inserts off under AudioRoute overrides the insert's own True. The insert is
    // still listed, and its state becomes no value, not false.
    const auto off = elementOf ("<Program><AudioRoute><InsertsEnabled>False</InsertsEnabled></AudioRoute>" + insertXml ("Insert1", "MPC", "x")
                                + "<InsertEnable1>True</InsertEnable1></Program>");
    ASSERT_EQ (tonvik::mpcInsertsOfXml (off).size(), 1u);
    EXPECT_EQ (tonvik::mpcInsertsOfXml (off)[0].enabled, std::nullopt);

    EXPECT_EQ (tonvik::mpcPluginOfXml (elementOf ("<Insert1/>")), tonvik::MpcPlugin {});
}
} // namespace
