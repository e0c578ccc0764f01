#pragma once

#include "FilterStudio/StudioData.h"
#include "Library/Database/TonvikDatabase.h"

#include <juce_core/juce_core.h>

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

/** The thread "Tonvik Filterstudio" that reads and builds the Filter studio snapshot, so that
    the message thread never waits for the library. It reads on a reader connection of its
    own, kept open between loads that succeed, and serves one load at a time. Every load
    carries the generation its owner wants now; a load overtaken by a newer generation
    (through load or cancel) stops at once, since its running statement is interrupted, and
    delivers nothing.

    load, cancel and the destructor belong to the message thread; `done` is called there
    through a posted call, which keeps the snapshot alive until it has run. */
class StudioLoader : public juce::Thread
{
public:
    using Done = std::function<void (std::int32_t generation, std::shared_ptr<StudioData> snapshot, juce::String error)>;

    /** Starts nothing and opens nothing. */
    StudioLoader (juce::File databaseFile, Done done);

    /** Returns once the thread has ended, interrupting a long statement every 20 ms. */
    ~StudioLoader() override;

    /** Asks for a load under the generation with the grouping switch; a running load of
        another generation is abandoned. */
    void load (std::int32_t generation, bool grouped);

    /** Abandons a running load without asking for another. */
    void cancel (std::int32_t generation);

    /** Lets the thread free a snapshot the owner no longer needs, before its next read:
        taking a whole library's snapshot apart would hold up the message thread. */
    void discard (std::shared_ptr<StudioData> snapshot);

    /** The thread should end, or the generation is no longer the one asked for. */
    bool stale (std::int32_t generation) const;

    bool connectionOpenForTest();

    static constexpr int interruptStepMs = 20;

private:
    void run() override;
    void interruptRunning();

    const juce::File databaseFile;
    const Done done;

    /** Guards the connection's open state, `pending`, `grouped` and changes of `generation`;
        never held during a query, so that an interrupt always gets through. */
    juce::CriticalSection lock;
    TonvikDatabase connection;
    std::atomic<std::int32_t> generation { 0 };
    bool pending = false;
    bool grouped = true;
    std::vector<std::shared_ptr<StudioData>> discarded;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (StudioLoader)
};
