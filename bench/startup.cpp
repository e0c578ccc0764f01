// Start-up time as the user sees it: from starting the program to its window being mapped on
// the X display, with an empty library in a fresh data folder each time. The aim is under
// one second.
//
// Runs the built Tonvik (TONVIK_EXECUTABLE, or ../Source/Tonvik beside this program's folder)
// on an Xvfb display of its own and polls for the window with xwininfo (Debian's x11-utils,
// which scripts/setup installs for the window tests).
#include "BenchGoals.h"
#include "ProgramOnDisplay.h"

#include <benchmark/benchmark.h>
#include <juce_core/juce_core.h>

#include <csignal>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace
{
using benchProgram::tonvikProgram;

juce::String run (const juce::StringArray& args)
{
    juce::ChildProcess process;
    return process.start (args) ? process.readAllProcessOutput() : juce::String();
}

bool windowIsMapped (const juce::String& display)
{
    for (const auto& line : juce::StringArray::fromLines (run ({ "xwininfo", "-display", display, "-root", "-children" })))
        // The main window's size follows the screen, so its name and class find it.
        if (line.contains ("\"Tonvik\": (\"Tonvik\" \"Tonvik\")"))
            return run ({ "xwininfo", "-display", display, "-id", line.trim().upToFirstOccurrenceOf (" ", false, false) })
                .contains ("IsViewable");
    return false;
}

pid_t startProgram (const juce::File& program, const juce::File& home, const juce::String& display)
{
    std::vector<std::string> env;
    for (char** entry = environ; *entry != nullptr; ++entry)
    {
        const juce::String text (*entry);
        if (! text.startsWith ("HOME=") && ! text.startsWith ("XDG_DATA_HOME=") && ! text.startsWith ("DISPLAY="))
            env.push_back (text.toStdString());
    }
    env.push_back ("HOME=" + home.getFullPathName().toStdString());
    env.push_back ("XDG_DATA_HOME=" + home.getChildFile (".local/share").getFullPathName().toStdString());
    env.push_back ("DISPLAY=" + display.toStdString());

    std::vector<char*> envp;
    for (auto& e : env)
        envp.push_back (e.data());
    envp.push_back (nullptr);

    std::string path = program.getFullPathName().toStdString();
    char* argv[] = { path.data(), nullptr };
    pid_t pid = -1;
    return posix_spawn (&pid, path.c_str(), nullptr, nullptr, argv, envp.data()) == 0 ? pid : -1;
}

void quit (pid_t pid)
{
    ::kill (pid, SIGTERM);
    int status = 0;
    ::waitpid (pid, &status, 0);
}

void BM_StartToMappedWindow (benchmark::State& state)
{
    const auto program = tonvikProgram();
    if (! program.existsAsFile())
    {
        state.SkipWithError ("the Tonvik program is not built");
        return;
    }
    const benchProgram::XvfbDisplay display ("1280x800x24");
    if (display.name.isEmpty())
    {
        state.SkipWithError ("Xvfb did not start");
        return;
    }

    double slowest = 0;
    for (auto _ : state)
    {
        const juce::TemporaryFile home;
        home.getFile().getChildFile (".local/share").createDirectory();

        const auto start = juce::Time::getMillisecondCounterHiRes();
        const auto pid = startProgram (program, home.getFile(), display.name);
        if (pid < 0)
        {
            state.SkipWithError ("the program did not start");
            return;
        }
        bool mapped = false;
        while (! (mapped = windowIsMapped (display.name)) && juce::Time::getMillisecondCounterHiRes() - start < 20000)
        {
        }
        const double seconds = (juce::Time::getMillisecondCounterHiRes() - start) / 1000.0;
        quit (pid);
        home.getFile().deleteRecursively();
        if (! mapped)
        {
            state.SkipWithError ("no window within 20 s");
            return;
        }
        state.SetIterationTime (seconds);
        slowest = std::max (slowest, seconds);
    }
    state.counters["slowest_ms"] = slowest * 1000.0;
    state.counters["under_1s"] = slowest < 1.0 ? 1 : 0;
    tonvik::bench::reportUnder ("start to a mapped window, slowest of 10", slowest, 1.0, "s");
}
} // namespace

BENCHMARK (BM_StartToMappedWindow)->UseManualTime()->Iterations (10)->Unit (benchmark::kMillisecond);
