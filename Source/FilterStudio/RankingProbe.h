#pragma once

#include "Core/Bytes/ThreadName.h"

#include <juce_core/juce_core.h>

#include <atomic>
#include <functional>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

namespace tonvik
{
/** The one worker thread behind a similar list: it ranks the rows of the whole library against
    one source item, so that the message thread never waits for the comparison. The owner (on
    the message thread) submits under a generation, polls resultFor on its timer and cancels by
    reloading with a new generation; nothing is ever posted back. The rows are shared read-only
    through a pointer and never copied. A computation overtaken by a newer generation is told
    to stop through the stop test it hands the ranking, and its answer is dropped. */
template <typename Source, typename Row, typename Hit>
class RankingProbe
{
public:
    using Rows = std::shared_ptr<const std::vector<Row>>;
    using Stop = std::function<bool()>;
    using Rank = std::function<std::vector<Hit> (const Source&, const std::vector<Row>&, const Stop&)>;

    /** Starts the worker, named threadName, at once. */
    RankingProbe (const juce::String& threadName, Rank rankRows) : rank (std::move (rankRows)), worker (*this, threadName)
    {
        worker.startThread();
    }

    /** Tells the worker to stop and waits for it without a time limit. */
    ~RankingProbe()
    {
        worker.signalThreadShouldExit();
        wake.signal();
        worker.stopThread (-1);
    }

    /** Makes the generation current and drops a waiting request and a kept result. */
    void reload (int newGeneration)
    {
        const juce::ScopedLock hold (lock);
        generation.store (newGeneration);
        pending = false;
        ready = false;
        result.clear();
    }

    /** Asks for the ranking of source over rows; ignored unless the generation is current. */
    void submit (int forGeneration, Source source, Rows rows)
    {
        {
            const juce::ScopedLock hold (lock);
            if (forGeneration != generation.load())
                return;
            requestSource = std::move (source);
            requestRows = std::move (rows);
            pending = true;
            ready = false;
        }
        wake.signal();
    }

    /** A copy of the finished answer of that generation; it stays for further asks. */
    std::optional<std::vector<Hit>> resultFor (int forGeneration) const
    {
        const juce::ScopedLock hold (lock);
        if (! ready || resultGeneration != forGeneration)
            return std::nullopt;
        return result;
    }

    /** A ranking runs on the worker right now (for measuring how quickly a reload ends it). */
    bool ranking() const noexcept { return busy.load(); }

private:
    class Worker final : public juce::Thread
    {
    public:
        Worker (RankingProbe& ownerProbe, const juce::String& name) : juce::Thread (name), owner (ownerProbe) {}

        void run() override
        {
            tonvik::nameThisThread (getThreadName().toStdString());
            while (! threadShouldExit())
                if (! owner.runOne (*this))
                    owner.wake.wait (200);
        }

    private:
        RankingProbe& owner;
    };

    /** False when nothing was waiting. */
    bool runOne (const juce::Thread& thread)
    {
        Source source {};
        Rows rows;
        int asked = 0;
        {
            const juce::ScopedLock hold (lock);
            if (! pending)
                return false;
            source = requestSource;
            rows = requestRows;
            asked = generation.load();
            busy.store (true);
        }

        std::vector<Hit> hits;
        if (rows != nullptr)
            hits = rank (source, *rows, [this, &thread, asked]
                         { return thread.threadShouldExit() || generation.load() != asked; });

        const juce::ScopedLock hold (lock);
        busy.store (false);
        if (generation.load() == asked)
        {
            result = std::move (hits);
            resultGeneration = asked;
            ready = true;
            pending = false;
        }
        return true;
    }

    const Rank rank;
    mutable juce::CriticalSection lock;
    juce::WaitableEvent wake;
    std::atomic<int> generation { 0 };
    std::atomic<bool> busy { false };
    bool pending = false;
    Source requestSource {};
    Rows requestRows;
    bool ready = false;
    int resultGeneration = 0;
    std::vector<Hit> result;
    Worker worker;

    JUCE_DECLARE_NON_COPYABLE (RankingProbe)
};
} // namespace tonvik
