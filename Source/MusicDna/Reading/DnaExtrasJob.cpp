/*
 * Runs readDnaExtras on a thread, or inside the constructor, and hands the result to one callback.
 * On destruction a shared flag is set first, which silences a result already posted to the message
 * thread; then the running query is interrupted until the thread ends.
 */
#include "MusicDna/Reading/DnaExtrasJob.h"

#include "Core/Bytes/ThreadName.h"

#include <juce_events/juce_events.h>

namespace
{
constexpr int interruptStepMs = 20;
}

DnaExtrasJob::DnaExtrasJob (juce::File databaseFile, std::vector<DnaSongRef> songsToRead, Done done, bool runInline)
    : juce::Thread ("Tonvik Musik-DNA extras"), file (std::move (databaseFile)), songs (std::move (songsToRead)),
      onDone (std::move (done))
{
    if (! runInline)
    {
        startThread();
        return;
    }

    std::vector<DnaSongExtras> extras;
    juce::String error;
    read (extras, error);
    if (onDone)
        onDone (std::move (extras), error);
}

DnaExtrasJob::~DnaExtrasJob()
{
    cancelled->exchange (true);
    signalThreadShouldExit();
    // Interrupting is repeated because an interrupt stops only statements running at that moment;
    // the job may start its next one just afterwards.
    while (! waitForThreadToExit (interruptStepMs))
    {
        const juce::ScopedLock held (lock);
        if (database.isOpen())
            database.interrupt();
    }
}

void DnaExtrasJob::read (std::vector<DnaSongExtras>& extras, juce::String& error)
{
    {
        const juce::ScopedLock held (lock);
        if (! database.open (file, TonvikDatabase::Role::Reader))
        {
            error = "could not open | " + database.lastError;
            return;
        }
    }

    // The lock is not held here, or the destructor could not interrupt the query.
    error = readDnaExtras (database, songs, extras, [this] { return threadShouldExit(); });

    const juce::ScopedLock held (lock);
    database.close();
}

void DnaExtrasJob::run()
{
    tonvik::nameThisThread (getThreadName().toStdString());
    std::vector<DnaSongExtras> extras;
    juce::String error;
    read (extras, error);
    if (threadShouldExit())
        return;

    // The call captures copies rather than the job, which may be gone when it runs.
    juce::MessageManager::callAsync ([flag = cancelled, done = onDone, extras = std::move (extras), error]() mutable
    {
        if (! flag->load() && done)
            done (std::move (extras), error);
    });
}
