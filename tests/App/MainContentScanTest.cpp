/*
 * Follows a folder read from the controller through the scan queue to the import dialog, the
 * reading chip and the project tree, and checks the start-up stamps. Reads advance while messages
 * are pumped, so each result is awaited before it is checked.
 */
#include "ControllerFixture.h"
#include "App/Scan/ScanFeature.h"

#include "Scan/ScanFixtures.h"

using namespace tonvik::test;

TEST_F (ControllerFixture, AReadRunsOnThePollTimerAndTheDialogsStopReachesTheQueue)
{
    auto& content = make();
    auto& queue = content.scanForTest().queue();
    auto& dialog = content.libraryViewForTest().importDialog();
    const auto music = juce::File (freshFolder ("music").string());
    writeDawProject (music.getChildFile ("a.dawproject"));
    // The dialog is shown before the read starts and is expected to move to its Result state when
    // the read ends.
    dialog.setVisible (true);

    content.startScan (music, false, true, {});
    EXPECT_TRUE (content.isPollTimerRunning());
    EXPECT_TRUE (content.readingChipForTest().isReading());
    ASSERT_TRUE (pumpMessagesUntil ([&] { return ! queue.isReading(); }, 30000));
    EXPECT_EQ (queue.runs()[0].state, ImportRunState::done);
    EXPECT_EQ (queue.runs()[0].read, 1);
    EXPECT_EQ (dialog.getState(), ImportDialog::State::Result);
    // The timer may stop slightly after the queue has finished, so its end is awaited too.
    EXPECT_TRUE (pumpMessagesUntil ([&] { return ! content.isPollTimerRunning(); }));
    EXPECT_FALSE (content.readingChipForTest().isReading());

    // Once the folder is recorded as read, the tree shows when it was read.
    auto& tree = content.libraryViewForTest().projectTree();
    EXPECT_TRUE (pumpMessagesUntil (
        [&]
        {
            for (int row = 0; row < tree.rowCountForTest(); ++row)
                if (tree.rowValueForTest (row).startsWith ("read "))
                    return true;
            return false;
        }));

    content.startScan (music, true, false, {});
    content.startScan (music, true, false, {});
    // triggerClick posts a message instead of calling the handler directly, so the stop reaches
    // the queue during the pumping below, while the requests are outstanding.
    dialog.getStopButton().triggerClick();
    ASSERT_TRUE (pumpMessagesUntil ([&] { return ! queue.isReading(); }, 30000));
    EXPECT_TRUE (queue.stopRequested());
    EXPECT_EQ (queue.runs()[1].state, ImportRunState::stopped);
}

TEST_F (ControllerFixture, AtStartAnUpToDateLibraryStoresItsStampsAndTheChipOpensTheAddDialog)
{
    auto& content = make();
    int addClicks = 0;
    // Replaces the bar's handler with a counter, which shows that a click on the idle chip goes
    // through the same callback as the bar.
    content.libraryViewForTest().libraryBar().onAddProjects = [&] { ++addClicks; };

    content.maybeUpdateLibrary();
    content.maybeReadFoldersForNewVersion();
    EXPECT_EQ (stored (ScanQueue::libraryUpdatedKey), ScanQueue::calcStamp());
    EXPECT_EQ (stored (ScanQueue::foldersReadKey), ScanQueue::versionNumber());
    EXPECT_FALSE (content.scanForTest().queue().isReading());

    content.readingChipForTest().onClick();
    EXPECT_EQ (addClicks, 1);
}
