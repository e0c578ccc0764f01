#pragma once

#include "Export/Run/ExportRunResult.h"

#include <juce_core/juce_core.h>

#include <functional>

namespace tonvikExportRun
{
/** One project export on its own thread "DAW export" with its own reader connection. The
    window starts it once and polls progress() and result(); stop() only asks. */
class Run : public juce::Thread
{
public:
    /** Nothing runs yet; `useStartingTempo` leaves tempo changes out. */
    Run (juce::File databaseFile, std::int64_t projectId, juce::String name, juce::File targetFolder, juce::File dataFolder,
         Format format, bool copySamples, bool useStartingTempo, tonvik::ExportInstrumentChoice instrument);

    /** Asks the thread to end and waits for it, however long that takes. */
    ~Run() override;

    /** False when the thread could not start or the run was started before. */
    bool start();
    void stop();

    /** Copies taken under the lock. */
    Result result() const;
    ExportProgress progress() const;

    /** 0 before start(); wraps with the millisecond counter. */
    std::uint32_t elapsedMilliseconds() const;

    /** Called after every sample file the export copied (tests stop or disturb the export there). */
    void setAfterSampleCopyForTest (std::function<void()> hook);

    const DawProjectRequest& request() const { return asked; }

private:
    void run() override;

    const juce::File databaseFile;
    DawProjectRequest asked;

    mutable juce::CriticalSection lock;
    std::function<void()> afterSampleCopy;
    ExportProgress latestProgress;
    std::atomic<std::uint32_t> startTime { 0 };
    Result latestResult;

    JUCE_DECLARE_NON_COPYABLE (Run)
};
} // namespace tonvikExportRun
