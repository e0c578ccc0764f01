/*
 * Checks a lookup that runs a job on a thread of its own and hands the completion the job returns
 * to the message thread, and the parser that turns text into a file size. The job is given a
 * function that says when to stop. Destroying the lookup ends the job, waits for it and withdraws
 * a completion that has not run yet. The tests decide the order of events by pumping messages or
 * by not pumping them, since a completion runs only while messages are handled.
 */
#include "App/Project/LookupSize.h"
#include "App/Project/SampleChoiceLookup.h"
#include "Scan/Samples/SampleFolders.h"

#include "Support/MessagePump.h"
#include "Support/TestSupport.h"

#include <gtest/gtest.h>
#include <juce_events/juce_events.h>

#include <atomic>
#include <fstream>

namespace
{
using namespace tonvik::test;
namespace fs = std::filesystem;

TEST (SampleChoiceLookup, DestroyedWhileWalkingAFolderItStopsAtOnceAndPostsNothing)
{
    const auto root = freshFolder ("twenty thousand");
    // 20 folders of 1000 empty files make 20000, enough for the walk to be still going when the
    // lookup is destroyed.
    for (int folder = 0; folder < 20; ++folder)
    {
        const auto inside = root / ("pack " + std::to_string (folder));
        fs::create_directories (inside);
        for (int file = 0; file < 1000; ++file)
            std::ofstream (inside / ("hit " + std::to_string (file) + ".wav"));
    }

    // Declared before the lookup, because its thread writes them through references. These two are
    // atomic as the test reads them while the job may run; called is touched on the message thread
    // alone.
    std::atomic<int> asked { 0 };
    std::atomic<std::int64_t> indexed { -1 };
    bool called = false;
    auto lookup = std::make_unique<SampleChoiceLookup> (
        [&, folder = juce::File (root.string())] (const std::function<bool()>& shouldStop) -> SampleChoiceLookup::Completion
        {
            // Passes the stop question on and counts it, which tells the test from outside how far
            // the walk has come.
            SampleFolders index ({ folder }, [&] { ++asked; return shouldStop(); });
            indexed = index.fileCount();
            return [&] { called = true; };
        });

    // More than 200 questions mean that the walk is under way, so the reset below interrupts it
    // rather than a thread that has not begun.
    ASSERT_TRUE (pumpMessagesUntil ([&] { return asked > 200; }));
    const auto started = juce::Time::getMillisecondCounterHiRes();
    lookup.reset();
    EXPECT_LT (juce::Time::getMillisecondCounterHiRes() - started, 100.0);
    // indexed stays -1 until the walk has returned. A value of 0 or more right after reset() shows
    // that the destructor waited for the job, and one below 20000 that the walk was cut short.
    EXPECT_GE (indexed.load(), 0) << "the job returned";
    EXPECT_LT (indexed.load(), 20000) << "the walk saw the stop";

    pumpMessagesFor (50);
    EXPECT_FALSE (called);
}

TEST (SampleChoiceLookup, ACompletionRunsOnTheMessageThreadOnlyWhileTheLookupLives)
{
    // Posted, then the lookup goes before the message loop runs it.
    bool called = false;
    auto withdrawn = std::make_unique<SampleChoiceLookup> ([&] (const std::function<bool()>&) -> SampleChoiceLookup::Completion
                                                           { return [&] { called = true; }; });
    // Sleeps instead of pumping: handled messages would run the completion while the lookup still
    // lives, and the case to be tested would be gone.
    while (withdrawn->isRunning())
        juce::Thread::sleep (1);
    withdrawn.reset();
    pumpMessagesFor (50);
    EXPECT_FALSE (called);

    // Kept: the completion runs, on the message thread.
    bool onMessageThread = false;
    // Stays in scope to the end of the test, so its completion may run. called is still false from
    // the first half.
    const SampleChoiceLookup kept ([&] (const std::function<bool()>&) -> SampleChoiceLookup::Completion
                                   {
                                       return [&]
                                       {
                                           called = true;
                                           onMessageThread = juce::MessageManager::getInstance()->isThisTheMessageThread();
                                       };
                                   });
    ASSERT_TRUE (pumpMessagesUntil ([&] { return called; }));
    EXPECT_TRUE (onMessageThread);
}

TEST (SampleChoiceLookup, AnEmptyCompletionPostsNothingAndTheThreadIsNamed)
{
    juce::String threadName;
    int posted = 0;
    // One marker is queued before the lookup exists and one after its job has ended. Once both
    // have run, a message posted by the lookup in between has had its turn too.
    juce::MessageManager::callAsync ([&] { ++posted; });
    {
        const SampleChoiceLookup lookup ([&] (const std::function<bool()>&) -> SampleChoiceLookup::Completion
                                         {
                                             threadName = juce::Thread::getCurrentThread()->getThreadName();
                                             return {};
                                         });
        while (lookup.isRunning())
            juce::Thread::sleep (1);
        juce::MessageManager::callAsync ([&] { ++posted; });
        ASSERT_TRUE (pumpMessagesUntil ([&] { return posted == 2; }));
    }
    EXPECT_EQ (threadName, "Tonvik-SampleChoiceLookup");
    pumpMessagesFor (20);
    EXPECT_EQ (posted, 2) << "the lookup itself posted nothing";
}

// -1 is the one negative value let through. The largest 64-bit number, 9223372036854775807, is a
// size, and one more gives nullopt instead of wrapping round. Signs, spaces, letters and empty
// text are refused, and 0 is a size, not a missing one.
TEST (LookupSize, OnlyDigitsOrMinusOneAreASize)
{
    const std::pair<std::string, std::optional<std::int64_t>> cases[] = {
        { "-1", -1 },
        { "88200", 88200 },
        { "0", 0 },
        { "9223372036854775807", INT64_MAX },
        { "9223372036854775808", std::nullopt },
        { "", std::nullopt },
        { "12a", std::nullopt },
        { "+5", std::nullopt },
        { "-2", std::nullopt },
        { " 5", std::nullopt },
    };
    for (const auto& [text, size] : cases)
        EXPECT_EQ (lookupSizeOf (text), size) << "\"" << text << "\"";
}
} // namespace
