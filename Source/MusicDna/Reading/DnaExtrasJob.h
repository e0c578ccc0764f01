#pragma once

#include "Library/Database/TonvikDatabase.h"
#include "MusicDna/Reading/DnaExtrasRead.h"

#include <juce_core/juce_core.h>

#include <atomic>
#include <functional>
#include <memory>
#include <vector>

/** Reads the song extras in the background on a reader connection of its own, opened for the
    read and closed after it, so that the describe dialog opens at once. Used once.

    The result reaches `onDone` as one call posted to the message thread, which does nothing
    when the job was destroyed first. Destroying the job cancels it: a running query is
    interrupted and the destructor returns within about 20 ms of it. */
class DnaExtrasJob : public juce::Thread
{
public:
    using Done = std::function<void (std::vector<DnaSongExtras> extras, juce::String error)>;

    /** Starts the thread; with `runInline` it reads on the calling thread instead and has
        called `onDone` when the constructor returns. */
    DnaExtrasJob (juce::File databaseFile, std::vector<DnaSongRef> songs, Done onDone, bool runInline = false);

    ~DnaExtrasJob() override;

    void run() override;

private:
    /** Opens the connection, reads and closes it; "could not open | " and the reason when the
        library cannot be opened. */
    void read (std::vector<DnaSongExtras>& extras, juce::String& error);

    const juce::File file;
    const std::vector<DnaSongRef> songs;
    const Done onDone;

    /** Outlives the job inside a posted call that has not run yet. */
    const std::shared_ptr<std::atomic<bool>> cancelled = std::make_shared<std::atomic<bool>> (false);

    /** Makes opening and closing the connection exclusive with the interrupt. */
    juce::CriticalSection lock;
    TonvikDatabase database;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (DnaExtrasJob)
};
