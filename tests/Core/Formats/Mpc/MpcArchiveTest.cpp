/*
 * Checks readMpcArchive on zip archives built in memory. songEntries gives the smallest set that
 * reads without error, a project and its list of sequences; each test adds or spoils entries, and
 * readOf zips them and reads the result. One test shows which entry names are picked up, the other
 * what makes the whole read fail.
 */
#include "Core/Formats/Mpc/MpcArchive.h"
#include "MpcWriter.h"

#include <gtest/gtest.h>

namespace
{
using namespace tonvik::test::mpc;
using tonvik::test::ZipFixtureEntry;

const std::string data = "Song_[ProjectData]\\";

tonvik::MpcArchiveRead readOf (const std::vector<ZipFixtureEntry>& entries)
{
    const auto zip = tonvik::test::buildZip ({ entries });
    return tonvik::readMpcArchive (zip.data(), zip.size(), "/music");
}

// The order matters to the failure cases: they change the project as entry 0 and the list as entry
// 1, and pop_back removes the list.
std::vector<ZipFixtureEntry> songEntries (const std::string& projectName = "Song.xpj")
{
    const auto p = Project::song();
    return { { projectName, p.xpj() }, { data + "All Sequences & Songs.xal", p.xal() } };
}

TEST (MpcArchive, EntriesOfTheDataFolder)
{
    auto entries = songEntries();
    const auto sequence = Sequence().bytes();
    // Of the names that follow, only 7 and 007 count, both as number 7. Seven digits, a word, a
    // folder name in other case, a forward slash and a subfolder are each passed over without an
    // error or a mark as unreadable.
    entries.push_back ({ data + "7.sxq", bytesOf ("seven") });
    entries.push_back ({ data + "007.SXQ", sequence });
    entries.push_back ({ data + "1234567.sxq", sequence });
    entries.push_back ({ data + "Intro.sxq", sequence });
    entries.push_back ({ "song_[projectdata]\\3.sxq", sequence });
    entries.push_back ({ "Song_[ProjectData]/4.sxq", sequence });
    entries.push_back ({ data + "Sub\\1.sxq", sequence });
    entries.push_back ({ data + "Kit.XPM", bytesOf ("<kit/>") });
    entries.push_back ({ data + "Kick.WAV", {} });
    entries.push_back ({ "Elsewhere/Loop.wav", {} });
    entries.push_back ({ "notes.txt", {} });
    // A sequence entry that does not unpack is unreadable, not missing.
    ZipFixtureEntry broken { data + "9.sxq", sequence };
    broken.crc = 1;
    entries.push_back (broken);

    const auto read = readOf (entries);
    ASSERT_EQ (read.error, "");
    ASSERT_TRUE (read.input);
    const auto& input = *read.input;
    // Kick.WAV and Elsewhere/Loop.wav: the ending counts in either case and in folders other than
    // the data folder.
    EXPECT_EQ (read.wavCount, 2u);
    EXPECT_EQ (input.folder, "/music");
    EXPECT_EQ (input.project.fileVersion, "2.1");
    // The list names two sequences although only one was unpacked; the reader does not fail over
    // the difference.
    EXPECT_EQ (input.list.sequences.size(), 2u);
    ASSERT_EQ (input.sequences.size(), 1u);
    EXPECT_EQ (input.sequences.at (7), sequence) << "the later entry of one number replaces the earlier";
    EXPECT_EQ (input.programs.size(), 1u);
    EXPECT_EQ (input.programs.at ("Kit.XPM"), bytesOf ("<kit/>"));
    EXPECT_EQ (input.unreadableSequences, (std::set<std::int32_t> { 9 }));
}

TEST (MpcArchive, Failures)
{
    auto mpc3 = songEntries();
    mpc3[0].content = { 0x1F, 0x8B, 0x08 };
    auto notProject = songEntries();
    notProject[0].content = bytesOf ("<Song/>");
    auto noList = songEntries();
    noList.pop_back();
    noList.push_back ({ data + "1.sxq", Sequence().bytes() });
    auto badList = songEntries();
    badList[1].content = bytesOf ("<x/>");
    auto brokenProgram = songEntries();
    // A program that does not unpack fails the whole read, whereas a sequence with the same damage
    // is only noted in unreadableSequences.
    ZipFixtureEntry program { data + "Kit.xpm", bytesOf ("<kit/>") };
    program.crc = 1;
    brokenProgram.push_back (program);
    auto brokenProject = songEntries();
    brokenProject[0].crc = 1;

    // The second project of the first case is empty, so the count of .xpj names alone decides. A
    // project inside a folder does not count, with either separator.
    const struct
    {
        const char* what;
        std::vector<ZipFixtureEntry> entries;
        std::string error;
    } cases[] = {
        { "two projects", [] { auto e = songEntries(); e.push_back ({ "Other.XPJ", {} }); return e; }(), "more than one .xpj file in the .xpa" },
        { "only projects in folders", { { "Folder/Song.xpj", {} }, { "Folder\\Song.xpj", {} } }, ".xpa without an .xpj file" },
        { "MPC 3 inside", mpc3, "MPC 3 archives are not imported" },
        { "not a project", notProject, "not an MPC project" },
        { "no list", noList, "the list of sequences is not readable" },
        { "a list that is not one", badList, "the list of sequences is not readable" },
    };
    for (const auto& c : cases)
    {
        const auto read = readOf (c.entries);
        EXPECT_EQ (read.error, c.error) << c.what;
        EXPECT_FALSE (read.input) << c.what;
    }

    // Unpacking and listing errors are the zip reader's own texts.
    for (const auto& entries : { brokenProgram, brokenProject })
    {
        const auto read = readOf (entries);
        EXPECT_FALSE (read.input);
        EXPECT_NE (read.error, "");
    }
    const auto text = bytesOf ("not a zip at all");
    const auto notZip = tonvik::readMpcArchive (text.data(), text.size(), "/music");
    EXPECT_FALSE (notZip.input);
    EXPECT_NE (notZip.error, "");
}
} // namespace
