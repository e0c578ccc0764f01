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

/** Starts arguments[0] (a path) once the process processId has ended, however long that
    takes; the wait ends the moment that process is gone, zombie or not. True when the waiting
    helper was started; whether the program itself can start is known only then. */
bool startAfterExitOf (int processId, const juce::StringArray& arguments);
} // namespace DetachedProcess
