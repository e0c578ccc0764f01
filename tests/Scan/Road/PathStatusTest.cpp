/*
 * Checks that pathStatusOf agrees with the separate juce::File queries, and that
 * MasterSearch::readFolder splits a folder's entries into files and folders. Both tests work on
 * the same small folder of real entries and symbolic links, so a followed link and a dangling one
 * are covered for each.
 */
#include "Scan/Road/MasterSearch.h"
#include "Scan/Road/PathStatus.h"

#include "Support/TestSupport.h"

#include <gtest/gtest.h>

namespace
{
namespace fs = std::filesystem;

juce::File fileAt (const fs::path& path)
{
    return juce::File (path.string());
}

/** A file, a folder, a link to each and a link to nothing. */
fs::path folderWithLinks (const std::string& hint)
{
    const auto folder = tonvik::test::freshFolder (hint);
    tonvik::test::writeText (folder / "mix.wav", "twelve bytes");
    fs::create_directories (folder / "Bounces");
    fs::create_symlink (folder / "mix.wav", folder / "linked.wav");
    fs::create_symlink (folder / "Bounces", folder / "Renders");
    fs::create_symlink (folder / "gone.wav", folder / "broken.wav");
    return folder;
}
} // namespace

// Stamps stored by earlier scans were made through juce::File; one stat must answer alike.
TEST (PathStatus, AnswersAsTheFrameworkDoes)
{
    const auto folder = folderWithLinks ("status");
    // The last 123 milliseconds do not survive: the stamp is expected below as 1700000000000, cut
    // to whole seconds.
    fileAt (folder / "mix.wav").setLastModificationTime (juce::Time (1700000000123));

    for (const auto* name : { "mix.wav", "Bounces", "linked.wav", "Renders", "broken.wav", "missing.wav" })
    {
        const auto file = fileAt (folder / name);
        const auto status = ProjectScan::pathStatusOf (file);
        EXPECT_EQ (status.exists, file.exists()) << name;
        EXPECT_EQ (status.folder, file.isDirectory()) << name;
        EXPECT_EQ (status.isFile(), file.existsAsFile()) << name;
        EXPECT_EQ (status.size, file.getSize()) << name;
        EXPECT_EQ (status.modified, file.getLastModificationTime().toMilliseconds()) << name;
    }
    EXPECT_EQ (ProjectScan::pathStatusOf (fileAt (folder / "mix.wav")).modified, 1700000000000);
    // A default juce::File has an empty path and must count as not existing.
    EXPECT_FALSE (ProjectScan::pathStatusOf (juce::File()).exists);
}

TEST (MasterSearch, FolderListingFollowsLinksAndLeavesBrokenOnesOut)
{
    const auto folder = folderWithLinks ("listing");
    const auto listing = MasterSearch::readFolder (fileAt (folder));
    ASSERT_TRUE (listing.readable);
    // A directory has no fixed listing order, so copies of the const listing are sorted before
    // comparing; false makes the sort respect case.
    auto files = listing.files, folders = listing.folders;
    files.sort (false);
    folders.sort (false);
    EXPECT_EQ (files, juce::StringArray ({ "linked.wav", "mix.wav" }));
    EXPECT_EQ (folders, juce::StringArray ({ "Bounces", "Renders" }));
    EXPECT_FALSE (MasterSearch::readFolder (fileAt (folder / "nowhere")).readable);
}
