// What the write queue costs: 10,000 small jobs through the queue, each in its own
// transaction with its completion on the message thread, against the same inserts in one
// bare SQLite transaction. Reported: the ratio and the overhead per job in microseconds.

#include "Library/Writing/WriteQueue.h"

#include "BenchGoals.h"

#include <juce_events/juce_events.h>

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <chrono>

namespace
{
// Both sides insert this many rows, and the overhead per job is divided by it.
constexpr int jobCount = 10000;

// A database in a temporary folder of its own, which lives for one pass of the benchmark.
struct Library
{
    Library()
    {
        folder = juce::File::getSpecialLocation (juce::File::tempDirectory).getNonexistentChildFile ("tonvik-bench-queue", "");
        folder.createDirectory();
        writer.open (folder.getChildFile ("tonvik.db"), TonvikDatabase::Role::Writer);
        writer.execute ("CREATE TABLE bench (n INTEGER, name TEXT)");
    }

    ~Library()
    {
        // Closed first, so the database file is no longer open when its folder is deleted.
        writer.close();
        folder.deleteRecursively();
    }

    juce::File folder;
    TonvikDatabase writer;
};

double queueSeconds (Library& library)
{
    WriteQueue queue (library.writer, {});
    queue.start();
    // A plain int is enough: the completions run on the message thread, which is also the thread
    // waiting below.
    int answered = 0;
    const auto started = std::chrono::steady_clock::now();
    for (int n = 0; n < jobCount; ++n)
        queue.post ([n] (TonvikDatabase& db) -> juce::String
                    {
                        // The statement is prepared anew in every job, so that cost counts towards
                        // the queue; the bare side prepares once. An empty string stands for
                        // success.
                        TonvikDatabase::Statement insert (db, "INSERT INTO bench (n, name) VALUES (?1, 'job')");
                        sqlite3_bind_int (insert.stmt, 1, n);
                        return sqlite3_step (insert.stmt) == SQLITE_DONE ? juce::String() : db.lastError;
                    },
                    [&answered] (bool, const juce::String&) { ++answered; }, WriteQueue::Safety::Rebuildable);

    // Completions are delivered only while this thread runs its message loop, so a blocking wait
    // would never end. Failed jobs count as answered too. The loop also keeps the captured counter
    // alive until the last completion.
    while (answered < jobCount)
        juce::MessageManager::getInstance()->runDispatchLoopUntil (1);
    // Taken before stop(), so shutting the queue down is not timed.
    const std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - started;
    queue.stop();
    return elapsed.count();
}

double bareSeconds (Library& library)
{
    // The same connection the queue wrote through, free again because the queue has been stopped.
    auto* db = library.writer.getHandle();
    const auto started = std::chrono::steady_clock::now();
    sqlite3_exec (db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
    sqlite3_stmt* insert = nullptr;
    sqlite3_prepare_v2 (db, "INSERT INTO bench (n, name) VALUES (?1, 'job')", -1, &insert, nullptr);
    for (int n = 0; n < jobCount; ++n)
    {
        sqlite3_bind_int (insert, 1, n);
        sqlite3_step (insert);
        // A stepped statement must be reset before it can be bound and run again.
        sqlite3_reset (insert);
    }
    sqlite3_finalize (insert);
    sqlite3_exec (db, "COMMIT", nullptr, nullptr, nullptr);
    const std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - started;
    return elapsed.count();
}

void BM_WriteQueueAgainstOneTransaction (benchmark::State& state)
{
    // Static, so the message manager that queueSeconds needs is set up once and stays for all
    // passes.
    static juce::ScopedJuceInitialiser_GUI framework;
    double queued = 0, bare = 0;
    for (auto _ : state)
    {
        Library library;
        queued = queueSeconds (library);
        bare = bareSeconds (library);
        // Only the queue's share is given as the pass time; creating the library and the bare
        // inserts are left out.
        state.SetIterationTime (queued);
    }
    state.counters["queue_ms"] = queued * 1000.0;
    state.counters["bare_ms"] = bare * 1000.0;
    state.counters["ratio"] = queued / bare;
    // For 0.5 s queued and 0.1 s bare this is 0.4 * 1,000,000 / 10,000 = 40 µs per job. All
    // counters come from the last pass.
    state.counters["overhead_us_per_job"] = (queued - bare) * 1.0e6 / jobCount;
    tonvik::bench::reportUnder ("overhead per rebuildable job", (queued - bare) * 1.0e6 / jobCount, 50.0, "µs");
}
} // namespace

BENCHMARK (BM_WriteQueueAgainstOneTransaction)->UseManualTime()->Unit (benchmark::kMillisecond)->Iterations (3);
