/*
 * Reads the library and computes the figures of the latest request, either on its own thread or
 * directly in the caller. A request overwrites the one before it, workStep picks up the newest,
 * and the result goes to onDone, so an overtaken request may get no answer. The library is kept
 * between requests and read again only after a load. The lock guards the request, its filter and
 * the pending flag, as well as the opening, closing and interrupting of the reader.
 */
#include "MusicDna/DnaLoader.h"

#include "Core/Bytes/ThreadName.h"

#include <juce_events/juce_events.h>

namespace
{
constexpr int interruptStepMs = 20;
}

DnaLoader::DnaLoader (juce::File file, Done done, bool inline_)
    : juce::Thread ("Tonvik Musik-DNA"), databaseFile (std::move (file)), onDone (std::move (done)), runInline (inline_)
{
}

DnaLoader::~DnaLoader()
{
    // Cleared first, so that a result already queued on the message thread no longer calls onDone.
    alive->store (false);
    signalThreadShouldExit();
    notify();
    // Interrupts again after each 20 ms wait, because a read may begin after an earlier interrupt.
    while (! waitForThreadToExit (interruptStepMs))
    {
        const juce::ScopedLock held (lock);
        if (reader.isOpen())
            reader.interrupt();
    }
}

void DnaLoader::ask (std::int32_t newRequest, DnaFilter newFilter, bool invalidate)
{
    const juce::ScopedLock held (lock);
    request = newRequest;
    filter = std::move (newFilter);
    pending = true;
    if (! invalidate)
        return;
    // Marks the held library as outdated and stops a read under way. A mere filter change leaves
    // before this and lets the read finish.
    ++libraryRequests;
    if (reader.isOpen())
        reader.interrupt();
}

void DnaLoader::load (std::int32_t newRequest, DnaFilter newFilter)
{
    ask (newRequest, std::move (newFilter), true);
    start();
}

void DnaLoader::setFilter (std::int32_t newRequest, DnaFilter newFilter)
{
    ask (newRequest, std::move (newFilter), false);
    start();
}

bool DnaLoader::isPending()
{
    const juce::ScopedLock held (lock);
    return pending;
}

void DnaLoader::start()
{
    if (! runInline)
    {
        if (! isThreadRunning())
            startThread();
        notify();
        return;
    }

    // A call from inside onDone ends here; the outer loop sees the pending flag and serves it
    // without recursion.
    if (busy)
        return;
    busy = true;
    // A request made from inside onDone is served by this loop.
    while (isPending())
        if (auto result = workStep(); result && onDone)
            onDone (result->request, std::move (result->figures), result->error);
    busy = false;
}

std::optional<DnaLoader::Result> DnaLoader::workStep()
{
    std::int32_t asked = 0;
    {
        const juce::ScopedLock held (lock);
        // Cleared before the read, so a request that arrives meanwhile sets it again and is not
        // lost.
        pending = false;
        asked = libraryRequests.load();
        if (! reader.isOpen() && ! reader.open (databaseFile, TonvikDatabase::Role::Reader))
            return Result { request, nullptr, "could not read projects | " + reader.lastError };
    }

    if (library == nullptr || libraryRequest != asked)
    {
        auto fresh = std::make_shared<DnaLibrary>();
        const auto overtaken = [this, asked] { return threadShouldExit() || libraryRequests.load() != asked; };
        const auto error = readDnaLibrary (reader, *fresh, overtaken);
        // Tested before the error, so a read cut short by a newer load or by shutdown is dropped
        // without reporting a failure.
        if (overtaken())
        {
            const juce::ScopedLock held (lock);
            reader.close();
            return std::nullopt;
        }
        if (error.isNotEmpty())
        {
            const juce::ScopedLock held (lock);
            reader.close();
            return Result { request, nullptr, error };
        }
        library = std::move (fresh);
        libraryRequest = asked;
    }

    std::int32_t answered = 0;
    DnaFilter filterCopy;
    {
        // Takes the request anew, since the filter may have changed during the read. If load asks
        // as 1 and setFilter as 2 meanwhile, one answer goes out, numbered 2.
        const juce::ScopedLock held (lock);
        // A newer load is pending and reads again.
        if (libraryRequests.load() != libraryRequest)
            return std::nullopt;
        answered = request;
        filterCopy = filter;
        pending = false;
    }
    // Computed outside the lock, so new requests need not wait for it.
    return Result { answered, std::make_shared<const DnaFigures> (dnaFiguresFor (*library, filterCopy)), {} };
}

void DnaLoader::run()
{
    tonvik::nameThisThread (getThreadName().toStdString());
    while (! threadShouldExit())
    {
        if (! isPending())
        {
            wait (-1);
            continue;
        }
        auto result = workStep();
        if (! result || threadShouldExit())
            continue;
        // Carries its own copies of the flag and the callback, so it touches no member of a loader
        // that may be gone by then.
        juce::MessageManager::callAsync ([flag = alive, done = onDone, result = std::move (*result)]() mutable
        {
            if (flag->load() && done)
                done (result.request, std::move (result.figures), result.error);
        });
    }
    const juce::ScopedLock held (lock);
    reader.close();
}
