/*
 * Checks that thisJobAskedToStop() answers for the thread that calls it. One watcher runs as a
 * pool job, another on a juce::Thread, and the test's own thread, asked before and after both,
 * gets false.
 */
#include "Library/Database/JobStop.h"

#include <juce_core/juce_core.h>

#include <gtest/gtest.h>

#include <atomic>

namespace
{
/** Runs on the calling thread until it is told to stop; what it saw before, and that it saw
    the stop. */
struct StopWatcher
{
    void run()
    {
        before = thisJobAskedToStop() ? 1 : 0;
        // Signalled after the first reading is stored: the test sends its stop once wait()
        // returns, so that stop cannot turn before into 1.
        running.signal();
        while (! thisJobAskedToStop())
            juce::Thread::sleep (1);
        seen = true;
    }

    // -1 tells a run() that never got as far as asking from one that was answered.
    std::atomic<int> before { -1 };
    std::atomic<bool> seen { false };
    juce::WaitableEvent running;
};
} // namespace

TEST (JobStop, APoolJobAndAThreadSeeTheirOwnStopAndNoOtherThreadDoes)
{
    EXPECT_FALSE (thisJobAskedToStop()) << "a thread that is neither";

    StopWatcher inPool;
    juce::ThreadPool pool (1);
    pool.addJob ([&inPool] { inPool.run(); });
    ASSERT_TRUE (inPool.running.wait (5000));
    EXPECT_TRUE (pool.removeAllJobs (true, 5000)) << "the job did not see its stop";
    EXPECT_EQ (inPool.before.load(), 0);
    EXPECT_TRUE (inPool.seen.load());

    struct Worker final : juce::Thread
    {
        Worker() : juce::Thread ("Job stop test") {}
        void run() override { watcher.run(); }
        StopWatcher watcher;
    } worker;
    worker.startThread();
    ASSERT_TRUE (worker.watcher.running.wait (5000));
    EXPECT_TRUE (worker.stopThread (5000)) << "the thread did not see its stop";
    EXPECT_EQ (worker.watcher.before.load(), 0);
    EXPECT_TRUE (worker.watcher.seen.load());
    EXPECT_FALSE (thisJobAskedToStop());
}
