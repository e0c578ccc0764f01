/*
 * Checks the package as a folder: which files it holds, that its property lists can be read, that
 * writing its shell again changes nothing, and how a location that cannot be written is reported.
 * Some checks use python3 as an independent reader or to rebuild the shipped property lists.
 * Without it, the first test ends early and the one for the rebuilt lists is skipped.
 */
#include "LogicWriterFixtures.h"

#include "Core/Data/BinaryPlist.h"
#include "Export/Logic/LogicPackage.h"

#include <gtest/gtest.h>

#include <string_view>
#include <unistd.h>

using namespace writerTest;
using namespace logicTest;

namespace
{
// Folders get a trailing slash, so an empty one such as the audio folder shows up and cannot pass
// for a file. The list is sorted because a directory walk promises no order.
juce::StringArray filesBelow (const juce::File& folder)
{
    juce::StringArray names;
    for (const auto& entry : juce::RangedDirectoryIterator (folder, true, "*", juce::File::findFilesAndDirectories))
        names.add (entry.getFile().getRelativePathFrom (folder) + (entry.isDirectory() ? "/" : ""));
    names.sort (false);
    return names;
}

// The archive is a binary property list as well, although its name has no such ending.
const char* const plistFiles[] = { "Alternatives/000/DisplayState.plist", "Alternatives/000/DisplayStateArchive",
                                   "Alternatives/000/MetaData.plist", "Resources/ProjectInformation.plist" };
} // namespace

TEST (LogicPackage, APlanWithoutTracksWritesTheLayoutAndNothingElse)
{
    const auto package = freshFolder ("logic-empty").getChildFile ("Song.logicx");
    // The display name differs from the folder name on purpose; otherwise the search below could
    // not tell where a match came from.
    const auto result = writeLogicProject (plan(), "Zebrafinch", package);
    ASSERT_EQ (result.error, "");
    EXPECT_EQ (filesBelow (package),
               juce::StringArray ({ "Alternatives/", "Alternatives/000/", "Alternatives/000/DisplayState.plist",
                                    "Alternatives/000/DisplayStateArchive", "Alternatives/000/MetaData.plist",
                                    "Alternatives/000/ProjectData", "Media/", "Media/Audio Files/", "Resources/",
                                    "Resources/ProjectInformation.plist" }));

    juce::MemoryBlock data;
    ASSERT_TRUE (package.getChildFile ("Alternatives/000/ProjectData").loadFileAsData (data));
    // Has to stop the test when it fails, because the next lines read four bytes.
    ASSERT_GE (data.getSize(), 4u);
    const auto* bytes = static_cast<const std::uint8_t*> (data.getData());
    EXPECT_EQ (std::vector<std::uint8_t> (bytes, bytes + 4), (std::vector<std::uint8_t> { 0x23, 0x47, 0xC0, 0xAB }));
    EXPECT_EQ (result.itemCount, 0);
    EXPECT_TRUE (result.omitted.empty()) << texts (result.omitted).front();

    // The display name is written into no file: Logic shows the folder's name.
    for (const auto& entry : juce::RangedDirectoryIterator (package, true))
    {
        juce::MemoryBlock content;
        entry.getFile().loadFileAsData (content);
        const auto* begin = static_cast<const char*> (content.getData());
        // The view gets an explicit size, so the search runs on past zero bytes in binary files.
        const std::string_view text (begin, content.getSize());
        EXPECT_EQ (text.find ("Zebrafinch"), std::string_view::npos) << entry.getFile().getFullPathName();
    }

    for (const auto* name : plistFiles)
    {
        juce::MemoryBlock plist;
        ASSERT_TRUE (package.getChildFile (name).loadFileAsData (plist));
        // Our reader takes no keyed-archive references, so the archive is left to plistlib.
        if (juce::String (name).endsWith ("Archive"))
            continue;
        const auto read = tonvik::readBinaryPlist (static_cast<const std::uint8_t*> (plist.getData()), plist.getSize());
        EXPECT_EQ (read.error, "") << name;
    }

    // The checks above have already run by now, so a machine without python3 only loses this
    // second reading.
    if (! hasProgram ("python3"))
        return;

    // Under "-c" the arguments from index 1 on are the paths added below. Forcing the binary
    // format makes an XML list fail too, and a failure raises an exception that ends in a nonzero
    // exit code.
    juce::StringArray check { "python3", "-c",
                              "import plistlib, sys\nfor path in sys.argv[1:]:\n    plistlib.load(open(path, 'rb'), fmt=plistlib.FMT_BINARY)\n" };
    for (const auto* name : plistFiles)
        check.add (package.getChildFile (name).getFullPathName());
    const auto parsed = run (check);
    EXPECT_EQ (parsed.exitCode, 0) << parsed.output;
}

TEST (LogicPackage, TheShellWrittenTwiceLeavesTheSameFiles)
{
    const auto package = freshFolder ("logic-shell").getChildFile ("Twice.logicx");
    ASSERT_TRUE (writeLogicPackageShell (package));
    std::vector<juce::MemoryBlock> first;
    for (const auto* name : { "Alternatives/000/DisplayState.plist", "Alternatives/000/DisplayStateArchive", "Resources/ProjectInformation.plist" })
    {
        first.emplace_back();
        package.getChildFile (name).loadFileAsData (first.back());
        // Without this, two files that could not be loaded would both give empty blocks and
        // compare as equal.
        EXPECT_GT (first.back().getSize(), 0u) << name;
    }

    // The second call meets a folder that is already filled and must succeed there too.
    ASSERT_TRUE (writeLogicPackageShell (package));
    std::size_t i = 0;
    // Must name the files in the same order as the first loop, as the contents are matched by
    // index.
    for (const auto* name : { "Alternatives/000/DisplayState.plist", "Alternatives/000/DisplayStateArchive", "Resources/ProjectInformation.plist" })
    {
        juce::MemoryBlock again;
        package.getChildFile (name).loadFileAsData (again);
        EXPECT_EQ (again, first[i++]) << name;
    }
}

TEST (LogicPackage, AParentThatCannotHoldThePackageFailsTheExport)
{
    const auto folder = freshFolder ("logic-readonly");
    // A file where the parent folder should be fails even for root, who ignores permissions.
    const auto notAFolder = folder.getChildFile ("plain-file");
    notAFolder.replaceWithText ("x");
    auto result = writeLogicProject (plan(), "Song", notAFolder.getChildFile ("Song.logicx"));
    EXPECT_EQ (result.error, "The Logic project package could not be written");

    const auto locked = folder.getChildFile ("locked");
    locked.createDirectory();
    // Removes the write permission, so a normal user cannot create the package in here.
    locked.setReadOnly (true);
    const auto package = locked.getChildFile ("Song.logicx");
    result = writeLogicProject (plan(), "Song", package);
    // Undone before the checks, so that no locked folder stays behind on disk.
    locked.setReadOnly (false);
    if (geteuid() != 0)
    {
        EXPECT_EQ (result.error, "The Logic project package could not be written");
    }
    // Holds for root as well, whose export may succeed: an error and a project data file must not
    // occur together.
    EXPECT_FALSE (package.getChildFile ("Alternatives/000/ProjectData").exists() && ! result.error.empty());
}

TEST (LogicPackage, ThePropertyListsAreWhatTheirScriptMakes)
{
    if (! hasProgram ("python3"))
        GTEST_SKIP() << "python3 is missing";

    // The root comes in as a macro from the build, so the test does not depend on the working
    // directory.
    const juce::File root (TONVIK_PROJECT_ROOT);
    const auto made = freshFolder ("logic-plists");
    const auto script = run ({ "python3", root.getChildFile ("tools/make-logic-plists.py").getFullPathName(), made.getFullPathName() });
    ASSERT_EQ (script.exitCode, 0) << script.output;

    // The comparison is byte for byte, so the script has to give the same output on each run.
    // After a change to it, the shipped files must be made again.
    for (const auto* name : { "LogicMetaData.bin", "LogicDisplayState.bin", "LogicDisplayStateArchive.bin", "LogicProjectInformation.bin" })
    {
        juce::MemoryBlock shipped, fresh;
        root.getChildFile ("Resources/Logic").getChildFile (name).loadFileAsData (shipped);
        made.getChildFile (name).loadFileAsData (fresh);
        EXPECT_EQ (shipped, fresh) << name << " is stale: run tools/make-logic-plists.py";
    }
}
