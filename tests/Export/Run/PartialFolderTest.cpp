/*
 * Sweeps real target folders for half-written exports and checks what goes and what stays. A
 * partial folder's name carries a process number, so the tests build names from a process that has
 * ended and from their own running one. The folders are laid out first, then the sweep runs, and
 * its returned count, the disk and the log are compared with the tables. The log capture has to
 * exist before the sweep, or the removal lines would be missed.
 */
#include "Export/Run/PartialFolder.h"
#include "Support/EndedProcess.h"
#include "Support/LogCapture.h"
#include "Support/TestSupport.h"

#include <gtest/gtest.h>

#include <unistd.h>

using tonvik::test::endedProcess;

TEST (PartialFolder, OnlyTheFoldersOfExportsWhoseProcessEndedAreRemoved)
{
    const auto target = juce::File (tonvik::test::freshFolder ("partial-target").string());
    const auto outside = juce::File (tonvik::test::freshFolder ("partial-outside").string());
    ASSERT_TRUE (outside.getChildFile ("keep.wav").replaceWithText ("k"));
    const juce::String ended (endedProcess());
    const auto named = [&] (const juce::String& rest) { return target.getChildFile ("Tonvik Export.partial." + rest); };

    EXPECT_EQ (tonvikExportRun::partialFolderName(), "Tonvik Export.partial." + juce::String (::getpid()));

    struct Case
    {
        juce::File folder;
        bool removed;
    };
    // Only the number of an ended process, bare or with a counter such as (2) behind it, marks a
    // folder for removal. Process 1 runs as long as the system does and getpid() is this test
    // itself, so those two stay. Names with no number, or with other text after it, stay as well.
    const Case cases[] = {
        { named (ended), true },
        { named (ended + "(2)"), true },
        { named ("1"), false },
        { named (juce::String (::getpid())), false },
        { target.getChildFile ("Tonvik Export.partial"), false },
        { target.getChildFile ("Tonvik Export.partial(2)"), false },
        { named ("notes"), false },
        { named (ended + " old"), false },
    };
    for (const auto& c : cases)
        ASSERT_TRUE (c.folder.createDirectory() && c.folder.getChildFile ("Song - REAPER project.rpp.tmp").replaceWithText ("half")) << c.folder.getFullPathName();
    // A link of the name leads elsewhere, and a file of the name is no folder.
    ASSERT_TRUE (outside.createSymbolicLink (named (ended + "(3)"), false));
    ASSERT_TRUE (named (ended + "(4)").replaceWithText ("a file"));

    tonvik::test::LogCapture log;
    // Two of the eight case folders go. The link (3) and the plain file (4) also carry the ended
    // process's number, yet are not counted.
    EXPECT_EQ (tonvikExportRun::removeLeftoverPartialFolders (target), 2);
    for (const auto& c : cases)
        EXPECT_EQ (c.folder.exists(), ! c.removed) << c.folder.getFileName();
    EXPECT_TRUE (log.contains ("Export | unfinished export removed | " + named (ended).getFullPathName()));
    EXPECT_TRUE (named (ended + "(3)").isSymbolicLink());
    // Shows that the sweep did not go through the link and empty the folder it leads to.
    EXPECT_TRUE (outside.getChildFile ("keep.wav").existsAsFile());
    EXPECT_TRUE (named (ended + "(4)").existsAsFile());

    // A target that does not exist counts as nothing to remove.
    EXPECT_EQ (tonvikExportRun::removeLeftoverPartialFolders (target.getChildFile ("none")), 0);
}

// An earlier version wrote a batch into its dated folder at once; what a killed one left there
// goes, and the dated folder with it when nothing else is in it. A published batch, a folder of
// the user's and the work of a running process stay.
TEST (PartialFolder, WhatAKilledBatchLeftInItsDatedFolderGoes)
{
    const auto target = juce::File (tonvik::test::freshFolder ("partial-dated").string());
    const juce::String ended ("Tonvik Export.partial." + juce::String (endedProcess()));
    const juce::String running ("Tonvik Export.partial." + juce::String (::getpid()));

    struct Case
    {
        const char* folder;
        juce::StringArray holds;
        /** What is left of the folder; none when it is gone. */
        juce::StringArray left;
    };
    // A report beside the partial folder marks the batch as published, so there even the ended
    // partial stays. The folder ending in (2) loses its partial but is kept for the project next
    // to it.
    const std::vector<Case> cases = {
        { "Tonvik Export 2026-03-01", { ended }, {} },
        { "Tonvik Export 2026-03-01(2)", { ended, "Song - REAPER project" }, { "Song - REAPER project" } },
        { "Tonvik Export 2026-03-02", { ended, "Export report.txt" }, { ended, "Export report.txt" } },
        { "Tonvik Export 2026-03-03", { running }, { running } },
        { "Tonvik Export 2026-03-04", {}, {} },
        { "Tonvik Export of mine", { ended }, { ended } },
    };
    for (const auto& c : cases)
    {
        const auto folder = target.getChildFile (c.folder);
        ASSERT_TRUE (folder.createDirectory());
        for (const auto& name : c.holds)
        {
            // A .txt name becomes a plain file; other names become folders with a file inside, so
            // a sweep has to remove them with their contents.
            const auto file = name.endsWith (".txt") ? folder.getChildFile (name) : folder.getChildFile (name).getChildFile ("Song.rpp");
            ASSERT_TRUE (file.create() && file.replaceWithText ("written")) << file.getFullPathName();
        }
    }

    tonvik::test::LogCapture log;
    // One for each of the first two cases; the emptied dated folder adds nothing to the count.
    EXPECT_EQ (tonvikExportRun::removeLeftoverPartialFolders (target), 2);
    for (const auto& c : cases)
    {
        const auto folder = target.getChildFile (c.folder);
        juce::StringArray left;
        for (const auto& child : folder.findChildFiles (juce::File::findFilesAndDirectories, false))
            left.add (child.getFileName());
        // Directory listings come in no fixed order, so both sides are sorted before they are
        // joined and compared.
        left.sort (false);
        auto expected = c.left;
        expected.sort (false);
        // A folder that held nothing from the start stays, though its list of what is left is
        // empty too; only one emptied by the sweep goes.
        const bool stays = ! c.left.isEmpty() || c.holds.isEmpty();
        EXPECT_EQ (folder.isDirectory(), stays) << c.folder;
        EXPECT_EQ (left.joinIntoString (", "), expected.joinIntoString (", ")) << c.folder;
    }
    EXPECT_TRUE (log.contains ("Export | unfinished batch folder removed | " + target.getChildFile ("Tonvik Export 2026-03-01").getFullPathName()));
}
