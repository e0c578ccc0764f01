#pragma once

#include "Library/Database/TonvikDatabase.h"

#include <juce_core/juce_core.h>

#include <deque>
#include <functional>
#include <vector>

struct sqlite3;

/** The one writer of the library: a thread named "Tonvik Schreiber" that runs posted jobs
    on the writer connection one at a time, in posting order, each in its own immediate
    transaction, and reports every outcome on the message thread.

    A job returns an empty text to commit and any other text to roll back; it never begins,
    commits or rolls back a transaction itself and never touches objects of the message
    thread. A busy database is tried once more after a second.

    A checkpoint syncs the file twice, which costs far more than a small job, so the passive
    checkpoint runs once the jobs since the last one have added checkpointAfterPages pages
    to the write-ahead log, once the queue has been idle for checkpointAfterIdleMs after
    changes, and after every job while the log is above 64 MiB. Nothing reported written
    depends on it: a commit is in the log, and a user-data commit is synced there. Above
    64 MiB of log and with nothing being read on the library's reader connection, a
    truncating checkpoint clears it. Two seconds after a burst of changes the query
    planner's statistics are refreshed.

    stop() drops the waiting jobs except those that carry the user's own data, which it
    writes itself before it returns; a rebuildable job still running is rolled back after a
    moment, as a waiting one is dropped.
*/
class WriteQueue final : private juce::Thread
{
public:
    enum class Safety
    {
        /** Data a new reading can rebuild; "PRAGMA synchronous=NORMAL"; dropped at stop. */
        Rebuildable = 0,
        /** The user's own data; on disk when the commit returns; still written at stop. */
        UserData = 1
    };

    using Job = std::function<juce::String (TonvikDatabase&)>;
    using Completion = std::function<void (bool ok, const juce::String& error)>;

    struct Entry
    {
        Job job;
        Completion completion;
        Safety safety = Safety::Rebuildable;
        /** A successful run makes the statistics due even for a user-data job. */
        bool refreshStatistics = false;
        /** Told the same outcome as the completion, but on the writer thread as soon as it is
            known, before the completion is posted (and, where the completion runs at once,
            just before it on that thread); may be empty. It lets a thread that waits for the
            write go on without a round trip through the message thread, so it must be quick
            and touch neither the library nor objects of the message thread. */
        Completion settled;
        /** The whole work of the entry for when it runs without its group's finishing job:
            posted alone, run alone after its group failed, or written at stop. Empty: `job`.
            It lets `job` leave part of its work to the finishing job of its group. */
        Job alone;
    };

    /** Log files larger than this are truncated once nothing holds them. */
    static constexpr juce::int64 truncateAboveBytes = 67108863;
    static constexpr int busyRetryMs = 1000;
    static constexpr int statisticsAfterIdleMs = 2000;
    static constexpr int idleWaitMs = 200;
    static constexpr int truncateRetryMs = 30000;
    static constexpr int stopWaitMs = 30000;
    /** How long stop() lets a running job without user data go on before it rolls it back. */
    static constexpr int rebuildableStopWaitMs = 100;
    /** Pages committed to the log since the last passive checkpoint that make the next one due:
        48 MiB, three quarters of the size that is truncated. A scan's commits rewrite the same
        pages many times, so a checkpoint in its middle copies pages that are copied again at
        its end; at this size a first scan of a few thousand projects is copied once, when the
        queue falls quiet. */
    static constexpr int checkpointAfterPages = 12288;
    static constexpr int checkpointAfterIdleMs = 500;

    /** readerStatements, when set, tells how many statements are open on the library's
        reader connection; it is called on the queue's thread. */
    WriteQueue (TonvikDatabase& writer, std::function<int()> readerStatements);

    /** Stops the queue. */
    ~WriteQueue() override;

    /** Starts accepting jobs and starts the thread; called once. */
    void start();

    /** Queues a job; from any thread. When the queue does not accept jobs (before start,
        after stop) the completion is called at once on the calling thread with
        (false, "abgebrochen") and the job never runs. */
    void post (Job job, Completion completion, Safety safety, bool refreshStatistics = false);

    /** The same for a whole entry, with its writer-thread answer. */
    void post (Entry entry);

    /** Several jobs written one after the other inside one transaction, which costs one commit
        instead of one each. When any of them fails, or the commit does, nothing of the group
        stays and every job is run again alone, in its own transaction, so that each entry is
        answered with its own outcome as if it had been posted alone. At stop the group's
        user-data entries are written and the others answered "abgebrochen", as for single
        posts. An empty list does nothing.

        `finish`, when set, runs after the last entry inside the same transaction and fails the
        group as an entry would; when the entries are run alone it does not run, and each runs
        its `alone` job instead. */
    void postTogether (std::vector<Entry> entries, Job finish = {});

    /** Waiting jobs, the running one not counted. */
    int pending() const;

    /** True while a job waits or runs; the application quits only once this is false. */
    bool hasOutstandingWrites() const;

    /** Ends the queue: waiting rebuildable jobs are answered (false, "abgebrochen"), waiting
        user-data jobs are written on the calling thread and answered there. Waits for a
        running job, rebuildableStopWaitMs for one without user data and stopWaitMs for one
        with; one that outlasts the wait has its statement interrupted, because a thread
        ended by force would leave its transaction half done, and its transaction rolls back.
        Repeating it is harmless. */
    void stop();

    using juce::Thread::getThreadName;

private:
    struct Outcome
    {
        juce::String error;
        bool busy = false;
    };

    void run() override;
    /** One post: a single entry, or several written together and the job that finishes them. */
    struct Posting
    {
        std::vector<Entry> entries;
        Job finish;
    };

    Outcome attempt (const Entry& entry);
    Outcome attempt (const Posting& posting);
    Outcome attempt (const std::function<juce::String()>& jobs, bool userData);
    bool runOne (const Entry& entry);
    bool runTogether (const Posting& posting);
    void report (const Entry& entry, const juce::String& error);
    /** The success of a whole group, told as report would tell each entry's. */
    void reportTogether (const std::vector<Entry>& entries);
    static void answerAtOnce (const Entry& entry, bool ok, const juce::String& error);
    void checkpointRule (bool idle);
    void passiveCheckpoint();
    static int committed (void* queue, sqlite3*, const char*, int pagesInLog);
    bool waitAgainstTheClock (int milliseconds);
    juce::File walFile() const;

    TonvikDatabase& writer;
    std::function<int()> readerStatements;

    juce::CriticalSection lock;
    std::deque<Posting> jobs;
    /** Entries in `jobs`, those of groups counted one by one. */
    int waiting = 0;
    int running = 0;
    /** The running posting holds an entry of the user's own data. */
    bool runningUserData = false;
    bool accepting = false;

    bool statisticsDue = false;
    double idleSince = 0;
    juce::int64 nextTruncateAt = 0;
    int passiveIncomplete = 0;
    /** Pages in the log after the last commit, and when the last passive checkpoint ran. */
    int pagesInLog = 0;
    int pagesAtCheckpoint = 0;
    bool checkpointDue = false;
    bool countsPages = false;

    JUCE_DECLARE_NON_COPYABLE (WriteQueue)
};
