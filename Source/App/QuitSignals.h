#pragma once

#include <functional>

/** The system's way of asking a program to quit here: SIGTERM (log-out, shutdown, a session
    manager) and SIGINT (Ctrl+C in a terminal). Both reach the given function on the message
    thread, so they take the same path as the window's close button and still wait for the
    library's writes.
*/
namespace QuitSignals
{
/** Installs the handlers; the message loop must exist. A second call replaces the function. */
void install (std::function<void()> onQuitRequest);

/** Stops listening; the signals keep their handlers but no longer reach anybody. */
void remove();
} // namespace QuitSignals
