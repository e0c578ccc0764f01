#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace tonvik
{
/** One child process that runs the code of a plugin: a copy of the program in a child mode, or
    the picture helper. It runs in a process group of its own, so that the helpers a plugin
    starts can be ended with it; it reads nothing and inherits no descriptor of ours but the
    three standard ones. Standard input and error are /dev/null; standard output is /dev/null
    too, or a pipe that is drained while the child is waited for (a child that prints more than
    the pipe holds would otherwise block until it is killed).

    The object owns the child from spawn to reaping: destroying it kills the group of a child
    that still runs and reaps it, so no zombie is left. Used from one thread at a time. */
class PluginChildProcess
{
public:
    enum class Output
    {
        discarded,
        captured
    };

    /** Starts arguments[0] as it stands (no search of PATH) with the whole list as its argument
        vector and this process's environment. Not started for an empty list or a failed spawn. */
    PluginChildProcess (const std::vector<std::string>& arguments, Output output);
    ~PluginChildProcess();

    PluginChildProcess (const PluginChildProcess&) = delete;
    PluginChildProcess& operator= (const PluginChildProcess&) = delete;

    bool started() const noexcept { return pid > 0; }
    /** -1 when not started. */
    int processId() const noexcept { return pid; }

    /** Waits up to `milliseconds` (0: only looks) for the child to end, reading its output
        meanwhile. True once it has ended and been reaped. */
    bool waitForEnd (int milliseconds);

    /** Ends the child and everything in its group with SIGKILL and reaps it. The group is
        killed again after the child has ended but before it is reaped: its zombie keeps the
        group's number from being given to another process, and a helper started meanwhile
        dies too. Nothing happens for a child that has already been reaped. */
    void killGroup();

    bool ended() const noexcept { return reaped; }
    /** After the end: whether the child exited by itself, and with which code (else -1). */
    bool exited() const noexcept { return exitedNormally; }
    int exitCode() const noexcept { return code; }
    /** After the end: the signal that ended it, else 0. */
    int signalNumber() const noexcept { return signalThatEnded; }
    /** After the end: the child stopped and was then killed and reaped. */
    bool wasStopped() const noexcept { return stopped; }

    /** What the child printed so far (captured output only). Beyond maxKeptOutputBytes the
        oldest lines are dropped: callers look at the last lines. */
    const std::string& output() const noexcept { return captured; }

    static constexpr std::size_t maxKeptOutputBytes = 4u * 1024 * 1024;

private:
    void readAvailable();
    bool reapIfEnded();

    int pid = -1;
    int outputPipe = -1;
    bool reaped = false;
    bool exitedNormally = false;
    bool stopped = false;
    int code = -1;
    int signalThatEnded = 0;
    std::string captured;
};
} // namespace tonvik
