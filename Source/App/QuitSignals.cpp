#include "App/QuitSignals.h"

#include <juce_events/juce_events.h>

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <unistd.h>

namespace
{
// A signal handler may only write to a pipe; the message loop watches its other end.
int wakeRead = -1;
int wakeWrite = -1;
bool listening = false;
std::function<void()> callback;

extern "C" void noteQuitSignal (int)
{
    const int savedErrno = errno;
    const char byte = 'q';
    [[maybe_unused]] const auto written = ::write (wakeWrite, &byte, 1);
    errno = savedErrno;
}

void drain (int fd)
{
    char buffer[64];
    while (::read (fd, buffer, sizeof (buffer)) > 0)
    {
    }
}
} // namespace

namespace QuitSignals
{
void install (std::function<void()> onQuitRequest)
{
    callback = std::move (onQuitRequest);

    // The pipe and the handlers stay for the whole process: a signal may arrive at any time.
    if (wakeRead < 0)
    {
        int ends[2];
        if (::pipe2 (ends, O_CLOEXEC | O_NONBLOCK) != 0)
            return;
        wakeRead = ends[0];
        wakeWrite = ends[1];

        struct sigaction action {};
        action.sa_handler = noteQuitSignal;
        sigemptyset (&action.sa_mask);
        action.sa_flags = SA_RESTART;
        sigaction (SIGTERM, &action, nullptr);
        sigaction (SIGINT, &action, nullptr);
    }

    if (! listening)
    {
        juce::LinuxEventLoop::registerFdCallback (wakeRead, [] (int fd)
                                                  {
                                                      drain (fd);
                                                      if (callback)
                                                          callback();
                                                  });
        listening = true;
    }
}

void remove()
{
    if (listening)
        juce::LinuxEventLoop::unregisterFdCallback (wakeRead);
    listening = false;
    callback = nullptr;
}
} // namespace QuitSignals
