#include "Export/Bulk/DawBatchRun.h"

#include "Export/Run/DawExportOne.h"
#include "Export/Run/ProjectLoadError.h"
#include "Export/Run/ExportFolderError.h"
#include "Export/Run/PartialFolder.h"
#include "Library/Queries/ListedProjectId.h"
#include "Library/Database/TonvikDatabase.h"

#include <algorithm>

namespace tonvikExportRun
{
int BatchProgress::count (BatchStatus status) const
{
    return (int) std::count_if (rows.begin(), rows.end(), [status] (const BatchRow& row) { return row.status == status; });
}

BatchRun::BatchRun (juce::File database, std::vector<BatchProject> chosen, juce::File target, juce::File data, Format chosenFormat,
                    bool copy, tonvik::ExportInstrumentChoice choice)
    : juce::Thread ("DAW batch export"),
      databaseFile (std::move (database)),
      projects (std::move (chosen)),
      targetFolder (std::move (target)),
      dataFolder (std::move (data)),
      format (chosenFormat),
      copySamples (copy),
      instrument (std::move (choice))
{
    for (const auto& project : projects)
    {
        BatchRow row;
        row.uid = project.uid;
        row.name = project.name;
        row.sourcePath = project.sourcePath;
        state.rows.push_back (row);
    }
}

BatchRun::~BatchRun()
{
    signalThreadShouldExit();
    waitForThreadToExit (-1);
}

bool BatchRun::start()
{
    return startThread();
}

void BatchRun::stop()
{
    signalThreadShouldExit();
}

BatchProgress BatchRun::progress() const
{
    const juce::ScopedLock held (lock);
    return state;
}

void BatchRun::setRow (int row, BatchStatus status)
{
    const juce::ScopedLock held (lock);
    if (row < 0 || row >= (int) state.rows.size())
        return;
    auto& entry = state.rows[(std::size_t) row];
    entry.status = status;
    if (status == BatchStatus::Running)
    {
        state.currentRow = row;
        entry.startMilliseconds = juce::Time::getMillisecondCounter();
        entry.elapsedMilliseconds = 0;
        entry.progress = {};
        state.current = {};
    }
}

void BatchRun::setFreeBytesForTest (std::function<std::int64_t()> query)
{
    const juce::ScopedLock held (lock);
    freeBytes = std::move (query);
}

void BatchRun::setAfterSampleCopyForTest (std::function<void()> hook)
{
    const juce::ScopedLock held (lock);
    afterSampleCopy = std::move (hook);
}

juce::String BatchRun::publish (const juce::File& partial, const juce::String& folderName, const BatchProgress& snapshot,
                                juce::File& published) const
{
    const auto report = partial.getChildFile ("Export report.txt");
    for (int attempt = 0; attempt < freeNameAttempts; ++attempt)
    {
        const auto dated = targetFolder.getNonexistentChildFile (folderName, {}, true);
        // The report names the folder it is published in.
        if (! writeDawBatchReport (report, format, snapshot, dated.getFullPathName()))
            return TRANS ("The export report could not be written");
        if (dated.exists())
            continue;
        if (partial.moveFileTo (dated))
        {
            published = dated;
            return {};
        }
        if (! dated.exists())
            break;
    }
    return TRANS ("The export folder could not be published");
}

void BatchRun::run()
{
    {
        const juce::ScopedLock held (lock);
        state.startMilliseconds = juce::Time::getMillisecondCounter();
    }
    const auto folderName = "Tonvik Export " + juce::Time::getCurrentTime().formatted ("%Y-%m-%d");
    juce::String batchError;
    juce::File folder;
    TonvikDatabase reader;
    if (const auto notFolder = notAFolderError (targetFolder); notFolder != 0)
    {
        batchError = exportFolderError (ExportFolderKind::batch, targetFolder, notFolder);
    }
    else
    {
        // What batches and exports killed before they published left here would stay for good.
        removeLeftoverPartialFolders (targetFolder);
        // Written under the name of this process until its report is: a kill leaves nothing
        // under the dated name, and the next export knows what to remove.
        int failure = 0;
        folder = makePartialFolder (targetFolder, failure);
        if (folder == juce::File())
            batchError = exportFolderError (ExportFolderKind::batch, targetFolder, failure);
        else if (! reader.open (databaseFile, TonvikDatabase::Role::Reader))
            batchError = libraryReadError (reader, databaseFile);
    }

    std::function<std::int64_t()> freeBytesQuery;
    std::function<void()> afterCopy;
    {
        const juce::ScopedLock held (lock);
        freeBytesQuery = freeBytes;
        afterCopy = afterSampleCopy;
        state.folder = folder.getFullPathName();
    }

    std::int32_t stopReason = 0;
    for (std::size_t i = 0; batchError.isEmpty() && i < projects.size(); ++i)
    {
        if (threadShouldExit())
        {
            stopReason = 1;
            break;
        }
        const auto free = freeBytesQuery ? freeBytesQuery() : folder.getBytesFreeOnVolume();
        if (free < minimumBatchFreeBytes)
        {
            stopReason = 2;
            break;
        }
        setRow ((int) i, BatchStatus::Running);

        // Found by uid when its turn comes: a scan meanwhile gives a project read again a new row.
        long long projectId = projects[i].projectId;
        if (projects[i].uid.isNotEmpty())
        {
            if (const auto gone = TonvikQueries::findListedProjectId (reader, projects[i].uid, projectId); gone.isNotEmpty())
            {
                const juce::ScopedLock held (lock);
                state.rows[i].status = BatchStatus::Failed;
                state.rows[i].reason = gone;
                continue;
            }
        }

        DawProjectRequest request;
        request.projectId = projectId;
        request.name = projects[i].name;
        request.targetFolder = folder;
        request.dataFolder = dataFolder;
        request.format = format;
        request.copySamples = copySamples;
        request.tempoSource = startingTempoIfUnknown;
        request.instrument = instrument;
        const auto result = exportDawProject (
            reader, request, [this] { return threadShouldExit(); },
            [&afterCopy]
            {
                if (afterCopy)
                    afterCopy();
            },
            [this, i] (const ExportProgress& now)
            {
                const juce::ScopedLock held (lock);
                auto& row = state.rows[i];
                row.progress = now;
                row.elapsedMilliseconds = juce::Time::getMillisecondCounter() - row.startMilliseconds;
                state.current = now;
            });

        const juce::ScopedLock held (lock);
        auto& row = state.rows[i];
        state.currentRow = -1;
        if (result.stopped)
        {
            row.status = BatchStatus::NotReached;
            stopReason = 1;
            break;
        }
        row.status = result.error.isNotEmpty() ? BatchStatus::Failed
                     : result.withGaps         ? BatchStatus::WithGaps
                                               : BatchStatus::Complete;
        row.reason = result.error;
        if (result.reportFile.isNotEmpty())
            row.reportPath = juce::File (result.reportFile).getRelativePathFrom (folder);
    }

    BatchProgress snapshot;
    {
        const juce::ScopedLock held (lock);
        for (auto& row : state.rows)
            if (row.status == BatchStatus::Waiting || row.status == BatchStatus::Running)
                row.status = BatchStatus::NotReached;
        state.stopReason = stopReason;
        state.currentRow = -1;
        snapshot = state;
    }

    juce::String reportFile;
    juce::File published;
    if (snapshot.count (BatchStatus::Complete) + snapshot.count (BatchStatus::WithGaps) > 0)
    {
        batchError = publish (folder, folderName, snapshot, published);
        if (batchError.isEmpty())
        {
            reportFile = published.getChildFile ("Export report.txt").getFullPathName();
        }
        else
        {
            // Their exports were in the folder that is not published.
            for (auto& row : snapshot.rows)
                if (row.status == BatchStatus::Complete || row.status == BatchStatus::WithGaps)
                {
                    row.status = BatchStatus::Failed;
                    row.reason = batchError;
                    row.reportPath.clear();
                }
        }
    }
    else
    {
        if (batchError.isEmpty())
            for (const auto& row : snapshot.rows)
                if (row.status == BatchStatus::Failed)
                {
                    batchError = row.reason;
                    break;
                }
        if (batchError.isEmpty() && stopReason == 0)
            batchError = TRANS ("No project could be exported");
        // A stop of the user's needs no reason; one for want of space does.
        if (batchError.isEmpty() && stopReason == 2)
            batchError = TRANS ("The target drive is almost full");
    }
    if (folder != juce::File() && folder.exists())
        folder.deleteRecursively();

    const juce::ScopedLock held (lock);
    state.rows = std::move (snapshot.rows);
    state.reportFile = reportFile;
    state.error = batchError;
    state.folder = published == juce::File() ? juce::String() : published.getFullPathName();
    state.finished = true;
}
} // namespace tonvikExportRun
