/*
 * Runs one opening job on a worker thread and lets a timer on the message thread hand over its
 * outcome. run() stores the text and then raises an atomic flag; the tick that sees the flag ends
 * any wait first and reports last.
 */
#include "Library/Places/LibraryStart.h"

#include "Core/Bytes/ThreadName.h"

namespace
{
double nowSeconds()
{
    return juce::Time::getMillisecondCounterHiRes() / 1000.0;
}
} // namespace

LibraryStart::LibraryStart (std::function<juce::String()> job, std::function<void (const juce::String&)> done,
                            double delay, Listener* startListener)
    : juce::Thread ("Tonvik library start"), openJob (std::move (job)), onDone (std::move (done)), delaySeconds (delay),
      listener (startListener)
{
}

LibraryStart::~LibraryStart()
{
    stopTimer();
    // Never ended by force: the opening may be in the middle of a schema climb.
    waitForThreadToExit (-1);
}

void LibraryStart::start()
{
    startSeconds = nowSeconds();
    if (! startThread())
        run();
    // Needed after a run() on this thread too, since only a tick delivers the result.
    startTimerHz (30);
}

void LibraryStart::run()
{
    tonvik::nameThisThread (getThreadName().toStdString());
    result = openJob ? openJob() : juce::String();
    // Set after result is complete: the timer reads result without a lock once it sees this flag.
    finished = true;
}

void LibraryStart::timerCallback()
{
    if (finished && ! reported)
    {
        stopTimer();
        if (waiting && listener != nullptr)
            listener->libraryStartWaitEnded();
        waiting = false;
        reported = true;
        if (onDone)
            onDone (result);
        return;
    }

    const double elapsed = nowSeconds() - startSeconds;
    if (elapsed < delaySeconds)
        return;
    waiting = true;
    if (listener != nullptr)
        listener->libraryStartWaiting (elapsed);
}
