/*
 * Runs master look-ups on a worker thread that shares the queue, the open keys, the results and
 * the folder cache with the callers under one lock. A submitted key stays open from queueing until
 * its look-up finishes, and the generation in the key decides whether the answer is still wanted.
 * The lock is not held during disk work.
 */
#include "ViewModel/PlayableProbe.h"

class PlayableProbe::Worker final : public juce::Thread
{
public:
    explicit Worker (PlayableProbe& owner) : juce::Thread ("PlayableProbe"), probe (owner) {}

    void run() override
    {
        while (! threadShouldExit())
        {
            Request request;
            if (! probe.takeNext (request))
            {
                // The event resets itself after a wait and remembers a signal sent beforehand, so
                // a submit between the empty check and this wait is not missed.
                probe.wake.wait (1000);
                continue;
            }
            const auto result = MasterSearch::lookUp (juce::File (request.projectFile), request.chosenFile,
                                                      [this] (const juce::File& folder) { return probe.cachedListing (folder); });
            probe.finish (request, result);
        }
    }

private:
    PlayableProbe& probe;
};

PlayableProbe::PlayableProbe() : wake (false)
{
    worker = std::make_unique<Worker> (*this);
    // Started last, since the worker uses the lock, the queue and the event at once.
    worker->startThread();
}

PlayableProbe::~PlayableProbe()
{
    stop();
    // The worker holds a reference to this object, so it must have ended before the members are
    // destroyed.
    worker->waitForThreadToExit (-1);
}

void PlayableProbe::stop()
{
    // The flag is set before the signal, so a worker woken from its wait sees it and leaves the
    // loop.
    worker->signalThreadShouldExit();
    wake.signal();
}

void PlayableProbe::reload (int newGeneration)
{
    const juce::ScopedLock held (lock);
    generation = newGeneration;
    queue.clear();
    results.clear();
    folderCache.clear();
    open.clear();
    // The look-up in hand is no longer in the queue; its key is put back so that hasOpen still
    // reports it until finish erases it.
    if (active)
        open.insert (*active);
}

bool PlayableProbe::submit (int requestGeneration, const juce::String& uid, const juce::File& projectFile,
                            const juce::String& chosenFile)
{
    {
        const juce::ScopedLock held (lock);
        const Key key { requestGeneration, uid };
        if (requestGeneration != generation || open.count (key) != 0 || results.count (key) != 0)
            return false;
        queue.push_back ({ requestGeneration, uid, projectFile.getFullPathName(), chosenFile });
        open.insert (key);
    }
    wake.signal();
    return true;
}

std::optional<PlayableProbe::Result> PlayableProbe::resultFor (int requestGeneration, const juce::String& uid) const
{
    const juce::ScopedLock held (lock);
    if (const auto found = results.find ({ requestGeneration, uid }); found != results.end())
        return found->second;
    return std::nullopt;
}

bool PlayableProbe::hasOpen (int requestGeneration) const
{
    const juce::ScopedLock held (lock);
    // Keys sort by generation first, then uid, so the first key not below an empty uid shows
    // whether the generation has any.
    const auto first = open.lower_bound ({ requestGeneration, juce::String() });
    return first != open.end() && first->first == requestGeneration;
}

int PlayableProbe::folderReadCount() const
{
    const juce::ScopedLock held (lock);
    return folderReads;
}

bool PlayableProbe::takeNext (Request& request)
{
    const juce::ScopedLock held (lock);
    if (queue.empty())
        return false;
    request = std::move (queue.front());
    queue.pop_front();
    // Set under the same lock as the pop, so reload never finds a request that is neither queued
    // nor active.
    active = Key { request.generation, request.uid };
    return true;
}

void PlayableProbe::finish (const Request& request, const Result& result)
{
    const juce::ScopedLock held (lock);
    const Key key { request.generation, request.uid };
    if (request.generation == generation)
        results.try_emplace (key, result);
    open.erase (key);
    active.reset();
}

PlayableProbe::FolderListing PlayableProbe::cachedListing (const juce::File& folder)
{
    const auto path = folder.getFullPathName();
    std::int32_t readFor = 0;
    {
        const juce::ScopedLock held (lock);
        if (const auto cached = folderCache.find (path); cached != folderCache.end())
            return cached->second;
        ++folderReads;
        readFor = generation;
    }
    // Listed outside the lock: a slow disk must never hold up the message thread.
    auto listing = MasterSearch::readFolder (folder);
    const juce::ScopedLock held (lock);
    // If a reload came during the listing, the caller still gets it, but the new generation's
    // cache does not.
    if (generation == readFor)
        folderCache.try_emplace (path, listing);
    return listing;
}
