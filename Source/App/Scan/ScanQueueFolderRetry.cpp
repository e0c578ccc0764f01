/*
 * Scans the selected import folders again once per program version and records under
 * foldersReadKey that the version is done. The first function queues one run per folder and keeps
 * the run indices in folderRetryRuns; the second acts for currentRun, adds up its result and
 * removes its index. When the list becomes empty, the marker is written only if no run was
 * cancelled or unable to run. An incomplete retry leaves the marker alone, so the version check
 * lets the folders through again.
 */
#include "App/Scan/ScanQueue.h"

#include "Library/Places/ImportFolders.h"
#include "Scan/Walk/FoldersToRead.h"
#include "ViewModel/CountedText.h"

#include <algorithm>

void ScanQueue::maybeReadFoldersForNewVersion()
{
    if (! host.libraryOpen() || config.readText (foldersReadKey) == versionNumber())
        return;

    std::vector<ImportFolders::Row> rows;
    const auto error = ImportFolders::load (library.reader(), rows);
    if (error.isNotEmpty())
    {
        juce::Logger::writeToLog ("Folder retry | folders not readable | " + error);
        return;
    }

    const auto folders = FoldersToRead::select (rows).folders;
    juce::Logger::writeToLog ("Folder retry | start | " + juce::String ((int) folders.size()) + " folders");
    folderRetryRuns.clear();
    folderRetryNew = 0;
    folderRetryIncomplete = false;

    if (folders.empty())
    {
        // With no folders no run would ever reach finishFolderRetry, so the marker has to be
        // written here.
        config.writeText (foldersReadKey, versionNumber());
        juce::Logger::writeToLog ("Folder retry | finished | new 0 | marker set yes");
        return;
    }

    for (const auto& folder : folders)
    {
        startScan (folder, false, false, {});
        // Relies on startScan having appended its run to importRuns, so that the last index
        // belongs to this folder.
        folderRetryRuns.push_back ((int) importRuns.size() - 1);
    }
}

void ScanQueue::finishFolderRetry (const ScanProgress& progress)
{
    const auto found = std::find (folderRetryRuns.begin(), folderRetryRuns.end(), currentRun);
    if (found == folderRetryRuns.end())
        return;

    folderRetryNew += progress.newProjects;
    // Stays true once set: if the second of three runs is cancelled, a clean third run still ends
    // without the marker.
    folderRetryIncomplete = folderRetryIncomplete || progress.cancelled || progress.couldNotRun;
    folderRetryRuns.erase (found);
    if (! folderRetryRuns.empty())
        return;

    if (! folderRetryIncomplete)
        config.writeText (foldersReadKey, versionNumber());
    juce::Logger::writeToLog ("Folder retry | finished | new " + juce::String (folderRetryNew) + " | marker set "
                              + (folderRetryIncomplete ? "no" : "yes"));

    if (! folderRetryIncomplete && folderRetryNew > 0 && ! host.modalOpen() && ! host.tourRunning() && ! views.dialog.isVisible()
        && host.libraryBarShowing())
    {
        LibraryUpdateBox::Content content;
        content.title = TRANS ("New projects found");
        content.status = countedText (folderRetryNew, "1 project could be read for the first time.", "COUNT projects could be read for the first time.");
        views.box.show (LibraryUpdateBox::State::Done, content);
        host.showLibraryUpdateBox();
    }

    folderRetryNew = 0;
    folderRetryIncomplete = false;
}
