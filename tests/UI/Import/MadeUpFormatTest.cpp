// A family the program does not know, added with one entry, reaches every place that lists
// formats: the walk, the dispatch and its reading road, the import catalogue and the usage keys.
#include "Core/Music/ProjectTree.h"
#include "Scan/Road/FormatTable.h"
#include "Scan/Walk/ProjectWalk.h"
#include "Scan/Road/UsageKeys.h"
#include "Support/TestSupport.h"
#include "UI/Import/ImportDawCatalog.h"

#include <gtest/gtest.h>

namespace
{
using namespace ProjectScan;

/** A song is the word "ZQX" and a track name. */
struct ZitherSteps
{
    std::string trackName {};
    tonvik::XmlNode converted {};

    // A step answers with a failure text, or an empty one for success. The four characters of "ZQX
    // " are cut off here, so "ZQX Strings" gives the name "Strings", while "MIDI" is refused.
    StepFailure read (juce::MemoryBlock& bytes)
    {
        const auto text = bytes.toString().toStdString();
        if (! text.starts_with ("ZQX "))
            return "no ZQX head";
        trackName = text.substr (4);
        return {};
    }
    StepFailure convert (const juce::File&)
    {
        converted = tonvik::projectTree ("Zither Studio", "1", {}, { tonvik::xmlElement ("Track", { { "id", "z1" }, { "name", trackName }, { "contentType", "notes" } }) },
                                         {}, {});
        return {};
    }
    // Returned by reference, so the caller works on the tree kept here. It is empty until convert
    // has run.
    tonvik::XmlNode& tree() { return converted; }
    StepFailure findAudio (const juce::File&, tonvik::XmlNode&) { return {}; }
    std::string formatWord() const { return "zither"; }
    void complete (const juce::File&, tonvik::Project&, const CheckedModel&) {}
};

// Declared ahead because the two need each other: the reader takes its error texts from the entry,
// and the entry holds the reader.
const FormatEntry& zitherFormat();

FileResult readZitherFile (const juce::File& file, SampleFolders*, const SampleChoiceTable*, const std::string&, tonvik::XmlNode* tree)
{
    // New steps for each file, so no track name or tree is left over from the one before.
    ZitherSteps steps;
    return readOnRoad (file, zitherFormat().textsFor ("zqx"), steps, tree);
}

const FormatEntry& zitherFormat()
{
    // Built once and kept until the program ends, because withZither puts its address into a
    // table.
    static const FormatEntry entry = []
    {
        FormatEntry e;
        e.key = "zither";
        e.displayName = [] { return juce::String ("Zither Studio"); };
        // The extension stands here without a dot, but in the catalogue with one. The texts are
        // beginnings to which a reason is added: notRead and the failure from read make "Zither
        // file not readable: no ZQX head".
        e.reads = { FormatRead { .extensions = "zqx",
                                 .reader = readZitherFile,
                                 .texts = { .notLoaded = "File not readable: ",
                                            .notRead = "Zither file not readable: ",
                                            .notChecked = "Converted project not readable: " } } };
        e.usageRank = 100;
        e.catalogue = { "Zither Studio", ".zqx", { { versionRead, "Zither 1" } }, nullptr };
        return e;
    }();
    return entry;
}

FormatTable withZither()
{
    // A copy of the program's list, so the added pointer does not reach the table used by calls
    // without a formats argument.
    auto entries = FormatTable::program().entries();
    entries.push_back (&zitherFormat());
    return FormatTable (std::move (entries));
}
} // namespace

TEST (MadeUpFormat, OneEntryIsFoundByTheWalkReadThroughTheRoadNamedInTheCatalogueAndCountedInUsage)
{
    const auto formats = withZither();
    const juce::File root (tonvik::test::freshFolder ("zither").string());
    // The three files differ in one point each: an upper-case extension, a right extension with a
    // wrong head, and a right head with an extension that the walk must pass by.
    root.getChildFile ("Tune.ZQX").replaceWithText ("ZQX Strings");
    root.getChildFile ("broken.zqx").replaceWithText ("MIDI");
    root.getChildFile ("notes.txt").replaceWithText ("ZQX no");

    juce::StringArray found, foundByProgram;
    const auto passedOver = [] (const juce::String&, const juce::String&) {};
    ProjectWalk::walk (formats, root, [] { return false; }, [] (const juce::File&) {}, [&] (const juce::File& f) { found.add (f.getFileName()); },
                       passedOver);
    ProjectWalk::walk (root, [] { return false; }, [] (const juce::File&) {}, [&] (const juce::File& f) { foundByProgram.add (f.getFileName()); },
                       passedOver);
    // Sorted without regard to case, so the order of the walk does not matter and "broken.zqx"
    // comes before "Tune.ZQX".
    found.sort (true);
    EXPECT_EQ (found, juce::StringArray ({ "broken.zqx", "Tune.ZQX" }));
    EXPECT_TRUE (foundByProgram.isEmpty());

    const auto read = readAnyProjectFile (formats, root.getChildFile ("Tune.ZQX"), nullptr, nullptr, {});
    ASSERT_EQ (read.error, "");
    EXPECT_EQ (read.project.sourceFormat, "zither");
    ASSERT_EQ (read.project.tracks.size(), 1u);
    EXPECT_EQ (read.project.tracks[0].name, "Strings");
    EXPECT_EQ (readAnyProjectFile (formats, root.getChildFile ("broken.zqx"), nullptr, nullptr, {}).error,
               "Zither file not readable: no ZQX head");
    // The same good file, read without the made-up table, is refused for its extension.
    EXPECT_EQ (readAnyProjectFile (root.getChildFile ("Tune.ZQX"), nullptr, nullptr, {}).error, "Unbekannte Endung: Tune.ZQX");

    const auto catalogue = ImportDawCatalog::of (formats);
    ASSERT_EQ (catalogue.size(), ImportDawCatalog::entries().size() + 1);
    EXPECT_STREQ (catalogue.back().key, "zither");
    EXPECT_STREQ (catalogue.back().name, "Zither Studio");
    EXPECT_STREQ (catalogue.back().extensions, ".zqx");

    EXPECT_EQ (UsageKeys::formatOfExtension (formats, ".ZQX"), "zither");
    EXPECT_EQ (UsageKeys::formatOfExtension (".zqx"), "other");
    const auto words = UsageKeys::formats (formats);
    // The catch-all word "other" stays last, with the new key directly before it.
    EXPECT_EQ (words[words.size() - 2], "zither");
    EXPECT_EQ (words[words.size() - 1], "other");
    EXPECT_TRUE (UsageKeys::errors (formats).contains ("scan.reason.zither.reader"));
    EXPECT_FALSE (UsageKeys::errors().contains ("scan.reason.zither.reader"));
}
