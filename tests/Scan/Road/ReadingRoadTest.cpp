/*
 * Drives readOnRoad and convertOnRoad with made-up steps that record their order in a string and
 * fail on demand. The full order is size limit, head check for larger files, load, read, convert,
 * audio, check of the tree, source facts, then complete; a failure ends it at that point. The
 * error joins a text of the family to the step's reason, and the recorded string shows that
 * nothing ran afterwards. Derived step types add the optional head check and facts step.
 */
#include "Scan/Road/ReadingRoad.h"

#include "Core/Music/ProjectTree.h"
#include "Core/Bytes/Sha256.h"
#include "Support/TestSupport.h"

#include <gtest/gtest.h>

#include <cstring>

namespace
{
using namespace ProjectScan;

// Every step has a different prefix, so an error shows which one was used. Tests that need other
// wording or limits change a copy.
const RoadTexts texts { .notLoaded = "Nicht geladen: ",
                        .notRead = "Not read: ",
                        .notConverted = "Not converted: ",
                        .audioFailed = "Audio: ",
                        .notChecked = "Umgewandeltes Projekt nicht lesbar: ",
                        .further = FurtherProblems::german };

/** Steps that fail where they are told to and say which steps ran. */
struct ToldSteps
{
    // Compared with "read", "convert" and "audio"; an empty string lets all steps pass.
    std::string failAt;
    // The number of tracks that share one id. Two give one problem in the check and four give
    // three; 0 or 1 gives none.
    int sameIdTracks = 0;
    // Each step adds its name before it decides whether to fail, so the failing step is listed
    // too. Only complete adds no trailing space, as it comes last.
    std::string ran {};
    // Owned by the steps; tree() gives the road a reference to it, so it has to be filled by
    // convert first.
    tonvik::XmlNode converted {};
    std::size_t bytesRead = 0;

    StepFailure read (juce::MemoryBlock& bytes)
    {
        ran += "read ";
        // Tells the tests how much the road had loaded by the time the reader was called.
        bytesRead = bytes.getSize();
        // A default StepFailure means success, and one built from a text means failure with that
        // reason.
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
        // The tree is built even when convert is told to fail, so an empty tree at the caller
        // proves that the road held it back.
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
        // Leaves a mark in the project, which shows that complete worked on the same project the
        // road returns.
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
        // New steps for each case, because ran keeps growing over the life of the object.
        ToldSteps steps { c.failAt };
        tonvik::XmlNode handed;
        const auto result = readOnRoad (songFile ("abc"), texts, steps, &handed);
        EXPECT_EQ (result.error, c.error) << c.failAt;
        EXPECT_EQ (steps.ran, c.ran) << c.failAt;
        // The format word is stored only when the project is modelled, so an empty one shows that
        // no model was made.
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
    // This load failure has no reason of its own; the path after the prefix tells the user which
    // file is meant.
    EXPECT_EQ (result.error, "Nicht geladen: " + missing.getFullPathName().toStdString());
    EXPECT_EQ (steps.ran, "");
}

TEST (ReadingRoad, ARefusedTreeCountsTheFurtherProblemsAndStillReachesTheCaller)
{
    // The number in the text leaves out the problem already named: two tracks make one problem and
    // 0 further, four make three and 2 further.
    for (const auto& [tracks, further] : { std::pair { 2, " (und 0 weitere)" }, std::pair { 4, " (und 2 weitere)" } })
    {
        ToldSteps steps { "", tracks };
        tonvik::XmlNode handed;
        const auto result = readOnRoad (songFile ("abc"), texts, steps, &handed);
        EXPECT_TRUE (result.error.starts_with ("Umgewandeltes Projekt nicht lesbar: ")) << result.error;
        EXPECT_NE (result.error.find ("duplicate id"), std::string::npos) << result.error;
        EXPECT_TRUE (result.error.ends_with (further)) << result.error;
        EXPECT_EQ (steps.ran, "read convert audio ");
        // Unlike a failure in an earlier step, a refused tree is still handed out, so the caller
        // can look at what was refused.
        EXPECT_EQ (handed.name, "Project");
        EXPECT_TRUE (result.project.sourceFormat.empty());
    }
}

TEST (ReadingRoad, AReadThatGoesThroughIsModelledUnderTheFamilysWordAndCompleted)
{
    const auto file = songFile ("abc");
    ToldSteps steps { "" };
    // The last argument, where the caller receives the tree, may be null.
    const auto result = readOnRoad (file, texts, steps, nullptr);
    ASSERT_EQ (result.error, "");
    EXPECT_EQ (steps.ran, "read convert audio complete");
    EXPECT_EQ (steps.bytesRead, 3u);
    EXPECT_EQ (result.project.sourceFormat, "told");
    EXPECT_EQ (result.project.sourceChecksum, tonvik::sha256Hex ("abc", 3));
    EXPECT_EQ (result.project.importFindings, "[\"completed\"]");
}

namespace
{
/** Told steps that also change the stored facts, or fail there. */
struct FactSteps : ToldSteps
{
    bool factsFail = false;
    // An optional step: ToldSteps has no such method and still goes down the same road. The facts
    // arrive filled from the loaded file and may be replaced or adjusted before they are stored.
    StepFailure sourceFacts (const juce::File&, tonvik::SourceFacts& facts)
    {
        ran += "facts ";
        if (factsFail)
            return StepFailure ("Database not readable");
        facts.checksum = "joined";
        // Added to rather than set, so the test also proves that the file's own size was there
        // before: 3 + 100 gives 103.
        facts.size += 100;
        return {};
    }
};
} // namespace

TEST (ReadingRoad, AFamilyMayWordALoadOrACheckWithoutPathOrProblem)
{
    auto whole = texts;
    whole.notLoaded = "The song could not be read";
    whole.notChecked = "The converted song could not be read";
    // With this and the next switch off, the texts above are used as whole sentences, with neither
    // path nor problem appended.
    whole.loadNamesPath = false;
    whole.checkNamesProblem = false;

    ToldSteps gone { "" };
    const auto missing = juce::File (tonvik::test::freshFolder ("road").string()).getChildFile ("gone.told");
    EXPECT_EQ (readOnRoad (missing, whole, gone, nullptr).error, "The song could not be read");

    // Three tracks with one id make two problems, yet neither the first problem nor a count may
    // show up in the error.
    ToldSteps refused { "", 3 };
    EXPECT_EQ (readOnRoad (songFile ("abc"), whole, refused, nullptr).error, "The converted song could not be read");
    EXPECT_EQ (refused.ran, "read convert audio ");
}

TEST (ReadingRoad, AnEmptyFileFailsTheLoadOnlyWhereTheFamilySaysSo)
{
    const auto empty = songFile ("");
    // An empty file normally loads as zero bytes and is left to the reader to judge. Only
    // emptyFileFailsLoad turns it into a load failure, and then no step runs.
    const auto refusing = []
    {
        auto refused = texts;
        refused.emptyFileFailsLoad = true;
        return refused;
    }();
    for (const auto* family : { &texts, &refusing })
    {
        ToldSteps steps { "" };
        const auto result = readOnRoad (empty, *family, steps, nullptr);
        // Compares addresses to know which of the two text sets this round uses.
        if (family == &refusing)
        {
            EXPECT_EQ (result.error, "Nicht geladen: " + empty.getFullPathName().toStdString());
            EXPECT_EQ (steps.ran, "");
        }
        else
        {
            EXPECT_EQ (result.error, "");
            EXPECT_EQ (steps.bytesRead, 0u);
        }
    }
}

TEST (ReadingRoad, TheFactsStepRunsAfterTheCheckAndMayFailWithItsOwnText)
{
    // The inner braces fill the ToldSteps base, here failAt; factsFail keeps its default.
    FactSteps joined { { "" } };
    const auto file = songFile ("abc");
    const auto read = readOnRoad (file, texts, joined, nullptr);
    ASSERT_EQ (read.error, "");
    EXPECT_EQ (joined.ran, "read convert audio facts complete");
    EXPECT_EQ (read.project.sourceChecksum, "joined");
    EXPECT_EQ (read.project.sourceSize, 103);

    FactSteps failing { { "" } };
    failing.factsFail = true;
    const auto failed = readOnRoad (file, texts, failing, nullptr);
    // The step's own text stands alone here, without a prefix from the family's texts.
    EXPECT_EQ (failed.error, "Database not readable");
    EXPECT_EQ (failing.ran, "read convert audio facts ");
    EXPECT_TRUE (failed.project.sourceFormat.empty());

    FactSteps refused { { "", 2 } };
    // The facts would fail as well, so getting the check's text proves that the check comes first.
    refused.factsFail = true;
    EXPECT_TRUE (readOnRoad (file, texts, refused, nullptr).error.starts_with ("Umgewandeltes Projekt nicht lesbar: "));
    EXPECT_EQ (refused.ran, "read convert audio ") << "a refused tree never reaches the facts";
}

TEST (ReadingRoad, AReaderThatReadItsSourceItselfJoinsTheRoadAtTheConversion)
{
    // No file is loaded: the checksum the reader took is stored.
    const auto folder = juce::File (tonvik::test::freshFolder ("road").string()).getChildFile ("Session.told");
    folder.createDirectory();
    ToldSteps steps { "" };
    // The source is a folder, which the load step would refuse. The road starts at convert, so
    // "read" is missing from the record, and the checksum is passed in because no bytes were
    // loaded to compute it from.
    const auto result = convertOnRoad (folder, texts, steps, "cafe", nullptr);
    ASSERT_EQ (result.error, "");
    EXPECT_EQ (steps.ran, "convert audio complete");
    EXPECT_EQ (result.project.sourceChecksum, "cafe");
}

namespace
{
/** ToldSteps with a head of their own: they take a head that begins "TOLD". */
struct HeadedSteps : ToldSteps
{
    // The number of bytes the road hands to checkHead. The comparison below reads exactly four, so
    // the two must change together.
    static constexpr std::size_t headBytes = 4;
    std::size_t headSeen = 0;
    std::int64_t sizeSeen = 0;

    StepFailure checkHead (const std::uint8_t* head, std::size_t size, std::int64_t fileSize)
    {
        ran += "head ";
        headSeen = size;
        sizeSeen = fileSize;
        return std::memcmp (head, "TOLD", 4) == 0 ? StepFailure() : StepFailure ("no TOLD");
    }
};
} // namespace

TEST (ReadingRoad, AFileAboveItsLimitFailsBeforeItsHeadOrItsBytesAreRead)
{
    auto small = texts;
    small.largestFile = 8;
    // The limit is inclusive: eight bytes run through, and nine fail with nothing recorded, not
    // even the head step.
    for (const auto& [content, error] : { std::pair<std::string, std::string> { "TOLD1234", "" },
                                          { "TOLD12345", "Not read: Datei zu gross: 9 Bytes, hoechstens 8" } })
    {
        HeadedSteps steps { { "" } };
        EXPECT_EQ (readOnRoad (songFile (content), small, steps, nullptr).error, error) << content;
        EXPECT_EQ (steps.ran.empty(), ! error.empty()) << content;
    }
}

TEST (ReadingRoad, AHeadThatIsNoneOfTheFormatsFailsBeforeTheFileIsLoaded)
{
    // The smallest size at which the head is looked at first; a file of exactly loadedWithoutHead
    // bytes is loaded straight away.
    const auto above = static_cast<std::size_t> (largest::loadedWithoutHead) + 1;
    HeadedSteps refused { { "" } };
    EXPECT_EQ (readOnRoad (songFile ("NOPE" + std::string (above - 4, ' ')), texts, refused, nullptr).error, "Not read: no TOLD");
    EXPECT_EQ (refused.ran, "head ");
    // Only the head was read, while the size passed along is that of the whole file.
    EXPECT_EQ (refused.headSeen, 4u);
    EXPECT_EQ (refused.sizeSeen, static_cast<std::int64_t> (above));

    HeadedSteps taken { { "" } };
    EXPECT_EQ (readOnRoad (songFile ("TOLD" + std::string (above - 4, ' ')), texts, taken, nullptr).error, "");
    EXPECT_EQ (taken.ran, "head read convert audio complete");
    // The bytes taken for the head are not missing from the load: read gets the complete file.
    EXPECT_EQ (taken.bytesRead, above);

    // A small file is read whole, and its read step words it as it always did.
    HeadedSteps whole { { "read" } };
    // Four letters and above - 5 blanks make above - 1 bytes, exactly the threshold. The wrong
    // head goes unnoticed, and the error comes from the read step.
    EXPECT_EQ (readOnRoad (songFile ("NOPE" + std::string (above - 5, ' ')), texts, whole, nullptr).error, "Not read: bad head");
    EXPECT_EQ (whole.ran, "read ");
}
