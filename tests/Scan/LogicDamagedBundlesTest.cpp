// Logic Pro and GarageBand bundles that others saved, with their project data cut or partly
// wiped, read as a scan reads them: each is refused, none comes in as a smaller sound project.
#include "DamagedReads.h"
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

    /** Zeros where the reader looks at nothing (a list no walk reads) may read as the whole. */
    bool mayReadAsWhole = false;
};

constexpr std::size_t page = 4096;

struct BlockPlace
{
    std::string tag;
    std::size_t at = 0, end = 0;
};

/** The blocks of a block file, stored tag and where each begins and ends. None for an archived
    song. */
std::vector<BlockPlace> blocksOf (const Bytes& data)
{
    std::vector<BlockPlace> blocks;
    if (data.size() < 24 || data[0] != 0x23 || data[1] != 0x47 || data[2] != 0xC0 || data[3] != 0xAB)
        return blocks;
    for (std::size_t at = 24; at + 36 <= data.size();)
    {
        std::uint64_t length = 0;
        for (std::size_t i = 8; i-- > 0;)
            length = (length << 8) | data[at + 28 + i];
        if (length > data.size() - at - 36)
            break;
        const auto end = at + 36 + static_cast<std::size_t> (length);
        blocks.push_back ({ std::string (data.begin() + static_cast<std::ptrdiff_t> (at), data.begin() + static_cast<std::ptrdiff_t> (at + 4)), at, end });
        at = end;
    }
    return blocks;
}

/** Where the blocks end, short of the file's end: a cut there leaves nothing but whole blocks. */
std::vector<std::size_t> blockEnds (const Bytes& data)
{
    std::vector<std::size_t> ends;
    for (const auto& block : blocksOf (data))
        if (block.end < data.size())
            ends.push_back (block.end);
    return ends;
}

/** The 4 KiB pages of the file that lie wholly inside the contents of an event sequence. */
std::vector<std::size_t> pagesInsideEventLists (const Bytes& data)
{
    std::vector<std::size_t> pages;
    for (const auto& block : blocksOf (data))
        if (block.tag == "qSvE")
            for (auto first = (block.at + 36 + page - 1) / page; (first + 1) * page <= block.end; ++first)
                pages.push_back (first);
    return pages;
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
    const auto wiped = [&] (const std::string& what, std::size_t from, std::size_t to, const std::string& reason, bool mayReadAsWhole) {
        auto bytes = data;
        std::fill (bytes.begin() + static_cast<std::ptrdiff_t> (from), bytes.begin() + static_cast<std::ptrdiff_t> (to), 0);
        damages.push_back ({ what, std::move (bytes), reason, mayReadAsWhole });
    };
    wiped ("its middle third zeroed", data.size() / 3, data.size() * 2 / 3, {}, false);
    // The first, middle and last page inside an event list; the reader walks most lists as
    // events, but not all of them.
    if (const auto pages = pagesInsideEventLists (data); ! pages.empty())
        for (const auto p : { pages.front(), pages[pages.size() / 2], pages.back() })
            wiped ("page " + std::to_string (p) + " inside an event list zeroed", p * page, (p + 1) * page, "-Datei nicht lesbar: ProjectData events are zero bytes only: ", true);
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
            const auto whole = tonvik::test::logicbundle::read (copy);
            EXPECT_EQ (whole.error, "") << "the whole bundle";

            for (const auto& damage : damagesOf (data))
            {
                tonvik::test::writeBytes (dataFile, damage.bytes);
                const auto read = tonvik::test::logicbundle::read (copy);
                if (damage.mayReadAsWhole && read.error.empty())
                {
                    tonvik::test::damaged::expectRefusedOrWhole (read, whole, damage.what);
                    continue;
                }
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

TEST (LogicDamagedBundles, AZeroedPageInsideABlockSaysWhatItWiped)
{
    TONVIK_REQUIRE_FIXTURES (folder, "logic-bundles");
    struct Case
    {
        const char* bundle;
        std::size_t page;
        std::string error;
    };
    const std::string refused = "GarageBand-Datei nicht lesbar: ProjectData ";
    const Case cases[] {
        // 539 notes would read as 410: the zeros stood where a region's notes are.
        { "cyborgcassowary-trifonic.band", 191, refused + "events are zero bytes only: 255 units" },
        // An instrument would be missing from its strip.
        { "cyborgcassowary-Vertigo on 4th Street.band", 60,
          refused + "plug-in slot is zero bytes only where it names its plug-in: block 425 (AuCU) at byte 245598" },
        // The strip's block behind would be skipped as one of an unknown kind.
        { "jingguo127-Project.band", 97, refused + "block header is zero bytes only: block 445 (?\?\?\?) at byte 401380" },
    };
    for (const auto& c : cases)
    {
        const auto copy = tonvik::test::freshFolder ("logicpage") / c.bundle;
        fs::copy (folder / c.bundle, copy, fs::copy_options::recursive);
        const auto dataFile = copy / "Alternatives" / "000" / "ProjectData";
        auto data = tonvik::test::readBytes (dataFile);
        ASSERT_GE (data.size(), (c.page + 1) * page) << c.bundle;
        std::fill (data.begin() + static_cast<std::ptrdiff_t> (c.page * page), data.begin() + static_cast<std::ptrdiff_t> ((c.page + 1) * page), 0);
        tonvik::test::writeBytes (dataFile, data);
        const auto read = tonvik::test::logicbundle::read (copy);
        EXPECT_EQ (read.error, c.error) << c.bundle;
        EXPECT_EQ (read.project, tonvik::Project()) << c.bundle;
    }
}
