/*
 * Spawns one child in a process group of its own, drains its output and collects its exit status.
 * The constructor sets up descriptors and signals through prepare, then spawns; waitForEnd
 * alternates readAvailable with reapIfEnded until the child is gone or the time is up. Once reaped
 * is set, the process id is neither waited for nor signalled again, since the system may give the
 * number to another process.
 */
#include "Plugins/Hosting/PluginChildProcess.h"

#include <cerrno>
#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

extern char** environ;

namespace tonvik
{
namespace
{
// Each flag records that its init succeeded, so the destructor destroys just what was made, also
// when prepare gives up halfway.
struct SpawnSetup
{
    posix_spawn_file_actions_t actions {};
    posix_spawnattr_t attributes {};
    bool actionsMade = false, attributesMade = false;

    ~SpawnSetup()
    {
        if (actionsMade)
            posix_spawn_file_actions_destroy (&actions);
        if (attributesMade)
            posix_spawnattr_destroy (&attributes);
    }
};

bool prepare (SpawnSetup& setup, int outputWriteEnd)
{
    setup.actionsMade = posix_spawn_file_actions_init (&setup.actions) == 0;
    setup.attributesMade = posix_spawnattr_init (&setup.attributes) == 0;
    if (! setup.actionsMade || ! setup.attributesMade)
        return false;

    auto& a = setup.actions;
    bool ok = posix_spawn_file_actions_addopen (&a, 0, "/dev/null", O_RDONLY, 0) == 0;
    if (outputWriteEnd >= 0)
        ok = ok && posix_spawn_file_actions_adddup2 (&a, outputWriteEnd, 1) == 0;
    else
        ok = ok && posix_spawn_file_actions_addopen (&a, 1, "/dev/null", O_WRONLY, 0) == 0;
    ok = ok && posix_spawn_file_actions_addopen (&a, 2, "/dev/null", O_WRONLY, 0) == 0;
    // The library, the log and the display connection stay ours.
    ok = ok && posix_spawn_file_actions_addclosefrom_np (&a, 3) == 0;

    // A child starts with no blocked signal and every disposition at its default, whatever
    // this process ignores; its group number is its own process id.
    sigset_t none, all;
    sigemptyset (&none);
    sigfillset (&all);
    auto& s = setup.attributes;
    ok = ok && posix_spawnattr_setsigmask (&s, &none) == 0 && posix_spawnattr_setsigdefault (&s, &all) == 0;
    ok = ok && posix_spawnattr_setpgroup (&s, 0) == 0;
    // An attribute set above counts only with its flag here. Without the group flag the child
    // would stay in our group, and killGroup's signal to -pid would not reach it.
    ok = ok && posix_spawnattr_setflags (&s, POSIX_SPAWN_SETPGROUP | POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF) == 0;
    return ok;
}

void closeDescriptor (int& fd)
{
    if (fd >= 0)
        ::close (fd);
    fd = -1;
}
} // namespace

PluginChildProcess::PluginChildProcess (const std::vector<std::string>& arguments, Output output)
{
    if (arguments.empty() || arguments.front().empty())
        return;

    int pipeEnds[2] = { -1, -1 };
    if (output == Output::captured && ::pipe2 (pipeEnds, O_CLOEXEC) != 0)
        return;

    std::vector<char*> argv;
    argv.reserve (arguments.size() + 1);
    // The pointers lead into the caller's strings, so the loop takes references: copies would be
    // gone before the spawn.
    for (const auto& argument : arguments)
        argv.push_back (const_cast<char*> (argument.c_str()));
    argv.push_back (nullptr);

    SpawnSetup setup;
    pid_t child = -1;
    if (prepare (setup, pipeEnds[1]) && posix_spawn (&child, argv[0], &setup.actions, &setup.attributes, argv.data(), environ) == 0)
        pid = child;

    // Our copy of the write end must go whether the spawn worked or not: while it is open, read
    // cannot return 0 and the pipe's end goes unnoticed.
    closeDescriptor (pipeEnds[1]);
    if (pid > 0 && pipeEnds[0] >= 0)
    {
        outputPipe = pipeEnds[0];
        ::fcntl (outputPipe, F_SETFL, ::fcntl (outputPipe, F_GETFL) | O_NONBLOCK);
    }
    else
    {
        closeDescriptor (pipeEnds[0]);
    }
}

PluginChildProcess::~PluginChildProcess()
{
    if (started() && ! reaped && ! reapIfEnded())
        killGroup();
    closeDescriptor (outputPipe);
}

void PluginChildProcess::readAvailable()
{
    if (outputPipe < 0)
        return;
    char buffer[65536];
    // Bounded, so that a child printing without pause cannot keep its parent here.
    for (int reads = 0; reads < 64; ++reads)
    {
        const auto got = ::read (outputPipe, buffer, sizeof buffer);
        if (got > 0)
        {
            captured.append (buffer, (std::size_t) got);
            if (captured.size() > maxKeptOutputBytes)
            {
                // Cuts to half the limit, so that not every further read has to erase again. With
                // 4194305 bytes held, cut starts at 2097153 and moves past the next LF; without
                // one it falls inside a line.
                auto cut = captured.size() - maxKeptOutputBytes / 2;
                const auto lineEnd = captured.find ('\n', cut);
                cut = lineEnd == std::string::npos ? cut : lineEnd + 1;
                captured.erase (0, cut);
            }
            continue;
        }
        if (got < 0 && errno == EINTR)
            continue;
        if (got == 0)
            closeDescriptor (outputPipe); // every writer is gone
        return;
    }
}

bool PluginChildProcess::reapIfEnded()
{
    if (! started() || reaped)
        return reaped;

    int status = 0;
    pid_t answer;
    do
        answer = ::waitpid (pid, &status, WNOHANG | WUNTRACED);
    while (answer < 0 && errno == EINTR);

    if (answer == 0)
        return false;
    if (answer < 0)
    {
        // Somebody else reaped it; there is nothing left to wait for.
        reaped = true;
        return true;
    }

    if (WIFSTOPPED (status))
    {
        // WUNTRACED also reports a stopped child, which would otherwise seem to run until the time
        // is up. The flag is set first because killGroup then leaves the result fields at their
        // defaults: signal 0, not that of its own SIGKILL.
        stopped = true;
        killGroup();
        return true;
    }

    reaped = true;
    if (WIFEXITED (status))
    {
        exitedNormally = true;
        code = WEXITSTATUS (status);
    }
    else if (WIFSIGNALED (status))
    {
        signalThatEnded = WTERMSIG (status);
    }
    readAvailable();
    return true;
}

bool PluginChildProcess::waitForEnd (int milliseconds)
{
    if (! started())
        return false;
    using Clock = std::chrono::steady_clock;
    const auto deadline = Clock::now() + std::chrono::milliseconds (std::max (0, milliseconds));
    for (;;)
    {
        // Reading comes first: a child blocked on a full pipe cannot end.
        readAvailable();
        if (reapIfEnded())
            return true;
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds> (deadline - Clock::now()).count();
        if (left <= 0)
            return false;
        // Wake for output as it comes, and at least every 10 ms to look at the child.
        const int step = (int) std::min<long long> (left, 10);
        // readAvailable closes the pipe at its end, so a finished pipe leads to the sleep; poll on
        // a hung-up pipe would return at once and make this loop spin.
        if (outputPipe >= 0)
        {
            pollfd entry { outputPipe, POLLIN, 0 };
            ::poll (&entry, 1, step);
        }
        else
        {
            std::this_thread::sleep_for (std::chrono::milliseconds (step));
        }
    }
}

void PluginChildProcess::killGroup()
{
    if (! started() || reaped)
        return;

    ::kill (-pid, SIGKILL);
    siginfo_t info {};
    while (::waitid (P_PID, (id_t) pid, &info, WEXITED | WNOWAIT) != 0 && errno == EINTR)
    {
    }
    ::kill (-pid, SIGKILL);

    int status = 0;
    while (::waitpid (pid, &status, 0) < 0 && errno == EINTR)
    {
    }
    reaped = true;
    if (! stopped)
    {
        // A child that ended by itself just before the kill also counts as not exited: its code is
        // dropped and the signal is 0.
        exitedNormally = false;
        code = -1;
        signalThatEnded = WIFSIGNALED (status) ? WTERMSIG (status) : 0;
    }
    readAvailable();
}
} // namespace tonvik
