#pragma once

#include <juce_core/juce_core.h>

/** Starts programs that live on by themselves: no shell ever sees the arguments, the child
    gets a session of its own, its standard output and error go nowhere, and it inherits no
    open file of ours (the library, the log, the display connection).
*/
namespace DetachedProcess
{
/** Starts arguments[0] (a path, or a name looked up in PATH) with the rest as its
    arguments. True when the program was started; this process never waits for it. */
bool start (const juce::StringArray& arguments);

/** Runs arguments[0] (a path, or a name looked up in PATH) with the rest as its arguments,
    detached from our descriptors as start() does, and waits for it to end. Its exit code, or
    -1 when it could not be started or was ended by a signal. Blocks for as long as the
    program runs, so never on the message thread. */
int runToEnd (const juce::StringArray& arguments);

/** Starts arguments[0] (a path) once the process processId has ended, however long that
    takes; the wait ends the moment that process is gone, zombie or not. True when the waiting
    helper was started; whether the program itself can start is known only then. */
bool startAfterExitOf (int processId, const juce::StringArray& arguments);
} // namespace DetachedProcess
