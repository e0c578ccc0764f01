#include "Audio/Devices/AudioThreadPriority.h"

#include <gtest/gtest.h>

#include <pthread.h>
#include <sched.h>

#include <thread>

namespace
{
struct Scheduling
{
    int policy = -1;
    int priority = -1;
};

Scheduling schedulingOfThisThread()
{
    Scheduling s;
    // The kernel's answer for this thread; the C library's record may be a copy of its maker's.
    sched_param param {};
    s.policy = sched_getscheduler (0) & ~SCHED_RESET_ON_FORK;
    if (sched_getparam (0, &param) == 0)
        s.priority = param.sched_priority;
    return s;
}

/** Runs `body` on a fresh normal thread, so that what it changes dies with that thread. A new
    thread takes the scheduling of the one that made it, which an earlier test may have made
    real-time. */
template <typename Body>
void onFreshThread (Body body)
{
    std::thread thread ([&] {
        const sched_param normal {};
        ASSERT_EQ (sched_setscheduler (0, SCHED_OTHER, &normal), 0);
        body();
    });
    thread.join();
}
} // namespace

TEST (AudioThreadPriority, TheAnswerSaysHowTheThreadRunsAndOnlyThatThreadChanges)
{
    onFreshThread ([] {
        const auto before = schedulingOfThisThread();

        bool realTime = false;
        std::thread other ([&] {
            realTime = tonvikAudio::runThisThreadInRealTime();
            const auto after = schedulingOfThisThread();
            if (realTime)
            {
                EXPECT_EQ (after.policy, SCHED_FIFO);
                EXPECT_EQ (after.priority, tonvikAudio::audioThreadPriority);
            }
            else
            {
                EXPECT_EQ (after.policy, SCHED_OTHER) << "a refusal leaves the thread as it was";
            }
            EXPECT_EQ (tonvikAudio::runThisThreadInRealTime(), realTime) << "the second answer is the first";

            std::thread started ([] { EXPECT_EQ (schedulingOfThisThread().policy, SCHED_OTHER) << "threads it starts run normally"; });
            started.join();
        });
        other.join();

        const auto untouched = schedulingOfThisThread();
        EXPECT_EQ (untouched.policy, before.policy) << "the thread that did not ask stays as it was";
        EXPECT_EQ (untouched.priority, before.priority);
    });
}

TEST (AudioThreadPriority, AThreadAlreadyHigherIsNotLowered)
{
    onFreshThread ([] {
        sched_param higher {};
        higher.sched_priority = tonvikAudio::audioThreadPriority + 10;
        if (sched_setscheduler (0, SCHED_RR, &higher) != 0)
            GTEST_SKIP() << "this system gives no real-time scheduling";

        EXPECT_TRUE (tonvikAudio::runThisThreadInRealTime());
        const auto after = schedulingOfThisThread();
        EXPECT_EQ (after.policy, SCHED_RR);
        EXPECT_EQ (after.priority, tonvikAudio::audioThreadPriority + 10);
    });
}
