/*
 * Checks the folder package the Logic writer produces: which files it holds, what its property
 * lists say, and what is left behind when writing fails. Most tests write a package into a new
 * folder and then read it back from disk, with the program's own plist reader or with python3.
 * Checks that need python3, or a user other than root, are left out where that is not given. The
 * package's files are named in several lists here, so a change to the layout has to be followed in
 * each of them.
 */
#include "Export/LogicWriterFixtures.h"

#include "Core/Data/BinaryPlist.h"
#include "Export/Logic/LogicPackage.h"

#include <gtest/gtest.h>

#include <string_view>
#include <unistd.h>

using namespace writerTest;
using namespace logicTest;

namespace
{
juce::StringArray filesBelow (const juce::File& folder)
{
    // Folders get a trailing slash, so a file of the same name cannot pass for an expected folder,
    // and empty folders are listed as well.
    juce::StringArray names;
    for (const auto& entry : juce::RangedDirectoryIterator (folder, true, "*", juce::File::findFilesAndDirectories))
        names.add (entry.getFile().getRelativePathFrom (folder) + (entry.isDirectory() ? "/" : ""));
    // The iterator promises no order, so the names are sorted, with upper and lower case kept
    // apart, to be compared with a fixed list.
    names.sort (false);
    return names;
}

tonvik::PlistObject metaDataOf (const juce::File& package)
{
    juce::MemoryBlock bytes;
    // A failed read is recorded but does not stop the test; the caller then gets an empty object
    // and has to check its look-ups for null.
    EXPECT_TRUE (package.getChildFile ("Alternatives/000/MetaData.plist").loadFileAsData (bytes));
    auto read = tonvik::readBinaryPlist (static_cast<const std::uint8_t*> (bytes.getData()), bytes.getSize());
    EXPECT_EQ (read.error, "");
    return read.root.value_or (tonvik::PlistObject());
}

std::int64_t integerOf (const tonvik::PlistObject& root, const char* key)
{
    const auto* found = root.find (key);
    // -1 stands for a missing key as well as for a value of another kind. The numbers it is
    // compared with are all above zero, so it cannot pass for one of them.
    return found != nullptr && found->kind == tonvik::PlistObject::Kind::integer ? found->integer : -1;
}

const char* const plistFiles[] = { "Alternatives/000/DisplayState.plist", "Alternatives/000/DisplayStateArchive",
                                   "Alternatives/000/MetaData.plist", "Resources/ProjectInformation.plist" };
} // namespace

TEST (LogicPackage, APlanWithoutTracksWritesTheLayoutAndNothingElse)
{
    const auto package = freshFolder ("logic-empty").getChildFile ("Song.logicx");
    // An unusual name, so that the search for its text in the written files does not match by
    // chance.
    const auto result = writeLogicProject (plan(), "Zebrafinch", package);
    ASSERT_EQ (result.error, "");
    EXPECT_EQ (filesBelow (package),
               juce::StringArray ({ "Alternatives/", "Alternatives/000/", "Alternatives/000/DisplayState.plist",
                                    "Alternatives/000/DisplayStateArchive", "Alternatives/000/MetaData.plist",
                                    "Alternatives/000/ProjectData", "Media/", "Media/Audio Files/", "Resources/",
                                    "Resources/ProjectInformation.plist" }));

    juce::MemoryBlock data;
    ASSERT_TRUE (package.getChildFile ("Alternatives/000/ProjectData").loadFileAsData (data));
    // Stops the test before four bytes are read from a block that is shorter.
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
        // The view takes its length from the block, since the files are binary and a zero byte
        // would end a C string early.
        const std::string_view text (begin, content.getSize());
        EXPECT_EQ (text.find ("Zebrafinch"), std::string_view::npos) << entry.getFile().getFullPathName();
    }

    for (const auto* name : plistFiles)
    {
        juce::MemoryBlock plist;
        // Stands before the skip below, so the archive has to be there and readable even though
        // its content is not parsed here.
        ASSERT_TRUE (package.getChildFile (name).loadFileAsData (plist));
        // Our reader takes no keyed-archive references, so the archive is left to plistlib.
        if (juce::String (name).endsWith ("Archive"))
            continue;
        const auto read = tonvik::readBinaryPlist (static_cast<const std::uint8_t*> (plist.getData()), plist.getSize());
        EXPECT_EQ (read.error, "") << name;
    }

    // Without python3 the test ends here, and the checks above still count.
    if (! hasProgram ("python3"))
        return;

    // Arguments after the -c script reach it as sys.argv[1:], so it loads each path added below.
    // plistlib raises on a list it cannot read, and python3 then ends with a code other than 0.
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
    ASSERT_EQ (writeLogicPackageShell (package), "");
    std::vector<juce::MemoryBlock> first;
    for (const auto* name : { "Alternatives/000/DisplayState.plist", "Alternatives/000/DisplayStateArchive", "Resources/ProjectInformation.plist" })
    {
        first.emplace_back();
        package.getChildFile (name).loadFileAsData (first.back());
        // Without this check a file missing after both writes would compare as two empty blocks
        // and pass.
        EXPECT_GT (first.back().getSize(), 0u) << name;
    }

    ASSERT_EQ (writeLogicPackageShell (package), "");
    // Counts along with the loop below, so that list has to keep the order of the one above.
    std::size_t i = 0;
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
    locked.setReadOnly (true);
    const auto package = locked.getChildFile ("Song.logicx");
    result = writeLogicProject (plan(), "Song", package);
    // Writing is allowed again before anything is checked, so the folder can be cleared away
    // whatever the outcome.
    locked.setReadOnly (false);
    // Root writes into the folder in spite of the permission, so the error is expected for other
    // users only.
    if (geteuid() != 0)
    {
        EXPECT_EQ (result.error, "The Logic project package could not be written");
    }
    // Holds for either outcome: the export may succeed and leave its project data, but a failed
    // one must not have left any.
    EXPECT_FALSE (package.getChildFile ("Alternatives/000/ProjectData").exists() && ! result.error.empty());
}

TEST (LogicPackage, ThePropertyListsAreWhatTheirScriptMakes)
{
    if (! hasProgram ("python3"))
        GTEST_SKIP() << "python3 is missing";

    const juce::File root (TONVIK_PROJECT_ROOT);
    const auto made = freshFolder ("logic-plists");
    // The script writes into the new folder and not over the shipped files, so a stale resource
    // shows up as a difference below.
    const auto script = run ({ "python3", root.getChildFile ("tools/make-logic-plists.py").getFullPathName(), made.getFullPathName() });
    ASSERT_EQ (script.exitCode, 0) << script.output;

    for (const auto* name : { "LogicDisplayState.bin", "LogicDisplayStateArchive.bin", "LogicProjectInformation.bin" })
    {
        juce::MemoryBlock shipped, fresh;
        root.getChildFile ("Resources/Logic").getChildFile (name).loadFileAsData (shipped);
        made.getChildFile (name).loadFileAsData (fresh);
        EXPECT_EQ (shipped, fresh) << name << " is stale: run tools/make-logic-plists.py";
    }
}

TEST (LogicPackage, TheSummaryStatesWhatThePackageHolds)
{
    const auto folder = freshFolder ("logic-summary");
    const auto loop = audioFile (folder.getChildFile ("src/loop.wav"), 48000, 1.0);
    struct Case
    {
        const char* name;
        tonvikExport::Plan plan;
        // Includes the template tracks that stay: the audio-only plan has its one audio track and
        // the template's instrument track, which makes 2. The full plan has both kinds, so only
        // its own 3 count.
        std::int64_t tracks;
        // 44100 is the fallback for a plan without audio; the other two follow loop.wav, a WAV at
        // 48000.
        std::int64_t rate;
        std::vector<std::string> audioFiles;
    };
    auto full = plan();
    // 96.5 has an exact binary form, so the tempo can be compared below without a tolerance, and a
    // tempo rounded to a whole number would be noticed.
    full.baseTempo = 96.5;
    full.numerator = 6;
    full.denominator = 8;
    full.key = "A minor";
    auto keys = track ("Keys", "keys");
    keys.notes = { note (0, 1, 60) };
    auto bass = track ("Bass", "bass");
    bass.notes = { note (4, 1, 36) };
    // One file used twice is placed, and listed, once.
    auto loops = audioTrack ("Loops", "loops", loop);
    loops.audioSections.push_back (section (loop, 4, 5, 0, 0.5));
    full.tracks = { keys, loops, bass };
    auto audioOnly = plan();
    audioOnly.tracks = { audioTrack ("Loops", "loops", loop) };
    const Case cases[] = {
        // The template's own instrument and audio track stay when the plan has none of them.
        { "no tracks", plan(), 2, 44100, {} },
        { "audio only", audioOnly, 2, 48000, { "Audio Files/loop.wav" } },
        { "both kinds", full, 3, 48000, { "Audio Files/loop.wav" } },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        const auto package = folder.getChildFile (juce::String (c.name) + ".logicx");
        const auto result = writeLogicProject (c.plan, "Song", package);
        ASSERT_EQ (result.error, "");
        const auto root = metaDataOf (package);
        // Stops the test before the pointer is used in the next line.
        ASSERT_NE (root.find ("BeatsPerMinute"), nullptr);
        EXPECT_EQ (root.find ("BeatsPerMinute")->real, c.plan.baseTempo);
        EXPECT_EQ (integerOf (root, "SongSignatureNumerator"), c.plan.numerator);
        EXPECT_EQ (integerOf (root, "SongSignatureDenominator"), c.plan.denominator);
        EXPECT_EQ (integerOf (root, "NumberOfTracks"), c.tracks);
        EXPECT_EQ (integerOf (root, "SampleRate"), c.rate);
        ASSERT_TRUE (root.find ("SongKey") && root.find ("SongGenderKey"));
        // The key is stored in two parts, here joined again with a space: "A" and "minor" give "A
        // minor". A plan without a key is written as C major.
        EXPECT_EQ (root.find ("SongKey")->bytes + " " + root.find ("SongGenderKey")->bytes, c.plan.key.empty() ? "C major" : c.plan.key);
        // Stays empty when the package has no AudioFiles entry, which also fits the plan without
        // audio.
        std::vector<std::string> files;
        if (const auto* list = root.find ("AudioFiles"))
            for (const auto& item : list->items)
                files.push_back (item.bytes);
        EXPECT_EQ (files, c.audioFiles);
    }
}

TEST (LogicPackage, AFullDiskFailsTheExportAndLeavesNoEmptyFile)
{
    // Each file that fills the disk in turn: the shell's first, then the project data's. The
    // error names the file inside the package.
    for (const auto* file : { "Alternatives/000/DisplayState.plist", "Resources/ProjectInformation.plist",
                              "Alternatives/000/ProjectData", "Alternatives/000/MetaData.plist" })
    {
        SCOPED_TRACE (file);
        const auto package = freshFolder ("logic-full").getChildFile ("Song.logicx");
        const auto full = package.getChildFile (file);
        // The link can only be made in a folder that exists, so part of the package is already
        // there when the export begins.
        full.getParentDirectory().createDirectory();
        // On Linux /dev/full can be opened but answers a write with the error for a full disk.
        // Linking one name to it makes just that file fail, while the others go to the real disk.
        ASSERT_TRUE (juce::File ("/dev/full").createSymbolicLink (full, true));

        const auto result = writeLogicProject (plan(), "Song", package);
        EXPECT_EQ (result.error, "Song.logicx/" + std::string (file) + " could not be written: the disk is full");
        // existsAsFile follows a link, so this would be true if the link to the device were still
        // there.
        EXPECT_FALSE (full.existsAsFile()) << "the file the disk could not take is gone";
        // Files written before the failure may stay in the package, but none of them may be empty.
        for (const auto& entry : juce::RangedDirectoryIterator (package, true, "*", juce::File::findFiles))
            EXPECT_GT (entry.getFileSize(), 0) << entry.getFile().getFullPathName();
    }
}
