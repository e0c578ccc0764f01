#include "Library/LibraryTestSupport.h"
#include "Support/MessagePump.h"
#include "Support/TestSupport.h"

#include "Library/Writing/WriteQueue.h"

#include <juce_events/juce_events.h>

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <atomic>
#include <filesystem>
#include <mutex>
#include <thread>

using tonvik::test::LogCapture;
using tonvik::test::pumpMessagesUntil;
using tonvik::test::RawDb;

namespace
{
// What a completion was told and where it ran. The fields are plain, not atomic: the completion
// runs on the message thread that also polls them, or on a stopping thread that is joined before
// they are read.
struct Reply
{
    bool done = false;
    bool ok = false;
    juce::String error;
    bool onMessageThread = false;
    std::thread::id thread;
};

// The completion keeps a reference, so the Reply must stay at its address until the answer has
// come. Tests that use a vector of replies size it up front for that reason.
WriteQueue::Completion recordInto (Reply& reply)
{
    return [&reply] (bool ok, const juce::String& error)
    {
        reply = { true, ok, error, juce::MessageManager::existsAndIsCurrentThread(), std::this_thread::get_id() };
    };
}

// A job reports through its return value: an empty string means success and lets the queue commit,
// any other text is the error and makes it roll back.
WriteQueue::Job insert (int value)
{
    return [value] (TonvikDatabase& db)
    {
        return db.execute ("INSERT INTO t (n) VALUES (" + juce::String (value) + ")") ? juce::String() : db.lastError;
    };
}

struct QueueFixture : ::testing::Test
{
    // Runs while the queue has no thread yet, so the writer connection can be used directly here.
    // Later direct use in the tests likewise waits until the queue is idle or stopped.
    void SetUp() override
    {
        file = juce::File (tonvik::test::freshFolder ("queue").string()).getChildFile ("tonvik.db");
        ASSERT_TRUE (writer.open (file, TonvikDatabase::Role::Writer)) << writer.lastError;
        ASSERT_TRUE (writer.execute ("CREATE TABLE t (n INTEGER)"));
    }

    // Ends the queue's thread before the fixture's members go away. Tests that have already
    // stopped the queue, or never started it, pass through here too, so stop must tolerate both.
    void TearDown() override { queue.stop(); }

    // Opens a new connection for each count, so an uncommitted or rolled back row is not counted.
    // The default condition "1" is true for each row and counts the whole table.
    long long rows (const std::string& where = "1")
    {
        RawDb raw (file, true);
        return raw.number ("SELECT count(*) FROM t WHERE " + where);
    }

    juce::File file;
    TonvikDatabase writer;
    // Stands in for the number of statements a reader has open. The queue asks for it through the
    // callback below, possibly from its own thread, hence the atomic.
    std::atomic<int> readerStatements { 0 };
    // Declared last so that it is built after the writer and the counter it refers to, and
    // destroyed before them.
    WriteQueue queue { writer, [this] { return readerStatements.load(); } };
};

/** Holds the queue's thread inside a job until released. */
struct Blocker
{
    WriteQueue::Job job()
    {
        // The wait is limited to ten seconds, so a test that fails before it releases the blocker
        // does not hang the queue's thread for good.
        return [this] (TonvikDatabase&)
        {
            entered.signal();
            release.wait (10000);
            return juce::String();
        };
    }
    // A signal given before the other side waits is kept until that wait, so the order in which
    // the two threads arrive does not matter.
    juce::WaitableEvent entered, release;
};
} // namespace

TEST_F (QueueFixture, AFailedJobLeavesNothingAndReportsOnTheMessageThread)
{
    LogCapture log;
    queue.start();
    EXPECT_EQ (queue.getThreadName(), "Tonvik Schreiber");

    Reply reply;
    // The insert itself succeeds; only the returned "x" marks the job as failed. The row must
    // vanish all the same, which shows that the return value decides about the commit.
    queue.post ([] (TonvikDatabase& db)
                {
                    db.execute ("INSERT INTO t (n) VALUES (1)");
                    return juce::String ("x");
                },
                recordInto (reply), WriteQueue::Safety::Rebuildable);
    ASSERT_TRUE (pumpMessagesUntil ([&] { return reply.done; }));

    EXPECT_FALSE (reply.ok);
    EXPECT_EQ (reply.error, "x");
    EXPECT_TRUE (reply.onMessageThread);
    EXPECT_EQ (rows(), 0);
    EXPECT_TRUE (log.contains ("Writer | job failed | x"));

    Reply good;
    queue.post (insert (2), recordInto (good), WriteQueue::Safety::Rebuildable);
    ASSERT_TRUE (pumpMessagesUntil ([&] { return good.done; }));
    EXPECT_TRUE (good.ok);
    EXPECT_EQ (good.error, "");
    EXPECT_EQ (rows(), 1) << "the queue goes on after a failure";
}

TEST_F (QueueFixture, JobsFromSeveralThreadsRunOneAfterTheOtherInPostingOrder)
{
    queue.start();
    // Held across both taking a number and posting. Without it one thread could take 5, the other
    // take and post 6 first, and the numbers would no longer tell the posting order.
    std::mutex postOrder;
    std::vector<int> ran;
    int nextNumber = 0;
    std::atomic<int> inside { 0 };
    std::atomic<bool> overlapped { false };

    const auto poster = [&]
    {
        for (int i = 0; i < 100; ++i)
        {
            const std::lock_guard<std::mutex> numbered (postOrder);
            const int number = nextNumber++;
            queue.post ([&, number] (TonvikDatabase& db)
                        {
                            // Counts the jobs that are inside at this moment. If a second one
                            // entered before the first left, the count would reach 2, and the flag
                            // then stays set to the end.
                            overlapped = overlapped || ++inside > 1;
                            ran.push_back (number);
                            const auto error = insert (number) (db);
                            --inside;
                            return error;
                        },
                        {}, WriteQueue::Safety::Rebuildable);
        }
    };
    std::thread a (poster), b (poster);
    a.join();
    b.join();
    // These jobs have no completion, so the outstanding count is the only sign that all 200 are
    // through. The plain vector ran is read only after this.
    ASSERT_TRUE (pumpMessagesUntil ([&] { return ! queue.hasOutstandingWrites(); }, 20000));

    ASSERT_EQ (ran.size(), 200u);
    for (int i = 0; i < 200; ++i)
        ASSERT_EQ (ran[(size_t) i], i);
    EXPECT_FALSE (overlapped);
    EXPECT_EQ (rows(), 200);
}

TEST_F (QueueFixture, PostingBeforeStartOrAfterStopIsAnsweredAtOnce)
{
    // Round 0 posts to a queue that was never started; its end starts and stops the queue, so
    // round 1 posts to a stopped one. Both must behave alike.
    for (int round = 0; round < 2; ++round)
    {
        bool ran = false;
        Reply reply;
        queue.post ([&] (TonvikDatabase&) { ran = true; return juce::String(); }, recordInto (reply), WriteQueue::Safety::UserData);
        EXPECT_TRUE (reply.done) << "answered before post returns";
        EXPECT_FALSE (reply.ok);
        EXPECT_EQ (reply.error, "abgebrochen");
        EXPECT_EQ (reply.thread, std::this_thread::get_id());
        // Leaves time for a job that was wrongly kept to run after all, before ran is checked.
        tonvik::test::pumpMessagesFor (50);
        EXPECT_FALSE (ran);

        if (round == 0)
        {
            queue.start();
            queue.stop();
            // A second stop must be harmless.
            queue.stop();
        }
    }
}

TEST_F (QueueFixture, StopWritesTheWaitingUserDataAndDropsTheRest)
{
    queue.start();
    Blocker blocker;
    Reply first, rebuildable, second;
    std::atomic<int> syncFirst { -1 };

    // Reads the sync level from inside the job, because the queue sets it per job and it has to be
    // seen while the job's transaction is open. SQLite reports 1 for NORMAL and 2 for FULL.
    const auto recordingSync = [] (std::atomic<int>& into, int value)
    {
        return [&into, value] (TonvikDatabase& db)
        {
            TonvikDatabase::Statement sync (db, "PRAGMA synchronous");
            sqlite3_step (sync.stmt);
            into = sqlite3_column_int (sync.stmt, 0);
            return insert (value) (db);
        };
    };

    // Keeps the queue's thread busy so the next three jobs are certain to be still waiting when
    // the stop comes. Once it has entered, it no longer counts as pending, which is why 3 is
    // expected below and not 4.
    queue.post (blocker.job(), {}, WriteQueue::Safety::Rebuildable);
    ASSERT_TRUE (blocker.entered.wait (5000));
    queue.post (recordingSync (syncFirst, 1), recordInto (first), WriteQueue::Safety::UserData);
    queue.post (insert (2), recordInto (rebuildable), WriteQueue::Safety::Rebuildable);
    queue.post (insert (3), recordInto (second), WriteQueue::Safety::UserData);
    EXPECT_EQ (queue.pending(), 3);
    EXPECT_TRUE (queue.hasOutstandingWrites());

    std::thread::id stopperId;
    // The stop has to run on another thread: it cannot finish while the blocker holds the queue's
    // thread, and this thread must stay free to release it.
    std::thread stopper ([&] { stopperId = std::this_thread::get_id(); queue.stop(); });
    // An empty waiting list shows that the stop has already taken the jobs over. Releasing the
    // blocker earlier could let the queue's thread run job 2 in the normal way, and it would not
    // be dropped.
    ASSERT_TRUE (pumpMessagesUntil ([&] { return queue.pending() == 0; }));
    blocker.release.signal();
    stopper.join();

    EXPECT_TRUE (first.done && first.ok) << first.error;
    EXPECT_TRUE (second.done && second.ok) << second.error;
    EXPECT_EQ (first.thread, stopperId) << "answered directly on the stopping thread";
    EXPECT_FALSE (first.onMessageThread);
    EXPECT_EQ (syncFirst.load(), 2) << "user data is written with a full sync";
    EXPECT_TRUE (rebuildable.done);
    EXPECT_FALSE (rebuildable.ok);
    EXPECT_EQ (rebuildable.error, "abgebrochen");
    EXPECT_EQ (rows ("n IN (1, 3)"), 2);
    EXPECT_EQ (rows ("n = 2"), 0);
    EXPECT_FALSE (queue.hasOutstandingWrites());

    // The sync goes back to normal after user data.
    TonvikDatabase::Statement sync (writer, "PRAGMA synchronous");
    // The writer may be used from this thread now, since the queue's thread has ended.
    sqlite3_step (sync.stmt);
    EXPECT_EQ (sqlite3_column_int (sync.stmt, 0), 1);
}

TEST_F (QueueFixture, AWaitingThreadHearsTheOutcomeOnTheWriterThreadFirst)
{
    struct Heard
    {
        std::atomic<bool> done { false };
        bool ok = false;
        juce::String error;
        std::thread::id thread;
        bool beforeCompletion = false;
    };
    // Builds an entry with both ways of being told: settled, called on the thread that settles the
    // job, and completion, which normally comes later through the message loop.
    const auto entry = [] (WriteQueue::Job job, Heard& heard, Reply& reply)
    {
        WriteQueue::Entry e;
        e.job = std::move (job);
        e.completion = recordInto (reply);
        e.settled = [&heard, &reply] (bool ok, const juce::String& error)
        {
            heard.ok = ok;
            heard.error = error;
            heard.thread = std::this_thread::get_id();
            // If the completion had already run, reply.done would be true here, so this records
            // the order of the two calls.
            heard.beforeCompletion = ! reply.done;
            // Set last, so whoever sees done as true also sees the plain fields written above it.
            heard.done = true;
        };
        e.safety = WriteQueue::Safety::Rebuildable;
        return e;
    };

    queue.start();
    struct Case
    {
        WriteQueue::Job job;
        bool ok;
        const char* error;
    };
    const Case cases[] = {
        { insert (1), true, "" },
        { [] (TonvikDatabase&) { return juce::String ("x"); }, false, "x" },
    };
    for (const auto& c : cases)
    {
        Heard heard;
        Reply reply;
        queue.post (entry (c.job, heard, reply));
        ASSERT_TRUE (pumpMessagesUntil ([&] { return reply.done; }));
        EXPECT_TRUE (heard.done);
        EXPECT_TRUE (heard.beforeCompletion);
        EXPECT_NE (heard.thread, std::this_thread::get_id()) << "on the writer thread";
        EXPECT_EQ (heard.ok, c.ok);
        EXPECT_EQ (heard.error, c.error);
        EXPECT_EQ (reply.ok, c.ok);
    }

    // After the stop both are told at once, on the posting thread.
    queue.stop();
    Heard heard;
    Reply reply;
    // With no writer thread left, both calls happen inside post, and settled must still come
    // before the completion.
    queue.post (entry (insert (2), heard, reply));
    EXPECT_TRUE (heard.done && heard.beforeCompletion && reply.done);
    EXPECT_EQ (heard.thread, std::this_thread::get_id());
    EXPECT_EQ (heard.error, "abgebrochen");
    EXPECT_EQ (rows ("n = 2"), 0);
}

TEST_F (QueueFixture, JobsPostedTogetherShareOneCommitAndFailAlone)
{
    int commits = 0;
    // SQLite calls the hook at each commit on this connection. It returns 0 to let the commit go
    // on; any other value would turn it into a rollback. It is installed before the start, while
    // no other thread uses the connection.
    sqlite3_commit_hook (writer.getHandle(), [] (void* counted) { ++*static_cast<int*> (counted); return 0; }, &commits);
    queue.start();

    // Pairs job i with reply i, so replies must hold at least as many elements as jobs and must
    // not be resized while answers are due.
    const auto group = [] (std::vector<WriteQueue::Job> jobs, std::vector<Reply>& replies)
    {
        std::vector<WriteQueue::Entry> entries;
        for (std::size_t i = 0; i < jobs.size(); ++i)
            entries.push_back ({ std::move (jobs[i]), recordInto (replies[i]), WriteQueue::Safety::Rebuildable, false, {}, {} });
        return entries;
    };

    {
        std::vector<Reply> replies (3);
        queue.postTogether (group ({ insert (1), insert (2), insert (3) }, replies));
        // Waiting for the last reply relies on the replies arriving in posting order; the checks
        // below read the earlier ones without waiting for them.
        ASSERT_TRUE (pumpMessagesUntil ([&] { return replies[2].done && ! queue.hasOutstandingWrites(); }));
        for (const auto& reply : replies)
            EXPECT_TRUE (reply.ok && reply.onMessageThread) << reply.error;
        EXPECT_EQ (commits, 1);
        EXPECT_EQ (rows ("n IN (1, 2, 3)"), 3);
    }

    // One failing job takes nothing of the others with it: each is written again alone.
    {
        LogCapture log;
        commits = 0;
        std::vector<Reply> replies (3);
        // The three run together first, and the "x" rolls all of them back without a commit. Then
        // 4 commits alone, 5 fails again and is rolled back, and 6 commits alone, which makes 2
        // commits and a single "job failed" line.
        queue.postTogether (group ({ insert (4),
                                     [] (TonvikDatabase& db)
                                     {
                                         db.execute ("INSERT INTO t (n) VALUES (5)");
                                         return juce::String ("x");
                                     },
                                     insert (6) },
                                   replies));
        ASSERT_TRUE (pumpMessagesUntil ([&] { return replies[2].done && ! queue.hasOutstandingWrites(); }));
        EXPECT_TRUE (replies[0].ok);
        EXPECT_FALSE (replies[1].ok);
        EXPECT_EQ (replies[1].error, "x");
        EXPECT_TRUE (replies[2].ok);
        EXPECT_EQ (rows ("n IN (4, 6)"), 2);
        EXPECT_EQ (rows ("n = 5"), 0);
        EXPECT_EQ (commits, 2) << "the two good jobs, each alone";
        EXPECT_TRUE (log.contains ("Writer | 3 jobs together failed, each is run alone | x"));
        EXPECT_EQ (log.count ("Writer | job failed | x"), 1);
    }

    // After the stop every entry is answered at once.
    queue.stop();
    std::vector<Reply> replies (2);
    queue.postTogether (group ({ insert (7), insert (8) }, replies));
    EXPECT_TRUE (replies[0].done && replies[1].done);
    EXPECT_EQ (replies[1].error, "abgebrochen");
    EXPECT_EQ (rows ("n IN (7, 8)"), 0);
    // The hook points at the local commits, while the writer lives on after this test body, so it
    // has to be removed here.
    sqlite3_commit_hook (writer.getHandle(), nullptr, nullptr);
}

TEST_F (QueueFixture, AGroupsFinishingJobRunsLastInItsTransactionAndEntriesRunAloneWithoutIt)
{
    int commits = 0;
    sqlite3_commit_hook (writer.getHandle(), [] (void* counted) { ++*static_cast<int*> (counted); return 0; }, &commits);
    queue.start();

    // Each entry writes n in its group and 100 + n alone; the finishing job sees the group's rows.
    const auto entryOf = [] (int n, Reply& reply)
    { return WriteQueue::Entry { insert (n), recordInto (reply), WriteQueue::Safety::Rebuildable, false, {}, insert (100 + n) }; };
    // Inserts n plus the number of rows from 1 to 99 it can see, so the value shows what had been
    // written before it. After entries 1 and 2, n = 1000 gives 1002. The insert is done even when
    // the job is to fail, so a leftover row would be noticed.
    const auto finishing = [] (int n, bool fails) -> WriteQueue::Job
    {
        return [n, fails] (TonvikDatabase& db)
        {
            if (! db.execute ("INSERT INTO t (n) SELECT " + juce::String (n) + " + count(*) FROM t WHERE n BETWEEN 1 AND 99"))
                return db.lastError;
            return fails ? juce::String ("y") : juce::String();
        };
    };

    struct Case
    {
        const char* what;
        bool finishFails;
        const char* present;
        long long commits;
    };
    // In the second case the failing finish rolls back 1, 2 and 1002 together; the entries then
    // run their alone jobs and write 101 and 102 in one commit each.
    const Case cases[] = {
        { "the group and its finish in one commit", false, "n IN (1, 2, 1002)", 1 },
        { "a failing finish takes the group with it; each entry is written alone", true, "n IN (101, 102)", 2 },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        ASSERT_TRUE (writer.execute ("DELETE FROM t"));
        // Reset after the DELETE, because that statement commits on the same connection and would
        // be counted too.
        commits = 0;
        LogCapture log;
        std::vector<Reply> replies (2);
        std::vector<WriteQueue::Entry> entries;
        entries.push_back (entryOf (1, replies[0]));
        entries.push_back (entryOf (2, replies[1]));
        queue.postTogether (std::move (entries), finishing (1000, c.finishFails));
        ASSERT_TRUE (pumpMessagesUntil ([&] { return replies[1].done && ! queue.hasOutstandingWrites(); }));
        EXPECT_TRUE (replies[0].ok && replies[1].ok);
        EXPECT_EQ (rows (c.present), 2 + (c.finishFails ? 0 : 1));
        EXPECT_EQ (rows(), rows (c.present)) << "nothing else stays";
        EXPECT_EQ (commits, c.commits);
        EXPECT_EQ (log.contains ("Writer | 2 jobs together failed, each is run alone | y"), c.finishFails);
    }

    // Posted alone, an entry runs its whole work; a group of one still runs its finish.
    ASSERT_TRUE (writer.execute ("DELETE FROM t"));
    Reply single, grouped;
    // Posted alone, entry 3 writes 103, which lies outside the range the finishing job counts. The
    // group of one writes 4, its finish counts just that row, and so 2000 + 1 gives 2001.
    queue.post (entryOf (3, single));
    std::vector<WriteQueue::Entry> one;
    one.push_back (entryOf (4, grouped));
    queue.postTogether (std::move (one), finishing (2000, false));
    ASSERT_TRUE (pumpMessagesUntil ([&] { return single.done && grouped.done && ! queue.hasOutstandingWrites(); }));
    EXPECT_EQ (rows ("n IN (103, 4, 2001)"), 3);
    EXPECT_EQ (rows(), 3);
    sqlite3_commit_hook (writer.getHandle(), nullptr, nullptr);
}

TEST_F (QueueFixture, SmallJobsAreCheckpointedOnceTheQueueIsQuietLargeOnesAtOnce)
{
    // Only a checkpoint writes into the database file itself; commits go to the log.
    const auto lastWritten = [this] { return std::filesystem::last_write_time (file.getFullPathName().toStdString()); };
    queue.start();
    // Taken before the first job, as the reference for whether the database file itself has been
    // touched.
    const auto before = lastWritten();
    int answered = 0;
    for (int i = 0; i < 20; ++i)
        queue.post (insert (i), [&] (bool, const juce::String&) { ++answered; }, WriteQueue::Safety::Rebuildable);
    ASSERT_TRUE (pumpMessagesUntil ([&] { return answered == 20 && ! queue.hasOutstandingWrites(); }));
    EXPECT_EQ (lastWritten(), before) << "no checkpoint after each small job";
    EXPECT_TRUE (pumpMessagesUntil ([&] { return lastWritten() != before; }, 3000)) << "the quiet queue checkpoints";

    const auto afterSmall = lastWritten();
    Reply reply;
    queue.post ([] (TonvikDatabase& db)
                {
                    // The blob alone is 100 pages larger than the threshold, at 4096 bytes a page,
                    // so this single job pushes the log past it.
                    const auto blob = "zeroblob (" + juce::String ((WriteQueue::checkpointAfterPages + 100) * 4096) + ")";
                    return db.execute ("INSERT INTO t (n) VALUES (" + blob + ")") ? juce::String() : db.lastError;
                },
                recordInto (reply), WriteQueue::Safety::Rebuildable);
    ASSERT_TRUE (pumpMessagesUntil ([&] { return reply.done && ! queue.hasOutstandingWrites(); }, 20000));
    EXPECT_NE (lastWritten(), afterSmall) << "a job that fills the log is checkpointed right after it";
}

TEST_F (QueueFixture, ABusyDatabaseIsTriedOnceMoreAfterASecond)
{
    // A short busy wait inside SQLite, so the test does not wait its thirty seconds.
    ASSERT_TRUE (writer.execute ("PRAGMA busy_timeout=100"));
    queue.start();

    struct Case
    {
        int holdMs;
        bool ok;
    };
    // With the 100 ms busy wait, the first try gives up at about 100 ms and the retry begins at
    // about 1100 ms. A lock held for 500 ms is gone by then; one held for 2500 ms is still there,
    // and the job fails.
    for (const auto& c : { Case { 500, true }, Case { 2500, false } })
    {
        LogCapture log;
        RawDb other (file);
        // Takes the write lock at once without writing anything, so the queue's own BEGIN
        // IMMEDIATE finds the database locked.
        ASSERT_EQ (other.exec ("BEGIN IMMEDIATE"), "");
        std::thread holder ([&] { juce::Thread::sleep (c.holdMs); other.exec ("COMMIT"); });

        Reply reply;
        const auto posted = juce::Time::getMillisecondCounter();
        queue.post (insert (7), recordInto (reply), WriteQueue::Safety::UserData);
        ASSERT_TRUE (pumpMessagesUntil ([&] { return reply.done; }, 10000));
        const auto elapsed = juce::Time::getMillisecondCounter() - posted;
        holder.join();

        EXPECT_EQ (reply.ok, c.ok) << reply.error;
        // Holds for both cases, since success as well as failure is reported only after the one
        // second pause.
        EXPECT_GE (elapsed, 1000u);
        EXPECT_EQ (log.count ("Writer | database busy, retrying in 1 s"), 1) << "never a second retry";
        EXPECT_EQ (reply.error, c.ok ? "" : "BEGIN IMMEDIATE: database is locked");
    }
    // Only the first case wrote its row; the second gave up without leaving one.
    EXPECT_EQ (rows ("n = 7"), 1);
}

TEST_F (QueueFixture, StatisticsAreRefreshedTwoSecondsAfterABurstOfChanges)
{
    struct Case
    {
        WriteQueue::Safety safety;
        bool refresh;
        bool expected;
    };
    // Rebuildable jobs bring on a refresh by themselves, while user data does so only when the
    // post asks for it with its last argument.
    const Case cases[] = {
        { WriteQueue::Safety::Rebuildable, false, true },
        { WriteQueue::Safety::UserData, false, false },
        { WriteQueue::Safety::UserData, true, true },
    };
    queue.start();
    for (const auto& c : cases)
    {
        LogCapture log;
        int answered = 0;
        for (int i = 0; i < 5; ++i)
            queue.post (insert (i), [&] (bool, const juce::String&) { ++answered; }, c.safety, c.refresh);
        ASSERT_TRUE (pumpMessagesUntil ([&] { return answered == 5; }));
        const auto lastAnswer = juce::Time::getMillisecondCounter();

        // Waits beyond the upper bound of 3000 ms checked below, so the case that expects no
        // refresh has really let the time for one pass.
        const bool refreshed = pumpMessagesUntil ([&] { return log.contains ("Writer | statistics | ms "); }, 3500);
        EXPECT_EQ (refreshed, c.expected);
        if (refreshed)
        {
            const auto after = juce::Time::getMillisecondCounter() - lastAnswer;
            // Less than two seconds, because lastAnswer is taken when the message thread has seen
            // the answer, which is a little later than the end of the job.
            EXPECT_GE (after, 1700u);
            EXPECT_LE (after, 3000u);
            EXPECT_EQ (log.count ("Writer | statistics"), 1) << "once per idle period";
        }
    }
}

TEST_F (QueueFixture, ALargeLogIsTruncatedWhenNothingReadsIt)
{
    queue.start();
    const auto wal = file.getSiblingFile ("tonvik.db-wal");
    // One row of 66 MiB, enough to take the log file above truncateAboveBytes, as the size check
    // below confirms.
    const auto bigWrite = [] (TonvikDatabase& db)
    {
        return db.execute ("INSERT INTO t (n) VALUES (zeroblob (66 * 1024 * 1024))") ? juce::String() : db.lastError;
    };

    // While the library's reader has a statement open, the truncation is not tried.
    {
        LogCapture log;
        // Set before the post, so the queue already finds an open reader statement when it decides
        // about the truncation.
        readerStatements = 1;
        Reply reply;
        queue.post (bigWrite, recordInto (reply), WriteQueue::Safety::Rebuildable);
        ASSERT_TRUE (pumpMessagesUntil ([&] { return reply.done && ! queue.hasOutstandingWrites(); }, 20000));
        EXPECT_GT (wal.getSize(), WriteQueue::truncateAboveBytes);
        EXPECT_FALSE (log.contains ("TRUNCATE"));
    }

    // A reader outside the library holds the log: the truncation gives up and waits 30 s.
    {
        LogCapture log;
        readerStatements = 0;
        RawDb reader (file, true);
        sqlite3_stmt* snapshot = nullptr;
        ASSERT_EQ (sqlite3_prepare_v2 (reader.db, "SELECT count(*) FROM t", -1, &snapshot, nullptr), SQLITE_OK);
        ASSERT_EQ (reader.exec ("BEGIN"), "");
        // BEGIN alone takes no snapshot in SQLite; the first step of the SELECT does. From then on
        // the log cannot be reset until this read ends.
        sqlite3_step (snapshot);

        // The first small job meets the reader in both checkpoints, and each is logged. The second
        // fails again in the passive one, which is not repeated in the log, and does not try the
        // truncation because the wait is running.
        for (int i = 0; i < 2; ++i)
        {
            Reply reply;
            queue.post (insert (i), recordInto (reply), WriteQueue::Safety::Rebuildable);
            ASSERT_TRUE (pumpMessagesUntil ([&] { return reply.done && ! queue.hasOutstandingWrites(); }));
        }
        EXPECT_EQ (log.count ("Writer | wal_checkpoint(TRUNCATE) incomplete, next attempt in 30 s | wal_checkpoint(TRUNCATE): database is locked"), 1)
            << log.lines().joinIntoString ("\n");
        EXPECT_EQ (log.count ("Writer | wal_checkpoint(PASSIVE) incomplete, repeats not logged"), 1);
        // Ends the read so that the following commit releases the snapshot, and the next passive
        // checkpoint can complete.
        sqlite3_finalize (snapshot);
        reader.exec ("COMMIT");

        Reply reply;
        queue.post (insert (9), recordInto (reply), WriteQueue::Safety::Rebuildable);
        ASSERT_TRUE (pumpMessagesUntil ([&] { return reply.done && ! queue.hasOutstandingWrites(); }));
        EXPECT_TRUE (log.contains ("Writer | wal_checkpoint(PASSIVE) complete again after 2 incomplete"));
        EXPECT_EQ (log.count ("TRUNCATE"), 1) << "no new attempt within 30 s";
    }

    // Once the wait has passed and nothing holds the log, it is cleared.
    {
        LogCapture log;
        // A new queue knows nothing of the 30 second wait that the old one is in, so the test need
        // not sit it out. The log file is still large from the first block.
        WriteQueue fresh (writer, [] { return 0; });
        // Both queues use the same writer connection, so the old thread must be gone before the
        // new one starts.
        queue.stop();
        fresh.start();
        Reply reply;
        fresh.post (insert (10), recordInto (reply), WriteQueue::Safety::Rebuildable);
        ASSERT_TRUE (pumpMessagesUntil ([&] { return reply.done && ! fresh.hasOutstandingWrites(); }));
        EXPECT_TRUE (log.contains ("Writer | wal_checkpoint(TRUNCATE) cleared the WAL"));
        EXPECT_EQ (wal.getSize(), 0);
    }
}

namespace
{
/** A job that writes a row, says so and then runs a statement that never ends by itself. */
WriteQueue::Job endless (std::atomic<bool>& started)
{
    return [&started] (TonvikDatabase& db)
    {
        // Written first, and before started is set, so that a test which sees started knows there
        // is an open transaction with something to roll back.
        db.execute ("INSERT INTO t (n) VALUES (1)");
        started = true;
        // The recursion has no bound and no x is both below and above 0, so the count never
        // completes; LIMIT applies to the outer result and does not end the recursion. The
        // statement returns only when it is interrupted, and then the job fails with SQLite's
        // error.
        const bool finished = db.execute ("WITH RECURSIVE c (x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM c) "
                                          "SELECT count(*) FROM c WHERE x < 0 AND x > 0 LIMIT 1");
        return finished ? juce::String() : db.lastError;
    };
}
} // namespace

// What a running job without the user's data writes is rolled back at the stop after a
// moment, as it would have been dropped had it still waited; the user's data waiting behind
// it is written all the same. Alone or in a group, it is not run again.
TEST_F (QueueFixture, ARebuildableJobRunningAtTheStopIsRolledBackAndTheUserDataStillWritten)
{
    // Each round uses its own queue, because the stop is what is being tested; the fixture's queue
    // is not started here.
    for (const bool together : { false, true })
    {
        SCOPED_TRACE (together ? "in a group" : "alone");
        WriteQueue own (writer, {});
        own.start();
        std::atomic<bool> started { false };
        Reply longReply, partner, waiting;
        if (together)
        {
            // The endless job comes first, so the insert of 3 belongs to the running group but has
            // not had its turn when the stop comes.
            own.postTogether ({ { endless (started), recordInto (longReply), WriteQueue::Safety::Rebuildable, false, {}, {} },
                                { insert (3), recordInto (partner), WriteQueue::Safety::Rebuildable, false, {}, {} } });
        }
        else
        {
            own.post (endless (started), recordInto (longReply), WriteQueue::Safety::Rebuildable);
        }
        ASSERT_TRUE (pumpMessagesUntil ([&] { return started.load(); }));
        own.post (insert (2), recordInto (waiting), WriteQueue::Safety::UserData);

        LogCapture log;
        own.stop();
        // The dropped jobs may be answered through the message loop, so messages are pumped after
        // the stop. The waiting user data is checked without that.
        ASSERT_TRUE (pumpMessagesUntil ([&] { return longReply.done && (! together || partner.done); }));
        EXPECT_FALSE (longReply.ok);
        EXPECT_TRUE (waiting.done && waiting.ok) << waiting.error;
        EXPECT_FALSE (log.contains ("user data jobs dropped"));
        EXPECT_FALSE (log.contains ("each is run alone"));
        if (together)
        {
            // The partner did not fail itself; it is told of the cancellation because its group
            // was rolled back and is not tried again entry by entry.
            EXPECT_EQ (partner.error, "abgebrochen");
        }
        EXPECT_EQ (rows ("n IN (1, 3)"), 0) << "rolled back";
        EXPECT_EQ (rows ("n = 2"), 1);
        // Clears the row with n = 2, so the second round counts from an empty table.
        writer.execute ("DELETE FROM t");
    }
    RawDb raw (file, true);
    EXPECT_EQ (raw.text ("PRAGMA integrity_check"), "ok");
}

TEST_F (QueueFixture, AUserDataJobThatOutlastsTheStopIsInterruptedNotKilled)
{
    // The one slow test: the stop waits its full thirty seconds before it interrupts.
    queue.start();
    std::atomic<bool> started { false };
    Reply longReply, waiting;
    queue.post (endless (started), recordInto (longReply), WriteQueue::Safety::UserData);
    ASSERT_TRUE (pumpMessagesUntil ([&] { return started.load(); }));
    // Waits behind a job that does not end, so it cannot get its turn before the stop's time is
    // used up. It must be answered as cancelled and not left without an answer.
    queue.post (insert (2), recordInto (waiting), WriteQueue::Safety::UserData);

    LogCapture log;
    queue.stop();
    EXPECT_TRUE (log.contains ("Writer | thread did not stop in time, user data jobs dropped"));
    EXPECT_TRUE (waiting.done);
    EXPECT_EQ (waiting.error, "abgebrochen");
    EXPECT_TRUE (log.contains ("Writer | job failed | ")) << log.lines().joinIntoString ("\n");
    // SQLite's own error text, which shows that the statement was ended by an interrupt and the
    // job came back in the normal way to be rolled back.
    EXPECT_TRUE (log.lines().joinIntoString ("\n").contains ("interrupted"));

    // Covers both jobs: row 1 of the endless one was rolled back, and row 2 of the waiting one was
    // never written.
    EXPECT_EQ (rows(), 0) << "the interrupted job was rolled back";
    RawDb raw (file, true);
    EXPECT_EQ (raw.text ("PRAGMA integrity_check"), "ok");
}
