/*
 * Runs one job on its own thread and posts the completion it returns to the message thread,
 * guarded by a flag that outlives the lookup.
 */
#include "App/Project/SampleChoiceLookup.h"

#include "Core/Bytes/ThreadName.h"

#include <juce_events/juce_events.h>

SampleChoiceLookup::SampleChoiceLookup (Job jobToRun) : juce::Thread ("Tonvik-SampleChoiceLookup"), job (std::move (jobToRun))
{
    // The members are set by now, which matters because run() may begin at once.
    startThread();
}

SampleChoiceLookup::~SampleChoiceLookup()
{
    // Set first, so that a completion already in the message queue finds the flag and does
    // nothing.
    gone->exchange (true);
    signalThreadShouldExit();
    // Waits without a time limit, so a job that does not poll shouldStop holds up the owner.
    stopThread (-1);
    job = nullptr;
}

void SampleChoiceLookup::run()
{
    tonvik::nameThisThread (getThreadName().toStdString());
    auto completion = job ([this] { return threadShouldExit(); });
    if (threadShouldExit() || ! completion)
        return;

    // The shared flag is captured instead of this, because the lookup may be gone when the message
    // arrives.
    juce::MessageManager::callAsync ([flag = gone, done = std::move (completion)]
                                     {
                                         if (! flag->load())
                                             done();
                                     });
}
