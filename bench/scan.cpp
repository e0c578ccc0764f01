// What a folder scan costs: a tree of 2,000 generated DAWproject files (bench/make_scan_tree.py,
// or the tree named by TONVIK_SCAN_TREE) scanned into a fresh library, against reading the same
// files without a library as tonvik-inspect does; then the second scan, which finds every file
// unchanged. Reported: files per second, the ratio of scanning to reading, and the unchanged
// scan's time. Beside them, the floor of storing alone: the first scan's rows copied into an
// empty library by SQLite itself, one INSERT ... SELECT per table in one transaction. The first
// scan's CPU time (every thread of the process) is held against the CPU of reading and of that
// floor together, and the CPU of its writer thread alone against the floor's, each the best of
// its runs.

#include "Library/Database/TonvikDatabase.h"
#include "Library/Places/TonvikLibrary.h"
#include "Library/Places/TonvikPaths.h"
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

/** What SQLite alone takes to store the rows a first scan made: no statement per row, no
    binding, no reading. The first scan cannot be faster than this. */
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
        const auto tables = storedTables (copy.getHandle());
        const auto started = std::chrono::steady_clock::now();
        const auto cpuStarted = threadCpuSeconds();
        bool stored = copy.execute ("BEGIN IMMEDIATE");
        for (const auto& table : tables)
            stored = stored && copy.execute (juce::String ("INSERT INTO main.\"") + table + "\" SELECT * FROM src.\"" + table + "\"");
        stored = stored && copy.execute ("COMMIT");
        elapsed = seconds (started);
        bestCpu.storing = std::min (bestCpu.storing, threadCpuSeconds() - cpuStarted);
        if (! stored)
        {
            state.SkipWithError (copy.lastError.toRawUTF8());
            return;
        }
        state.SetIterationTime (elapsed);
        copy.close();
        file.deleteFile();
        juce::File (file.getFullPathName() + "-wal").deleteFile();
        juce::File (file.getFullPathName() + "-shm").deleteFile();
    }
    state.counters["ratio_to_reading"] = elapsed / reading;
    tonvik::bench::reportFigure ("storing floor of the first scan's rows (SQLite alone, one transaction)", elapsed, "s");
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
