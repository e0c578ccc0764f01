/*
 * Lays out folders with files, links and a pipe, and checks what filesBelow lists and in which
 * order. pathsBelow shortens the paths to those below the start folder, so whole lists can be
 * compared. The tests go from plain trees to links that may be followed and links that must not
 * be.
 */
#include "Scan/Walk/FilesBelow.h"
#include "Support/TestSupport.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace
{
namespace fs = std::filesystem;
using tonvik::test::writeText;

std::vector<std::string> pathsBelow (const fs::path& folder)
{
    std::vector<std::string> paths;
    // lexically_relative works on the text alone and resolves no links, so a file reached through
    // a link keeps the link's name in its path, as in linked/shared.wav.
    for (const auto& entry : ProjectScan::filesBelow (folder.string()))
        paths.push_back (fs::path (entry.path).lexically_relative (folder).string());
    return paths;
}

TEST (FilesBelow, EveryRegularFileAtAnyDepthWithItsSize)
{
    const auto root = tonvik::test::freshFolder ("below");
    writeText (root / "b.wav", "12345");
    writeText (root / ".hidden.wav", "1");
    fs::create_directories (root / "a" / "deep");
    writeText (root / "a" / "deep" / "x.aif", "12");
    writeText (root / "a" / "y.wav", "");
    // A pipe has a fitting name but is no regular file, and opening it to read could wait for a
    // writer for ever.
    ASSERT_EQ (::mkfifo ((root / "pipe.wav").c_str(), 0600), 0);
    fs::create_symlink ("nowhere", root / "broken.wav");

    // The files of a folder come sorted and before its subfolders, so b.wav stands ahead of
    // a/y.wav.
    EXPECT_EQ (pathsBelow (root), (std::vector<std::string> { ".hidden.wav", "b.wav", "a/y.wav", "a/deep/x.aif" }));
    const auto entries = ProjectScan::filesBelow (root.string());
    ASSERT_EQ (entries.size(), 4u);
    EXPECT_EQ (entries[0].path, (root / ".hidden.wav").string());
    EXPECT_EQ (entries[1].size, 5);

    EXPECT_TRUE (ProjectScan::filesBelow ((root / "b.wav").string()).empty());
    EXPECT_TRUE (ProjectScan::filesBelow ((root / "none").string()).empty());
    EXPECT_TRUE (ProjectScan::filesBelow ("").empty());
}

TEST (FilesBelow, LinksAreFollowedButNoFolderIsListedTwice)
{
    const auto root = tonvik::test::freshFolder ("links");
    const auto outside = tonvik::test::freshFolder ("outside");
    writeText (outside / "shared.wav", "abc");
    writeText (root / "own.wav", "a");
    fs::create_directory_symlink (outside, root / "linked");
    fs::create_directory_symlink (outside, root / "linked again");
    fs::create_directory_symlink (root, root / "loop");
    fs::create_symlink (outside / "shared.wav", root / "file link.wav");

    // The loop back to the root and the second link to the same folder add nothing.
    EXPECT_EQ (pathsBelow (root), (std::vector<std::string> { "file link.wav", "own.wav", "linked/shared.wav" }));
}
} // namespace

// A link may lead anywhere on the machine; the walk keeps to what lies beside the project.
TEST (FilesBelow, LinksToTheMachineAboveOrToTheKernelsFilesAreNotEntered)
{
    const auto top = tonvik::test::freshFolder ("machine");
    const auto root = top / "Song Project";
    writeText (root / "Samples" / "kick.wav", "k");
    writeText (top / "Beside" / "snare.wav", "s");
    writeText (top / "next to the project.wav", "n");

    struct Case
    {
        const char* name;
        fs::path target;
    };
    const Case cases[] = {
        { "the root of the machine", "/" },
        { "the folder above", top },
        { "a folder further up", top.parent_path() },
        { "the processes", "/proc" },
        { "one process", "/proc/self" },
        { "the kernel's objects", "/sys" },
        { "the devices", "/dev" },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        // Systems without /proc or /sys leave out those cases.
        if (! fs::is_directory (c.target))
            continue;
        fs::create_directory_symlink (c.target, root / "loops");
        EXPECT_EQ (pathsBelow (root), (std::vector<std::string> { "Samples/kick.wav" }));
        // Removes the link and not its target, and frees the name for the next round.
        fs::remove (root / "loops");
    }

    // A link to a folder beside the project is still followed, and one inside it too.
    fs::create_directory_symlink (top / "Beside", root / "loops");
    fs::create_directory_symlink (root / "Samples", root / "again");
    // kick.wav appears once, since "again" leads to the same folder as Samples.
    EXPECT_EQ (pathsBelow (root), (std::vector<std::string> { "Samples/kick.wav", "loops/snare.wav" }));
}
