#include "App/HeldJob.h"

#include <juce_events/juce_events.h>

namespace
{
/** Lets go of a job anywhere but on its own thread, where that could delete the thread from
    within itself; there (the message loop is gone and the program ends) the job is left as it is. */
struct JobHold
{
    std::shared_ptr<HeldJob> job;

    ~JobHold()
    {
        if (job != nullptr && juce::Thread::getCurrentThread() == job.get())
            new std::shared_ptr<HeldJob> (std::move (job));
    }
};
} // namespace

HeldJob::HeldJob (const juce::String& threadName, std::function<void()> b, std::function<void()> c)
    : juce::Thread (threadName), body (std::move (b)), completion (std::move (c))
{
}

HeldJob::~HeldJob()
{
    // Only the message thread lets go of the last hold, at most a moment before run() returns.
    stopThread (-1);
}

bool HeldJob::startHeld (std::shared_ptr<HeldJob> self)
{
    held = std::move (self);
    if (startThread())
        return true;
    held.reset();
    return false;
}

void HeldJob::run()
{
    if (body)
        body();
    auto hold = std::make_shared<JobHold>();
    hold->job = std::move (held);
    juce::MessageManager::callAsync ([hold = std::move (hold), done = std::move (completion)]
    {
        if (done)
            done();
    });
}
