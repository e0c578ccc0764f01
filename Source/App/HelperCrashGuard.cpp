#include "App/HelperCrashGuard.h"

#include <csignal>
#include <cstdlib>
#include <exception>
#include <initializer_list>
#include <unistd.h>

namespace
{
[[noreturn]] void endAfterException()
{
    std::_Exit (HelperCrashGuard::exceptionExitCode);
}

// Only _exit is safe here: the signal may have hit in the middle of malloc or stdio.
extern "C" void endAfterSignal (int)
{
    _exit (HelperCrashGuard::signalExitCode);
}
} // namespace

void installHelperCrashGuard()
{
    std::set_terminate (endAfterException);

    struct sigaction action {};
    action.sa_handler = endAfterSignal;
    sigemptyset (&action.sa_mask);
    action.sa_flags = 0;

    for (const int signalNumber : { SIGABRT, SIGSEGV, SIGBUS, SIGILL, SIGFPE, SIGTRAP })
        sigaction (signalNumber, &action, nullptr);
}
