/*
 * Checks how .wrk and KCS songs are read, from the content test to the finished project. Most
 * tests build a song byte by byte, write it to a fresh folder and read it by path through
 * readAnyProjectFile. The tree check skips the parser instead: HandedTree passes a handmade tree
 * into convertOnRoad, so that trees no parser would deliver can be tried.
 */
#include "Core/Formats/EarlySequencers/KcsBytes.h"
#include "Core/Formats/EarlySequencers/WrkBytes.h"
#include "Scan/EarlySequencers/EarlySequencerFiles.h"
#include "Scan/EarlySequencers/EarlySequencerSteps.h"
#include "Scan/Road/FormatEntries.h"
#include "Scan/Road/ProjectFile.h"
#include "Scan/Samples/SampleChoiceTable.h"
#include "Support/TestSupport.h"

#include <gtest/gtest.h>

namespace
{
namespace fs = std::filesystem;
using namespace tonvik::test;

ProjectScan::FileResult readPath (const fs::path& path)
{
    const SampleChoiceTable noChoices;
    return ProjectScan::readAnyProjectFile (juce::File (path.string()), nullptr, &noChoices, {});
}

// Each call returns the same id, so using it more than once in a tree creates duplicates.
tonvik::XmlNode track()
{
    return tonvik::xmlElement ("Track", { { "id", "same" }, { "contentType", "notes" } });
}

/** A converter that hands over the tree it is given. */
struct HandedTree : ProjectScan::MidiOnlySteps
{
    // convert moves this out, so one HandedTree serves one conversion. An empty optional plays a
    // conversion that failed.
    std::optional<tonvik::XmlNode> given;
    // The error text passed along is empty, so a failure shows just the format's own message, with
    // no colon and detail behind it.
    ProjectScan::StepFailure convert (const juce::File&) { return took (std::move (given), {}); }
};

ProjectScan::FileResult wrkRoad (const juce::File& file, std::optional<tonvik::XmlNode> tree, tonvik::XmlNode* handed)
{
    // The inner braces fill the MidiOnlySteps base and the second value fills `given`. A field
    // added ahead of `given` would take the tree's place.
    HandedTree steps { { "sonar" }, std::move (tree) };
    return ProjectScan::convertOnRoad (file, ProjectScan::sonarFormat().textsFor ("wrk"), steps, "00", handed);
}

TEST (EarlySequencerFiles, ARefusedTreeNamesItsFirstProblemOnly)
{
    const auto folder = freshFolder ("early-check");
    // Nothing is written to this path; convert ignores the file it is given and returns the
    // prepared tree.
    const juce::File file ((folder / "Song.wrk").string());
    // Three tracks of one id: the check has more than one problem.
    const auto tree = tonvik::xmlElement ("Project", { { "version", "1.0" } },
                                          { tonvik::xmlElement ("Application", { { "name", "Cakewalk" }, { "version", "" } }),
                                            tonvik::xmlElement ("Structure", {}, { track(), track(), track() }) });
    tonvik::XmlNode handed;
    const auto result = wrkRoad (file, tree, &handed);
    // rfind with position 0 matches at the very start only, which makes it a prefix test.
    EXPECT_EQ (result.error.rfind ("Umgewandeltes Projekt nicht lesbar: ", 0), 0u) << result.error;
    EXPECT_EQ (result.error.find (" (und "), std::string::npos) << result.error;
    EXPECT_NE (result.error.find ("duplicate id"), std::string::npos) << result.error;
    // The caller gets the refused tree for inspection, while the project in the result stays at
    // its defaults.
    EXPECT_EQ (handed.name, "Project");
    EXPECT_EQ (result.project, tonvik::Project());

    EXPECT_EQ (wrkRoad (file, std::nullopt, nullptr).error, "Cakewalk-.wrk-Datei nicht umwandelbar");
}

TEST (EarlySequencerFiles, AReadSongKeepsItsFileFactsAndFindings)
{
    const auto folder = freshFolder ("early-read");
    auto file = wrk::head();
    wrk::block (file, 0x24, wrk::track3 ({ 1, "Piano" }));
    wrk::block (file, 0x12, wrk::stream (1, { wrk::note (0, 60, 100, 60) }));
    wrk::block (file, 0x15, {});
    writeBytes (folder / "Song.wrk", wrk::ended (file));

    const auto result = readPath (folder / "Song.wrk");
    ASSERT_EQ (result.error, "");
    const auto& project = result.project;
    EXPECT_EQ (project.sourceFormat, "sonar");
    EXPECT_EQ (project.path, (folder / "Song.wrk").string());
    // A SHA-256 in hex has 64 characters; only the length is checked here, not the value.
    EXPECT_EQ (project.sourceChecksum.size(), 64u);
    // Sorted by code, the count as the detail.
    EXPECT_NE (project.importFindings.find (R"({"code":"wrk_aufloesung_angenommen","detail":"1","count":1},{"code":"wrk_marker_nicht_uebernommen","detail":"1","count":1})"),
               std::string::npos)
        << project.importFindings;
}

TEST (EarlySequencerFiles, TheKcsTestOfAFileReadsOnlyItsHeadAndTail)
{
    const auto folder = freshFolder ("early-kcs");
    // Too few bytes for a song must give a plain false, and so must a path without a file.
    writeBytes (folder / "tiny.all", std::vector<std::uint8_t> (7, 0));
    EXPECT_FALSE (ProjectScan::looksLikeKcsFile (juce::File ((folder / "tiny.all").string())));
    EXPECT_FALSE (ProjectScan::looksLikeKcsFile (juce::File ((folder / "missing.all").string())));

    // A bare file with a trailer passes; its pool ends before the trailer.
    auto trailed = kcs::write ({ { { false, 0, "", { kcs::note (0, 0, 60, 100, 10) } } } });
    trailed.insert (trailed.end(), { 7, 7, 0, 0, 0, 2, 0x10, 0x28, 0x68, 0x59 });
    writeBytes (folder / "trailed.all", trailed);
    EXPECT_TRUE (ProjectScan::looksLikeKcsFile (juce::File ((folder / "trailed.all").string())));
    EXPECT_EQ (readPath (folder / "trailed.all").project.sourceFormat, "kcs");

    // The same bytes as ".cub" are looked at through Tiger Cub's head and refused.
    writeBytes (folder / "trailed.cub", trailed);
    EXPECT_EQ (readPath (folder / "trailed.cub").error, "KCS-Datei nicht lesbar: keine KCS-Datei");
    // A .wrk that does not exist is reported as having no Cakewalk header, not as a file that
    // failed to open.
    EXPECT_EQ (readPath (folder / "missing.wrk").error, "Cakewalk-.wrk-Datei nicht lesbar: kein Cakewalk-Kopf");
}
} // namespace
