/*
 * Runs DnaExtrasJob against a library file and checks when and on which thread its callback fires.
 * By default the job works on its own thread and the result arrives while the message loop is
 * pumped; with the last argument true, the callback has already run when the constructor returns.
 * Destroying the job must drop a waiting result and cut a running query short. The tests observe
 * this through an Outcome that the callback fills.
 */
#include "MusicDna/DnaLibraryFixture.h"

#include "MusicDna/Reading/DnaExtrasJob.h"
#include "Support/MessagePump.h"
#include "Support/SlowClips.h"

#include <sqlite3.h>

#include <atomic>
#include <chrono>
#include <thread>

namespace tonvik::test
{
namespace
{
using DnaExtrasJobs = DnaLibraryFixture;

// The call count is kept apart from the error, because an empty error means success and could not
// be told from a callback that never ran.
struct Outcome
{
    int calls = 0;
    std::vector<DnaSongExtras> extras;
    juce::String error;
    juce::Thread::ThreadID thread = nullptr;
};

// The callback captures the outcome by reference, so the outcome must outlive the job; the tests
// therefore declare it first.
DnaExtrasJob::Done recordInto (Outcome& outcome)
{
    return [&outcome] (std::vector<DnaSongExtras> extras, juce::String error)
    {
        ++outcome.calls;
        outcome.extras = std::move (extras);
        outcome.error = error;
        outcome.thread = juce::Thread::getCurrentThreadId();
    };
}

std::vector<DnaSongRef> songsOf (std::int64_t projectId)
{
    DnaSongRef song;
    song.projectId = projectId;
    song.timeSignature = "4/4";
    return { song };
}

// Polls for at most about 5 seconds (500 times 10 ms) and pumps no messages meanwhile, so a posted
// result stays undelivered.
bool waitUntilEnded (const juce::Thread& thread)
{
    for (int i = 0; i < 500 && thread.isThreadRunning(); ++i)
        std::this_thread::sleep_for (std::chrono::milliseconds (10));
    return ! thread.isThreadRunning();
}


TEST_F (DnaExtrasJobs, TheResultArrivesOnTheMessageThread)
{
    const auto id = store (dnaProject ("/m/a.x"));
    Outcome outcome;
    DnaExtrasJob job (file, songsOf (id), recordInto (outcome));
    EXPECT_EQ (job.getThreadName(), "Tonvik Musik-DNA extras");
    ASSERT_TRUE (pumpMessagesUntil ([&] { return outcome.calls > 0; }));
    EXPECT_EQ (outcome.calls, 1);
    EXPECT_EQ (outcome.error, "");
    EXPECT_EQ (outcome.extras.size(), 1u);
    EXPECT_EQ (outcome.thread, juce::Thread::getCurrentThreadId());
}

TEST_F (DnaExtrasJobs, InlineTheResultIsThereWhenTheJobIsMade)
{
    auto project = dnaProject ("/m/a.x");
    project.clips = { arrangementClip ("0", "16") };
    const auto id = store (project);

    Outcome outcome;
    DnaExtrasJob job (file, songsOf (id), recordInto (outcome), true);
    EXPECT_EQ (outcome.calls, 1);
    EXPECT_EQ (outcome.thread, juce::Thread::getCurrentThreadId());
    ASSERT_EQ (outcome.extras.size(), 1u);
    // One clip from beat 0 with 16 beats gives 16 / 4 = 4 bars in 4/4.
    EXPECT_EQ (outcome.extras[0].bars, 4.0);

    Outcome missing;
    DnaExtrasJob none (file.getSiblingFile ("nowhere.db"), songsOf (id), recordInto (missing), true);
    EXPECT_EQ (missing.calls, 1);
    EXPECT_TRUE (missing.error.startsWith ("could not open | ")) << missing.error;
    EXPECT_GT (missing.error.length(), juce::String ("could not open | ").length()) << "with the reason";
    EXPECT_TRUE (missing.extras.empty());
}

TEST_F (DnaExtrasJobs, AResultPostedBeforeTheJobWentIsDropped)
{
    const auto id = store (dnaProject ("/m/a.x"));
    Outcome outcome;
    auto job = std::make_unique<DnaExtrasJob> (file, songsOf (id), recordInto (outcome));
    // The thread has finished before the job is destroyed, so this covers a result that is waiting
    // for delivery, not an interrupted read.
    ASSERT_TRUE (waitUntilEnded (*job));
    job.reset();
    // Gives a leftover message the chance to arrive; without pumping, the count would be 0 in
    // either case.
    pumpMessagesFor (100);
    EXPECT_EQ (outcome.calls, 0);
}

TEST_F (DnaExtrasJobs, DestroyingTheJobInterruptsALongQuery)
{
    auto project = dnaProject ("/m/a.x");
    // 2000 clips of 4 beats laid end to end, enough rows for the slowed query to be still running
    // when the job is destroyed.
    for (int i = 0; i < 2000; ++i)
        project.clips.push_back (arrangementClip (std::to_string (i * 4), "4"));
    const auto id = store (project);

    const SlowClips slowClips;
    Outcome outcome;
    auto job = std::make_unique<DnaExtrasJob> (file, songsOf (id), recordInto (outcome));
    // Waits until three rows have been visited, so the destructor meets a query in progress rather
    // than a thread that has not begun.
    for (int i = 0; i < 500 && SlowClips::rows < 3; ++i)
        std::this_thread::sleep_for (std::chrono::milliseconds (10));
    ASSERT_GE (SlowClips::rows.load(), 3) << "the query should be running";

    const auto start = std::chrono::steady_clock::now();
    job.reset();
    const auto took = std::chrono::steady_clock::now() - start;
    // The time limit shows that the destructor does not wait for the whole query, and the row
    // count below shows that the query itself stopped early.
    EXPECT_LT (took, std::chrono::milliseconds (100));
    EXPECT_LT (SlowClips::rows.load(), 1000) << "the query did not run to its end";

    pumpMessagesFor (100);
    EXPECT_EQ (outcome.calls, 0);
}
} // namespace
} // namespace tonvik::test
