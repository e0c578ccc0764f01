#pragma once

#include "Export/Run/ExportRunResult.h"

#include <juce_core/juce_core.h>

#include <functional>
#include <vector>

namespace tonvikExportRun
{
struct BatchProject
{
    std::int64_t projectId = 0;
    juce::String uid;
    juce::String name;
    /** The project's original file. */
    juce::String sourcePath;
};

enum class BatchStatus : std::int32_t
{
    Waiting = 0,
    Running = 1,
    Complete = 2,
    WithGaps = 3,
    Failed = 4,
    NotReached = 5,
};

struct BatchRow
{
    juce::String uid;
    juce::String name;
    juce::String sourcePath;
    /** The project's export error. */
    juce::String reason;
    /** The project's "Export report.txt" relative to the batch folder; empty when none. */
    juce::String reportPath;
    BatchStatus status = BatchStatus::Waiting;
    ExportProgress progress;
    std::uint32_t elapsedMilliseconds = 0;
    std::uint32_t startMilliseconds = 0;
};

struct BatchProgress
{
    std::vector<BatchRow> rows;
    /** -1 while no project runs. */
    std::int32_t currentRow = -1;
    bool finished = false;
    /** 0 not stopped, 1 by the user, 2 the target drive is almost full. */
    std::int32_t stopReason = 0;
    ExportProgress current;
    /** Why the batch produced nothing; empty when the user stopped it first. */
    juce::String error;
    /** The unpublished folder while the batch runs, the published one at its end; empty when
        nothing was published. */
    juce::String folder;
    /** Empty when no report was written. */
    juce::String reportFile;
    /** The millisecond counter when the batch began; 0 until then. */
    std::uint32_t startMilliseconds = 0;

    int count (BatchStatus status) const;
};

/** Below this many free bytes no further project is started. */
inline constexpr std::int64_t minimumBatchFreeBytes = 2147483648;

/** Several projects exported one after the other into one dated folder, on the thread "DAW
    batch export" with its own reader connection, ended by a batch report. The folder is
    written under the unpublished name of this process and gets its dated name "Tonvik Export
    <date>" (bracket-numbered when taken) only once its report is written; a batch that
    publishes nothing leaves nothing behind. */
class BatchRun : public juce::Thread
{
public:
    BatchRun (juce::File databaseFile, std::vector<BatchProject> projects, juce::File targetFolder, juce::File dataFolder,
              Format format, bool copySamples, tonvik::ExportInstrumentChoice instrument);

    /** Asks the thread to end and waits for it, however long that takes. */
    ~BatchRun() override;

    /** False when the thread could not start. */
    bool start();
    void stop();

    /** A copy taken under the lock. */
    BatchProgress progress() const;

    /** `Running` also makes the row current and clears its progress and the current progress. */
    void setRow (int row, BatchStatus status);

    /** Both are copied when the run begins. */
    void setFreeBytesForTest (std::function<std::int64_t()> query);
    void setAfterSampleCopyForTest (std::function<void()> hook);

private:
    void run() override;

    /** Writes the report into `partial` and moves it to the first free dated name; the error
        when either failed, and then nothing is published. */
    juce::String publish (const juce::File& partial, const juce::String& folderName, const BatchProgress& snapshot,
                          juce::File& published) const;

    const juce::File databaseFile;
    const std::vector<BatchProject> projects;
    const juce::File targetFolder;
    const juce::File dataFolder;
    const Format format;
    const bool copySamples;
    const tonvik::ExportInstrumentChoice instrument;

    mutable juce::CriticalSection lock;
    std::function<std::int64_t()> freeBytes;
    std::function<void()> afterSampleCopy;
    BatchProgress state;

    JUCE_DECLARE_NON_COPYABLE (BatchRun)
};

/** Writes the batch's "Export report.txt": format, date, versions, target folder, whether and
    why it stopped, the counts and one line per project, failures first. False when the file
    could not be written. */
bool writeDawBatchReport (const juce::File& reportFile, Format format, const BatchProgress& progress, const juce::String& folderPath);

/** The report's text with line feeds; `now` gives its date line. */
juce::String buildDawBatchReport (Format format, const BatchProgress& progress, const juce::String& folderPath, juce::Time now);
} // namespace tonvikExportRun
