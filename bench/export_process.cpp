// Exports of long tempo courses as a user runs them: the whole tonvik-export process (library
// load, plan, writing, publishing; the CPU time of all its threads and its wall time), less the
// same export of a tiny project, against tonvik-inspect reading the source file:
//   - the DAWproject and Live exports of a REAPER song of 8,192 notes under 2,000 linear tempo
//     points (ramps over seconds, which both targets get as 32 steps each);
//   - the REAPER export of a Live set of 8,192 notes under 2,000 tempo points (ramps over beats,
//     which REAPER gets as 32 steps each).
// Goal: each at most three times the reading, in CPU time and in wall time. The projects are
// scanned into a library of their own by tonvik-scan first; every program runs with a home of
// its own.
// The bare course: the DAWproject and Live exports of a REAPER song of one note under 2,000
// linear tempo points, one every 1.2 s, less the export of a 2-point copy, against reading the
// song; the CPU time of each whole process, the best of three. Goal: at most three times the
// reading.
#include "BenchGoals.h"
#include "TempoCourses.h"
#include "WorkFolder.h"

#include "Library/Database/StatementBind.h"
#include "Library/Database/TonvikDatabase.h"

#include <benchmark/benchmark.h>
#include <juce_core/juce_core.h>
#include <sqlite3.h>

#include <algorithm>
#include <chrono>
#include <fcntl.h>
#include <spawn.h>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <vector>

extern char** environ;

namespace
{
constexpr int coursePoints = 2000;
constexpr int turns = 7;

const juce::File& workFolder()
{
    static const benchWork::WorkFolder work ("tonvik-export-process");
    return work.folder;
}

juce::File home()
{
    return workFolder().getChildFile ("home");
}

juce::File dataFolder()
{
    return home().getChildFile (".local/share");
}

juce::File library()
{
    return dataFolder().getChildFile ("Tonvik").getChildFile ("tonvik.db");
}

juce::File sources()
{
    return workFolder().getChildFile ("projects");
}

/** What one run of a program cost. */
struct Cost
{
    double cpuSeconds = 0;
    double wallSeconds = 0;
    bool ok = false;
};

/** Runs the program to its end with the bench's home, its output thrown away. */
Cost runProgram (const std::vector<std::string>& arguments)
{
    std::vector<std::string> env;
    for (char** entry = environ; *entry != nullptr; ++entry)
    {
        const std::string text (*entry);
        if (! text.starts_with ("HOME=") && ! text.starts_with ("XDG_DATA_HOME="))
            env.push_back (text);
    }
    env.push_back ("HOME=" + home().getFullPathName().toStdString());
    env.push_back ("XDG_DATA_HOME=" + dataFolder().getFullPathName().toStdString());
    std::vector<char*> envp;
    for (auto& e : env)
        envp.push_back (e.data());
    envp.push_back (nullptr);

    auto words = arguments;
    std::vector<char*> argv;
    for (auto& word : words)
        argv.push_back (word.data());
    argv.push_back (nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init (&actions);
    posix_spawn_file_actions_addopen (&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen (&actions, 2, "/dev/null", O_WRONLY, 0);

    Cost cost;
    const auto started = std::chrono::steady_clock::now();
    pid_t pid = -1;
    const auto spawned = posix_spawn (&pid, argv.front(), &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy (&actions);
    if (spawned != 0)
        return cost;

    int status = 0;
    rusage usage {};
    if (wait4 (pid, &status, 0, &usage) != pid)
        return cost;
    cost.wallSeconds = std::chrono::duration<double> (std::chrono::steady_clock::now() - started).count();
    const auto seconds = [] (const timeval& t) { return static_cast<double> (t.tv_sec) + static_cast<double> (t.tv_usec) * 1e-6; };
    cost.cpuSeconds = seconds (usage.ru_utime) + seconds (usage.ru_stime);
    cost.ok = WIFEXITED (status) && WEXITSTATUS (status) == 0;
    return cost;
}

/** The projects, scanned into the library once. */
bool prepared()
{
    static const bool done = []
    {
        sources().createDirectory();
        dataFolder().createDirectory();
        sources().getChildFile ("Ramps.rpp").replaceWithText (benchCourses::reaperRampCourse (coursePoints));
        sources().getChildFile ("Tiny.rpp").replaceWithText (benchCourses::reaperRampCourse (0, 1, 1, 1));
        sources().getChildFile ("Bare.rpp").replaceWithText (benchCourses::reaperBareCourse (coursePoints));
        sources().getChildFile ("Bare2.rpp").replaceWithText (benchCourses::reaperBareCourse (2));
        benchCourses::writeLiveSet (benchCourses::liveTempoSet (8, 32, coursePoints), sources().getChildFile ("Course.als"));
        benchCourses::writeLiveSet (benchCourses::liveTempoSet (1, 1, 0, 1), sources().getChildFile ("Tiny.als"));
        return runProgram ({ TONVIK_SCAN_TOOL, sources().getFullPathName().toStdString() }).ok;
    }();
    return done;
}

std::string uidOf (const juce::String& fileName)
{
    TonvikDatabase reader;
    if (! reader.open (library(), TonvikDatabase::Role::Reader))
        return {};
    TonvikDatabase::Statement lookup (reader, "SELECT uid FROM projects WHERE path = ?1");
    if (lookup.stmt == nullptr || ! StatementBind::text (lookup.stmt, 1, sources().getChildFile (fileName).getFullPathName())
        || sqlite3_step (lookup.stmt) != SQLITE_ROW)
        return {};
    return reinterpret_cast<const char*> (sqlite3_column_text (lookup.stmt, 0));
}

Cost exportOf (const std::string& uid, const char* format)
{
    const auto target = workFolder().getChildFile ("out");
    target.deleteRecursively();
    target.createDirectory();
    return runProgram ({ TONVIK_EXPORT_TOOL, library().getFullPathName().toStdString(), uid, format,
                         target.getFullPathName().toStdString(), "--no-samples" });
}

double median (std::vector<double> values)
{
    std::sort (values.begin(), values.end());
    return values[values.size() / 2];
}

void exportAgainstReading (benchmark::State& state, const char* source, const char* tiny, const char* format, const char* name)
{
    if (! prepared())
    {
        state.SkipWithError ("the projects could not be scanned into the library");
        return;
    }
    const auto large = uidOf (source), small = uidOf (tiny);
    if (large.empty() || small.empty())
    {
        state.SkipWithError ("the scanned projects are not in the library");
        return;
    }
    const auto sourcePath = sources().getChildFile (source).getFullPathName().toStdString();

    // Taken in turns, so that a busy machine weighs on all three alike.
    std::vector<double> exportCpu, exportWall, tinyCpu, tinyWall, readCpu, readWall;
    for (auto _ : state)
    {
        for (int i = 0; i < turns; ++i)
        {
            const auto read = runProgram ({ TONVIK_INSPECT_TOOL, sourcePath });
            const auto whole = exportOf (large, format);
            const auto least = exportOf (small, format);
            if (! read.ok || ! whole.ok || ! least.ok)
            {
                state.SkipWithError ("a program failed");
                return;
            }
            readCpu.push_back (read.cpuSeconds);
            readWall.push_back (read.wallSeconds);
            exportCpu.push_back (whole.cpuSeconds);
            exportWall.push_back (whole.wallSeconds);
            tinyCpu.push_back (least.cpuSeconds);
            tinyWall.push_back (least.wallSeconds);
        }
    }

    const auto cpu = (median (exportCpu) - median (tinyCpu)) / median (readCpu);
    const auto wall = (median (exportWall) - median (tinyWall)) / median (readWall);
    state.counters["export_cpu_ms"] = median (exportCpu) * 1000;
    state.counters["tiny_cpu_ms"] = median (tinyCpu) * 1000;
    state.counters["read_cpu_ms"] = median (readCpu) * 1000;
    state.counters["export_wall_ms"] = median (exportWall) * 1000;
    state.counters["tiny_wall_ms"] = median (tinyWall) * 1000;
    state.counters["read_wall_ms"] = median (readWall) * 1000;
    tonvik::bench::reportAtMost (std::string (name) + ", CPU of the whole process", cpu, 3.0, "x", "reading the source");
    tonvik::bench::reportAtMost (std::string (name) + ", wall time of the whole process", wall, 3.0, "x", "reading the source");
}
/** The best of three, each program taken in turn: the figure a user gets from a quiet run. */
void bareCourseAgainstReading (benchmark::State& state, const char* format, const char* name)
{
    constexpr int bestOf = 3;
    if (! prepared())
    {
        state.SkipWithError ("the projects could not be scanned into the library");
        return;
    }
    const auto large = uidOf ("Bare.rpp"), small = uidOf ("Bare2.rpp");
    if (large.empty() || small.empty())
    {
        state.SkipWithError ("the scanned projects are not in the library");
        return;
    }
    const auto sourcePath = sources().getChildFile ("Bare.rpp").getFullPathName().toStdString();

    double exportCpu = 1e9, tinyCpu = 1e9, readCpu = 1e9;
    for (auto _ : state)
    {
        for (int i = 0; i < bestOf; ++i)
        {
            const auto read = runProgram ({ TONVIK_INSPECT_TOOL, sourcePath });
            const auto whole = exportOf (large, format);
            const auto least = exportOf (small, format);
            if (! read.ok || ! whole.ok || ! least.ok)
            {
                state.SkipWithError ("a program failed");
                return;
            }
            readCpu = std::min (readCpu, read.cpuSeconds);
            exportCpu = std::min (exportCpu, whole.cpuSeconds);
            tinyCpu = std::min (tinyCpu, least.cpuSeconds);
        }
    }
    state.counters["export_cpu_ms"] = exportCpu * 1000;
    state.counters["tiny_cpu_ms"] = tinyCpu * 1000;
    state.counters["read_cpu_ms"] = readCpu * 1000;
    tonvik::bench::reportAtMost (std::string (name) + ", CPU of the whole process, best of 3", (exportCpu - tinyCpu) / readCpu, 3.0, "x",
                                 "reading the source");
}
} // namespace

BENCHMARK_CAPTURE (bareCourseAgainstReading, bare_dawproject, "dawproject", "DAWproject export of a bare 2,000-point REAPER course")
    ->Unit (benchmark::kMillisecond)
    ->Iterations (1);
BENCHMARK_CAPTURE (bareCourseAgainstReading, bare_live, "ableton", "Live export of a bare 2,000-point REAPER course")
    ->Unit (benchmark::kMillisecond)
    ->Iterations (1);
BENCHMARK_CAPTURE (exportAgainstReading, dawproject, "Ramps.rpp", "Tiny.rpp", "dawproject",
                   "DAWproject export of a 2,000-point linear REAPER course")
    ->Unit (benchmark::kMillisecond)
    ->Iterations (1);
BENCHMARK_CAPTURE (exportAgainstReading, live, "Ramps.rpp", "Tiny.rpp", "ableton", "Live export of a 2,000-point linear REAPER course")
    ->Unit (benchmark::kMillisecond)
    ->Iterations (1);
BENCHMARK_CAPTURE (exportAgainstReading, reaper, "Course.als", "Tiny.als", "reaper", "REAPER export of a 2,000-point Live course")
    ->Unit (benchmark::kMillisecond)
    ->Iterations (1);
