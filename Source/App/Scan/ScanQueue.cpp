/*
 * Works through reading requests one at a time. startScan adds a row to importRuns and a request
 * that points to it by index, startNextScan turns the front request into a Scan, and poll copies
 * that scan's progress. When a scan has finished, its run is recorded before the Scan object is
 * deleted, and then either the next request starts or updateScanStatus closes the whole batch. A
 * non-null folderScan marks one scan, while `reading` spans the batch and falls in endReading.
 */
#include "App/Scan/ScanQueue.h"

#include "Library/Places/ImportFolders.h"
#include "Library/Queries/LibraryDawCounts.h"
#include "Library/Samples/SampleChoices.h"
#include "Library/Queries/SearchAgainProjects.h"
#include "Scan/Walk/FolderScan.h"
#include "Scan/Road/ProjectBundle.h"
#include "Scan/Walk/ScanLeftBehind.h"
#include "ViewModel/ShownNumber.h"

namespace
{
// Puts a FolderScan behind the Scan interface. It is held by value, so deleting the job destroys
// the FolderScan too; stopScanForShutdown relies on this when it releases a job instead of
// deleting it.
class FolderScanJob final : public ScanQueue::Scan
{
public:
    // Dereferences setup.writeQueue, so the setup needs a non-null one. startNextScan builds a
    // setup only after the host has said that the library is open.
    FolderScanJob (const ScanQueue::Request& request, ScanQueue::ScanSetup setup)
        : scan (request.folder, setup.databaseFile, *setup.writeQueue, request.readUnchanged, request.includeRemoved,
                std::move (setup.sampleFolders), request.files, std::move (setup.choices))
    {
    }

    void start() override { scan.start(); }
    ScanProgress progress() const override { return scan.progress(); }
    void cancel() override { scan.cancel(); }
    bool waitForEnd (int milliseconds) override { return scan.waitForEnd (milliseconds); }

private:
    FolderScan scan;
};
} // namespace

// The library, settings, host and views are kept by reference and must outlive the queue.
ScanQueue::ScanQueue (TonvikLibrary& libraryToUse, AppConfig& settings, Host& owner, Views shown)
    : library (libraryToUse), config (settings), host (owner), views (shown),
      makeScan (&ScanQueue::makeFolderScan)
{
}

std::unique_ptr<ScanQueue::Scan> ScanQueue::makeFolderScan (const Request& request, ScanSetup setup)
{
    return std::make_unique<FolderScanJob> (request, std::move (setup));
}

ScanQueue::~ScanQueue()
{
    // Does nothing when an earlier call already ended or released the scan, because folderScan is
    // null then.
    stopScanForShutdown();
}

// Takes effect with the next scan; a running one keeps the object it was made with. The maker must
// not be empty, since startNextScan calls it unchecked.
void ScanQueue::setScanMaker (ScanMaker maker)
{
    makeScan = std::move (maker);
}

juce::String ScanQueue::versionNumber()
{
    return TONVIK_VERSION_TEXT;
}

//==============================================================================
void ScanQueue::startScan (const juce::File& folder, bool readUnchanged, bool includeRemoved, std::vector<juce::File> files,
                           const juce::String& title)
{
    if (host.tourRunning())
        host.skipTour();

    // With nothing running or waiting a new batch begins, and the rows of the last one go. During
    // a batch they have to stay, because the queued requests and currentRun hold indexes into
    // importRuns.
    if (folderScan == nullptr && scanQueue.empty())
    {
        // Only the notes of an ended update are cleared; any other note stays on the chip.
        const auto note = views.chip.getUpdateNote();
        if (note == ReadingProgressChip::UpdateNote::Finished || note == ReadingProgressChip::UpdateNote::Failed)
            views.chip.setUpdateNote (ReadingProgressChip::UpdateNote::None, 0, 0);
        importRuns.clear();
        reasonTexts.clear();
        currentRun = -1;
        libraryUpdateRun = -1;
        host.setPluginsUpdateNote (false);
    }

    ImportRunView run;
    run.title = title.isNotEmpty() ? title : ! files.empty() ? TRANS ("Search now") : folder.getFileName();
    run.folder = folder;
    importRuns.push_back (std::move (run));

    // The row is added first, so its index is the size minus one: the first request of a batch
    // gets run 0.
    scanQueue.push_back ({ folder, readUnchanged, includeRemoved, (int) importRuns.size() - 1, std::move (files) });
    // A new request lifts an earlier stop. Otherwise poll would leave it waiting once the
    // cancelled scan has finished.
    scanStopped = false;
    startNextScan();
}

void ScanQueue::startNextScan()
{
    if (folderScan != nullptr || scanQueue.empty())
        return;

    // Checked at each start, not when queueing, since the library can close while requests wait.
    // An empty text takes an earlier problem off the dialog.
    const bool open = host.libraryOpen();
    views.dialog.setLibraryProblem (open ? juce::String() : host.libraryProblem());
    if (! open)
    {
        juce::Logger::writeToLog ("Scan | database not open | " + juce::String ((int) scanQueue.size()) + " requests dropped");
        // The dropped requests keep their rows, marked failed, so that the result shows what was
        // not read.
        for (const auto& request : scanQueue)
            if (validRun (request.run))
                importRuns[(size_t) request.run].state = ImportRunState::failed;
        scanQueue.clear();
        folderRetryRuns.clear();
        // Dropped behind a finished scan, the end of reading has not run yet; without it the
        // chip and the timer would stay on for good.
        if (reading)
        {
            endReading();
            return;
        }
        reopenDialogIfClosedWhileReading();
        updateImportDialog (true);
        return;
    }

    // A copy, because pop_front destroys the queued element.
    const auto request = scanQueue.front();
    scanQueue.pop_front();
    currentRun = request.run;
    if (validRun (currentRun))
        importRuns[(size_t) currentRun].state = ImportRunState::reading;

    ScanSetup setup;
    // Unreadable choices do not stop the read; the error is only logged.
    const auto error = SampleChoices::loadAll (library.reader(), setup.choices);
    if (error.isNotEmpty())
        juce::Logger::writeToLog ("Scan | sample choices not readable | " + error);
    setup.databaseFile = library.databaseFile();
    setup.writeQueue = library.writeQueue();
    for (const auto& folder : config.sampleFolders())
        setup.sampleFolders.push_back (folder);

    folderScan.reset();
    folderScan = makeScan (request, std::move (setup));
    slowFiles.reset();

    if (views.dialog.isVisible())
        views.dialog.setState (ImportDialog::State::Reading);

    const bool update = currentRun == libraryUpdateRun;
    views.chip.setReadingKind (update ? ReadingProgressChip::ReadingKind::LibraryUpdate : ReadingProgressChip::ReadingKind::Folders);
    host.setPluginsUpdateNote (update);
    views.chip.setReading (true);

    folderScan->start();
    // Set before showSampleSearch, which reports a new search as startable only while `reading` is
    // false.
    reading = true;
    if (host.settingsWindowOpen())
        host.setTourAvailable (false);

    showSampleSearch();
    updateImportDialog (false);
    host.updateTimer();
}

// Holds at most one entry in practice, since one run reads at a time. A list of files has an empty
// folder and is skipped.
std::map<juce::String, juce::String> ScanQueue::readingFolders() const
{
    std::map<juce::String, juce::String> folders;
    for (const auto& run : importRuns)
    {
        if (run.state != ImportRunState::reading || run.folder == juce::File())
            continue;
        juce::String text;
        if (folderScan != nullptr)
        {
            const auto progress = folderScan->progress();
            // With 12 of 40 found files handled the text is "reading 12 / 40"; with none found yet
            // it is "Reading...".
            text = progress.found < 1 ? TRANS ("Reading...")
                                      : TRANS ("reading DONE / TOTAL")
                                            .replace ("DONE", ShownNumber::count (ImportViews::handled (progress)))
                                            .replace ("TOTAL", ShownNumber::count (progress.found));
        }
        folders[run.folder.getFullPathName()] = text;
    }
    return folders;
}

// Brings back a dialog the user closed during reading, but only when a run failed or has failed
// files. After a clean batch it stays closed.
void ScanQueue::reopenDialogIfClosedWhileReading()
{
    const bool closedWhileReading = views.dialog.takeClosedWhileReading();
    bool failures = false;
    for (const auto& run : importRuns)
        failures = failures || run.failed > 0 || run.state == ImportRunState::failed;
    if (failures && closedWhileReading && ! views.dialog.isVisible())
        host.showImportDialog();
}

void ScanQueue::poll()
{
    if (folderScan == nullptr)
        return;

    // One copy serves the whole call, so it can still be shown after the scan is deleted below.
    const auto snapshot = folderScan->progress();
    if (snapshot.finished)
    {
        // Has to come before startNextScan, which moves currentRun on to the next request.
        finishScanRun (snapshot);
        // Freed before the next start, because startNextScan returns at once while folderScan is
        // set.
        folderScan.reset();
        // Between two scans `reading` stays true and the end-of-batch work is left out. The last
        // scan, or a stopped one, falls through to updateScanStatus with its finished snapshot.
        if (! scanStopped && ! scanQueue.empty())
        {
            host.showSampleChoiceResult (true);
            startNextScan();
            return;
        }
    }
    updateScanStatus (snapshot);
}

void ScanQueue::endReading()
{
    reopenDialogIfClosedWhileReading();
    updateImportDialog (true);
    // Cleared before the calls below, since the sample search reads it and the owner's timer
    // depends on isReading().
    reading = false;
    if (host.settingsWindowOpen())
        host.setTourAvailable (true);
    showSampleSearch();
    host.updateTimer();
    views.chip.setReading (false);
}

// Gives no value, rather than zeros, when the library is closed or the counts cannot be read.
std::optional<ImportDawTiles::Counts> ScanQueue::dawCounts()
{
    if (! library.reader().isOpen())
        return std::nullopt;
    const auto counts = LibraryDawCounts::read (library.reader());
    if (! counts)
        return std::nullopt;
    return ImportDawTiles::Counts (counts->begin(), counts->end());
}

void ScanQueue::updateScanStatus (const ScanProgress& progress)
{
    slowFiles.inspect (progress);

    // A scan that could not run changes no view until it has finished; then reading ends without
    // reloading projects or the studio.
    if (progress.couldNotRun)
    {
        if (! progress.finished)
            return;
        endReading();
        host.showSampleChoiceResult (true);
        host.maybeAskUsageConsent();
        return;
    }

    // At the end the run has already let go of its update mark (finishScanRun comes first).
    const bool updateRun = (libraryUpdateRun >= 0 && libraryUpdateRun == currentRun) || (progress.finished && finishedUpdateRun);
    showLibraryUpdateProgress (progress);

    if (views.dialog.isVisible())
    {
        views.dialog.setImportStatus (ImportViews::status (progress, reasonTexts));
        views.dialog.setDawCounts (dawCounts());
    }

    if (progress.finished)
    {
        endReading();
        if (progress.written > 0 || progress.putBack > 0)
            host.markStudioStale();
        // An update run that changed nothing leaves the project list alone. With 0 written, 0 put
        // back and 2 marked missing the sum is 2, so it loads; other runs load it whatever their
        // counts.
        if (! updateRun || progress.written + progress.putBack + progress.markedMissing > 0)
            host.loadProjects();
        host.reloadOpenProject();
        // Loads the studio at once only while it is hidden and no tour, playback or modal window
        // is active. Otherwise only the stale mark is set here.
        if (progress.written + progress.putBack > 0 && ! host.studioVisible() && ! host.tourRunning() && host.libraryOpen()
            && ! host.somethingPlays() && ! host.modalOpen())
            host.loadStudio();
        host.showSampleChoiceResult (false);
        host.maybeAskUsageConsent();
        return;
    }

    // During the walk the chip gets no numbers; afterwards it shows the files handled out of those
    // found.
    if (progress.walking)
        views.chip.setReading (true);
    else
        views.chip.setReadingProgress (ImportViews::handled (progress), progress.found);
}

void ScanQueue::finishScanRun (const ScanProgress& progress)
{
    if (! validRun (currentRun))
        return;

    host.countScanErrors (progress);
    host.noteChoiceRun (progress);

    auto& run = importRuns[(size_t) currentRun];
    ImportViews::copyCounts (progress, run);
    run.files = ImportViews::fileRows (progress, run.folder, reasonTexts);
    // A scan that stopped on an error of its own left files without a result: not done.
    const bool failed = progress.couldNotRun || progress.endedEarly;
    // Failure outranks cancelling: a run that was cancelled and also ended early counts as failed.
    run.state = failed ? ImportRunState::failed : progress.cancelled ? ImportRunState::stopped : ImportRunState::done;
    // Copied so that the steps below do not depend on `run`, a reference into importRuns that
    // would dangle if the vector grew.
    const auto folder = run.folder;

    // Worked out before finishLibraryUpdate, which lets go of the update mark.
    finishedUpdateRun = libraryUpdateRun >= 0 && libraryUpdateRun == currentRun;
    finishLibraryUpdate (progress);
    finishFolderRetry (progress);

    // A list of files has no folder and a project bundle is a single project, so neither is
    // recorded as an import folder. A cancelled run of a real folder still is.
    if (failed || ! folder.isDirectory() || ProjectScan::isProjectBundle (folder))
        return;
    recordFolderRead (folder);
}

void ScanQueue::recordFolderRead (const juce::File& folder)
{
    auto* queue = library.writeQueue();
    if (queue == nullptr)
        return;
    // The job gets its own copy of the folder. The answer may come after the queue is gone, hence
    // the weak reference; a failure is logged even then.
    queue->post ([folder] (TonvikDatabase& db) { return ImportFolders::addOrTouch (db, folder, juce::Time::currentTimeMillis()); },
                 [self = juce::WeakReference<ScanQueue> (this)] (bool ok, const juce::String& error)
                 {
                     if (! ok)
                         juce::Logger::writeToLog ("Scan | scanned folder could not be recorded | " + error);
                     else if (self != nullptr)
                         self->host.rebuildProjectTree();
                 },
                 WriteQueue::Safety::UserData, false);
}

void ScanQueue::updateImportDialog (bool showFinished)
{
    auto& dialog = views.dialog;
    if (! dialog.isVisible())
        return;

    const bool running = folderScan != nullptr;
    // During a scan the run index decides; afterwards the chip's note does, as the update mark may
    // be gone by then.
    dialog.setLibraryUpdateRun (running ? currentRun == libraryUpdateRun && libraryUpdateRun >= 0
                                        : views.chip.getUpdateNote() != ReadingProgressChip::UpdateNote::None);

    juce::String notice;
    // The numbers are cut out of the chip's text: "Updating 12 / 340" gives "12 / 340". The
    // wording tested here must match the chip's, or the notice stays empty.
    const auto chipText = views.chip.progressTextForTest();
    if (updateRunReading() && chipText.startsWith ("Updating ") && chipText.contains (" / "))
        notice = TRANS ("Library update running (DONE / TOTAL). New folders are read right after the update.")
                     .replace ("DONE / TOTAL", chipText.fromFirstOccurrenceOf ("Updating ", false, false));
    dialog.setLibraryUpdateNotice (notice);

    dialog.setDawCounts (dawCounts());
    dialog.setRuns (importRuns, scanStopped);
    if (showFinished)
        dialog.setState (ImportDialog::State::Result);
}

void ScanQueue::cancelScan()
{
    stopLibraryUpdate();
    // Keeps poll from starting another request when the running scan ends.
    scanStopped = true;
    for (const auto& request : scanQueue)
    {
        if (validRun (request.run))
            importRuns[(size_t) request.run].state = ImportRunState::stopped;
        // Queued runs never reach finishScanRun, so their sample choices are told here that
        // nothing was read.
        host.endChoiceRunUnread (request.run);
    }
    scanQueue.clear();
    folderRetryRuns.clear();
    folderRetryNew = 0;
    folderRetryIncomplete = false;
    updateImportDialog (false);
    // Only asks for the end. The running row gets its final state in finishScanRun, at a later
    // poll.
    if (folderScan != nullptr)
        folderScan->cancel();
}

// Unlike cancelScan, this leaves the rows and the dialog as they are. A wait of 0 ms asks the scan
// to end without holding up the close.
void ScanQueue::endForQuit()
{
    scanStopped = true;
    scanQueue.clear();
    folderRetryRuns.clear();
    if (folderScan != nullptr)
        folderScan->waitForEnd (0);
}

void ScanQueue::stopScanForShutdown()
{
    if (folderScan == nullptr)
        return;

    if (folderScan->waitForEnd (shutdownWaitMs))
    {
        folderScan.reset();
        return;
    }

    const auto snapshot = folderScan->progress();
    juce::Logger::writeToLog ("Quit | scan thread did not end within " + juce::String (shutdownWaitMs) + " ms, left behind | "
                              + snapshot.currentPath + " | phase "
                              + SlowFileWatch::phaseName (snapshot.stage) + " | s " + juce::String (snapshot.currentMs / 1000));
    markScanLeftBehind();
    // Deleting it would wait for the thread without end; the process ends around it.
    [[maybe_unused]] auto* leftBehind = folderScan.release();
}

void ScanQueue::searchSampleFoldersAgain()
{
    juce::StringArray paths;
    const auto error = SearchAgainProjects::load (library.reader(), ! config.sampleFolders().isEmpty(), paths);
    if (error.isNotEmpty())
    {
        juce::Logger::writeToLog ("Sample folders | projects to search again not readable | " + error);
        return;
    }
    juce::Logger::writeToLog ("Sample folders | search now | " + juce::String (paths.size()) + " projects");
    if (paths.isEmpty())
        return;

    std::vector<juce::File> files;
    for (const auto& path : paths)
        files.emplace_back (path);
    // No folder, only files. readUnchanged is true because the project files themselves need not
    // have changed, and includeRemoved is false so that removed projects stay removed.
    startScan ({}, true, false, std::move (files));
}

void ScanQueue::showSampleSearch()
{
    if (! host.settingsWindowOpen())
        return;
    juce::StringArray paths;
    const auto error = SearchAgainProjects::load (library.reader(), ! config.sampleFolders().isEmpty(), paths);
    // An error gives no count, which keeps "unknown" apart from 0 projects.
    host.setSampleSearch (error.isEmpty() ? std::optional<int> (paths.size()) : std::nullopt, ! reading);
}
