/*
 * Runs createFolder on real paths below a fresh test folder: a nested path, the same path again, a
 * plain file in the way, and eight threads making one path at once. Results are judged by the
 * returned juce::Result and by what is on disk afterwards.
 */
#include "Library/Places/FolderCreation.h"
#include "Support/TestSupport.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

namespace
{
juce::File fresh (const std::string& hint)
{
    return juce::File (tonvik::test::freshFolder (hint).string());
}

TEST (FolderCreation, MakesTheFolderWithItsParentsOrSaysWhyNot)
{
    const auto deep = fresh ("deep").getChildFile ("a/b/c");
    EXPECT_TRUE (createFolder (deep).wasOk());
    EXPECT_TRUE (deep.isDirectory());
    EXPECT_TRUE (createFolder (deep).wasOk()) << "a folder already there";

    // The expected reason is the same whether the file is the target itself or a parent of it, and
    // the file must survive both calls.
    const auto blocked = fresh ("blocked").getChildFile ("file");
    ASSERT_TRUE (blocked.replaceWithText ("x"));
    EXPECT_EQ (createFolder (blocked).getErrorMessage(), "Not a directory");
    EXPECT_EQ (createFolder (blocked.getChildFile ("inner")).getErrorMessage(), "Not a directory");
    EXPECT_TRUE (blocked.existsAsFile());
}

// Many makers of one new path at once, as two first starts of the program are: whichever
// makes a level first, the others take it as made.
TEST (FolderCreation, AFolderAnotherMakerJustMadeIsNoFailure)
{
    const auto root = fresh ("racing");
    for (int round = 0; round < 40; ++round)
    {
        // The round number starts a new path, so all four levels below root have to be made again.
        const auto target = root.getChildFile (juce::String (round) + "/share/Tonvik/logs");
        std::atomic<bool> go { false };
        std::atomic<int> failures { 0 };
        std::vector<std::thread> makers;
        for (int i = 0; i < 8; ++i)
            makers.emplace_back ([&]
            {
                // The threads spin here until the flag is set, so they start together instead of
                // in the order of their creation.
                while (! go.load())
                    std::this_thread::yield();
                if (! createFolder (target).wasOk())
                    ++failures;
            });
        go = true;
        for (auto& maker : makers)
            maker.join();
        EXPECT_EQ (failures.load(), 0) << round;
        EXPECT_TRUE (target.isDirectory()) << round;
    }
}
} // namespace
