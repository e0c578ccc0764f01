/*
 * Reads outdated projects again when the calculations in the code have changed, and keeps the box,
 * the chip and the plugins note in step with that run. maybeUpdateLibrary compares a stored stamp
 * with calcStamp, startLibraryUpdate queues a single run over the outdated files, and progress,
 * stop and finish then act on it. libraryUpdateRun links them: it is the run's index in
 * importRuns, or -1 when no update waits or reads. The stamp is stored only when nothing was
 * outdated or the finished run counts as complete, so a paused or broken update is taken up by a
 * later check.
 */
#include "App/Scan/ScanQueue.h"

#include "App/Import/ImportViews.h"
#include "Core/MusicDna/CalcList.h"
#include "Scan/Walk/OutdatedProjects.h"
#include "ViewModel/CountedText.h"
#include "ViewModel/ShownNumber.h"

namespace
{
using Content = LibraryUpdateBox::Content;
using BoxState = LibraryUpdateBox::State;
using Note = ReadingProgressChip::UpdateNote;

// Fills the placeholders after translation, so a translation may place them in any order but must
// keep the words DONE and TOTAL. With 3 and 12, "DONE of TOTAL projects updated" becomes "3 of 12
// projects updated".
juce::String countOf (const juce::String& text, int done, int total)
{
    return text.replace ("DONE", ShownNumber::count (done)).replace ("TOTAL", ShownNumber::count (total));
}

juce::String withVersion (const juce::String& text)
{
    return text.replace ("VERSION", ScanQueue::versionNumber());
}

Content runningContent (int done, int total, bool stopping)
{
    Content content;
    content.title = TRANS ("Library update");
    content.status = countOf (TRANS ("DONE of TOTAL projects updated"), done, total);
    // A total of 0 hides the bar and also avoids the division below; 3 of 12 gives a progress of
    // 0.25.
    content.showProgress = total > 0;
    content.progress = total > 0 ? (double) done / (double) total : 0.0;
    content.lines = { TRANS ("You can keep working. This runs in the background."), TRANS ("Closing this box does not stop the update."),
                      TRANS ("Pause stops after the current project. Nothing is lost; Tonvik continues the next time it starts.") };
    if (stopping)
        content.lines.push_back (TRANS ("Stopping after the current project."));
    content.note = withVersion (TRANS ("Why: Tonvik VERSION reads older projects again so that new features cover them too."));
    return content;
}

Content stoppedContent (int done, int total)
{
    Content content;
    content.title = TRANS ("Library update paused");
    content.status = countOf (TRANS ("DONE of TOTAL projects updated"), done, total);
    // The count is what remains: 3 of 12 leaves 9. The lower bound keeps it at 0 if more were
    // handled than the total says.
    content.lines = { countedText (juce::jmax (0, total - done), "The other 1 keeps its previous state until then.",
                                   "The other COUNT keep their previous state until then."),
                      TRANS ("Tonvik continues the next time it starts.") };
    return content;
}
} // namespace

// Describes the calculations as one text: names a and b at versions 2 and 5 give "a@2,b@5".
// Adding, removing, renaming or reordering a calculation changes the text just as a new version
// number does, and any difference starts the update check.
juce::String ScanQueue::calcStamp()
{
    juce::StringArray parts;
    for (const auto& calc : tonvik::calcsInCode())
        parts.add (juce::String::fromUTF8 (calc.name.c_str()) + "@" + juce::String (calc.version));
    return parts.joinIntoString (",");
}

void ScanQueue::maybeUpdateLibrary()
{
    if (! host.libraryOpen())
        return;
    if (config.readText (libraryUpdatedKey) == calcStamp())
        return;

    startLibraryUpdate();
    // Still negative when the outdated list could not be read or was empty; in both cases there is
    // no run to show a box for.
    if (libraryUpdateRun < 0)
        return;

    // Opens the box from a later turn of the message loop. The queue may be gone by then, hence
    // the weak reference, and the conditions are read at that moment instead of being captured
    // now.
    juce::MessageManager::callAsync (
        [self = juce::WeakReference<ScanQueue> (this)]
        {
            if (self == nullptr)
                return;
            auto& queue = *self;
            auto& host = queue.host;
            // The run may already have ended when this executes; a note on the chip then still
            // stands for a result worth showing.
            const bool somethingToShow = queue.libraryUpdateRun >= 0 || queue.views.chip.getUpdateNote() != Note::None;
            if (! host.modalOpen() && ! host.tourRunning() && ! queue.views.dialog.isVisible() && host.libraryBarShowing()
                && somethingToShow)
                host.showLibraryUpdateBox();
        });
}

void ScanQueue::startLibraryUpdate()
{
    juce::StringArray paths;
    const auto error = OutdatedProjects::load (library.reader(), paths);
    if (error.isNotEmpty())
    {
        juce::Logger::writeToLog ("Library update | outdated projects not readable | " + error);
        return;
    }
    juce::Logger::writeToLog ("Library update | start | " + juce::String (paths.size()) + " projects");

    if (paths.isEmpty())
    {
        // Nothing outdated counts as a completed update. Storing the stamp spares the next check
        // the database query.
        config.writeText (libraryUpdatedKey, calcStamp());
        views.chip.setUpdateNote (Note::None, 0, 0);
        return;
    }

    // Kept apart from the scan's own count, because it stands in for progress.found while the scan
    // is walking, when nothing was found, and when the run is stopped before it starts.
    libraryUpdateTotal = paths.size();
    std::vector<juce::File> files;
    for (const auto& path : paths)
        files.emplace_back (path);
    // Unlike the folder retry, which passes a folder and no files, this passes an empty folder and
    // the exact files to read.
    startScan ({}, false, false, std::move (files), withVersion (TRANS ("Update to Tonvik VERSION")));
    libraryUpdateRun = (int) importRuns.size() - 1;

    // startScan could not know it was starting the update run; now it does.
    if (updateRunReading())
    {
        host.setPluginsUpdateNote (true);
        views.chip.setReadingKind (ReadingProgressChip::ReadingKind::LibraryUpdate);
        views.chip.setReading (true);
    }

    views.chip.setUpdateNote (Note::None, 0, 0);
    views.box.show (BoxState::Running, runningContent (0, libraryUpdateTotal, false));
}

void ScanQueue::showLibraryUpdateProgress (const ScanProgress& progress)
{
    // Ignores progress of other runs and the final progress of this one; finishLibraryUpdate
    // chooses the closing state of the box.
    if (libraryUpdateRun < 0 || libraryUpdateRun != currentRun || progress.finished)
        return;
    const int total = progress.walking ? libraryUpdateTotal : progress.found;
    const int done = ImportViews::handled (progress);
    views.box.show (progress.cancelled ? BoxState::PauseAsked : BoxState::Running, runningContent (done, total, progress.cancelled));
}

// Handles two cases. A run that is reading is only asked to cancel and keeps its index, so that
// finishLibraryUpdate can close it. A run still waiting has no scan to cancel, so it is taken out
// of the queue and all its displays are set here. With no update run nothing happens.
void ScanQueue::stopLibraryUpdate()
{
    if (libraryUpdateRun < 0)
        return;

    if (updateRunReading())
    {
        juce::Logger::writeToLog ("Library update | stop requested");
        folderScan->cancel();
        // Shows the request at once instead of waiting for the next progress report.
        showLibraryUpdateProgress (folderScan->progress());
        return;
    }

    for (auto request = scanQueue.begin(); request != scanQueue.end(); ++request)
    {
        if (request->run != libraryUpdateRun)
            continue;
        if (validRun (request->run))
            importRuns[(size_t) request->run].state = ImportRunState::stopped;
        // Erasing invalidates the iterator, so the run number is used before this line and the
        // function returns without advancing the loop.
        scanQueue.erase (request);
        libraryUpdateRun = -1;
        juce::Logger::writeToLog ("Library update | stopped while waiting | marker not set");
        views.box.show (BoxState::Paused, stoppedContent (0, libraryUpdateTotal));
        views.chip.setUpdateNote (Note::Paused, 0, libraryUpdateTotal);
        updateImportDialog (false);
        return;
    }
}

void ScanQueue::finishLibraryUpdate (const ScanProgress& progress)
{
    if (libraryUpdateRun < 0 || libraryUpdateRun != currentRun)
        return;
    // Cleared before any of the exits below, so that every outcome leaves the queue free for
    // another update. The rest works from the progress passed in.
    libraryUpdateRun = -1;

    // Tested before cancelled, so a run with both flags is reported as failed, not as paused.
    if (progress.couldNotRun)
    {
        juce::Logger::writeToLog ("Library update | broken | marker not set");
        Content content;
        content.title = TRANS ("Library update");
        content.lines = { TRANS ("The library could not be updated. Details are in the log.") };
        views.box.show (BoxState::Failed, content);
        views.chip.setUpdateNote (Note::Failed, 0, 0);
        host.setPluginsUpdateNote (false);
        return;
    }

    const int total = progress.found > 0 ? progress.found : libraryUpdateTotal;
    const int done = ImportViews::handled (progress);

    if (progress.cancelled)
    {
        juce::Logger::writeToLog ("Library update | stopped | " + juce::String (done) + " of " + juce::String (total) + " | marker not set");
        views.box.show (BoxState::Paused, stoppedContent (done, total));
        views.chip.setUpdateNote (Note::Paused, done, total);
        host.setPluginsUpdateNote (false);
        return;
    }

    juce::StringArray failedPaths;
    for (const auto& entry : progress.entries)
        if (entry.state == ScanFileEntry::State::failed)
            failedPaths.add (entry.name);

    juce::StringArray outdated;
    // Asks the library again what is still outdated instead of relying on the run's counters. If
    // this query fails, the update does not count as complete and the stamp stays unwritten,
    // although the box still reports the projects that were read.
    const auto error = OutdatedProjects::load (library.reader(), outdated);
    const bool complete = error.isEmpty() && OutdatedProjects::libraryUpdateComplete (outdated, failedPaths);
    if (complete)
        config.writeText (libraryUpdatedKey, calcStamp());

    juce::Logger::writeToLog ("Library update | finished | read " + juce::String (progress.written) + ", failed "
                              + juce::String (progress.failedFiles) + ", missing " + juce::String (progress.markedMissing)
                              + " | marker set " + (complete ? "yes" : "no") + " | still outdated "
                              + (error.isEmpty() ? juce::String (outdated.size()) : "unknown (" + error + ")"));

    juce::StringArray notes;
    if (progress.failedFiles > 0)
        notes.add (countedText (progress.failedFiles, "1 could not be updated and keeps its previous state.",
                                "COUNT could not be updated and keep their previous state."));
    if (progress.markedMissing > 0)
        notes.add (countedText (progress.markedMissing, "1 was not found. It is updated when its folder is read again.",
                                "COUNT were not found. They are updated when their folder is read again."));

    Content content;
    content.title = TRANS ("Library updated");
    content.status = countedText (progress.written, "1 project read again.", "COUNT projects read again.");
    content.warning = notes.joinIntoString (" ");
    // Failures take precedence: the note then points to the details, and the sentence about what
    // is new appears only when no file failed.
    content.note = progress.failedFiles > 0 ? TRANS ("The reasons are listed in the details.") : host.whatsNewSentence();
    views.box.show (BoxState::Done, content);
    views.chip.setUpdateNote (Note::Finished, 0, 0);
    host.setPluginsUpdateNote (false);
}

void ScanQueue::chipClicked()
{
    // During a scan the chip leads to the update box only if the scan is the update itself; the
    // second test keeps -1 from matching -1. Without a scan, a remaining note decides.
    const bool updateShowing = folderScan != nullptr ? currentRun == libraryUpdateRun && libraryUpdateRun >= 0
                                                     : views.chip.getUpdateNote() != Note::None;
    if (updateShowing)
        host.showLibraryUpdateBox();
    else
        host.openAddProjects();
}

void ScanQueue::libraryUpdateBoxClosed()
{
    const auto note = views.chip.getUpdateNote();
    // Closing the box acknowledges a finished or failed update. A paused note stays, so the chip
    // still leads back to the box.
    if (note == Note::Finished || note == Note::Failed)
        views.chip.setUpdateNote (Note::None, 0, 0);
    // Catches up on a studio load that is due, but not while an update run waits or reads, a tour
    // runs or something plays.
    if (host.studioStaleAndIdle() && ! host.tourRunning() && host.libraryOpen() && libraryUpdateRun < 0 && ! host.somethingPlays())
        host.loadStudio();
    if (host.usageConsentWaiting())
        host.maybeAskUsageConsent();
}

void ScanQueue::showUpdateDetails()
{
    host.selectLibraryTab();
    // A scan object exists while a run is reading; without one the dialog opens on the result.
    const bool running = folderScan != nullptr;
    views.dialog.setState (running ? ImportDialog::State::Reading : ImportDialog::State::Result);
    host.showImportDialog();
    updateImportDialog (! running);
    host.dismissLibraryUpdateBox();
}
