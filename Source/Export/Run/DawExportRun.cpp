/*
 * Runs one export on a background thread and lets other threads poll it. The request is filled in
 * the constructor and not changed afterwards, so it is read without the lock; the hook, the
 * progress and the result are shared and go through it. stop() only raises the thread's exit flag,
 * which the export asks for through its shouldStop callback.
 */
#include "Export/Run/DawExportRun.h"

#include "Export/Run/DawExportOne.h"
#include "Export/Run/ProjectLoadError.h"
#include "Library/Database/TonvikDatabase.h"

namespace tonvikExportRun
{
Run::Run (juce::File database, std::int64_t projectId, juce::String name, juce::File targetFolder, juce::File dataFolder,
          Format format, bool copySamples, bool useStartingTempo, tonvik::ExportInstrumentChoice instrument)
    : juce::Thread ("DAW export"), databaseFile (std::move (database))
{
    asked.projectId = projectId;
    asked.name = std::move (name);
    asked.targetFolder = std::move (targetFolder);
    asked.dataFolder = std::move (dataFolder);
    asked.format = format;
    asked.copySamples = copySamples;
    asked.tempoSource = useStartingTempo ? startingTempo : tempoFromProject;
    asked.instrument = std::move (instrument);
}

// The wait has to happen here, before the members are destroyed, because run() uses them until it
// returns.
Run::~Run()
{
    signalThreadShouldExit();
    waitForThreadToExit (-1);
}

bool Run::start()
{
    if (startTime != 0)
        return false;
    // Zero means "not started", so a counter that happens to read 0 is taken as 1.
    const auto now = juce::Time::getMillisecondCounter();
    startTime = now == 0 ? 1u : now;
    return startThread();
}

void Run::stop()
{
    signalThreadShouldExit();
}

Result Run::result() const
{
    const juce::ScopedLock held (lock);
    return latestResult;
}

ExportProgress Run::progress() const
{
    const juce::ScopedLock held (lock);
    return latestProgress;
}

// Unsigned subtraction stays right across one wrap of the counter: a start at 4294967280 and a
// reading of 16 give 32. The value keeps growing after the export has ended.
std::uint32_t Run::elapsedMilliseconds() const
{
    const auto started = startTime.load();
    return started == 0 ? 0u : juce::Time::getMillisecondCounter() - started;
}

void Run::setAfterSampleCopyForTest (std::function<void()> hook)
{
    const juce::ScopedLock held (lock);
    afterSampleCopy = std::move (hook);
}

void Run::run()
{
    Result outcome;
    TonvikDatabase reader;
    if (! reader.open (databaseFile, TonvikDatabase::Role::Reader))
        outcome.error = libraryReadError (reader, databaseFile);
    else
        outcome = exportDawProject (
            reader, asked, [this] { return threadShouldExit(); },
            [this]
            {
                // The hook is copied under the lock but called without it, so a slow hook does not
                // block threads that poll progress() or result().
                std::function<void()> hook;
                {
                    const juce::ScopedLock held (lock);
                    hook = afterSampleCopy;
                }
                if (hook)
                    hook();
            },
            [this] (const ExportProgress& now)
            {
                const juce::ScopedLock held (lock);
                latestProgress = now;
            });
    // Set on both paths, so a database that could not be opened also ends the polling. The outcome
    // is published in one assignment under the lock, and a reader never sees it half filled.
    outcome.finished = true;
    outcome.projectName = asked.name;
    const juce::ScopedLock held (lock);
    latestResult = outcome;
}
} // namespace tonvikExportRun
