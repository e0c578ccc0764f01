// What a folder scan costs: a tree of 2,000 generated DAWproject files (bench/make_scan_tree.py,
// or the tree named by TONVIK_SCAN_TREE) scanned into a fresh library, against reading the same
// files without a library as tonvik-inspect does; then the second scan, which finds every file
// unchanged. Reported: files per second, the ratio of scanning to reading, and the unchanged
// scan's time. Beside them, the floor of storing alone: the first scan's rows copied into an
// empty library by SQLite itself, one INSERT ... SELECT per table for each project, each
// project in its own transaction in the order the scan stored them, with the write queue's
// checkpoint rule, as the library asks of every job. The first scan's CPU time (every thread of
// the process) is held against the CPU of reading and of that floor together, and the CPU of
// its writer thread alone against the floor's, each the best of its runs.

#include "Library/Database/TonvikDatabase.h"
#include "Library/Places/TonvikLibrary.h"
#include "Library/Places/TonvikPaths.h"
#include "Library/Writing/WriteQueue.h"
#include "Scan/Walk/FolderScan.h"
#include "Scan/Road/ProjectFile.h"
#include "Scan/Samples/SampleChoiceTable.h"

#include "BenchGoals.h"

#include "Core/Bytes/ThreadName.h"

#include <juce_events/juce_events.h>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <limits>
#include <memory>
#include <sqlite3.h>
#include <string>
#include <vector>

namespace
{
constexpr int fileCount = 2000;

const juce::File benchRoot = juce::File::getSpecialLocation (juce::File::tempDirectory).getNonexistentChildFile ("tonvik-bench-scan", "");

struct RemovedAtExit
{
    ~RemovedAtExit() { benchRoot.deleteRecursively(); }
} removedAtExit;

juce::File benchFolder()
{
    benchRoot.createDirectory();
    return benchRoot;
}

/** The tree to scan, made once per run unless one is given. */
juce::File projectTree()
{
    static const auto tree = []
    {
        const auto given = juce::SystemStats::getEnvironmentVariable ("TONVIK_SCAN_TREE", {});
        if (given.isNotEmpty())
            return juce::File (given);
        const auto made = benchFolder().getChildFile ("tree");
        juce::ChildProcess maker;
        if (! maker.start (juce::StringArray { "python3", TONVIK_SCAN_TREE_SCRIPT, made.getFullPathName(), juce::String (fileCount) })
            || ! maker.waitForProcessToFinish (600000) || maker.getExitCode() != 0)
            std::cerr << "bench_scan: the project tree could not be made\n";
        return made;
    }();
    return tree;
}

juce::Array<juce::File> projectFiles()
{
    return projectTree().findChildFiles (juce::File::findFiles, true, "*.dawproject");
}

double seconds (std::chrono::steady_clock::time_point since)
{
    return std::chrono::duration<double> (std::chrono::steady_clock::now() - since).count();
}

/** CPU seconds of every thread of the process since `since`. */
double cpuSeconds (std::clock_t since)
{
    return static_cast<double> (std::clock() - since) / CLOCKS_PER_SEC;
}

/** CPU seconds of the calling thread so far: the floor's copy runs on it alone, while the
    writer of the library it copies may still checkpoint beside it. */
double threadCpuSeconds()
{
    timespec now {};
    clock_gettime (CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double> (now.tv_sec) + static_cast<double> (now.tv_nsec) / 1e9;
}

/** CPU seconds the library's writer threads have run so far, from the kernel's count of each
    thread's time on a processor (nanoseconds, where the process clock counts in ticks). */
double writerCpuSeconds()
{
    static const auto name = tonvik::shortThreadName ("Tonvik Schreiber");
    double total = 0;
    std::error_code failed;
    for (const auto& task : std::filesystem::directory_iterator ("/proc/self/task", failed))
    {
        std::string comm;
        std::getline (std::ifstream (task.path() / "comm"), comm);
        if (comm != name)
            continue;
        double nanoseconds = 0;
        if (std::ifstream (task.path() / "schedstat") >> nanoseconds)
            total += nanoseconds / 1e9;
    }
    return total;
}

/** The best CPU figures of this run, for the goals that hold them together. */
struct BestCpu
{
    double reading = std::numeric_limits<double>::infinity();
    double scan = std::numeric_limits<double>::infinity();
    double writer = std::numeric_limits<double>::infinity();
    double storing = std::numeric_limits<double>::infinity();
} bestCpu;

/** Every file read once, nothing stored: what tonvik-inspect does for each file. */
double readingSeconds()
{
    const SampleChoiceTable noChoices;
    const auto files = projectFiles();
    const auto started = std::chrono::steady_clock::now();
    const auto cpuStarted = std::clock();
    for (const auto& file : files)
        benchmark::DoNotOptimize (ProjectScan::readAnyProjectFile (file, nullptr, &noChoices, {}));
    bestCpu.reading = std::min (bestCpu.reading, cpuSeconds (cpuStarted));
    return seconds (started);
}

/** One scan of the tree into the library, to its very end. */
double scanSeconds (TonvikLibrary& library, FolderScan::Progress& last)
{
    FolderScan scan (projectTree(), library.databaseFile(), *library.writeQueue(), false, false, {}, {}, {});
    const auto started = std::chrono::steady_clock::now();
    const auto cpuStarted = std::clock();
    const auto writerStarted = writerCpuSeconds();
    scan.start();
    while (! scan.progress().finished)
        juce::MessageManager::getInstance()->runDispatchLoopUntil (1);
    const auto elapsed = seconds (started);
    const auto cpu = cpuSeconds (cpuStarted);
    const auto writer = writerCpuSeconds() - writerStarted;
    last = scan.progress();
    // Only a scan into an empty library is a first scan.
    if (last.unchanged == 0 && last.written > 0)
    {
        bestCpu.scan = std::min (bestCpu.scan, cpu);
        bestCpu.writer = std::min (bestCpu.writer, writer);
    }
    return elapsed;
}

/** Keeps the scan's log lines out of the benchmark's report. */
struct QuietLog final : juce::Logger
{
    QuietLog() { juce::Logger::setCurrentLogger (this); }
    ~QuietLog() override { juce::Logger::setCurrentLogger (nullptr); }
    void logMessage (const juce::String&) override {}
};

struct FreshLibrary
{
    QuietLog quiet;

    FreshLibrary() : paths (benchFolder().getNonexistentChildFile ("data", "")), library (paths)
    {
        if (library.open().isNotEmpty())
            std::cerr << "bench_scan: the library did not open\n";
    }

    ~FreshLibrary() { paths.dataFolder.deleteRecursively(); }

    TonvikPaths paths;
    TonvikLibrary library;
};

void BM_ReadingWithoutALibrary (benchmark::State& state)
{
    double elapsed = 0;
    for (auto _ : state)
    {
        elapsed = readingSeconds();
        state.SetIterationTime (elapsed);
    }
    state.counters["files_per_s"] = projectFiles().size() / elapsed;
    tonvik::bench::reportFigure ("reading 2,000 files without a library", elapsed, "s");
}

void BM_FirstScanIntoALibrary (benchmark::State& state)
{
    static juce::ScopedJuceInitialiser_GUI framework;
    const auto reading = readingSeconds();
    double elapsed = 0;
    FolderScan::Progress last;
    for (auto _ : state)
    {
        FreshLibrary fresh;
        elapsed = scanSeconds (fresh.library, last);
        state.SetIterationTime (elapsed);
    }
    state.counters["files_per_s"] = last.written / elapsed;
    state.counters["stored"] = last.written;
    state.counters["ratio_to_reading"] = elapsed / reading;
    tonvik::bench::reportAtMost ("first scan of 2,000 files", elapsed / reading, 1.5, "x", "reading");
}

/** The tables a scan fills, in the schema's order, less the full-text tables their triggers fill. */
std::vector<std::string> storedTables (sqlite3* handle)
{
    std::vector<std::string> tables;
    sqlite3_stmt* statement = nullptr;
    sqlite3_prepare_v2 (handle,
                        "SELECT name FROM src.sqlite_master WHERE type = 'table' AND name NOT LIKE 'sqlite!_%' ESCAPE '!'"
                        " AND name NOT LIKE 'search!_fts%' ESCAPE '!' ORDER BY rowid",
                        -1, &statement, nullptr);
    while (statement != nullptr && sqlite3_step (statement) == SQLITE_ROW)
        tables.emplace_back (reinterpret_cast<const char*> (sqlite3_column_text (statement, 0)));
    sqlite3_finalize (statement);
    return tables;
}

/** The rows of `table` that belong to the project ?1: by the project's id, through the clip
    they describe, or by the project's path; empty for rows of no project. */
std::string rowsOfProject (sqlite3* handle, const std::string& table)
{
    std::vector<std::string> columns;
    sqlite3_stmt* statement = nullptr;
    sqlite3_prepare_v2 (handle, ("SELECT name FROM pragma_table_info('" + table + "', 'src')").c_str(), -1, &statement, nullptr);
    while (statement != nullptr && sqlite3_step (statement) == SQLITE_ROW)
        columns.emplace_back (reinterpret_cast<const char*> (sqlite3_column_text (statement, 0)));
    sqlite3_finalize (statement);
    const auto has = [&columns] (const char* name) { return std::find (columns.begin(), columns.end(), name) != columns.end(); };
    if (table == "projects")
        return "id = ?1";
    if (has ("project_id"))
        return "project_id = ?1";
    if (has ("clip_id"))
        return "clip_id IN (SELECT id FROM src.clips WHERE project_id = ?1)";
    if (has ("project_path"))
        return "project_path = (SELECT path FROM src.projects WHERE id = ?1)";
    return {};
}

/** The statements of the floor's jobs: one per table for the rows of one project, and one per
    table for the rows of no project, which the scan's last job stores. */
struct FloorJobs
{
    explicit FloorJobs (sqlite3* handle) : handle (handle)
    {
        for (const auto& table : storedTables (handle))
        {
            const auto where = rowsOfProject (handle, table);
            auto& into = where.empty() ? rest : perProject;
            into.push_back (nullptr);
            const auto sql = "INSERT INTO main.\"" + table + "\" SELECT * FROM src.\"" + table + "\"" + (where.empty() ? "" : " WHERE " + where);
            sqlite3_prepare_v2 (handle, sql.c_str(), -1, &into.back(), nullptr);
        }
        sqlite3_stmt* ids = nullptr;
        sqlite3_prepare_v2 (handle, "SELECT id FROM src.projects ORDER BY id", -1, &ids, nullptr);
        while (ids != nullptr && sqlite3_step (ids) == SQLITE_ROW)
            projects.push_back (sqlite3_column_int64 (ids, 0));
        sqlite3_finalize (ids);
    }

    ~FloorJobs()
    {
        for (auto* statement : perProject)
            sqlite3_finalize (statement);
        for (auto* statement : rest)
            sqlite3_finalize (statement);
    }

    /** One job: its statements in one immediate transaction. */
    bool run (const std::vector<sqlite3_stmt*>& statements, std::int64_t project)
    {
        bool stored = sqlite3_exec (handle, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) == SQLITE_OK;
        for (auto* statement : statements)
        {
            if (statement == nullptr)
                return false;
            sqlite3_bind_int64 (statement, 1, project);
            stored = stored && sqlite3_step (statement) == SQLITE_DONE;
            sqlite3_reset (statement);
        }
        return sqlite3_exec (handle, stored ? "COMMIT" : "ROLLBACK", nullptr, nullptr, nullptr) == SQLITE_OK && stored;
    }

    sqlite3* handle;
    std::vector<sqlite3_stmt*> perProject, rest;
    std::vector<std::int64_t> projects;
};

/** The write queue's rule after each job: a passive checkpoint once the jobs since the last one
    have added its number of pages to the log, or once the log has grown past its limit. */
struct FloorCheckpoints
{
    explicit FloorCheckpoints (sqlite3* handle, juce::File log) : handle (handle), log (std::move (log))
    {
        sqlite3_wal_hook (handle, &FloorCheckpoints::committed, this);
    }

    ~FloorCheckpoints() { sqlite3_wal_hook (handle, nullptr, nullptr); }

    void afterJob()
    {
        const int added = pagesInLog >= pagesAtCheckpoint ? pagesInLog - pagesAtCheckpoint : pagesInLog;
        if (added < WriteQueue::checkpointAfterPages && log.getSize() <= WriteQueue::truncateAboveBytes)
            return;
        pagesAtCheckpoint = pagesInLog;
        sqlite3_wal_checkpoint_v2 (handle, nullptr, SQLITE_CHECKPOINT_PASSIVE, nullptr, nullptr);
    }

    static int committed (void* self, sqlite3*, const char*, int pages)
    {
        static_cast<FloorCheckpoints*> (self)->pagesInLog = pages;
        return SQLITE_OK;
    }

    sqlite3* handle;
    juce::File log;
    int pagesInLog = 0;
    int pagesAtCheckpoint = 0;
};

/** What SQLite alone takes to store the rows a first scan made, job by job as the library
    stores them: no statement per row, no binding of values, no reading. The first scan cannot be
    faster than this. */
void BM_StoringFloor (benchmark::State& state)
{
    static juce::ScopedJuceInitialiser_GUI framework;
    const auto reading = readingSeconds();
    FreshLibrary scanned;
    FolderScan::Progress last;
    scanSeconds (scanned.library, last);
    double elapsed = 0;
    for (auto _ : state)
    {
        const auto file = benchFolder().getNonexistentChildFile ("floor", ".db");
        TonvikDatabase copy;
        if (! copy.open (file, TonvikDatabase::Role::Writer)
            || ! copy.execute ("ATTACH DATABASE '" + scanned.library.databaseFile().getFullPathName().replace ("'", "''") + "' AS src"))
        {
            state.SkipWithError ("the empty library did not open");
            return;
        }
        // The write queue turns SQLite's own checkpoint off and keeps its rule instead.
        sqlite3_wal_autocheckpoint (copy.getHandle(), 0);
        bool stored = true;
        {
            FloorJobs jobs (copy.getHandle());
            FloorCheckpoints checkpoints (copy.getHandle(), juce::File (file.getFullPathName() + "-wal"));
            const auto started = std::chrono::steady_clock::now();
            const auto cpuStarted = threadCpuSeconds();
            for (const auto project : jobs.projects)
            {
                stored = stored && jobs.run (jobs.perProject, project);
                checkpoints.afterJob();
            }
            stored = stored && jobs.run (jobs.rest, 0);
            elapsed = seconds (started);
            bestCpu.storing = std::min (bestCpu.storing, threadCpuSeconds() - cpuStarted);
        }
        if (! stored)
        {
            state.SkipWithError (sqlite3_errmsg (copy.getHandle()));
            return;
        }
        state.SetIterationTime (elapsed);
        copy.close();
        file.deleteFile();
        juce::File (file.getFullPathName() + "-wal").deleteFile();
        juce::File (file.getFullPathName() + "-shm").deleteFile();
    }
    state.counters["ratio_to_reading"] = elapsed / reading;
    tonvik::bench::reportFigure ("storing floor of the first scan's rows (SQLite alone, a transaction per project)", elapsed, "s");
    tonvik::bench::reportFigure ("storing floor against reading", elapsed / reading, "x");
    tonvik::bench::reportFigure ("first scan of 2,000 files, CPU", bestCpu.scan, "s");
    tonvik::bench::reportFigure ("first scan's writer thread, CPU", bestCpu.writer, "s");
    tonvik::bench::reportFigure ("storing floor, CPU", bestCpu.storing, "s");
    tonvik::bench::reportAtMost ("first scan's writer CPU against the storing floor", bestCpu.writer / bestCpu.storing, 1.3, "x",
                                 "storing floor, CPU");
    tonvik::bench::reportAtMost ("first scan's CPU against reading and storing", bestCpu.scan / (bestCpu.reading + bestCpu.storing), 1.3,
                                 "x", "(reading + storing floor), CPU");
}

void BM_UnchangedSecondScan (benchmark::State& state)
{
    static juce::ScopedJuceInitialiser_GUI framework;
    FreshLibrary fresh;
    FolderScan::Progress last;
    scanSeconds (fresh.library, last);
    double elapsed = 0;
    for (auto _ : state)
    {
        elapsed = scanSeconds (fresh.library, last);
        state.SetIterationTime (elapsed);
    }
    state.counters["unchanged"] = last.unchanged;
    state.counters["read"] = last.written;
    state.counters["seconds"] = elapsed;
    tonvik::bench::reportUnder ("unchanged second scan", elapsed, 1.0, "s");
}
} // namespace

BENCHMARK (BM_ReadingWithoutALibrary)->UseManualTime()->Unit (benchmark::kMillisecond)->Iterations (3);
// The CPU goals take the best of several runs, as other work on the machine only ever adds time.
BENCHMARK (BM_FirstScanIntoALibrary)->UseManualTime()->Unit (benchmark::kMillisecond)->Iterations (5);
BENCHMARK (BM_StoringFloor)->UseManualTime()->Unit (benchmark::kMillisecond)->Iterations (5);
BENCHMARK (BM_UnchangedSecondScan)->UseManualTime()->Unit (benchmark::kMillisecond)->Iterations (5);
