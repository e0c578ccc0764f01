/*
 * Checks the update that reads projects again when a calculation stored for them is missing.
 * storeProjects reads real files and then deletes rows to make some of them outdated; after that
 * most tests end the scans by hand to hold the update at a chosen point. Box, chip, run list and
 * log are all driven by the queue, so they are compared together at each point. The stamp is
 * stored when the update has gone through, and stays unstored when it was paused, broke, or left
 * more projects outdated than its failures explain.
 */
#include "App/ScanQueueFixture.h"

#include "Core/MusicDna/CalcList.h"

using namespace tonvik::test;
using BoxState = LibraryUpdateBox::State;
using Note = ReadingProgressChip::UpdateNote;

namespace
{
class LibraryUpdate : public ScanQueueTest
{
protected:
    /** Stores projects with a real scan, then makes those named outdated. */
    std::vector<juce::File> storeProjects (int count, int outdated)
    {
        std::vector<juce::File> files;
        for (int i = 0; i < count; ++i)
            files.push_back (writeDawProject (music.getChildFile ("p" + juce::String (i) + ".dawproject")));
        // Only a real scan writes the project and calculation rows that are deleted below. The
        // switch goes back afterwards, so that the test itself decides when the update's scan
        // ends.
        realScans = true;
        queue->startScan (music, false, false, {});
        EXPECT_TRUE (pollUntilIdle());
        // The rows must be in the database before the deletes run, or there would be nothing to
        // delete and no project would be outdated.
        EXPECT_TRUE (waitUntilWritten (library.library));
        realScans = false;
        // The first files lose one calculation each; the others stay up to date and must not show
        // up in the update.
        for (int i = 0; i < outdated; ++i)
            execute ("DELETE FROM project_calcs WHERE calc_name = 'klang-merkmale' AND project_id = (SELECT id FROM projects WHERE path = '"
                     + files[(size_t) i].getFullPathName().toStdString() + "')");
        // Drops the calls made by the storing scan, so that the counts in the tests begin at zero.
        host.forget();
        return files;
    }
};
} // namespace

TEST_F (LibraryUpdate, TheStampNamesEveryCalculationAndAnEmptyListStoresItAtOnce)
{
    const auto stamp = ScanQueue::calcStamp();
    EXPECT_TRUE (stamp.contains ("audio-header@4"));
    // The stamp has one entry for each calculation in the code, separated by commas, so adding or
    // removing one changes it.
    EXPECT_EQ (juce::StringArray::fromTokens (stamp, ",", "").size(), (int) tonvik::calcsInCode().size());

    queue->maybeUpdateLibrary();
    EXPECT_EQ (logs.count ("Library update | start | 0 projects"), 1);
    EXPECT_TRUE (queue->runs().empty());
    ASSERT_TRUE (waitUntilWritten (library.library));
    EXPECT_EQ (setting (ScanQueue::libraryUpdatedKey), stamp);

    // The stored stamp equals the current one, so the second call ends before it logs a start.
    queue->maybeUpdateLibrary();
    EXPECT_EQ (logs.count ("Library update | start |"), 1);
}

TEST_F (LibraryUpdate, ThreeOutdatedProjectsAreReadAgainAndTheStampIsStoredAtTheEnd)
{
    // Four projects are stored and three are outdated, so every count below is out of 3.
    storeProjects (4, 3);
    realScans = true;
    queue->maybeUpdateLibrary();

    ASSERT_EQ (queue->runs().size(), 1u);
    EXPECT_EQ (queue->runs()[0].title, "Update to Tonvik " + ScanQueue::versionNumber());
    EXPECT_EQ (box.state(), BoxState::Running);
    EXPECT_EQ (box.content().status, "0 of 3 projects updated");
    EXPECT_EQ (box.content().lines.size(), 3u);
    EXPECT_TRUE (box.content().note.contains (ScanQueue::versionNumber()));
    EXPECT_TRUE (box.content().showProgress);
    EXPECT_EQ (host.count ("pluginsNote(on)"), 1);

    ASSERT_TRUE (pollUntilIdle());
    ASSERT_TRUE (waitUntilWritten (library.library));
    // The last number is what is still outdated after the run; at 0 nothing stands in the way of
    // the stamp.
    EXPECT_EQ (logs.count ("Library update | finished | read 3, failed 0, missing 0 | marker set yes | still outdated 0"), 1);
    EXPECT_EQ (setting (ScanQueue::libraryUpdatedKey), ScanQueue::calcStamp());
    EXPECT_EQ (box.state(), BoxState::Done);
    EXPECT_EQ (box.content().title, "Library updated");
    EXPECT_EQ (box.content().status, "3 projects read again.");
    EXPECT_EQ (chip.progressTextForTest(), "Library updated");
    EXPECT_EQ (host.count ("loadProjects"), 1);
    EXPECT_GE (host.count ("showBox"), 1); // the call-out opened after the start
}

TEST_F (LibraryUpdate, TheChipAndTheBoxFollowTheRunningUpdate)
{
    storeProjects (3, 3);
    queue->maybeUpdateLibrary();
    ASSERT_EQ (scans.size(), 1u);
    EXPECT_EQ (scans[0]->request.files.size(), 3u);
    // The files on disk have not changed, yet the flag stays off: the real update in the test
    // above reads its three projects all the same.
    EXPECT_FALSE (scans[0]->request.readUnchanged);

    // Changes the progress that the running scan reports; chip and box pick it up at the next
    // poll. The walk has to be over for the count to be shown.
    auto& progress = scans[0]->progress;
    progress.walking = false;
    progress.found = 3;
    progress.written = 1;
    queue->poll();
    EXPECT_EQ (chip.progressTextForTest(), "Updating 1 / 3");
    EXPECT_EQ (box.content().status, "1 of 3 projects updated");
    EXPECT_DOUBLE_EQ (box.content().progress, 1.0 / 3.0);
}

TEST_F (LibraryUpdate, PausingWhileQueuedStopsItsRunAtOnce)
{
    storeProjects (3, 3);
    // Keeps the reader busy, so that the update has to wait in the queue.
    queue->startScan (music.getChildFile ("Other"), false, false, {});
    queue->maybeUpdateLibrary();
    ASSERT_EQ (queue->runs().size(), 2u);
    // The box already shows the update as running, although its run is still waiting.
    EXPECT_EQ (box.state(), BoxState::Running);
    EXPECT_EQ (box.content().status, "0 of 3 projects updated");

    // No scan has to end first, so the pause is complete at once and skips the PauseAsked state
    // seen in the next test.
    queue->stopLibraryUpdate();
    EXPECT_EQ (queue->runs()[1].state, ImportRunState::stopped);
    EXPECT_TRUE (queue->queued().empty());
    EXPECT_EQ (queue->libraryUpdateRunIndex(), -1);
    EXPECT_EQ (logs.count ("Library update | stopped while waiting | marker not set"), 1);
    EXPECT_EQ (box.state(), BoxState::Paused);
    EXPECT_EQ (box.content().title, "Library update paused");
    ASSERT_EQ (box.content().lines.size(), 2u);
    EXPECT_EQ (box.content().lines[0], "The other 3 keep their previous state until then.");
    EXPECT_EQ (chip.getUpdateNote(), Note::Paused);

    // The end of the scan in front must not start the stopped update: there is still one scan.
    finishScan (0);
    EXPECT_EQ (scans.size(), 1u);
    EXPECT_EQ (chip.progressTextForTest(), "Update paused 0 / 3");
}

TEST_F (LibraryUpdate, PausingWhileReadingStopsAfterTheCurrentProject)
{
    storeProjects (3, 3);
    queue->maybeUpdateLibrary();
    auto& progress = scans[0]->progress;
    progress.walking = false;
    progress.found = 3;
    progress.written = 1;

    queue->cancelScan(); // stopping all reading pauses the update first
    EXPECT_TRUE (scans[0]->cancelled);
    EXPECT_EQ (logs.count ("Library update | stop requested"), 1);
    // The scan is only asked to stop. The box stays in this state until the scan has really ended.
    EXPECT_EQ (box.state(), BoxState::PauseAsked);
    // The three project lines of the running box, and the stop line after them.
    ASSERT_EQ (box.content().lines.size(), 4u);
    EXPECT_EQ (box.content().lines[3], "Stopping after the current project.");

    finishScan (0);
    EXPECT_EQ (logs.count ("Library update | stopped | 1 of 3 | marker not set"), 1);
    EXPECT_EQ (box.state(), BoxState::Paused);
    // One of three was written before the stop, so 3 - 1 = 2 are left.
    EXPECT_EQ (box.content().lines[0], "The other 2 keep their previous state until then.");
    EXPECT_EQ (chip.progressTextForTest(), "Update paused 1 / 3");
    EXPECT_EQ (runStates(), (std::vector<int> { ImportRunState::stopped }));
    ASSERT_TRUE (waitUntilWritten (library.library));
    EXPECT_EQ (setting (ScanQueue::libraryUpdatedKey), "");
}

TEST_F (LibraryUpdate, AProjectThatFailsForGoodStillLetsTheStampBeStored)
{
    const auto files = storeProjects (2, 1);
    queue->maybeUpdateLibrary();
    finishScan (0,
                [&] (ScanProgress& p)
                {
                    p.found = 1;
                    p.failedFiles = 1;
                    p.entries = { { files[0].getFullPathName(), ScanFileEntry::State::failed, "Datei nicht lesbar: x", 0, false } };
                });

    // The one project still outdated is the one that failed, so the stamp is stored. Otherwise a
    // single unreadable file would keep the update due.
    EXPECT_EQ (logs.count ("Library update | finished | read 0, failed 1, missing 0 | marker set yes | still outdated 1"), 1);
    EXPECT_EQ (box.content().warning, "1 could not be updated and keeps its previous state.");
    EXPECT_EQ (box.content().note, "The reasons are listed in the details.");
    EXPECT_EQ (box.content().status, "0 projects read again.");
    // Nothing read, restored or marked missing: the list stays, the open project is read again.
    EXPECT_EQ (host.count ("loadProjects"), 0);
    EXPECT_EQ (host.count ("reloadOpenProject"), 1);
    ASSERT_TRUE (waitUntilWritten (library.library));
    EXPECT_EQ (setting (ScanQueue::libraryUpdatedKey), ScanQueue::calcStamp());
}

TEST_F (LibraryUpdate, OtherProjectsStillOutdatedOrAScanThatCouldNotRunKeepTheOldStamp)
{
    storeProjects (2, 2);
    queue->maybeUpdateLibrary();
    finishScan (0, [] (ScanProgress& p) { p.markedMissing = 1; p.found = 2; });
    // One missing project accounts for only one of the two still outdated, so the stamp is held
    // back.
    EXPECT_EQ (logs.count ("Library update | finished | read 0, failed 0, missing 1 | marker set no | still outdated 2"), 1);
    EXPECT_EQ (box.content().warning, "1 was not found. It is updated when its folder is read again.");
    // A project marked missing changes the list, so it is loaded again although nothing was read.
    EXPECT_EQ (host.count ("loadProjects"), 1);

    // Starts the update directly after one that has ended; its scan is number 1.
    queue->startLibraryUpdate();
    finishScan (1, [] (ScanProgress& p) { p.couldNotRun = true; p.failed = true; });
    EXPECT_EQ (logs.count ("Library update | broken | marker not set"), 1);
    EXPECT_EQ (box.state(), BoxState::Failed);
    EXPECT_EQ (box.content().lines, (std::vector<juce::String> { "The library could not be updated. Details are in the log." }));
    EXPECT_EQ (chip.progressTextForTest(), "Update failed");
    EXPECT_EQ (runStates(), (std::vector<int> { ImportRunState::failed }));
    ASSERT_TRUE (waitUntilWritten (library.library));
    EXPECT_EQ (setting (ScanQueue::libraryUpdatedKey), "");
}

TEST_F (LibraryUpdate, TheChipOpensTheBoxForTheUpdateAndTheAddDialogOtherwise)
{
    queue->chipClicked();
    EXPECT_EQ (host.count ("addProjects"), 1);

    chip.setUpdateNote (Note::Finished, 0, 0);
    queue->chipClicked();
    EXPECT_EQ (host.count ("showBox"), 1);

    // Closing the box clears a note that only reports an end. A paused note stays, because that
    // update is not finished.
    queue->libraryUpdateBoxClosed();
    EXPECT_EQ (chip.getUpdateNote(), Note::None);
    chip.setUpdateNote (Note::Paused, 1, 2);
    queue->libraryUpdateBoxClosed();
    EXPECT_EQ (chip.getUpdateNote(), Note::Paused);
}
