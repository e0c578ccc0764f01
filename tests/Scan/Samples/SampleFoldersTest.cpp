/*
 * Tests an index that walks a list of sample folders when it is built and then answers where a
 * file with a stored path's name lies. It compares names first, then uses the size or the parent
 * folder in the stored path to tell equal names apart, and reports which rule decided. If several
 * files remain, it gives their number and no path. A root or folder that cannot be read, or a
 * cancelled walk, leaves the index incomplete, and it then makes no finds at all, although it can
 * still list candidates.
 */
#include "Scan/Samples/SampleFolders.h"

#include "Scan/SampleFixtures.h"
#include "Support/LogCapture.h"

#include <gtest/gtest.h>

#include <unistd.h>

namespace
{
using namespace tonvik::test;
namespace fs = std::filesystem;
using Kind = SampleFolders::Kind;

// The content is the letter x repeated, so files made here differ in nothing but name, place and
// size.
juce::File made (const fs::path& path, std::size_t size = 4)
{
    return writtenFile (path, Bytes (size, 'x'));
}

std::string slash (const fs::path& path)
{
    return path.string();
}

TEST (SampleFolders, NestedRootsAreIndexedOnceUnderTheDeeperRoot)
{
    const auto root = freshFolder ("nested");
    made (root / "outer" / "a.wav");
    made (root / "outer" / "inner" / "b.wav");
    made (root / "outer" / "inner" / "deeper" / "c.wav");

    LogCapture log;
    // Walking both roots in full would count b.wav and c.wav twice and give 5 files. Each belongs
    // to the deeper root, which is index 1, even though the outer root comes first in the list.
    SampleFolders index ({ fileOf (root / "outer"), fileOf (root / "outer" / "inner") });
    EXPECT_EQ (index.fileCount(), 3);
    EXPECT_TRUE (index.complete());
    // The text stops before the number of milliseconds, which changes from run to run.
    EXPECT_EQ (log.count ("Sample folders | index | roots 2 | files 3 | complete yes | ms "), 1) << log.lines().joinIntoString ("\n");

    for (const auto* name : { "b.wav", "c.wav" })
    {
        const auto entries = index.sameName (name, std::nullopt);
        ASSERT_EQ (entries.size(), 1u) << name;
        EXPECT_EQ (entries[0].rootIndex, 1u) << name;
    }
    EXPECT_EQ (index.sameName ("a.wav", std::nullopt).at (0).rootIndex, 0u);

    const auto found = index.find ("/elsewhere/b.wav", std::nullopt);
    EXPECT_EQ (found.kind, Kind::found);
    // The path is canonical, while the folder below keeps the root as the caller spelled it. The
    // two can differ if the temporary folder lies behind a link.
    EXPECT_EQ (found.path, slash (fs::canonical (root) / "outer" / "inner" / "b.wav"));
    EXPECT_EQ (found.folder, slash (root / "outer" / "inner"));
    EXPECT_EQ (found.rule, "name");
    // The count and the searched flag describe searches that gave no single file, so a find leaves
    // them at 0 and false.
    EXPECT_EQ (found.count, 0);
    EXPECT_FALSE (found.searched);
}

TEST (SampleFolders, EachFolderIsWalkedOnceAndLinksAreNotFollowed)
{
    const auto root = freshFolder ("links");
    made (root / "pack" / "kick.wav");
    made (root / "elsewhere" / "snare.wav");
    made (root / "elsewhere" / "linked.wav");
    fs::create_directory_symlink (root / "pack", root / "pack link");
    // Following this link would bring in snare.wav from outside the root.
    fs::create_directory_symlink (root / "elsewhere", root / "pack" / "linked folder");
    fs::create_symlink (root / "elsewhere" / "linked.wav", root / "pack" / "link to a file.wav");

    // The same folder in three spellings: plain, through a link and with a slash at the end. A
    // root may itself be a link, while links met inside a root are skipped.
    SampleFolders index ({ fileOf (root / "pack"), fileOf (root / "pack link"), juce::File (juce::String (slash (root / "pack") + "/")) });
    EXPECT_EQ (index.fileCount(), 1) << "one folder three times, a linked folder and a linked file";
    EXPECT_TRUE (index.complete());
    EXPECT_TRUE (index.sameName ("snare.wav", std::nullopt).empty());
    EXPECT_TRUE (index.sameName ("link to a file.wav", std::nullopt).empty());
}

TEST (SampleFolders, NamesCompareWithoutLetterCaseAndInPrecomposedForm)
{
    const auto root = freshFolder ("names");
    made (root / "Drums" / "Kick.WAV");
    made (root / "Loops" / "kick.wav");
    // The literal is split after \x88 because the d that follows is a hex digit and would be read
    // as part of the escape.
    made (root / "Loops" / "Ma\xcc\x88" "dchen.wav"); // "ä" decomposed, as macOS volumes store it

    SampleFolders index ({ fileOf (root) });
    const auto several = index.find ("/old/KICK.wav", std::nullopt);
    EXPECT_EQ (several.kind, Kind::several);
    EXPECT_EQ (several.count, 2);
    EXPECT_TRUE (several.searched);

    // Two files match by name, and the stored parent drums then picks the one in Drums.
    // Backslashes separate folders here too, and folder names ignore letter case as file names do.
    const auto byParent = index.find ("C:\\Projects\\drums\\kick.wav", std::nullopt);
    EXPECT_EQ (byParent.kind, Kind::found);
    EXPECT_EQ (byParent.rule, "pfadende");
    EXPECT_EQ (byParent.path, slash (fs::canonical (root) / "Drums" / "Kick.WAV"));

    EXPECT_EQ (index.find ("/x/Other/kick.wav", std::nullopt).kind, Kind::several) << "no folder tells them apart";

    // The question spells the letter as one character, bytes c3 a4, while the disk has an a
    // followed by the combining mark cc 88. They match only after both are brought to one form.
    const auto composed = index.find ("/old/M\xc3\xa4" "dchen.wav", std::nullopt);
    EXPECT_EQ (composed.kind, Kind::found);
    EXPECT_EQ (composed.path, slash (fs::canonical (root) / "Loops" / "M\xc3\xa4" "dchen.wav")) << "answers are precomposed";

    // Names are bytes here: only the spelling on disk opens the file.
    const auto onDisk = slash (fs::canonical (root) / "Loops" / "Ma\xcc\x88" "dchen.wav");
    EXPECT_EQ (composed.diskPath, onDisk);
    const auto listed = index.candidates ("/old/M\xc3\xa4" "dchen.wav", std::nullopt);
    ASSERT_EQ (listed.files.size(), 1u);
    EXPECT_EQ (listed.files[0].path, composed.path);
    EXPECT_EQ (listed.files[0].diskPath, onDisk);
    EXPECT_TRUE (fs::exists (fs::path (onDisk)));
}

TEST (SampleFolders, SizesNarrowTheName)
{
    const auto root = freshFolder ("sizes");
    made (root / "a" / "loop.wav", 100);
    made (root / "b" / "loop.wav", 200);
    SampleFolders index ({ fileOf (root) });

    const auto sized = index.find ("/x/loop.wav", 200);
    EXPECT_EQ (sized.kind, Kind::found);
    EXPECT_EQ (sized.rule, "name_groesse");
    EXPECT_EQ (sized.path, slash (fs::canonical (root) / "b" / "loop.wav"));

    // A size that no file has rules out both loops, so the answer is none and not several, even
    // though the name is there twice.
    const auto none = index.find ("/x/loop.wav", 300);
    EXPECT_EQ (none.kind, Kind::none);
    EXPECT_EQ (none.count, 0);
    EXPECT_TRUE (none.searched);

    EXPECT_EQ (index.find ("/x/loop.wav", std::nullopt).kind, Kind::several);
    EXPECT_EQ (index.find ("/x/nothing.wav", std::nullopt).kind, Kind::none);
    // An empty path has no name to look for, so this counts as not searched and not as searched
    // without a result.
    EXPECT_EQ (index.find ("", std::nullopt).kind, Kind::notSearched);
}

TEST (SampleFolders, StoredPathsGiveTheirNameAndFolder)
{
    // Percent escapes are decoded only after a file: prefix: My%20Loops becomes My Loops, while
    // /plain/a+b%20c.wav keeps its %20. A plus sign is never read as a space. Empty parts are
    // skipped, so //a//b// gives b and a.
    const std::tuple<std::string, std::string, std::string> cases[] = {
        { "/a/b/c.wav", "c.wav", "b" },
        { "C:\\a\\b.wav", "b.wav", "a" },
        { "c.wav", "c.wav", "" },
        { "", "", "" },
        { "//a//b//", "b", "a" },
        { "file:///Users/me/My%20Loops/a+b.wav", "a+b.wav", "My Loops" },
        { "FILE://host/x/%E2%82%AC.wav", "\xe2\x82\xac.wav", "x" },
        { "/plain/a+b%20c.wav", "a+b%20c.wav", "plain" },
    };
    for (const auto& [stored, name, parent] : cases)
        EXPECT_EQ (SampleFolders::nameAndParent (stored), std::pair (name, parent)) << stored;
}

TEST (SampleFolders, AnIncompleteIndexNeverClaimsAFind)
{
    const auto root = freshFolder ("incomplete");
    made (root / "good" / "kick.wav");
    LogCapture log;
    SampleFolders index ({ fileOf (root / "unplugged drive"), fileOf (root / "good") });
    EXPECT_FALSE (index.complete());
    EXPECT_TRUE (log.contains ("Sample folders | not reachable | " + juce::String (slash (root / "unplugged drive"))));
    EXPECT_TRUE (log.contains ("| complete no |"));
    // The only kick.wav in reach is not reported as a find, because the missing drive could hold
    // another one of that name.
    EXPECT_EQ (index.find ("/x/kick.wav", std::nullopt).kind, Kind::notSearched);

    // The candidates list is still filled from what could be read, and its complete flag tells the
    // caller that there may be more.
    const auto candidates = index.candidates ("/x/kick.wav", std::nullopt);
    EXPECT_FALSE (candidates.complete);
    ASSERT_EQ (candidates.files.size(), 1u);
    EXPECT_EQ (candidates.files[0].size, 4);
    EXPECT_GT (candidates.files[0].modified, 0);

    int asked = 0;
    // The first question is answered false and the second true, so the walk starts and is then
    // stopped. No file counts after that, not even ones already seen.
    SampleFolders cancelled ({ fileOf (root / "good") }, [&] { return ++asked > 1; });
    EXPECT_FALSE (cancelled.complete());
    EXPECT_EQ (cancelled.fileCount(), 0);
}

TEST (SampleFolders, FoldersThatCannotBeListedLeaveAGapUnlessTheyAreHidden)
{
    // Permissions do not stop the super-user from listing a folder, so the gap this test needs
    // would not arise.
    if (::geteuid() == 0)
        GTEST_SKIP() << "the super-user lists every folder";
    const auto root = freshFolder ("closed");
    made (root / "a.wav");
    fs::create_directories (root / ".Trashes");
    fs::create_directories (root / "$RECYCLE.BIN");
    fs::permissions (root / ".Trashes", fs::perms::none);
    fs::permissions (root / "$RECYCLE.BIN", fs::perms::none);
    {
        // Only the two system folders are closed at this point, and they must not make the index
        // incomplete. The ordinary folder closed below must.
        SampleFolders index ({ fileOf (root) });
        EXPECT_TRUE (index.complete());
        EXPECT_EQ (index.find ("/x/a.wav", std::nullopt).kind, Kind::found);
    }
    fs::create_directories (root / "Closed");
    fs::permissions (root / "Closed", fs::perms::none);
    SampleFolders index ({ fileOf (root) });
    EXPECT_FALSE (index.complete());
    EXPECT_EQ (index.find ("/x/a.wav", std::nullopt).kind, Kind::notSearched);
    // The permissions are given back at the end, because a folder that cannot be listed could also
    // get in the way of deleting the test's files.
    for (const auto* name : { ".Trashes", "$RECYCLE.BIN", "Closed" })
        fs::permissions (root / name, fs::perms::owner_all);
}
} // namespace
