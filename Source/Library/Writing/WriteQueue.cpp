/*
 * Takes jobs from other threads and runs them on one thread against the writer connection. A
 * posting enters the queue under the lock; run() takes the front one and passes it to runOne() or
 * runTogether(), attempt() wraps it in a transaction, and report() tells the outcome. After a
 * posting and in idle time the same thread looks after the write-ahead log and the statistics. The
 * lock guards the queue, its counts and the accepting flag; the checkpoint and idle fields have no
 * lock and belong to the queue's thread while it runs. stop() ends that thread before it writes
 * anything itself.
 */
#include "Library/Writing/WriteQueue.h"

#include "Core/Bytes/ThreadName.h"

#include <juce_events/juce_events.h>

#include <algorithm>
#include <new>

#include <sqlite3.h>

namespace
{
const char* const cancelled = "abgebrochen";

// One such entry is enough: its whole group is then committed with synchronous=FULL, and stop()
// grants it the long wait.
bool holdsUserData (const std::vector<WriteQueue::Entry>& entries)
{
    return std::any_of (entries.begin(), entries.end(), [] (const WriteQueue::Entry& e) { return e.safety == WriteQueue::Safety::UserData; });
}
} // namespace

WriteQueue::WriteQueue (TonvikDatabase& writerConnection, std::function<int()> readerStatementCount)
    : juce::Thread ("Tonvik Schreiber"), writer (writerConnection), readerStatements (std::move (readerStatementCount))
{
}

WriteQueue::~WriteQueue()
{
    stop();
}

void WriteQueue::start()
{
    {
        const juce::ScopedLock sl (lock);
        accepting = true;
    }
    // The queue decides when to checkpoint; SQLite's own checkpoint after 1000 pages is off.
    if (auto* handle = writer.getHandle())
    {
        // SQLite's automatic checkpoint is itself a WAL hook and a connection holds one hook, so
        // registering this one switches it off. It is set before the thread starts, so the first
        // job's commit is already counted.
        sqlite3_wal_hook (handle, &WriteQueue::committed, this);
        countsPages = true;
    }
    startThread();
}

// `pages` is the length of the whole log after the commit, not what the commit added;
// checkpointRule() works out the difference. A result other than SQLITE_OK would make the
// committing statement report an error although the commit stands.
int WriteQueue::committed (void* queue, sqlite3*, const char*, int pages)
{
    static_cast<WriteQueue*> (queue)->pagesInLog = pages;
    return SQLITE_OK;
}

void WriteQueue::post (Job job, Completion completion, Safety safety, bool refreshStatistics)
{
    post (Entry { std::move (job), std::move (completion), safety, refreshStatistics, {}, {} });
}

void WriteQueue::post (Entry entry)
{
    std::vector<Entry> entries;
    entries.push_back (std::move (entry));
    postTogether (std::move (entries));
}

void WriteQueue::postTogether (std::vector<Entry> entries, Job finish)
{
    if (entries.empty())
        return;
    {
        const juce::ScopedLock sl (lock);
        if (accepting)
        {
            // A group of three adds 3 here but one element to `jobs`. Testing `accepting` and
            // queueing under one lock means that stop() either finds the posting or the caller is
            // refused.
            waiting += (int) entries.size();
            jobs.push_back ({ std::move (entries), std::move (finish) });
            notify();
            return;
        }
    }
    for (const auto& entry : entries)
        answerAtOnce (entry, false, cancelled);
}

void WriteQueue::answerAtOnce (const Entry& entry, bool ok, const juce::String& error)
{
    if (entry.settled)
        entry.settled (ok, error);
    if (entry.completion)
        entry.completion (ok, error);
}

int WriteQueue::pending() const
{
    const juce::ScopedLock sl (lock);
    return waiting;
}

bool WriteQueue::hasOutstandingWrites() const
{
    const juce::ScopedLock sl (lock);
    return ! jobs.empty() || running > 0;
}

void WriteQueue::stop()
{
    std::deque<Entry> keep;
    std::deque<Entry> drop;
    bool userDataRunning = false;
    {
        const juce::ScopedLock sl (lock);
        accepting = false;
        for (auto& posting : jobs)
            for (auto& entry : posting.entries)
                (entry.safety == Safety::UserData ? keep : drop).push_back (std::move (entry));
        jobs.clear();
        waiting = 0;
        // runningUserData keeps its value after a posting ends, so it counts only while something
        // is running.
        userDataRunning = running > 0 && runningUserData;
    }
    signalThreadShouldExit();
    notify();
    if (! waitForThreadToExit (userDataRunning ? stopWaitMs : rebuildableStopWaitMs))
    {
        // When the long wait runs out, the user-data jobs still waiting are given up as well and
        // answered as cancelled.
        if (userDataRunning)
        {
            juce::Logger::writeToLog ("Writer | thread did not stop in time, user data jobs dropped");
            for (auto& entry : keep)
                drop.push_back (std::move (entry));
            keep.clear();
        }

        juce::Logger::writeToLog ("Writer | interrupting the running job");
        // An interrupt ends only the statements running at that moment, and the job may start
        // another, so it is repeated every 50 ms until the thread has ended.
        do
            writer.interrupt();
        while (! waitForThreadToExit (50));
    }

    // An interrupt may have come between a job and its rollback.
    if (auto* handle = writer.getHandle(); handle != nullptr && sqlite3_get_autocommit (handle) == 0)
        writer.execute ("ROLLBACK");

    // The thread has ended, so the connection is free for the calling thread. Each entry gets its
    // own transaction, even if it was posted in a group.
    for (const auto& entry : keep)
    {
        auto outcome = attempt (entry);
        if (outcome.error.isNotEmpty() && outcome.busy)
        {
            // waitAgainstTheClock() would return at once here, since the exit request is already
            // set.
            juce::Thread::sleep (busyRetryMs);
            outcome = attempt (entry);
        }
        if (outcome.error.isNotEmpty())
            juce::Logger::writeToLog ("Writer | user data job failed at shutdown | " + outcome.error);
        answerAtOnce (entry, outcome.error.isEmpty(), outcome.error);
    }

    for (const auto& entry : drop)
        answerAtOnce (entry, false, cancelled);

    // Without the queue, SQLite's own checkpoint keeps the log short again.
    if (auto* handle = writer.getHandle(); handle != nullptr && countsPages)
        sqlite3_wal_autocheckpoint (handle, 1000);
    countsPages = false;
}

void WriteQueue::run()
{
    tonvik::nameThisThread (getThreadName().toStdString());
    while (! threadShouldExit())
    {
        Posting posting;
        bool taken = false;
        {
            const juce::ScopedLock sl (lock);
            if (! jobs.empty())
            {
                posting = std::move (jobs.front());
                jobs.pop_front();
                auto& entries = posting.entries;
                waiting -= (int) entries.size();
                taken = true;
                // Entries without a job are dropped here without a report.
                entries.erase (std::remove_if (entries.begin(), entries.end(), [] (const Entry& e) { return ! e.job; }),
                               entries.end());
                // Raised under the same lock as the removal, so hasOutstandingWrites() cannot see
                // a moment in which the posting neither waits nor runs.
                if (! entries.empty())
                    ++running;
                runningUserData = holdsUserData (entries);
            }
        }

        if (taken)
        {
            // `running` was not raised for such a posting, so it must leave before the decrement
            // below. Its finishing job does not run either.
            if (posting.entries.empty())
                continue;

            idleSince = 0;
            // A single entry with a finishing job takes the group path, since runOne() would not
            // call that job.
            if (posting.entries.size() == 1 && ! posting.finish)
            {
                const auto& entry = posting.entries.front();
                if (runOne (entry) && (entry.safety == Safety::Rebuildable || entry.refreshStatistics))
                    statisticsDue = true;
            }
            else if (runTogether (posting))
            {
                statisticsDue = true;
            }
            // Stopping, the checkpoint is left to closing the connection.
            if (! threadShouldExit())
                checkpointRule (false);

            const juce::ScopedLock sl (lock);
            --running;
            continue;
        }

        const double now = juce::Time::getMillisecondCounterHiRes();
        // 0 means "not idle yet". If the queue falls idle at 5000 ms and wakes every 200 ms, the
        // checkpoint runs in the round at 5600 and the statistics in the one at 7000.
        if (idleSince == 0)
            idleSince = now;

        if (checkpointDue && now - idleSince >= checkpointAfterIdleMs)
            checkpointRule (true);

        if (statisticsDue && now - idleSince >= statisticsAfterIdleMs)
        {
            // Cleared before the attempt, so a failed run is not repeated until another change
            // makes it due.
            statisticsDue = false;
            const double started = juce::Time::getMillisecondCounterHiRes();
            if (writer.updateStatistics())
                juce::Logger::writeToLog ("Writer | statistics | ms "
                                          + juce::String (juce::roundToInt (juce::Time::getMillisecondCounterHiRes() - started)));
            else
                juce::Logger::writeToLog ("Writer | statistics not gathered | " + writer.lastError);
        }

        wait (idleWaitMs);
    }
}

WriteQueue::Outcome WriteQueue::attempt (const Entry& entry)
{
    // `alone` goes first because the group's finishing job does not run on this path. With neither
    // set, the error text makes the attempt fail and roll back.
    const auto& job = entry.alone ? entry.alone : entry.job;
    return attempt ([&] { return job ? job (writer) : juce::String ("leerer Auftrag"); }, entry.safety == Safety::UserData);
}

WriteQueue::Outcome WriteQueue::attempt (const Posting& posting)
{
    const auto& entries = posting.entries;
    const bool userData = holdsUserData (entries);
    return attempt (
        [&]
        {
            // The first error ends the loop, so later entries and the finishing job are not
            // started and the whole transaction rolls back.
            for (const auto& entry : entries)
                if (auto error = entry.job ? entry.job (writer) : juce::String ("leerer Auftrag"); error.isNotEmpty())
                    return error;
            return posting.finish ? posting.finish (writer) : juce::String();
        },
        userData);
}

WriteQueue::Outcome WriteQueue::attempt (const std::function<juce::String()>& jobs, bool userData)
{
    // Set before BEGIN because SQLite refuses to change this level inside a transaction; for the
    // same reason it is put back only after the commit or rollback.
    if (! writer.execute (userData ? "PRAGMA synchronous=FULL" : "PRAGMA synchronous=NORMAL"))
        return { writer.lastError, writer.lastWasBusy };

    // IMMEDIATE takes the write lock at the start, so a database locked by another writer shows up
    // before the job has done any work.
    if (! writer.execute ("BEGIN IMMEDIATE"))
    {
        Outcome failed { writer.lastError, writer.lastWasBusy };
        writer.execute ("PRAGMA synchronous=NORMAL");
        return failed;
    }

    Outcome outcome;
    // A job that runs out of memory fails alone and is rolled back; the writer lives on, so
    // that the scan waiting for its answer gets one.
    try
    {
        outcome.error = jobs();
    }
    catch (const std::bad_alloc&)
    {
        outcome.error = "Zu wenig Speicher";
    }
    if (outcome.error.isNotEmpty())
        outcome.busy = writer.lastWasBusy;

    // A failed commit becomes the outcome and falls into the rollback below, since it can leave
    // the transaction open.
    if (outcome.error.isEmpty() && ! writer.execute ("COMMIT"))
        outcome = { writer.lastError, writer.lastWasBusy };

    if (outcome.error.isNotEmpty())
        writer.execute ("ROLLBACK");

    if (userData)
        writer.execute ("PRAGMA synchronous=NORMAL");

    return outcome;
}

// Returns whether the entry was committed. The job can be called a second time after a busy
// failure, so what it changes outside the database must bear a repeat. An exit request during the
// wait skips that second try, and the first error is reported.
bool WriteQueue::runOne (const Entry& entry)
{
    auto outcome = attempt (entry);
    if (outcome.error.isNotEmpty() && outcome.busy)
    {
        juce::Logger::writeToLog ("Writer | database busy, retrying in 1 s");
        if (waitAgainstTheClock (busyRetryMs))
            outcome = attempt (entry);
    }

    if (outcome.error.isNotEmpty())
        juce::Logger::writeToLog ("Writer | job failed | " + outcome.error);

    report (entry, outcome.error);
    return outcome.error.isEmpty();
}

// The group itself is not retried when busy; runOne() does that for each entry afterwards. If the
// second of three jobs fails, all three are rolled back and run again alone: the first and third
// can then commit while the second reports its own error.
bool WriteQueue::runTogether (const Posting& posting)
{
    const auto& entries = posting.entries;
    const auto outcome = attempt (posting);
    if (outcome.error.isEmpty())
    {
        reportTogether (entries);
        return std::any_of (entries.begin(), entries.end(),
                            [] (const Entry& e) { return e.safety == Safety::Rebuildable || e.refreshStatistics; });
    }

    // Stopping, only the user's own data is worth writing again: the rest would be dropped
    // had it still been waiting.
    const bool stopping = threadShouldExit();
    juce::Logger::writeToLog ("Writer | " + juce::String ((int) entries.size()) + " jobs together failed, "
                              + (stopping ? "those of user data are run alone | " : "each is run alone | ") + outcome.error);
    bool changed = false;
    // runOne() stands on the left of || so that it is called for each remaining entry; with
    // `changed` first, the entries after a success would be skipped.
    for (const auto& entry : entries)
    {
        if (stopping && entry.safety == Safety::Rebuildable)
            report (entry, cancelled);
        else
            changed = (runOne (entry) && (entry.safety == Safety::Rebuildable || entry.refreshStatistics)) || changed;
    }
    return changed;
}

void WriteQueue::report (const Entry& entry, const juce::String& error)
{
    if (entry.settled)
        entry.settled (error.isEmpty(), error);
    if (! entry.completion)
        return;

    // Completion and error are copied into the message, because the entry may be gone by the time
    // the message thread runs it.
    juce::MessageManager::callAsync ([completion = entry.completion, error] { completion (error.isEmpty(), error); });
}

void WriteQueue::reportTogether (const std::vector<Entry>& entries)
{
    // One message for the whole group: a message per entry costs the writer more than the
    // smaller entries' own writes.
    std::vector<Completion> completions;
    completions.reserve (entries.size());
    for (const auto& entry : entries)
    {
        if (entry.settled)
            entry.settled (true, {});
        if (entry.completion)
            completions.push_back (entry.completion);
    }
    if (! completions.empty())
        juce::MessageManager::callAsync (
            [completions = std::move (completions)]
            {
                for (const auto& completion : completions)
                    completion (true, {});
            });
}

// A new posting calls notify(), which can end a wait early; the loop then reads the clock again
// and waits for the rest. With 30 ms left it waits 30, not 50. False means that an exit was
// requested.
bool WriteQueue::waitAgainstTheClock (int milliseconds)
{
    // Measured on the wall clock, in short waits, so that an exit request is seen at once.
    const auto until = juce::Time::currentTimeMillis() + milliseconds;
    for (auto now = juce::Time::currentTimeMillis(); now < until; now = juce::Time::currentTimeMillis())
    {
        if (threadShouldExit())
            return false;
        wait ((int) juce::jmin<juce::int64> (50, until - now));
    }
    return ! threadShouldExit();
}

juce::File WriteQueue::walFile() const
{
    const auto& database = writer.getFile();
    return database.getSiblingFile (database.getFileName() + "-wal");
}

void WriteQueue::checkpointRule (bool idle)
{
    // A log that started again from its beginning holds only pages since then.
    const int added = pagesInLog >= pagesAtCheckpoint ? pagesInLog - pagesAtCheckpoint : pagesInLog;
    // With the last checkpoint at 9000 pages and 12000 in the log now, 3000 were added; with only
    // 40 in the log it has started over, and 40 were added. The flag stays set until
    // passiveCheckpoint() clears it.
    checkpointDue = checkpointDue || added > 0;
    // Measured on the file, because a passive checkpoint lets SQLite reuse the log but does not
    // shrink it. The limit is 67108863, so a file of exactly 64 MiB already counts as large.
    const bool logLarge = walFile().getSize() > truncateAboveBytes;
    if (idle || added >= checkpointAfterPages || logLarge)
        passiveCheckpoint();

    if (! logLarge || juce::Time::currentTimeMillis() < nextTruncateAt)
        return;

    {
        // Waiting jobs go before the truncation. The lock is held just for this look, so posting
        // is not held up by the checkpoint.
        const juce::ScopedLock sl (lock);
        if (! jobs.empty())
            return;
    }

    // An open read statement on the reader holds the log, so the truncation could not finish.
    if (readerStatements && readerStatements() >= 1)
        return;

    // Without a busy wait the truncation gives up at once instead of waiting for readers.
    writer.execute ("PRAGMA busy_timeout=0");
    const bool cleared = writer.walCheckpoint ("TRUNCATE");
    const auto why = writer.lastError;
    writer.execute ("PRAGMA busy_timeout=30000");

    if (cleared)
    {
        juce::Logger::writeToLog ("Writer | wal_checkpoint(TRUNCATE) cleared the WAL");
        nextTruncateAt = 0;
    }
    else
    {
        juce::Logger::writeToLog ("Writer | wal_checkpoint(TRUNCATE) incomplete, next attempt in 30 s | " + why);
        nextTruncateAt = juce::Time::currentTimeMillis() + truncateRetryMs;
    }
}

// The mark moves before the result is known, so an incomplete pass alone does not make the next
// one due. Of three incomplete passes in a row the first is logged, and the next complete one logs
// "after 3 incomplete".
void WriteQueue::passiveCheckpoint()
{
    checkpointDue = false;
    pagesAtCheckpoint = pagesInLog;
    if (writer.walCheckpoint ("PASSIVE"))
    {
        if (passiveIncomplete > 0)
            juce::Logger::writeToLog ("Writer | wal_checkpoint(PASSIVE) complete again after " + juce::String (passiveIncomplete)
                                      + " incomplete");
        passiveIncomplete = 0;
    }
    else if (passiveIncomplete++ == 0)
    {
        juce::Logger::writeToLog ("Writer | wal_checkpoint(PASSIVE) incomplete, repeats not logged");
    }
}
