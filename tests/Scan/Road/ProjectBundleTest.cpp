/*
 * Builds Logic, GarageBand and LUNA bundles on disk and checks which file inside them is taken as
 * the project, and which error is given when the choice is not clear. chooseProjectBundle combines
 * ProjectInformation.plist with the Alternatives folder, while chooseLunaDatabase weighs the .db
 * files against their JSON descriptors. The projectStamp tests build on the same choices: a
 * bundle's time and size come from the chosen files, and a failed choice returns its error with an
 * empty stamp. Each test works in a folder of its own, so bundle names only have to be unique
 * within a test.
 */
#include "Scan/Road/ProjectBundle.h"
#include "Scan/Road/ProjectStamp.h"

#include "Core/PlistFixtures.h"
#include "Support/TestSupport.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace
{
using tonvik::test::PlistBuilder;
namespace fs = std::filesystem;

juce::File fileAt (const fs::path& path)
{
    return juce::File (path.string());
}

// Creates the missing parent folders first, so a single call can lay down a file deep inside a
// bundle that does not exist yet.
void writeAt (const fs::path& path, const std::string& text)
{
    fs::create_directories (path.parent_path());
    tonvik::test::writeText (path, text);
}

/** A binary ProjectInformation.plist with the given string and integer entries. */
void writeInformation (const fs::path& bundle, const std::vector<std::pair<std::string, std::string>>& texts,
                       std::optional<std::uint64_t> activeVariant = std::nullopt, bool variantAsText = false)
{
    // The builder hands out a number for each object it stores. The entries pair a key's number
    // with its value's number, and the dictionary made from them becomes the root of the list.
    PlistBuilder plist;
    std::vector<std::pair<std::size_t, std::size_t>> entries;
    for (const auto& [key, value] : texts)
        entries.emplace_back (plist.ascii (key), plist.ascii (value));
    // Without a variant the key is left out entirely, which chooseProjectBundle treats differently
    // from a key with an unusable value. As text, 3 is stored as the string "3" instead of an
    // integer.
    if (activeVariant)
        entries.emplace_back (plist.ascii ("ActiveVariant"), variantAsText ? plist.ascii (std::to_string (*activeVariant))
                                                                           : plist.integer (*activeVariant));
    const auto bytes = plist.build (plist.dictionary (entries));
    fs::create_directories (bundle / "Resources");
    tonvik::test::writeBytes (bundle / "Resources" / "ProjectInformation.plist", bytes);
}

// Extension and kind both count, and case does not: B.LOGICX is a bundle, while E.xyz is a folder
// with a foreign extension, F.logicx is a plain file and missing.logicx does not exist.
TEST (ProjectBundle, BundlesAreFoldersWithTheirExtension)
{
    const auto root = tonvik::test::freshFolder ("bundles");
    for (const auto* name : { "A.logicx", "B.LOGICX", "C.band", "D.luna" })
        fs::create_directories (root / name);
    fs::create_directories (root / "E.xyz");
    writeAt (root / "F.logicx", "a file, not a folder");

    for (const auto* name : { "A.logicx", "B.LOGICX", "C.band", "D.luna" })
        EXPECT_TRUE (ProjectScan::isProjectBundle (fileAt (root / name))) << name;
    for (const auto* name : { "E.xyz", "F.logicx", "missing.logicx" })
        EXPECT_FALSE (ProjectScan::isProjectBundle (fileAt (root / name))) << name;
}

TEST (ProjectBundle, ActiveVariantChoosesItsAlternative)
{
    const auto root = tonvik::test::freshFolder ("variants");
    // The number is padded to three digits to give the folder name, so 7 becomes 007, and 999 is
    // the largest that fits. 1000, the largest 64-bit value and a number stored as text are
    // refused. A null folder marks these refused cases.
    const struct
    {
        std::uint64_t variant;
        bool asText;
        const char* folder;
        const char* error;
    } cases[] = {
        { 0, false, "000", "" },
        { 7, false, "007", "" },
        { 12, false, "012", "" },
        { 999, false, "999", "" },
        { 1000, false, nullptr, "unclear which alternative is active" },
        { static_cast<std::uint64_t> (-1), false, nullptr, "unclear which alternative is active" },
        { 3, true, nullptr, "unclear which alternative is active" },
    };
    for (const auto& c : cases)
    {
        auto name = std::to_string (c.variant);
        // The t only gives the text case a bundle name of its own.
        name += c.asText ? "t.logicx" : ".logicx";
        const auto bundle = root / name;
        writeInformation (bundle, {}, c.variant, c.asText);
        if (c.folder != nullptr)
            writeAt (bundle / "Alternatives" / c.folder / "ProjectData", "data");
        // Alternative 001 exists in every case as a decoy. Where the variant is refused, it is the
        // only alternative with ProjectData, and the expected error shows that an unusable variant
        // does not fall back to it as a missing one would.
        writeAt (bundle / "Alternatives" / "001" / "ProjectData", "other");

        const auto files = ProjectScan::chooseProjectBundle (fileAt (bundle));
        EXPECT_EQ (files.error, c.error) << c.variant;
        if (c.folder != nullptr)
        {
            EXPECT_EQ (files.projectData, fileAt (bundle / "Alternatives" / c.folder / "ProjectData")) << c.variant;
        }
        // The path of the property list is reported even when the choice of an alternative fails.
        EXPECT_EQ (files.projectInformation, fileAt (bundle / "Resources" / "ProjectInformation.plist"));
    }

    const auto named = root / "Named.logicx";
    // Variant 4 is a valid number, but no Alternatives/004 is written, so the error names the
    // missing data and not an unclear choice.
    writeInformation (named, {}, 4);
    const auto missing = ProjectScan::chooseProjectBundle (fileAt (named));
    EXPECT_EQ (missing.error, "ProjectData is missing") << "the named alternative has no ProjectData";
}

TEST (ProjectBundle, WithoutActiveVariantTheOneAlternativeOrTheArchivedSong)
{
    const auto root = tonvik::test::freshFolder ("alternatives");

    // With no property list at all, the single alternative that holds ProjectData wins, and the
    // application name follows from the bundle's extension.
    const auto one = root / "One.logicx";
    writeAt (one / "Alternatives" / "000" / "ProjectData", "data");
    fs::create_directories (one / "Alternatives" / "001"); // no ProjectData: not counted
    auto files = ProjectScan::chooseProjectBundle (fileAt (one));
    EXPECT_EQ (files.error, "");
    EXPECT_EQ (files.projectData, fileAt (one / "Alternatives" / "000" / "ProjectData"));
    EXPECT_FALSE (files.archivedSong);
    EXPECT_EQ (files.application, "Logic Pro");

    // Two alternatives with data and nothing to pick between them give an error, yet the
    // application is still filled in from .band.
    const auto two = root / "Two.band";
    writeAt (two / "Alternatives" / "000" / "ProjectData", "data");
    writeAt (two / "Alternatives" / "001" / "ProjectData", "data");
    files = ProjectScan::chooseProjectBundle (fileAt (two));
    EXPECT_EQ (files.error, "unclear which alternative is active");
    EXPECT_EQ (files.application, "GarageBand");

    // The older layout has projectData, with a small p, directly in the bundle. It is accepted
    // here because there is no Alternatives folder.
    const auto archived = root / "Old.band";
    writeAt (archived / "projectData", "archived song");
    files = ProjectScan::chooseProjectBundle (fileAt (archived));
    EXPECT_EQ (files.error, "");
    EXPECT_EQ (files.projectData, fileAt (archived / "projectData"));
    EXPECT_TRUE (files.archivedSong);

    const auto shadowed = root / "Shadowed.logicx";
    writeAt (shadowed / "projectData", "archived song");
    fs::create_directories (shadowed / "Alternatives");
    files = ProjectScan::chooseProjectBundle (fileAt (shadowed));
    EXPECT_EQ (files.error, "ProjectData is missing") << "an Alternatives folder, even empty, rules out the archived song";
    EXPECT_FALSE (files.archivedSong);
}

TEST (ProjectBundle, ProjectInformationNamesApplicationAndVersion)
{
    const auto root = tonvik::test::freshFolder ("saved");
    // The text is split where a word starts with a digit: "GarageBand  10.4.8 (6014)" gives the
    // name without its trailing spaces and the whole rest as version. The 10 in "X10 Studio"
    // stands inside a word and does not count. Without a version the text is dropped and the name
    // comes from the extension, so "Logic Pro X" becomes "Logic Pro". A bare "10.7.4" keeps its
    // version and leaves the name empty.
    const struct
    {
        const char* lastSavedFrom;
        const char* extension;
        const char* application;
        const char* version;
    } cases[] = {
        { "Logic Pro X 10.7.4", "logicx", "Logic Pro X", "10.7.4" },
        { "GarageBand  10.4.8 (6014)", "band", "GarageBand", "10.4.8 (6014)" },
        { "Logic Pro X", "logicx", "Logic Pro", "" },
        { "X10 Studio", "band", "GarageBand", "" },
        { "10.7.4", "logicx", "", "10.7.4" },
    };
    int n = 0;
    for (const auto& c : cases)
    {
        // The running number keeps bundles apart that share an extension.
        auto name = std::to_string (n++);
        name += '.';
        name += c.extension;
        const auto bundle = root / name;
        writeInformation (bundle, { { "LastSavedFrom", c.lastSavedFrom } });
        writeAt (bundle / "Alternatives" / "000" / "ProjectData", "data");
        const auto files = ProjectScan::chooseProjectBundle (fileAt (bundle));
        EXPECT_EQ (files.error, "") << c.lastSavedFrom;
        EXPECT_EQ (files.application, c.application) << c.lastSavedFrom;
        EXPECT_EQ (files.version, c.version) << c.lastSavedFrom;
        EXPECT_FALSE (files.xmlPropertyList);
    }

    // An XML list is not an error: it is flagged in xmlPropertyList, and the only alternative is
    // taken, whatever its number.
    const auto xml = root / "Xml.logicx";
    writeAt (xml / "Resources" / "ProjectInformation.plist", "<?xml version=\"1.0\"?><plist><dict/></plist>");
    writeAt (xml / "Alternatives" / "003" / "ProjectData", "data");
    auto files = ProjectScan::chooseProjectBundle (fileAt (xml));
    EXPECT_EQ (files.error, "");
    EXPECT_TRUE (files.xmlPropertyList);
    EXPECT_EQ (files.projectData, fileAt (xml / "Alternatives" / "003" / "ProjectData"));

    const auto broken = root / "Broken.logicx";
    writeAt (broken / "Resources" / "ProjectInformation.plist", "neither binary nor XML");
    writeAt (broken / "Alternatives" / "000" / "ProjectData", "data");
    files = ProjectScan::chooseProjectBundle (fileAt (broken));
    EXPECT_EQ (files.error, "property list not readable");
    // No path is handed out together with this error, although alternative 000 would have been the
    // only candidate.
    EXPECT_EQ (files.projectData, juce::File());

    const auto unreadable = root / "Unreadable.logicx";
    fs::create_directories (unreadable / "Resources");
    // Opening a FIFO for reading normally waits until a writer appears, so a plain open would hang
    // the test. mkfifo fails on an existing path, hence the assertion.
    ASSERT_EQ (::mkfifo ((unreadable / "Resources" / "ProjectInformation.plist").c_str(), 0600), 0);
    writeAt (unreadable / "Alternatives" / "000" / "ProjectData", "data");
    EXPECT_EQ (ProjectScan::chooseProjectBundle (fileAt (unreadable)).error, "ProjectInformation.plist not readable")
        << "a FIFO is refused at once instead of blocking";
}

TEST (ProjectBundle, LunaDatabaseByDescriptorOrAsTheOnlyOne)
{
    const auto root = tonvik::test::freshFolder ("luna");
    const auto choose = [&] (const char* name) { return ProjectScan::chooseLunaDatabase (fileAt (root / name)); };

    // A lone database needs no descriptor, and its file name does not matter; onlyFile records
    // that it was chosen for this reason.
    writeAt (root / "Only.luna" / "session.db", "db");
    auto choice = choose ("Only.luna");
    EXPECT_EQ (choice.error, "");
    EXPECT_EQ (choice.database, fileAt (root / "Only.luna" / "session.db"));
    EXPECT_TRUE (choice.onlyFile);

    writeAt (root / "Two.luna" / "a.db", "db");
    writeAt (root / "Two.luna" / "b.db", "db");
    EXPECT_EQ (choose ("Two.luna").error, "LUNA database is ambiguous");

    // A descriptor counts when its uid equals its own file name without the extension. a.json says
    // "other" and drops out, b.json says "b", so b.db is chosen and onlyFile stays false.
    writeAt (root / "Described.luna" / "a.db", "db");
    writeAt (root / "Described.luna" / "b.db", "db");
    writeAt (root / "Described.luna" / "a.json", R"({"uid":"other"})");
    writeAt (root / "Described.luna" / "b.json", R"({"uid":"b","name":"x"})");
    choice = choose ("Described.luna");
    EXPECT_EQ (choice.error, "");
    EXPECT_EQ (choice.database, fileAt (root / "Described.luna" / "b.db"));
    EXPECT_FALSE (choice.onlyFile);

    // Two matching descriptors give a different error from none matching, so the two situations
    // stay distinguishable.
    writeAt (root / "Both.luna" / "a.db", "db");
    writeAt (root / "Both.luna" / "b.db", "db");
    writeAt (root / "Both.luna" / "a.json", R"({"uid":"a"})");
    writeAt (root / "Both.luna" / "b.json", R"({"uid":"b"})");
    EXPECT_EQ (choose ("Both.luna").error, "LUNA package has multiple matching databases");

    // Three databases, each with a descriptor that fails in its own way: a.json is not valid JSON,
    // b.json has id instead of uid, and c.json is a FIFO that must not block. With no match left,
    // the result is the same as without descriptors.
    writeAt (root / "Bad.luna" / "a.db", "db");
    writeAt (root / "Bad.luna" / "b.db", "db");
    writeAt (root / "Bad.luna" / "a.json", "{not json");
    writeAt (root / "Bad.luna" / "b.json", R"({"id":"b"})");
    writeAt (root / "Bad.luna" / "c.db", "db");
    ASSERT_EQ (::mkfifo ((root / "Bad.luna" / "c.json").c_str(), 0600), 0);
    EXPECT_EQ (choose ("Bad.luna").error, "LUNA database is ambiguous") << "bad descriptors simply do not match";

    writeAt (root / "Empty.luna" / "notes.txt", "");
    writeAt (root / "Empty.luna" / "sub" / "deep.db", "db");
    EXPECT_EQ (choose ("Empty.luna").error, "LUNA database is missing") << "subfolders are not looked into";
}

TEST (ProjectStamp, BundlesStampTheirProjectFilesTogether)
{
    const auto root = tonvik::test::freshFolder ("stamps");
    // Times are in milliseconds. Writing a file renews its time, so setTime has to come after each
    // write.
    const auto setTime = [] (const fs::path& path, std::int64_t ms) { fileAt (path).setLastModificationTime (juce::Time (ms)); };

    const auto package = root / "Song.luna";
    writeAt (package / "session.db", std::string (100, 'd'));
    setTime (package / "session.db", 1'600'000'000'000);
    auto stamp = ProjectScan::projectStamp (fileAt (package));
    EXPECT_EQ (stamp.error, "");
    EXPECT_EQ (stamp.modified, 1'600'000'000'000);
    EXPECT_EQ (stamp.size, 100);

    // The -wal ending is that of SQLite's write-ahead log, where committed changes can wait while
    // the main database file stays as it was. Stamping session.db alone would miss them.
    writeAt (package / "session.db-wal", std::string (30, 'w'));
    setTime (package / "session.db-wal", 1'700'000'000'000);
    stamp = ProjectScan::projectStamp (fileAt (package));
    EXPECT_EQ (stamp.modified, 1'700'000'000'000) << "the later of both times";
    EXPECT_EQ (stamp.size, 130) << "the sum of both sizes";

    const auto bundle = root / "Song.logicx";
    writeAt (bundle / "Alternatives" / "000" / "ProjectData", std::string (200, 'p'));
    setTime (bundle / "Alternatives" / "000" / "ProjectData", 1'600'000'000'000);
    writeInformation (bundle, { { "LastSavedFrom", "Logic Pro 11.0" } });
    // The property list is older than ProjectData here, so the later time, 1'600'000'000'000, must
    // come from ProjectData.
    setTime (bundle / "Resources" / "ProjectInformation.plist", 1'500'000'000'000);
    const auto before = ProjectScan::projectStamp (fileAt (bundle));
    EXPECT_EQ (before.error, "");
    EXPECT_EQ (before.modified, 1'600'000'000'000);
    // The size of the built list is read from disk, so the expectation holds however the builder
    // encodes it.
    EXPECT_EQ (before.size, 200 + static_cast<std::int64_t> (fs::file_size (bundle / "Resources" / "ProjectInformation.plist")));

    // Only the property list is rewritten, with a version text two characters longer. ProjectData
    // keeps its 200 bytes and its time, so the changes in time and size both come from the list.
    writeInformation (bundle, { { "LastSavedFrom", "Logic Pro 11.1.2" } });
    setTime (bundle / "Resources" / "ProjectInformation.plist", 1'650'000'000'000);
    const auto after = ProjectScan::projectStamp (fileAt (bundle));
    EXPECT_EQ (after.modified, 1'650'000'000'000) << "saving only the project information changes the stamp";
    EXPECT_EQ (after.size, 200 + static_cast<std::int64_t> (fs::file_size (bundle / "Resources" / "ProjectInformation.plist")));
    EXPECT_NE (after.size, before.size);
}

TEST (ProjectStamp, PlainFilesFoldersAndFailures)
{
    const auto root = tonvik::test::freshFolder ("plain");
    writeAt (root / "a.als", "12345");
    fileAt (root / "a.als").setLastModificationTime (juce::Time (1'234'567'000));
    auto stamp = ProjectScan::projectStamp (fileAt (root / "a.als"));
    EXPECT_EQ (stamp.error, "");
    EXPECT_EQ (stamp.modified, 1'234'567'000);
    EXPECT_EQ (stamp.size, 5);

    fs::create_directories (root / "folder.xyz");
    EXPECT_EQ (ProjectScan::projectStamp (fileAt (root / "folder.xyz")).size, 0);
    // A missing plain file is no error but an all-zero stamp, so callers cannot tell it from the
    // error text.
    stamp = ProjectScan::projectStamp (fileAt (root / "missing.als"));
    EXPECT_EQ (stamp.error, "");
    EXPECT_EQ (stamp.size, 0);
    EXPECT_EQ (stamp.modified, 0);

    // For bundle extensions the stamp depends on the choice of project files, so an empty bundle
    // passes on that choice's error, unlike the plain folder above, and leaves the stamp at zero.
    fs::create_directories (root / "Empty.luna");
    stamp = ProjectScan::projectStamp (fileAt (root / "Empty.luna"));
    EXPECT_EQ (stamp.error, "LUNA database is missing");
    EXPECT_EQ (stamp.modified, 0);
    EXPECT_EQ (stamp.size, 0);

    fs::create_directories (root / "Empty.logicx");
    stamp = ProjectScan::projectStamp (fileAt (root / "Empty.logicx"));
    EXPECT_EQ (stamp.error, "ProjectData is missing");
    EXPECT_EQ (stamp.size, 0);
}
} // namespace
