/*
 * Exports the chosen projects one after another on a background thread and publishes the result as
 * one folder. run() makes an unpublished folder, opens the library, lets exportProject fill the
 * folder project by project, adds the report and moves the whole folder to its final name, or
 * deletes it when the run was stopped, the library is damaged or there is no report. Other threads
 * follow the work through state, which the thread writes under lock. A stop is only a request,
 * noticed between projects and wherever the export calls shouldStop().
 */
#include "Export/Bulk/BulkExportRun.h"

#include "Export/Report/ReportText.h"
#include "Export/Run/ExportFolderError.h"
#include "Export/Run/PartialFolder.h"

namespace tonvik
{
namespace
{
/** A run that published nothing has no file on disk. */
void forgetFiles (BulkExportTally& tally)
{
    // Only the counts of projects and files go; note counts, misses and adjustments stay, so
    // failure() can still say why.
    tally.projects = tally.midiFiles = tally.samples = tally.masters = tally.midiTrackFiles = tally.audioTrackFiles = 0;
}

void logMisses (const std::vector<BulkExportMiss>& misses)
{
    for (const auto& miss : misses)
        juce::Logger::writeToLog ("Bulk export | " + oneLine (miss.projectUid) + " | " + oneLine (miss.projectPath) + " | "
                                  + oneLine (miss.item) + " | " + oneLine (miss.reason));
}
} // namespace

juce::String BulkExportRun::Progress::failure() const
{
    juce::StringArray reasons;
    // An empty project uid marks a miss of the run itself, as recordRunMiss makes them. A reason
    // that occurs twice is shown once.
    for (const auto& miss : tally.misses)
        if (miss.projectUid.isEmpty())
            reasons.addIfNotAlreadyThere (reportReason (miss.reason));
    return reasons.joinIntoString ("; ");
}

BulkExportRun::BulkExportRun (juce::File database, std::vector<BulkExportProject> chosen, BulkExportOptions chosenOptions,
                              juce::File target, juce::File data)
    : juce::Thread ("BulkExport"),
      databaseFile (std::move (database)),
      targetFolder (std::move (target)),
      dataFolder (std::move (data)),
      projects (std::move (chosen)),
      options (chosenOptions)
{
    state.projectCount = (int) projects.size();
}

BulkExportRun::~BulkExportRun()
{
    // The wait has to end before the members are destroyed, because run() uses them up to its last
    // line; -1 means no time limit.
    signalThreadShouldExit();
    waitForThreadToExit (-1);
}

bool BulkExportRun::start()
{
    const juce::ScopedLock held (lock);
    if (started)
        return false;
    // Never reset, so a second call returns false even after the run has ended or the thread
    // failed to start.
    started = true;
    return startThread();
}

void BulkExportRun::stop()
{
    signalThreadShouldExit();
}

BulkExportRun::Progress BulkExportRun::progress() const
{
    const juce::ScopedLock held (lock);
    return state;
}

void BulkExportRun::setBeforeFileHook (std::function<void()> hook)
{
    const juce::ScopedLock held (lock);
    beforeFile = std::move (hook);
}

bool BulkExportRun::shouldStop()
{
    std::function<void()> hook;
    {
        const juce::ScopedLock held (lock);
        // The hook is copied and then called outside the lock: one that blocks would otherwise
        // hold up progress() on the message thread.
        hook = beforeFile;
    }
    if (hook)
        hook();
    // Read after the hook, so a stop asked for while the hook waits counts at once.
    return threadShouldExit();
}

void BulkExportRun::recordRunMiss (const juce::String& path, const juce::String& reason)
{
    const juce::ScopedLock held (lock);
    state.tally.misses.push_back ({ {}, {}, path, {}, reason });
}

void BulkExportRun::run()
{
    if (! targetFolder.exists())
        targetFolder.createDirectory();

    // What exports killed before they published lies here still; that of running ones stays.
    tonvikExportRun::removeLeftoverPartialFolders (targetFolder);
    juce::File partial;
    // An empty partial stands for both failures, a target that is not a folder and an unpublished
    // folder that could not be made; failure goes into the message.
    int failure = tonvikExportRun::notAFolderError (targetFolder);
    if (failure == 0)
        partial = tonvikExportRun::makePartialFolder (targetFolder, failure);
    if (partial == juce::File())
    {
        recordRunMiss (targetFolder.getFullPathName(),
                       tonvikExportRun::exportFolderError (tonvikExportRun::ExportFolderKind::temporary, targetFolder, failure));
        const juce::ScopedLock held (lock);
        logMisses (state.tally.misses);
        state.finished = true;
        return;
    }

    TonvikDatabase database;
    if (! database.open (databaseFile, TonvikDatabase::Role::Reader))
        recordRunMiss (databaseFile.getFullPathName(), database.lastError);

    for (const auto& project : projects)
    {
        // Also ends the loop before the first project when the library did not open.
        if (threadShouldExit() || ! database.isOpen())
            break;
        {
            const juce::ScopedLock held (lock);
            state.currentProject = project.uid;
        }

        // Filled without the lock while the project is exported, then added to state in one locked
        // step, so the shared tally holds nothing of the project under way.
        BulkExportTally local;
        bool announced = false;
        exportProject (database, project, options, partial, dataFolder, [this] { return shouldStop(); }, local,
                       [this] (const juce::String& name)
                       {
                           const juce::ScopedLock held (lock);
                           state.currentProject = name;
                       },
                       [this, &announced] (int count, int total)
                       {
                           // The first call for a project announces its total, and a call with
                           // count 0 handles no sample. The calls (0, 3), (1, 3), (2, 3), (3, 3)
                           // raise sampleCount by 3 once and samplesDone by 1 three times.
                           const juce::ScopedLock held (lock);
                           if (! announced)
                               state.sampleCount += total;
                           announced = true;
                           if (count != 0)
                               ++state.samplesDone;
                       });

        const juce::ScopedLock held (lock);
        // A project cut short by a stop is not counted as done, yet what its tally holds is still
        // added below.
        if (! threadShouldExit())
            ++state.projectsDone;
        auto& tally = state.tally;
        tally.projects += local.projects;
        tally.midiFiles += local.midiFiles;
        tally.samples += local.samples;
        tally.masters += local.masters;
        tally.notesSkipped += local.notesSkipped;
        tally.mutedNotesLeftOut += local.mutedNotesLeftOut;
        tally.notesWithoutVelocity += local.notesWithoutVelocity;
        tally.midiTrackFiles += local.midiTrackFiles;
        tally.audioTrackFiles += local.audioTrackFiles;
        tally.curveValuesLeftOut += local.curveValuesLeftOut;
        tally.expressionNotesLeftOut += local.expressionNotesLeftOut;
        tally.unknownChannelCurves += local.unknownChannelCurves;
        tally.projectsFailed += local.projectsFailed;
        tally.misses.insert (tally.misses.end(), local.misses.begin(), local.misses.end());
        tally.adjustments.insert (tally.adjustments.end(), local.adjustments.begin(), local.adjustments.end());
        // Plain assignment is enough, since the loop ends at the first project that reports
        // damage.
        tally.libraryDamaged = local.libraryDamaged;
        if (tally.libraryDamaged)
            break;
    }
    database.close();

    const auto copy = progress();
    auto finalState = copy;
    // Read once: a stop asked for after this no longer changes the outcome.
    finalState.stopped = threadShouldExit();
    // A damaged library fails the whole export, as it fails a single one: nothing is published.
    const bool failed = copy.tally.libraryDamaged;
    juce::String reportError;
    if (! failed)
        finalState.reportFile = writeBulkExportReport (partial, copy.tally, finalState.stopped, &reportError);
    if (reportError.isNotEmpty())
        finalState.tally.misses.push_back ({ {}, {}, targetFolder.getFullPathName(), {}, reportError });

    if (! finalState.stopped && ! failed && finalState.reportFile.existsAsFile())
    {
        // The folder of an earlier export is not written into: with "Tonvik Export" taken, the
        // next one becomes "Tonvik Export(2)".
        const auto published = targetFolder.getNonexistentChildFile (exportFolderName, {}, true);
        if (partial.moveFileTo (published))
        {
            // The File still names the place in the unpublished folder, so it is rebuilt for the
            // new one.
            finalState.reportFile = published.getChildFile (finalState.reportFile.getFileName());
        }
        else
        {
            partial.deleteRecursively (false);
            finalState.reportFile = juce::File();
            forgetFiles (finalState.tally);
            finalState.tally.misses.push_back ({ {}, {}, targetFolder.getFullPathName(), {},
                                                 TRANS ("The export folder could not be published") });
        }
    }
    else
    {
        partial.deleteRecursively (false);
        finalState.reportFile = juce::File();
        forgetFiles (finalState.tally);
    }

    logMisses (finalState.tally.misses);

    finalState.currentProject = {};
    finalState.finished = true;
    // Everything is replaced together with finished, so a poller that sees finished also gets the
    // final counts and report.
    const juce::ScopedLock held (lock);
    state = std::move (finalState);
}
} // namespace tonvik
