#pragma once

#include <juce_core/juce_core.h>

#include <atomic>
#include <functional>
#include <memory>

/** One slow look for sample files (a walk of the sample folders, or of the folder of a file
    the user chose) on a thread of its own, named "Tonvik-SampleChoiceLookup", whose answer is
    handed to the message thread.

    The job runs once, on the lookup thread, with a should-stop function it must poll in its
    loops; it works on copies only and returns a completion that carries its result by value
    (or an empty one to post nothing). The completion runs on the message thread unless the
    lookup was destroyed first: destroying the object is how its owner cancels it, and no
    completion of a destroyed lookup ever runs. Created and destroyed on the message thread. */
class SampleChoiceLookup final : private juce::Thread
{
public:
    using Completion = std::function<void()>;
    using Job = std::function<Completion (const std::function<bool()>& shouldStop)>;

    /** Starts the thread at once. */
    explicit SampleChoiceLookup (Job job);

    /** Withdraws a posted completion, asks the job to stop and waits for the thread. */
    ~SampleChoiceLookup() override;

    /** The thread has not ended yet (its completion, if any, is posted once this is false). */
    bool isRunning() const { return isThreadRunning(); }

private:
    void run() override;

    Job job;
    std::shared_ptr<std::atomic<bool>> gone = std::make_shared<std::atomic<bool>> (false);

    JUCE_DECLARE_NON_COPYABLE (SampleChoiceLookup)
};
