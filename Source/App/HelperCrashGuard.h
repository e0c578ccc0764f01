#pragma once

#include "Plugins/Hosting/PluginChildCodes.h"

/** Turns a crash inside a child-process job into a fixed exit code, so that the parent can
    tell a plugin that crashed from one that merely failed: an exception that nothing caught
    ends the process with 70, a fatal signal (SIGABRT, SIGSEGV, SIGBUS, SIGILL, SIGFPE,
    SIGTRAP) with 71. Neither runs exit handlers or flushes buffers. Installed once, first
    thing in every child mode; never in the windowed application.
*/
void installHelperCrashGuard();

namespace HelperCrashGuard
{
inline constexpr int exceptionExitCode = tonvik::PluginChildCode::uncaughtException;
inline constexpr int signalExitCode = tonvik::PluginChildCode::fatalSignal;
} // namespace HelperCrashGuard
