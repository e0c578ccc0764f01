/*
 * Checks that ExportFile replaces old contents, and that a failure to open, write or close is
 * reported by a false return.
 */
#include "Export/Run/ExportFile.h"

#include <gtest/gtest.h>

TEST (ExportFile, WritesFromTheStartAndReportsEveryFailure)
{
    const juce::TemporaryFile temporary (".txt");
    const auto file = temporary.getFile();
    // Longer than the 8 characters written below, so a missing truncation would leave a visible
    // tail.
    ASSERT_TRUE (file.replaceWithText ("older and longer contents"));
    {
        ExportFile out (file);
        ASSERT_TRUE (out.openedOk());
        EXPECT_TRUE (out.write ("new ", 4));
        EXPECT_TRUE (out.write ("text", 4));
        EXPECT_TRUE (out.close());
        EXPECT_FALSE (out.close()) << "closed once only";
    }
    EXPECT_EQ (file.loadFileAsString(), "new text");

    // A path below a regular file cannot be opened.
    ExportFile nowhere (file.getChildFile ("inside a file"));
    EXPECT_FALSE (nowhere.openedOk());
    EXPECT_FALSE (nowhere.write ("x", 1));
    EXPECT_FALSE (nowhere.close());

    // A full disk refuses the write; the stream stays failed.
    ExportFile full (juce::File ("/dev/full"));
    ASSERT_TRUE (full.openedOk());
    EXPECT_FALSE (full.write ("x", 1));
    // Even an empty write reports the earlier failure.
    EXPECT_FALSE (full.write ("", 0));
    EXPECT_FALSE (full.close());
}
