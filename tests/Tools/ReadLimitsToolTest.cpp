#include "Core/Data/JsonReader.h"
#include "Core/Data/JsonValue.h"
#include "Scan/Road/FormatTable.h"
#include "Scan/Road/LargestFiles.h"
#include "Support/TestSupport.h"
#include "Tools/InspectLine.h"
#include "Tools/InspectRun.h"
#include "Tools/ScanToolFixtures.h"

#include <gtest/gtest.h>
#include <juce_core/juce_core.h>

#include <algorithm>
#include <filesystem>
#include <map>

// The tools under an address-space limit, as on a machine whose memory is short: a file too
// large for its kind, or for the memory there is, fails alone and with its reason. The large
// files are holes, so that they cost no disk and a read of them shows as memory alone.
namespace
{
using namespace tonvik::test;
namespace fs = std::filesystem;

constexpr std::int64_t gibibyte = std::int64_t { 1 } << 30;

/** Runs a tool with at most `addressSpace` bytes of address space. */
std::pair<std::string, int> runWithin (std::int64_t addressSpace, const juce::String& tool, const juce::StringArray& arguments)
{
    juce::StringArray words { "--as=" + juce::String (addressSpace), tool };
    words.addArray (arguments);
    return runTool ("prlimit", words);
}

std::int64_t field (const tonvik::JsonValue& summary, const char* name)
{
    return tonvik::jsonInteger (summary.member (name)).value_or (-1);
}

/** The largest file the scan loads of this extension. */
std::int64_t largestOf (const std::string& extension)
{
    const auto& table = ProjectScan::FormatTable::program();
    const auto* read = table.readFor (juce::File ("/x/zeros." + extension));
    return read != nullptr ? read->texts.largestFile : 0;
}
} // namespace

// Under 2 GB of address space: a 3 GiB REAPER project is refused for its size, and a 1.9 GiB
// DAWproject archive, within its kind's limit, does not fit in memory; the scan goes on and
// stores the project beside them, and the counts add up.
TEST (ReadLimits, AScanUnderAnAddressSpaceLimitNamesTheFilesThatDoNotFitAndStoresTheOthers)
{
    const auto folder = freshFolder ("limited");
    writeDawProject (juce::File ((folder / "good.dawproject").string()));
    sparseFile (folder / "huge.rpp", bytesOf ("<REAPER_PROJECT 0.1 \"7.0\"\n"), 3 * gibibyte);
    sparseFile (folder / "big.dawproject", bytesOf ("PK\x03\x04"), 1900 * (gibibyte >> 10));

    const auto [output, exitCode] = runWithin (2 * gibibyte, TONVIK_SCAN, { juce::String (folder.string()) });
    EXPECT_EQ (exitCode, 0) << "files that do not fit are results: " << output;
    const auto lines = jsonLines (output);
    ASSERT_EQ (lines.size(), 1u) << output;
    const auto& summary = lines.front();
    EXPECT_EQ (field (summary, "found"), 3);
    EXPECT_EQ (field (summary, "read"), 1);
    EXPECT_EQ (field (summary, "failed"), 2);
    EXPECT_EQ (field (summary, "passedOver"), 0);

    std::map<std::string, std::string> reasons;
    for (const auto& failure : summary.member ("failures")->items)
        reasons[fs::path (*tonvik::jsonString (failure.member ("file"))).filename().string()] = *tonvik::jsonString (failure.member ("reason"));
    EXPECT_EQ (reasons["huge.rpp"],
               "REAPER file not readable: the file is too large: 3.0 GB, more than the 1.0 GB Tonvik reads of a project of this kind");
    EXPECT_EQ (reasons["big.dawproject"], "there was not enough memory to read the file (1.9 GB)");
}

// A file of zeros as large as its kind may be is refused by its head, or read within its
// limit, under an address space of 1 GiB: with the same reason as a small file of zeros, which
// every reader reads whole without a look at its head.
TEST (ReadLimits, AFileOfZerosTakesNoMoreThanItsKindsLimitAndFailsAsASmallOneDoes)
{
    const auto folder = freshFolder ("zeros");
    for (const std::string extension : { "dawproject", "als", "bwproject", "flp", "mdproject", "cpr", "npr", "ptx", "song", "acd",
                                         "acd-zip", "cwp", "mod", "s3m", "xm", "it", "mx8", "tracktionedit", "sesx", "ses", "xrns",
                                         "mxprj", "xpj", "xpa", "rpp", "reason", "rns", "sid", "mus", "perf", "wrk", "son", "cub" })
    {
        const auto small = folder / ("small." + extension), large = folder / ("large." + extension);
        sparseFile (small, {}, ProjectScan::largest::loadedWithoutHead);
        sparseFile (large, {}, std::min (largestOf (extension), gibibyte));

        const auto [output, exitCode] = runWithin (gibibyte, TONVIK_INSPECT, { juce::String (small.string()), juce::String (large.string()) });
        EXPECT_EQ (exitCode, 1) << extension << ": " << output;
        const auto lines = jsonLines (output);
        ASSERT_EQ (lines.size(), 2u) << extension << ": " << output;
        EXPECT_EQ (*tonvik::jsonString (lines[1].member ("errorCode")), *tonvik::jsonString (lines[0].member ("errorCode"))) << extension;
        fs::remove (small);
        fs::remove (large);
    }
}
