#pragma once

#include <juce_core/juce_core.h>

#include <memory>

namespace tonvik
{
/** Keeps a job thread that did not end when its owner stopped waiting for it (its probe child
    may take longer): it runs on by itself and is deleted at a later call once it has ended. The
    owner goes on at once and must have told the job beforehand to touch nothing of it any more. */
void keepUntilEnded (std::unique_ptr<juce::Thread> job);

/** Ends an owner's job thread: asks it to exit and waits up to `waitMs`; then deletes it, or
    tells it to leave (to touch nothing of its owner from now on) and keeps it until it ends. */
template <typename Job>
void retireJob (std::unique_ptr<Job>& job, int waitMs)
{
    if (job == nullptr)
        return;
    job->signalThreadShouldExit();
    if (job->waitForThreadToExit (waitMs))
    {
        job.reset();
        return;
    }
    job->leave();
    keepUntilEnded (std::move (job));
}
} // namespace tonvik
