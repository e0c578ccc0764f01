/*
 * Asks the current pool job first, then the calling thread's own exit flag.
 */
#include "Library/Database/JobStop.h"

#include <juce_core/juce_core.h>

bool thisJobAskedToStop()
{
    if (auto* job = juce::ThreadPoolJob::getCurrentThreadPoolJob())
        if (job->shouldExit())
            return true;
    return juce::Thread::currentThreadShouldExit();
}
