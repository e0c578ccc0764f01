/*
 * Checks the small functions that readers share, each called directly and without a reader around
 * it. They cover joining import findings, wording a failed check, dropping an unread tempo
 * history, loading bytes under a limit, and judging a file by its first bytes. Expected texts are
 * compared character for character, so a changed word or bracket shows here. Only the load test
 * touches the disk; the others work on values in memory.
 */
#include "Scan/Road/ReaderSteps.h"

#include "Core/MusicDna/CalcList.h"
#include "Support/TestSupport.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace
{
using tonvik::ImportFinding;
namespace fs = std::filesystem;

// With no new findings the existing text comes back untouched, even if it is empty or not JSON.
// Otherwise the new objects are written in front of the ones already there, nothing is merged by
// code, and an absent count is left out rather than written as null or 0.
TEST (ReaderSteps, MergedFindingsPutTheNewListFirst)
{
    const struct
    {
        const char* what;
        std::vector<ImportFinding> findings;
        // The findings already stored, as JSON text; an empty string and [] both stand for none.
        std::string existing;
        std::string expected;
    } cases[] = {
        { "nothing into empty", {}, "", "" },
        { "nothing into an empty array", {}, "[]", "[]" },
        { "nothing leaves anything as it is", {}, "not json", "not json" },
        { "one into empty", { { "x", "y", std::nullopt } }, "", R"([{"code":"x","detail":"y"}])" },
        { "one into []", { { "x", "y", std::nullopt } }, "[]", R"([{"code":"x","detail":"y"}])" },
        { "in front of what is there", { { "x", "y", std::nullopt } }, R"([{"code":"a","detail":""}])",
          R"([{"code":"x","detail":"y"},{"code":"a","detail":""}])" },
        { "count last, negative too", { { "x", "", 3 }, { "z", "", -2 } }, "",
          R"([{"code":"x","detail":"","count":3},{"code":"z","detail":"","count":-2}])" },
        { "same code twice stays twice", { { "a", "", std::nullopt } }, R"([{"code":"a","detail":""}])",
          R"([{"code":"a","detail":""},{"code":"a","detail":""}])" },
        { "escapes", { { "q", "say \"hi\"\nnow\x01", std::nullopt } }, "", R"([{"code":"q","detail":"say \"hi\"\nnow\u0001"}])" },
    };
    for (const auto& c : cases)
        EXPECT_EQ (ProjectScan::mergedFindings (c.findings, c.existing), c.expected) << c.what;
}

// The text is the prefix, the first problem and the number of the remaining ones, so three
// problems give 2. German wording states the number even when it is 0, and unsaid leaves the
// bracket out.
TEST (ReaderSteps, CheckFailureCountsTheOtherProblems)
{
    using ProjectScan::FurtherProblems;
    const std::vector<std::string> one { "first" };
    const std::vector<std::string> three { "first", "second", "third" };
    EXPECT_EQ (ProjectScan::checkFailure ("Umgewandeltes Projekt nicht lesbar: ", one, FurtherProblems::german),
               "Umgewandeltes Projekt nicht lesbar: first (und 0 weitere)");
    EXPECT_EQ (ProjectScan::checkFailure ("X: ", three, FurtherProblems::german), "X: first (und 2 weitere)");
    EXPECT_EQ (ProjectScan::checkFailure ("X: ", three, FurtherProblems::english), "X: first (and 2 more)");
    EXPECT_EQ (ProjectScan::checkFailure ("X: ", three, FurtherProblems::unsaid), "X: first");

    // The check lists its first 20 problems and closes with the number of the rest.
    std::vector<std::string> cut (20, "p");
    // This closing entry is not a problem itself but carries a number. Of the 20 listed, 19 follow
    // the first, and 19 + 5 gives the expected 24; counting entries alone would give 20.
    cut.push_back ("and 5 more");
    EXPECT_EQ (ProjectScan::checkFailure ("X: ", cut, FurtherProblems::english), "X: p (and 24 more)");
}

TEST (ReaderSteps, TempoHistoryRuleDropsWhatWasNotRead)
{
    tonvik::Project project;
    project.tempoChanges.resize (2);
    const tonvik::CalcRun course { std::string (tonvik::tempoCourseCalcName), tonvik::tempoCourseCalcVersion };
    const tonvik::CalcRun header { "audio-header", 4 };
    // The tempo entry stands on both sides of the other one, so a rule that removed only the first
    // match, or only the last entry, would fail below.
    project.calcs = { course, header, course };

    // The rule changes the project it is given, so the first call works on a copy and the second
    // starts from the untouched original.
    auto kept = project;
    ProjectScan::applyTempoHistoryRule (kept, true);
    EXPECT_TRUE (kept.tempoCourseRead);
    EXPECT_EQ (kept.tempoChanges.size(), 2u);
    EXPECT_EQ (kept.calcs.size(), 3u);

    // An unread history must leave neither tempo changes nor the record of their calculation, or
    // the project would claim a result it does not hold. Records of other calculations stay.
    ProjectScan::applyTempoHistoryRule (project, false);
    EXPECT_FALSE (project.tempoCourseRead);
    EXPECT_TRUE (project.tempoChanges.empty());
    EXPECT_EQ (project.calcs, std::vector<tonvik::CalcRun> { header });
}

TEST (ReaderSteps, LoadStepReadsRegularFilesOnly)
{
    const auto folder = tonvik::test::freshFolder ("load");
    const auto good = folder / "a.dawproject";
    tonvik::test::writeText (good, "bytes");
    const auto empty = folder / "empty.dawproject";
    tonvik::test::writeText (empty, "");
    const auto fifo = folder / "pipe.dawproject";
    // Asserted, because without the pipe the loop below would only meet a second missing file and
    // pass without testing a pipe. A plain blocking open of a pipe that nobody writes to would
    // hang the test.
    ASSERT_EQ (::mkfifo (fifo.c_str(), 0600), 0);

    // One block serves all calls on purpose: loading the empty file must clear the five bytes left
    // by the first load.
    juce::MemoryBlock bytes;
    // The last argument is the largest size allowed, and it is inclusive: five bytes pass a limit
    // of 5 and fail a limit of 4 further down.
    EXPECT_EQ (ProjectScan::loadProjectBytes (juce::File (good.string()), "Datei nicht lesbar: ", bytes, 5), "");
    EXPECT_EQ (bytes.toString(), "bytes");
    EXPECT_EQ (ProjectScan::checksumOf (bytes), "277089d91c0bdf4f2e6862ba7e4a07605119431f5d13f726dd352b06f1b206a9");

    EXPECT_EQ (ProjectScan::loadProjectBytes (juce::File (empty.string()), "Datei nicht lesbar: ", bytes, 5), "");
    EXPECT_EQ (bytes.getSize(), 0u);

    // A missing file, a folder and a pipe get the same text, the caller's prefix followed by the
    // path.
    for (const auto& unreadable : { folder / "missing.dawproject", folder, fifo })
        EXPECT_EQ (ProjectScan::loadProjectBytes (juce::File (unreadable.string()), "File not readable: ", bytes, 5),
                   "File not readable: " + unreadable.string());

    // One byte past the limit is refused before anything is read or kept.
    EXPECT_EQ (ProjectScan::loadProjectBytes (juce::File (good.string()), "Datei nicht lesbar: ", bytes, 4),
               "Datei zu gross: 5 Bytes, hoechstens 4");
    EXPECT_EQ (bytes.getSize(), 0u);
}
} // namespace

namespace
{
// Each head test refuses only what no file of its kind begins with.
TEST (ReaderSteps, HeadTestsRefuseOnlyWhatNoFileOfTheirKindBeginsWith)
{
    using Test = bool (*) (const std::uint8_t*, std::size_t);
    const struct
    {
        Test test;
        // A std::string with an explicit length keeps zero bytes, at which a plain literal would
        // end. UTF-16 and UTF-32 text and the all-zero heads need that.
        std::string head;
        bool taken;
    } cases[] = {
        { ProjectScan::startsAsZip, std::string ("PK\x03\x04", 4), true },
        { ProjectScan::startsAsZip, std::string ("PK\x05\x06", 4), true },
        { ProjectScan::startsAsZip, std::string ("PK\x01\x02", 4), false },
        { ProjectScan::startsAsZip, std::string (4, '\0'), false },
        { ProjectScan::startsAsZip, "PK", false },
        { ProjectScan::mayBeginXml, "<?xml version=\"1.0\"?>", true },
        { ProjectScan::mayBeginXml, "\xef\xbb\xbf \r\n\t<EDIT>", true },
        { ProjectScan::mayBeginXml, "\xff\xfe<\0", true },
        { ProjectScan::mayBeginXml, std::string ("<\0?\0", 4), true },
        { ProjectScan::mayBeginXml, std::string ("\0\0\0<", 4), true },
        { ProjectScan::mayBeginXml, "   ", true },
        { ProjectScan::mayBeginXml, std::string (8, '\0'), false },
        { ProjectScan::mayBeginXml, "{\"a\":1}", false },
        { ProjectScan::mayBeginXml, "\xef\xbb\xbfx<", false },
        { ProjectScan::mayBeginJsonObject, " \n{\"format\":\"mdproject\"}", true },
        { ProjectScan::mayBeginJsonObject, "\xef\xbb\xbf{", true },
        { ProjectScan::mayBeginJsonObject, "[1]", false },
        { ProjectScan::mayBeginJsonObject, std::string (8, '\0'), false },
    };
    // The tests see only a head, so blanks alone still pass as possible XML, since the markup may
    // follow later. Two bytes are too few to pass as a ZIP, and a byte order mark is skipped
    // before the first character is judged.
    for (const auto& c : cases)
        EXPECT_EQ (c.test (reinterpret_cast<const std::uint8_t*> (c.head.data()), c.head.size()), c.taken) << c.head;
}
} // namespace
