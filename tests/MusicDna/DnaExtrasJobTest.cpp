/*
 * Runs DnaExtrasJob against a real library file and checks when, where and how often its callback
 * comes. Normally the job works on its own thread and the result arrives through the message
 * queue, so a test sees it only after pumping messages; the inline mode calls back before the
 * constructor returns. The last tests destroy the job early and check that no callback follows.
 * For a query long enough to interrupt, a slowed view is put over the clips table.
 */
#include "DnaLibraryFixture.h"

#include "MusicDna/DnaExtrasJob.h"
#include "Support/MessagePump.h"

#include <sqlite3.h>

#include <atomic>
#include <chrono>
#include <thread>

namespace tonvik::test
{
namespace
{
using DnaExtrasJobs = DnaLibraryFixture;

struct Outcome
{
    int calls = 0;
    std::vector<DnaSongExtras> extras;
    juce::String error;
    juce::Thread::ThreadID thread = nullptr;
};

// The callback keeps a reference, so the outcome must outlive the job. The tests declare it first
// for that reason.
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

// Polls for up to five seconds and pumps no messages meanwhile, so a result the thread has posted
// stays in the queue.
bool waitUntilEnded (const juce::Thread& thread)
{
    for (int i = 0; i < 500 && thread.isThreadRunning(); ++i)
        std::this_thread::sleep_for (std::chrono::milliseconds (10));
    return ! thread.isThreadRunning();
}

// Every connection opened while this lives sees a temporary view "clips" in front of the
// table, whose rows come slowly through an SQL function.
std::atomic<int> slowRows { 0 };

// Returns 1 so that the view keeps each row. It runs on the thread of the query while the test
// reads the counter, hence the atomic.
void slowly (sqlite3_context* context, int, sqlite3_value**)
{
    ++slowRows;
    std::this_thread::sleep_for (std::chrono::milliseconds (5));
    sqlite3_result_int (context, 1);
}

// The view must name main.clips: a plain "clips" would mean the view itself, as SQLite looks in
// the temporary schema first.
int addSlowClips (sqlite3* db, char**, const struct sqlite3_api_routines*)
{
    sqlite3_create_function (db, "slowly", 0, SQLITE_UTF8, nullptr, slowly, nullptr, nullptr);
    // Set before the view: the library connection sets it too, and a change would drop the view.
    return sqlite3_exec (db, "PRAGMA temp_store=MEMORY; CREATE TEMP VIEW clips AS SELECT * FROM main.clips WHERE slowly()",
                         nullptr, nullptr, nullptr);
}

// The registration holds for the whole process, so the destructor must take it back or later tests
// would read slowly too.
struct SlowClips
{
    SlowClips() { sqlite3_auto_extension (reinterpret_cast<void (*)()> (addSlowClips)); }
    ~SlowClips() { sqlite3_cancel_auto_extension (reinterpret_cast<void (*)()> (addSlowClips)); }
};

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
    // 16 beats in 4/4 are the 4 bars expected below.
    project.clips = { arrangementClip ("0", "16") };
    const auto id = store (project);

    Outcome outcome;
    DnaExtrasJob job (file, songsOf (id), recordInto (outcome), true);
    EXPECT_EQ (outcome.calls, 1);
    EXPECT_EQ (outcome.thread, juce::Thread::getCurrentThreadId());
    ASSERT_EQ (outcome.extras.size(), 1u);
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
    ASSERT_TRUE (waitUntilEnded (*job));
    job.reset();
    // Gives a message that was left in the queue the chance to run, which would show up as a call.
    pumpMessagesFor (100);
    EXPECT_EQ (outcome.calls, 0);
}

TEST_F (DnaExtrasJobs, DestroyingTheJobInterruptsALongQuery)
{
    auto project = dnaProject ("/m/a.x");
    // At 5 ms a row, reading all 2000 clips takes at least 10 seconds, far above the limit of 100
    // ms below.
    for (int i = 0; i < 2000; ++i)
        project.clips.push_back (arrangementClip (std::to_string (i * 4), "4"));
    const auto id = store (project);

    const SlowClips slowClips;
    slowRows = 0;
    Outcome outcome;
    auto job = std::make_unique<DnaExtrasJob> (file, songsOf (id), recordInto (outcome));
    // Destroying the job before the query has started would prove nothing, so wait until some rows
    // have been read.
    for (int i = 0; i < 500 && slowRows < 3; ++i)
        std::this_thread::sleep_for (std::chrono::milliseconds (10));
    ASSERT_GE (slowRows.load(), 3) << "the query should be running";

    const auto start = std::chrono::steady_clock::now();
    job.reset();
    const auto took = std::chrono::steady_clock::now() - start;
    EXPECT_LT (took, std::chrono::milliseconds (100));
    EXPECT_LT (slowRows.load(), 1000) << "the query did not run to its end";

    pumpMessagesFor (100);
    EXPECT_EQ (outcome.calls, 0);
}
} // namespace
} // namespace tonvik::test
