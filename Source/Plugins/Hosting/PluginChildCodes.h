#pragma once

/** The exit codes of the program's plugin child modes, as their parents read them. */
namespace tonvik::PluginChildCode
{
inline constexpr int done = 0;
/** A wrong argument count, or the job failed. */
inline constexpr int failed = 1;
/** The Audio Unit host does not accept the identifier. */
inline constexpr int notAccepted = 2;
/** Ended by the render watchdog. */
inline constexpr int watchdog = 3;
/** An exception that nothing caught. */
inline constexpr int uncaughtException = 70;
/** A fatal signal. */
inline constexpr int fatalSignal = 71;
} // namespace tonvik::PluginChildCode
