// Logic Pro and GarageBand bundles that others saved, with their project data cut or partly
// wiped, read as a scan reads them: each is refused, none comes in as a smaller sound project.
#include "LogicBundleReads.h"
#include "Scan/Road/ProjectBundle.h"
#include "Scan/Road/ProjectFile.h"
#include "Support/TestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace
{
namespace fs = std::filesystem;
using Bytes = std::vector<unsigned char>;

struct Damage
{
    std::string what;
    Bytes bytes;

    /** Part of the reason a refusal must give; empty where any reason will do. */
    std::string reason;
};

/** Where the blocks of a block file end, short of the file's end: a cut there leaves nothing
    but whole blocks. None for an archived song. */
std::vector<std::size_t> blockEnds (const Bytes& data)
{
    std::vector<std::size_t> ends;
    if (data.size() < 24 || data[0] != 0x23 || data[1] != 0x47 || data[2] != 0xC0 || data[3] != 0xAB)
        return ends;
    for (std::size_t at = 24; at + 36 <= data.size();)
    {
        std::uint64_t length = 0;
        for (std::size_t i = 8; i-- > 0;)
            length = (length << 8) | data[at + 28 + i];
        if (length > data.size() - at - 36)
            break;
        at += 36 + static_cast<std::size_t> (length);
        if (at < data.size())
            ends.push_back (at);
    }
    return ends;
}

std::vector<Damage> damagesOf (const Bytes& data)
{
    std::vector<Damage> damages;
    const auto cut = [&] (const std::string& what, std::size_t end, const std::string& reason) {
        damages.push_back ({ what + ", at byte " + std::to_string (end), Bytes (data.begin(), data.begin() + static_cast<std::ptrdiff_t> (end)), reason });
    };
    if (const auto ends = blockEnds (data); ! ends.empty())
    {
        const std::string cutOff = "-Datei nicht lesbar: ProjectData is cut off: block ";
        cut ("cut behind the song block", ends.front(), cutOff);
        cut ("cut at the block end nearest the middle", *std::lower_bound (ends.begin(), ends.end(), data.size() / 2), cutOff);
        cut ("cut before the last block", ends.back(), cutOff);
    }
    for (const std::size_t percent : { 1, 50, 90, 99 })
        cut ("cut at " + std::to_string (percent) + " %", data.size() * percent / 100, {});
    auto wiped = data;
    std::fill (wiped.begin() + static_cast<std::ptrdiff_t> (data.size() / 3), wiped.begin() + static_cast<std::ptrdiff_t> (data.size() * 2 / 3), 0);
    damages.push_back ({ "its middle third zeroed", wiped, {} });
    return damages;
}
} // namespace

TEST (LogicDamagedBundles, CutOrWipedProjectDataIsRefusedWhereTheWholeBundleReads)
{
    bool any = false;
    for (const char* set : { "logic-bundles", "logic-bundles-more" })
    {
        const auto folder = tonvik::test::sharedFixtures (set);
        if (folder.empty())
            continue;
        for (const auto& entry : fs::directory_iterator (folder))
        {
            if (! entry.is_directory())
                continue;
            any = true;
            const auto name = entry.path().filename().string();
            SCOPED_TRACE (name);
            const auto copy = tonvik::test::freshFolder ("logicdamaged") / name;
            fs::copy (entry.path(), copy, fs::copy_options::recursive);
            const auto files = ProjectScan::chooseProjectBundle (juce::File (copy.string()));
            ASSERT_EQ (files.error, "");
            const fs::path dataFile (files.projectData.getFullPathName().toStdString());
            const auto data = tonvik::test::readBytes (dataFile);
            EXPECT_EQ (tonvik::test::logicbundle::read (copy).error, "") << "the whole bundle";

            for (const auto& damage : damagesOf (data))
            {
                tonvik::test::writeBytes (dataFile, damage.bytes);
                const auto read = tonvik::test::logicbundle::read (copy);
                EXPECT_NE (read.error, "") << damage.what << ": " << read.project.tracks.size() << " tracks, " << read.project.clips.size() << " clips";
                EXPECT_NE (read.error.find (damage.reason), std::string::npos) << damage.what << ": " << read.error;
            }
        }
    }
    if (! any)
        GTEST_SKIP() << "shared fixtures 'logic-bundles' are not on this machine";
}

TEST (LogicDamagedBundles, ASongCutWhereItWouldReadAsEmptyIsRefusedByTheScan)
{
    // Cut at a block's end before its first track, the blocks alone read as a song without tracks.
    TONVIK_REQUIRE_FIXTURES (folder, "logic-bundles-more");
    const auto copy = tonvik::test::freshFolder ("logiccut") / "Safety from the Cut-throats.band";
    fs::copy (folder / "cyborgcassowary-Safety from the Cut-throats.band", copy, fs::copy_options::recursive);
    const auto dataFile = copy / "Alternatives" / "000" / "ProjectData";
    auto data = tonvik::test::readBytes (dataFile);
    ASSERT_EQ (data.size(), 804032u);
    data.resize (106496);
    tonvik::test::writeBytes (dataFile, data);

    const SampleChoiceTable noChoices;
    const auto read = ProjectScan::readAnyProjectFile (juce::File (copy.string()), nullptr, &noChoices, {});
    EXPECT_EQ (read.error, "GarageBand-Datei nicht lesbar: ProjectData is cut off: block 316 at byte 106496 of 804032");
    EXPECT_TRUE (read.project.tracks.empty());
}
