#include "App/DetachedProcess.h"

#include <cerrno>
#include <climits>
#include <ctime>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace
{
// The argument texts, built before fork: between fork and exec only async-signal-safe
// calls are allowed, because another thread may have held the allocator's lock.
struct ArgumentVector
{
    explicit ArgumentVector (const juce::StringArray& arguments)
    {
        for (const auto& argument : arguments)
            texts.push_back (argument.toStdString());
        for (auto& text : texts)
            pointers.push_back (text.data());
        pointers.push_back (nullptr);
    }

    char* const* get() const { return const_cast<char* const*> (pointers.data()); }

    std::vector<std::string> texts;
    std::vector<char*> pointers;
};

// In a forked child: standard input, output and error on /dev/null, every other descriptor
// above keep closed.
void detachDescriptors (int keep)
{
    const int devNull = ::open ("/dev/null", O_RDWR);
    if (devNull >= 0)
    {
        ::dup2 (devNull, 0);
        ::dup2 (devNull, 1);
        ::dup2 (devNull, 2);
    }

    if (keep > 2)
    {
        ::syscall (SYS_close_range, 3u, (unsigned) keep - 1, 0u);
        ::syscall (SYS_close_range, (unsigned) keep + 1, ~0u, 0u);
    }
    else
    {
        ::syscall (SYS_close_range, 3u, ~0u, 0u);
    }
}

void napFor200ms()
{
    timespec pause { 0, 200 * 1000 * 1000 };
    ::nanosleep (&pause, nullptr);
}

// In the forked waiter. A process descriptor becomes readable when the process ends, also
// while nobody has reaped it yet; kernels without it are polled.
void waitUntilGone (int processId)
{
    const int pidFd = (int) ::syscall (SYS_pidfd_open, processId, 0);
    if (pidFd >= 0)
    {
        pollfd entry { pidFd, POLLIN, 0 };
        while (::poll (&entry, 1, -1) < 0 && errno == EINTR)
        {
        }
        ::close (pidFd);
        return;
    }

    while (::kill (processId, 0) == 0 || errno == EPERM)
        napFor200ms();
}
} // namespace

namespace DetachedProcess
{
bool start (const juce::StringArray& arguments)
{
    if (arguments.isEmpty() || arguments[0].isEmpty())
        return false;

    const ArgumentVector argv (arguments);

    // The grandchild reports a failed exec through this pipe; a successful exec closes it.
    int status[2];
    if (::pipe2 (status, O_CLOEXEC) != 0)
        return false;

    const pid_t child = ::fork();
    if (child < 0)
    {
        ::close (status[0]);
        ::close (status[1]);
        return false;
    }

    if (child == 0)
    {
        ::setsid();
        // Forking once more leaves the program to init, so it never becomes our zombie.
        const pid_t grandchild = ::fork();
        if (grandchild != 0)
            _exit (grandchild < 0 ? 1 : 0);

        detachDescriptors (status[1]);
        ::execvp (argv.get()[0], argv.get());
        const int error = errno;
        [[maybe_unused]] const auto written = ::write (status[1], &error, sizeof (error));
        _exit (127);
    }

    ::close (status[1]);
    int childStatus = 0;
    while (::waitpid (child, &childStatus, 0) < 0 && errno == EINTR)
    {
    }

    int execError = 0;
    ssize_t got = 0;
    do
        got = ::read (status[0], &execError, sizeof (execError));
    while (got < 0 && errno == EINTR);
    ::close (status[0]);

    const bool childForked = WIFEXITED (childStatus) && WEXITSTATUS (childStatus) == 0;
    return childForked && got == 0;
}

int runToEnd (const juce::StringArray& arguments)
{
    if (arguments.isEmpty() || arguments[0].isEmpty())
        return -1;

    const ArgumentVector argv (arguments);
    const pid_t child = ::fork();
    if (child < 0)
        return -1;

    if (child == 0)
    {
        detachDescriptors (-1);
        ::execvp (argv.get()[0], argv.get());
        _exit (127);
    }

    int status = 0;
    while (::waitpid (child, &status, 0) < 0)
        if (errno != EINTR)
            return -1;
    if (! WIFEXITED (status))
        return -1;
    // 127 is what the child gives when the program could not be executed at all.
    return WEXITSTATUS (status) == 127 ? -1 : WEXITSTATUS (status);
}

bool startAfterExitOf (int processId, const juce::StringArray& arguments)
{
    if (arguments.isEmpty() || ! juce::File::isAbsolutePath (arguments[0]))
        return false;

    const ArgumentVector argv (arguments);

    const pid_t waiter = ::fork();
    if (waiter < 0)
        return false;

    if (waiter == 0)
    {
        // Its own session: the end of our terminal or process group must not take it along.
        ::setsid();
        detachDescriptors (-1);
        waitUntilGone (processId);
        ::execv (argv.get()[0], argv.get());
        _exit (127);
    }

    return true;
}
} // namespace DetachedProcess
