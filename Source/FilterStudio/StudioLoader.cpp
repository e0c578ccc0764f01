/*
 * Runs snapshot loads on a thread that sleeps until load, discard or the destructor notifies it. A
 * request is left in fields under the lock; run() takes it, reads on the connection without the
 * lock, builds the result and posts it to the message thread. Between these steps it compares the
 * generation it took with the current one and drops the work if they differ.
 */
#include "FilterStudio/StudioLoader.h"

#include "Core/Bytes/ThreadName.h"

#include <juce_events/juce_events.h>

StudioLoader::StudioLoader (juce::File file, Done onDone)
    : juce::Thread ("Tonvik Filterstudio"), databaseFile (std::move (file)), done (std::move (onDone))
{
}

StudioLoader::~StudioLoader()
{
    signalThreadShouldExit();
    notify();
    // The interrupt is repeated after each timed-out wait, as the thread may have begun another
    // statement since the last one.
    while (! waitForThreadToExit (interruptStepMs))
        interruptRunning();
}

void StudioLoader::interruptRunning()
{
    const juce::ScopedLock held (lock);
    if (connection.isOpen())
        connection.interrupt();
}

void StudioLoader::load (std::int32_t newGeneration, bool newGrouped)
{
    {
        const juce::ScopedLock held (lock);
        // The generation changes before the interrupt, so a read that fails because of it already
        // counts as stale and its error is not delivered.
        generation = newGeneration;
        grouped = newGrouped;
        pending = true;
        if (connection.isOpen())
            connection.interrupt();
    }
    if (! isThreadRunning())
        startThread();
    notify();
}

void StudioLoader::cancel (std::int32_t newGeneration)
{
    const juce::ScopedLock held (lock);
    generation = newGeneration;
    // Drops a request the thread has not yet taken; the interrupt below deals with one that is
    // running.
    pending = false;
    if (connection.isOpen())
        connection.interrupt();
}

void StudioLoader::discard (std::shared_ptr<StudioData> snapshot)
{
    {
        const juce::ScopedLock held (lock);
        discarded.push_back (std::move (snapshot));
    }
    if (! isThreadRunning())
        startThread();
    notify();
}

bool StudioLoader::stale (std::int32_t asked) const
{
    return threadShouldExit() || generation.load() != asked;
}

bool StudioLoader::connectionOpenForTest()
{
    const juce::ScopedLock held (lock);
    return connection.isOpen();
}

void StudioLoader::run()
{
    tonvik::nameThisThread (getThreadName().toStdString());
    while (! threadShouldExit())
    {
        std::int32_t asked = 0;
        bool groupedAsked = true;
        juce::String error;
        std::vector<std::shared_ptr<StudioData>> toFree;
        {
            const juce::ScopedLock held (lock);
            toFree.swap (discarded);
        }
        // Snapshots are freed here, outside the lock, so that a caller of load, cancel or discard
        // doesn't wait for it.
        toFree.clear();
        {
            const juce::ScopedLock held (lock);
            if (! pending)
            {
                // The lock must be free while the thread sleeps, or no caller could file a
                // request. A notify that comes just before the wait is kept by the thread's event
                // and ends the wait at once.
                const juce::ScopedUnlock released (lock);
                wait (-1);
                continue;
            }
            // The flag, the generation and the grouping are taken in one hold of the lock, so they
            // belong to the same request.
            pending = false;
            asked = generation.load();
            groupedAsked = grouped;
            if (! connection.isOpen() && ! connection.open (databaseFile, TonvikDatabase::Role::Reader))
                error = "could not read clips | " + connection.lastError;
        }

        auto snapshot = std::make_shared<StudioData>();
        bool keepOpen = false;
        if (error.isEmpty())
        {
            error = readStudioData (connection, *snapshot, [this, asked] { return stale (asked); });
            // A failed or overtaken read closes the connection; the next load opens it again.
            keepOpen = error.isEmpty() && ! stale (asked);
        }
        if (! keepOpen)
        {
            const juce::ScopedLock held (lock);
            connection.close();
        }

        if (stale (asked))
            continue;
        if (error.isEmpty())
            buildStudioData (*snapshot, groupedAsked);
        if (stale (asked))
            continue;
        // The call holds its own copy of the callback and does not touch the loader, which may be
        // gone by the time it runs. The generation goes along so that the receiver can compare it
        // with its current one.
        juce::MessageManager::callAsync ([onDone = done, asked, snapshot = std::move (snapshot), error]() mutable
        {
            if (onDone)
                onDone (asked, std::move (snapshot), error);
        });
    }
    const juce::ScopedLock held (lock);
    connection.close();
}
