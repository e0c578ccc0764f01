/*
 * Checks the reading of all stored folders that is done once for a new program version. The tests
 * put folders into the library, call maybeReadFoldersForNewVersion and end the resulting scans by
 * hand with finishScan; log lines, the box and the stored setting then show the outcome. The
 * version is stored once the last run has ended, and a run that could not be done or a stop keeps
 * it from being stored.
 */
#include "App/ScanQueueFixture.h"

using namespace tonvik::test;

namespace
{
class FolderRetry : public ScanQueueTest
{
protected:
    void storeFolders (const std::vector<juce::File>& folders)
    {
        for (const auto& folder : folders)
        {
            EXPECT_TRUE (folder.createDirectory());
            // The rows are written directly, so no folder has to be scanned first to be known to
            // the library.
            execute ("INSERT INTO import_folders (path, added_at, last_read_at) VALUES ('" + folder.getFullPathName().toStdString()
                     + "', 1, 1)");
        }
    }
};
} // namespace

TEST_F (FolderRetry, AFolderInsideAnotherIsReadWithItInOneRun)
{
    // Two folders are stored, but Inner lies below music and is reached by the same walk, so the
    // log counts one folder and one scan is made.
    storeFolders ({ music, music.getChildFile ("Inner") });
    queue->maybeReadFoldersForNewVersion();
    EXPECT_EQ (logs.count ("Folder retry | start | 1 folders"), 1);
    ASSERT_EQ (scans.size(), 1u);
    EXPECT_EQ (scans[0]->request.folder, music);
    EXPECT_FALSE (scans[0]->request.readUnchanged);
    EXPECT_FALSE (scans[0]->request.includeRemoved);
    EXPECT_EQ (queue->runs()[0].title, music.getFileName());
}

TEST_F (FolderRetry, NoStoredFolderStoresTheVersionAtOnce)
{
    queue->maybeReadFoldersForNewVersion();
    EXPECT_EQ (logs.count ("Folder retry | start | 0 folders"), 1);
    EXPECT_EQ (logs.count ("Folder retry | finished | new 0 | marker set yes"), 1);
    // The setting may still be on its way to the database when the call returns, so wait before
    // reading it.
    ASSERT_TRUE (waitUntilWritten (library.library));
    EXPECT_EQ (setting (ScanQueue::foldersReadKey), ScanQueue::versionNumber());

    // The stored version matches now, so this call does not even log a start and the count stays
    // at 1.
    queue->maybeReadFoldersForNewVersion();
    EXPECT_EQ (logs.count ("Folder retry | start"), 1);
}

TEST_F (FolderRetry, NewProjectsOfAllRunsAreCountedAndShownOnceTheLastEnds)
{
    // A sibling and not a subfolder, so that the two folders need two runs.
    const auto other = music.getSiblingFile ("Other");
    storeFolders ({ music, other });
    queue->maybeReadFoldersForNewVersion();
    finishScan (0, [] (ScanProgress& p) { p.newProjects = 1; });
    EXPECT_EQ (logs.count ("Folder retry | finished"), 0);
    // The sum is reported, 1 + 1 = 2, and not the count of the last run alone.
    finishScan (1, [] (ScanProgress& p) { p.newProjects = 1; });

    EXPECT_EQ (logs.count ("Folder retry | finished | new 2 | marker set yes"), 1);
    EXPECT_EQ (box.state(), LibraryUpdateBox::State::Done);
    EXPECT_EQ (box.content().title, "New projects found");
    EXPECT_EQ (box.content().status, "2 projects could be read for the first time.");
    EXPECT_EQ (host.count ("showBox"), 1);
    ASSERT_TRUE (waitUntilWritten (library.library));
    EXPECT_EQ (setting (ScanQueue::foldersReadKey), ScanQueue::versionNumber());
}

TEST_F (FolderRetry, ARunThatFailsOrAStopLeavesTheVersionUnstored)
{
    storeFolders ({ music });
    queue->maybeReadFoldersForNewVersion();
    finishScan (0, [] (ScanProgress& p) { p.couldNotRun = true; p.newProjects = 0; });
    EXPECT_EQ (logs.count ("Folder retry | finished | new 0 | marker set no"), 1);

    // Nothing was stored after the failure, so the same call starts a second attempt, which is
    // scan 1.
    queue->maybeReadFoldersForNewVersion();
    host.modal = true; // a box would not be shown now anyway
    queue->cancelScan();
    finishScan (1, [] (ScanProgress& p) { p.newProjects = 3; });
    EXPECT_EQ (logs.count ("Folder retry | finished"), 1); // the stop emptied the list
    EXPECT_EQ (host.count ("showBox"), 0);
    ASSERT_TRUE (waitUntilWritten (library.library));
    EXPECT_EQ (setting (ScanQueue::foldersReadKey), "");
}

TEST_F (FolderRetry, ALastRunEndingBehindADialogStoresTheVersionWithoutABox)
{
    storeFolders ({ music });
    queue->maybeReadFoldersForNewVersion();
    // The box is left out while a dialog is open, but the version is still stored: a message that
    // could not be shown is no reason to read everything again.
    host.modal = true;
    finishScan (0, [] (ScanProgress& p) { p.newProjects = 2; });
    EXPECT_EQ (logs.count ("Folder retry | finished | new 2 | marker set yes"), 1);
    EXPECT_EQ (host.count ("showBox"), 0);
}

TEST_F (FolderRetry, TheRetryQueuesBehindTheLibraryUpdate)
{
    realScans = true;
    const auto project = writeDawProject (music.getChildFile ("a.dawproject"));
    // This real scan stores the project and also records music as a read folder, which is why the
    // retry below has a folder without storeFolders.
    queue->startScan (music, false, false, {});
    ASSERT_TRUE (pollUntilIdle());
    ASSERT_TRUE (waitUntilWritten (library.library));
    realScans = false;
    execute ("DELETE FROM project_calcs WHERE calc_name = 'klang-merkmale'");

    queue->maybeUpdateLibrary();
    queue->maybeReadFoldersForNewVersion();
    ASSERT_EQ (queue->runs().size(), 2u);
    EXPECT_EQ (queue->libraryUpdateRunIndex(), 0);
    EXPECT_EQ (runStates(), (std::vector<int> { ImportRunState::reading, ImportRunState::waiting }));
    EXPECT_EQ (scans[0]->request.files, (std::vector<juce::File> { project }));

    // The end of the update gives the waiting retry its turn.
    finishScan (0, [] (ScanProgress& p) { p.found = 1; p.written = 1; });
    ASSERT_EQ (scans.size(), 2u);
    EXPECT_EQ (scans[1]->request.folder, music);
}
