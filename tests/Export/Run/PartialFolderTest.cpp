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
    EXPECT_EQ (tonvikExportRun::removeLeftoverPartialFolders (target), 2);
    for (const auto& c : cases)
        EXPECT_EQ (c.folder.exists(), ! c.removed) << c.folder.getFileName();
    EXPECT_TRUE (log.contains ("Export | unfinished export removed | " + named (ended).getFullPathName()));
    EXPECT_TRUE (named (ended + "(3)").isSymbolicLink());
    EXPECT_TRUE (outside.getChildFile ("keep.wav").existsAsFile());
    EXPECT_TRUE (named (ended + "(4)").existsAsFile());

    EXPECT_EQ (tonvikExportRun::removeLeftoverPartialFolders (target.getChildFile ("none")), 0);
}
