/*
 * Runs readOnRoad with steps that can be told to fail, and checks which steps ran and what the
 * caller gets back. The order is load, read, convert, find audio, check the tree, then build the
 * model and complete it; a failure ends the road at that point. ToldSteps logs its steps in one
 * string, so a single comparison proves both the order and the stopping point. A failed result
 * carries the family's text for that step and an empty source format.
 */
#include "Scan/Road/ReadingRoad.h"

#include "Core/Music/ProjectTree.h"
#include "Core/Bytes/Sha256.h"
#include "Support/TestSupport.h"

#include <gtest/gtest.h>

namespace
{
using namespace ProjectScan;

// The prefixes all differ, so an expected error also proves which text was picked. The german
// suffix counts the problems after the first, as in " (und 2 weitere)".
const RoadTexts texts { .notLoaded = "Nicht geladen: ",
                        .notRead = "Not read: ",
                        .notConverted = "Not converted: ",
                        .audioFailed = "Audio: ",
                        .notChecked = "Umgewandeltes Projekt nicht lesbar: ",
                        .further = FurtherProblems::german };

/** Steps that fail where they are told to and say which steps ran. */
struct ToldSteps
{
    // "read", "convert" or "audio" makes that step fail; another value, such as "", lets them all
    // succeed.
    std::string failAt;
    int sameIdTracks = 0;
    // The first three steps add a trailing space and complete does not, so a full run gives "read
    // convert audio complete".
    std::string ran {};
    tonvik::XmlNode converted {};
    std::size_t bytesRead = 0;

    StepFailure read (juce::MemoryBlock& bytes)
    {
        ran += "read ";
        bytesRead = bytes.getSize();
        return failAt == "read" ? StepFailure ("bad head") : StepFailure();
    }
    std::string diagnosis() { return "offset 4"; }
    StepFailure convert (const juce::File&)
    {
        ran += "convert ";
        // Every track after the first with the same id is one problem of the check.
        std::vector<tonvik::XmlNode> tracks;
        for (int i = 0; i < sameIdTracks; ++i)
            tracks.push_back (tonvik::xmlElement ("Track", { { "id", "t1" }, { "contentType", "notes" } }));
        // The tree is built even when this step is told to fail. A caller whose tree stays empty
        // was therefore not handed it, rather than handed an empty one.
        converted = tonvik::projectTree ("Told", "1", {}, std::move (tracks), {}, {});
        return failAt == "convert" ? StepFailure ("no tree") : StepFailure();
    }
    tonvik::XmlNode& tree() { return converted; }
    StepFailure findAudio (const juce::File&, tonvik::XmlNode&)
    {
        ran += "audio ";
        return failAt == "audio" ? StepFailure ("clip out of reach") : StepFailure();
    }
    std::string formatWord() const { return "told"; }
    void complete (const juce::File&, tonvik::Project& project, const CheckedModel&)
    {
        ran += "complete";
        project.importFindings = "[\"completed\"]";
    }
};

juce::File songFile (const std::string& content)
{
    const auto file = juce::File (tonvik::test::freshFolder ("road").string()).getChildFile ("song.told");
    file.replaceWithText (content);
    return file;
}
} // namespace

TEST (ReadingRoad, EachFailingStepStopsTheRoadWithTheFamilysText)
{
    const struct
    {
        const char* failAt;
        const char* error;
        const char* ran;
    } cases[] = {
        { "read", "Not read: bad head", "read " },
        { "convert", "Not converted: no tree", "read convert " },
        { "audio", "Audio: clip out of reach", "read convert audio " },
    };
    for (const auto& c : cases)
    {
        ToldSteps steps { c.failAt };
        tonvik::XmlNode handed;
        const auto result = readOnRoad (songFile ("abc"), texts, steps, &handed);
        EXPECT_EQ (result.error, c.error) << c.failAt;
        EXPECT_EQ (steps.ran, c.ran) << c.failAt;
        EXPECT_TRUE (result.project.sourceFormat.empty()) << c.failAt;
        // Only a failed read keeps the reader's detail for the log.
        EXPECT_EQ (result.diagnosis, c.failAt == std::string ("read") ? "offset 4" : "") << c.failAt;
        EXPECT_TRUE (handed.name.empty()) << "the tree reaches the caller only at the check: " << c.failAt;
    }
}

TEST (ReadingRoad, AFileThatDoesNotLoadNamesItsPathAndRunsNoStep)
{
    const auto missing = juce::File (tonvik::test::freshFolder ("road").string()).getChildFile ("gone.told");
    ToldSteps steps { "" };
    const auto result = readOnRoad (missing, texts, steps, nullptr);
    EXPECT_EQ (result.error, "Nicht geladen: " + missing.getFullPathName().toStdString());
    EXPECT_EQ (steps.ran, "");
}

TEST (ReadingRoad, ARefusedTreeCountsTheFurtherProblemsAndStillReachesTheCaller)
{
    // Two tracks with one id make one problem, the one named in the error, which leaves 0 further.
    // Four tracks make three problems: one named, 2 further.
    for (const auto& [tracks, further] : { std::pair { 2, " (und 0 weitere)" }, std::pair { 4, " (und 2 weitere)" } })
    {
        ToldSteps steps { "", tracks };
        tonvik::XmlNode handed;
        const auto result = readOnRoad (songFile ("abc"), texts, steps, &handed);
        EXPECT_TRUE (result.error.starts_with ("Umgewandeltes Projekt nicht lesbar: ")) << result.error;
        EXPECT_NE (result.error.find ("duplicate id"), std::string::npos) << result.error;
        EXPECT_TRUE (result.error.ends_with (further)) << result.error;
        EXPECT_EQ (steps.ran, "read convert audio ");
        EXPECT_EQ (handed.name, "Project");
        EXPECT_TRUE (result.project.sourceFormat.empty());
    }
}

TEST (ReadingRoad, AReadThatGoesThroughIsModelledUnderTheFamilysWordAndCompleted)
{
    const auto file = songFile ("abc");
    ToldSteps steps { "" };
    const auto result = readOnRoad (file, texts, steps, nullptr);
    ASSERT_EQ (result.error, "");
    EXPECT_EQ (steps.ran, "read convert audio complete");
    // "abc" is three bytes on disk, and the checksum below is taken over those same raw bytes.
    EXPECT_EQ (steps.bytesRead, 3u);
    EXPECT_EQ (result.project.sourceFormat, "told");
    EXPECT_EQ (result.project.sourceChecksum, tonvik::sha256Hex ("abc", 3));
    // Shows that complete worked on the very project that is returned.
    EXPECT_EQ (result.project.importFindings, "[\"completed\"]");
}
