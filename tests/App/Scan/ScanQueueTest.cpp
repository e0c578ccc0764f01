/*
 * Checks the queue of reading requests: one scan runs at a time, the others wait, and run list,
 * dialog, chip and host calls follow along. Most tests make requests, change the progress of a
 * recorded scan and end it with finishScan, which is also the moment when the next request gets
 * its turn. A few tests run real scans and look at the rows they leave in the library. Two check
 * how progress is turned into what the dialog shows, and others cover quitting, where the queue
 * waits for a running scan only for a limited time.
 */
#include "App/ScanQueueFixture.h"

#include "App/Import/ImportViews.h"
#include "Scan/Walk/ScanLeftBehind.h"
#include "ViewModel/ImportErrorText.h"

using namespace tonvik::test;
using Note = ReadingProgressChip::UpdateNote;
using Entry = ScanFileEntry;

TEST_F (ScanQueueTest, ARequestWhileReadingWaitsAndStartsWithoutTheDialogShowingTheEndInBetween)
{
    dialog.setVisible (true);
    queue->startScan (music.getChildFile ("One"), false, true, {});
    queue->startScan (music.getChildFile ("Two"), false, false, {});

    // The second request has no scan yet; its scan is made when its turn comes.
    ASSERT_EQ (scans.size(), 1u);
    EXPECT_TRUE (scans[0]->started);
    EXPECT_EQ (scans[0]->request.includeRemoved, true);
    EXPECT_EQ (runStates(), (std::vector<int> { ImportRunState::reading, ImportRunState::waiting }));
    EXPECT_EQ (queue->queued().size(), 1u);
    EXPECT_EQ (dialog.getState(), ImportDialog::State::Reading);

    finishScan (0, [] (ScanProgress& p)
                {
                    p.written = 2;
                    p.notWritten = p.notWrittenFull = 1;
                });
    ASSERT_EQ (scans.size(), 2u);
    EXPECT_EQ (runStates(), (std::vector<int> { ImportRunState::done, ImportRunState::reading }));
    EXPECT_EQ (queue->runs()[0].read, 2);
    EXPECT_EQ (queue->runs()[0].notStoredFull, 1);
    // The dialog goes straight on to the second run without showing a result. Loading the project
    // list is put off in the same way: 0 calls here, one after the last run.
    EXPECT_EQ (dialog.getState(), ImportDialog::State::Reading);
    EXPECT_TRUE (queue->isReading());
    EXPECT_EQ (host.count ("loadProjects"), 0);

    finishScan (1);
    EXPECT_EQ (dialog.getState(), ImportDialog::State::Result);
    EXPECT_FALSE (queue->isReading());
    EXPECT_FALSE (chip.isReading());
    EXPECT_EQ (host.count ("loadProjects"), 1);
    EXPECT_EQ (host.count ("reloadOpenProject"), 1);
    EXPECT_EQ (dialog.getRuns().size(), 2u);
}

TEST_F (ScanQueueTest, ARequestWhileIdleStartsANewBatchAndClearsAFinishedOrFailedNoteOnly)
{
    // A finished or failed note belongs to an update that is over, so a new batch removes it. A
    // paused one still has to be resumed and stays.
    const struct
    {
        Note before, after;
    } cases[] = { { Note::Finished, Note::None }, { Note::Failed, Note::None }, { Note::Paused, Note::Paused } };
    for (const auto& c : cases)
    {
        queue->startScan (music, false, false, {});
        // The scans pile up over the passes of the loop, two in each, so the newest is always the
        // last one.
        finishScan (scans.size() - 1);
        chip.setUpdateNote (c.before, 1, 3);
        queue->startScan (music.getChildFile ("Next"), false, false, {});
        EXPECT_EQ (chip.getUpdateNote(), c.after);
        // The new batch replaced the run of the one before; otherwise there would be two.
        ASSERT_EQ (queue->runs().size(), 1u);
        EXPECT_EQ (queue->runs()[0].title, "Next");
        // Leaves the queue idle, so that the next pass starts a new batch and does not join this
        // one.
        finishScan (scans.size() - 1);
    }
}

TEST_F (ScanQueueTest, RunTitlesComeFromTheCallerTheFolderOrSayASearch)
{
    queue->startScan (music.getChildFile ("Beats"), false, false, {});
    queue->startScan ({}, true, false, { music.getChildFile ("a.als") });
    // The same request as the one before but for the title, which shows that a given title wins
    // over the general one.
    queue->startScan ({}, true, false, { music.getChildFile ("a.als") }, "Given");
    ASSERT_EQ (queue->runs().size(), 3u);
    EXPECT_EQ (queue->runs()[0].title, "Beats");
    EXPECT_EQ (queue->runs()[1].title, "Search now");
    EXPECT_EQ (queue->runs()[2].title, "Given");
}

TEST_F (ScanQueueTest, StoppingWithThreeQueuedStopsThemAtOnceAndTheRunningOneWhenItEnds)
{
    // A gets the scan; B, C and D wait behind it.
    for (const auto* name : { "A", "B", "C", "D" })
        queue->startScan (music.getChildFile (name), false, false, {});
    queue->cancelScan();

    EXPECT_TRUE (scans[0]->cancelled);
    EXPECT_TRUE (queue->queued().empty());
    // The waiting runs change at once. A keeps its state, because its scan has been asked to stop
    // but has not ended.
    EXPECT_EQ (runStates(), (std::vector<int> { 1, 3, 3, 3 }));

    finishScan (0);
    EXPECT_EQ (runStates(), (std::vector<int> { 3, 3, 3, 3 }));
    EXPECT_EQ (scans.size(), 1u);
    EXPECT_FALSE (queue->isReading());
}

TEST_F (ScanQueueTest, ALibraryClosedAtARequestsTurnDropsTheQueueAndEndsTheReading)
{
    dialog.setVisible (true);
    queue->startScan (music.getChildFile ("A"), false, false, {});
    queue->startScan (music.getChildFile ("B"), false, false, {});
    queue->startScan (music.getChildFile ("C"), false, false, {});
    // The library closes while A is being read. This is noticed only when A has ended and B would
    // start.
    host.open = false;
    host.problem = "The library /data/tonvik.db is damaged: replace it with a backup, or move it elsewhere to start a new library.";
    finishScan (0);

    // B and C are dropped together, and no scan is tried for either. A had ended before and keeps
    // its own result.
    EXPECT_EQ (logs.count ("Scan | database not open | 2 requests dropped"), 1);
    EXPECT_EQ (runStates(), (std::vector<int> { 2, 4, 4 }));
    EXPECT_EQ (dialog.helpHeadline(), host.problem) << "the dropped folders failed for the library";
    EXPECT_EQ (scans.size(), 1u);
    EXPECT_FALSE (queue->isReading());
    EXPECT_FALSE (chip.isReading());
}

TEST_F (ScanQueueTest, AFolderThatCannotBeReachedFailsReloadsNothingAndReopensTheDialogClosedWhileReading)
{
    dialog.setVisible (true);
    // Hides the dialog as its owner would, so that the escape key below really closes it.
    dialog.onClose = [this] { dialog.setVisible (false); };
    queue->startScan (music.getChildFile ("Gone"), false, false, {});
    ASSERT_TRUE (dialog.keyPressed (juce::KeyPress (juce::KeyPress::escapeKey)));
    // Only the dialog is closed; the scan goes on.
    ASSERT_FALSE (dialog.isVisible());

    // Snapshots that say so before the end change nothing yet.
    scans[0]->progress.couldNotRun = true;
    queue->poll();
    EXPECT_TRUE (queue->isReading());

    // The flag set above still holds, so the run ends as one that could not be done. Nothing was
    // read, so nothing is loaded again, but the dialog comes back to show the failure.
    finishScan (0, [] (ScanProgress& p) { p.failed = true; });
    EXPECT_EQ (runStates(), (std::vector<int> { ImportRunState::failed }));
    EXPECT_EQ (host.count ("loadProjects"), 0);
    EXPECT_EQ (host.count ("reloadOpenProject"), 0);
    EXPECT_EQ (host.count ("showDialog"), 1);
    EXPECT_TRUE (dialog.isVisible());
    EXPECT_EQ (dialog.getState(), ImportDialog::State::Result);
    EXPECT_FALSE (queue->isReading());
}

// The scan thread stopped on an error of its own: the files it did not get to have no result,
// so the run failed, and its folder is not recorded as read.
TEST_F (ScanQueueTest, AScanThatEndedEarlyFailsItsRunAndDoesNotCountItsFolderAsRead)
{
    dialog.setVisible (true);
    queue->startScan (music, false, false, {});
    // Three files were found and one was stored, so two have no result. couldNotRun stays unset,
    // unlike for a folder that cannot be reached, and the project list is loaded again.
    finishScan (0, [] (ScanProgress& p)
                {
                    p.found = 3;
                    p.written = 1;
                    p.failed = p.endedEarly = true;
                });
    EXPECT_EQ (runStates(), (std::vector<int> { ImportRunState::failed }));
    EXPECT_EQ (dialog.message(), "Reading failed. Details are in the log.");
    EXPECT_EQ (host.count ("loadProjects"), 1) << "the project stored before the end is shown";
    ASSERT_TRUE (waitUntilWritten (library.library));
    EXPECT_EQ (number ("SELECT count(*) FROM import_folders"), 0);
}

TEST_F (ScanQueueTest, ThePollShowsTheWalkThenTheCountsAndTheStatusOfTheScan)
{
    dialog.setVisible (true);
    queue->startScan (music, false, false, {});
    // The walk is still going on, so there is no total to show yet.
    queue->poll();
    EXPECT_EQ (chip.progressTextForTest(), "Reading...");

    auto& progress = scans[0]->progress;
    progress.walking = false;
    progress.found = 10;
    progress.written = 2;
    progress.unchanged = 3;
    progress.removedSkipped = 1;
    progress.failedFiles = 1;
    // A value that the view has no stage for; it has to fall back to stage 0 below.
    progress.stage = static_cast<ScanProgress::Stage> (5);
    queue->poll();
    // Everything that is settled counts, read or not: 2 written + 3 unchanged + 1 removed + 1
    // failed = 7 of 10.
    EXPECT_EQ (chip.progressTextForTest(), "7 / 10");

    ImportViews::ReasonTexts reasons;
    const auto status = ImportViews::status (progress, reasons);
    EXPECT_TRUE (status.counted);
    EXPECT_TRUE (status.running);
    EXPECT_DOUBLE_EQ (status.fraction, 0.7);
    EXPECT_EQ (status.stage, 0);

    progress.stage = ScanProgress::Stage::finishing;
    EXPECT_EQ (ImportViews::status (progress, reasons).stage, 4);
    progress.walking = true; // a count that is still growing gives no share
    EXPECT_FALSE (ImportViews::status (progress, reasons).counted);
    EXPECT_EQ (ImportViews::status (progress, reasons).fraction, 0.0);
}

TEST_F (ScanQueueTest, FileRowsNameWhatToRevealAndKeepTheRawReason)
{
    const auto bundle = music.getChildFile ("Song.logicx");
    // The bundle is a folder on disk but counts as one project, so its rows must reveal the bundle
    // itself and not something inside it.
    ASSERT_TRUE (bundle.getChildFile ("Alternatives").createDirectory());
    const auto single = writeDawProject (music.getChildFile ("one.dawproject"));

    ScanProgress progress;
    // The names are relative to the folder that was read. The third state is not a known one; its
    // row is shown as still reading, with the detail as its text.
    progress.entries = { { "sub/a.dawproject", Entry::State::done, "Tonvik Test 1.0", 12, true },
                         { "b.als", Entry::State::failed, "Unbekannte Endung: b.xyz", 0, false },
                         { "c.als", static_cast<Entry::State> (9), "odd", 0, false } };

    ImportViews::ReasonTexts reasons;
    const auto live = ImportViews::fileRows (progress, std::nullopt, reasons);
    ASSERT_EQ (live.size(), 3u);
    EXPECT_EQ (live[0].state, ImportFileState::read);
    EXPECT_EQ (live[0].milliseconds, 12);
    EXPECT_TRUE (live[0].slow);
    EXPECT_EQ (live[1].state, ImportFileState::failed);
    // The row keeps the reason as it came, next to the wording made from it for the user.
    EXPECT_EQ (live[1].rawText, "Unbekannte Endung: b.xyz");
    EXPECT_EQ (live[1].text, importErrorText ("Unbekannte Endung: b.xyz"));
    EXPECT_EQ (live[2].state, ImportFileState::reading);
    EXPECT_EQ (live[2].text, "odd");
    EXPECT_EQ (live[0].file, juce::File());

    // Worded reasons are remembered by their text: reasons alike but for their last
    // characters, or past plain ASCII, each keep their own wording, and a reason met again
    // from other storage finds it.
    ScanProgress failures;
    for (const auto* reason : { "Unbekannte Endung: b.xyz", "Unbekannte Endung: b.xyw", "Unbekannte Endung: b.x\xc3\xbf",
                                "Unbekannte Endung: b.xyz" })
        failures.entries.push_back ({ "b.als", Entry::State::failed, juce::String (juce::CharPointer_UTF8 (reason)), 0, false });
    const auto worded = ImportViews::fileRows (failures, std::nullopt, reasons);
    for (size_t i = 0; i < worded.size(); ++i)
        EXPECT_EQ (worded[i].text, importErrorText (failures.entries[i].detail)) << i;
    // The loop above would also pass if both reasons had the same wording, so this makes sure that
    // they differ and a mix-up would show.
    EXPECT_NE (worded[0].text, worded[1].text);

    // Only a failed row offers its file.
    EXPECT_EQ (ImportViews::fileRows (progress, music, reasons)[0].file, juce::File());
    EXPECT_EQ (ImportViews::fileRows (progress, music, reasons)[1].file, music.getChildFile ("b.als"));
    // From here on the first entry is a failed one, and the same row is tried against different
    // starting points.
    progress.entries[0].state = Entry::State::failed;
    EXPECT_EQ (ImportViews::fileRows (progress, music, reasons)[0].file, music.getChildFile ("sub/a.dawproject"));
    // When the request was for a bundle or a single project file, that is what gets revealed,
    // whatever name the entry has.
    EXPECT_EQ (ImportViews::fileRows (progress, bundle, reasons)[0].file, bundle);
    EXPECT_EQ (ImportViews::fileRows (progress, single, reasons)[0].file, single);
    progress.entries[0].name = "/x/a.dawproject";
    // A full path needs no folder and is used as it stands.
    EXPECT_EQ (ImportViews::fileRows (progress, juce::File(), reasons)[0].file, juce::File ("/x/a.dawproject"));
    progress.entries[0].name = "a.dawproject";
    // The root already ends in a slash, so no second one may be added.
    EXPECT_EQ (ImportViews::fileRows (progress, juce::File ("/"), reasons)[0].file, juce::File ("/a.dawproject"));
    // A child's path is put together from the name's bytes.
    progress.entries[0].name = juce::String (juce::CharPointer_UTF8 ("Gr\xc3\xb6\xc3\x9f" "e/\xc3\x9c" "ber.dawproject"));
    // The text above is split after two of its hex escapes, because the e and the b that follow
    // are hex digits and would be read as part of the escape.
    EXPECT_EQ (ImportViews::fileRows (progress, music, reasons)[0].file, music.getChildFile (progress.entries[0].name));
}

TEST_F (ScanQueueTest, AFinishedFolderIsRecordedAndASingleProjectOrBundleIsNot)
{
    realScans = true;
    writeDawProject (music.getChildFile ("a.dawproject"));
    // Has the right ending but cannot be opened, so this run has one read and one failed file.
    ASSERT_TRUE (music.getChildFile ("bad.dawproject").replaceWithText ("not a zip"));
    const auto single = writeDawProject (music.getSiblingFile ("single").getChildFile ("b.dawproject"));
    const auto bundle = music.getSiblingFile ("Song.logicx");
    ASSERT_TRUE (bundle.getChildFile ("Alternatives").createDirectory());
    // Asks for the row of music alone, so that a row for another path cannot be taken for it.
    const auto lastRead = [this] { return number ("SELECT last_read_at FROM import_folders WHERE path = '" + music.getFullPathName().toStdString() + "'"); };

    queue->startScan (music, false, true, {});
    ASSERT_TRUE (pollUntilIdle());
    ASSERT_TRUE (waitUntilWritten (library.library));
    EXPECT_EQ (runStates(), (std::vector<int> { ImportRunState::done }));
    EXPECT_EQ (queue->runs()[0].read, 1);
    // The failed file is the one its row reveals.
    for (const auto& row : queue->runs()[0].files)
        EXPECT_EQ (row.file, row.state == ImportFileState::failed ? music.getChildFile ("bad.dawproject") : juce::File()) << row.name;
    EXPECT_EQ (queue->runs()[0].failed, 1);
    const auto first = lastRead();
    EXPECT_GT (first, 0);
    // The write's answer reaches the message thread after the queue has emptied.
    pumpMessagesUntil ([this] { return host.count ("rebuildProjectTree") > 0; });
    EXPECT_EQ (host.count ("rebuildProjectTree"), 1);

    // Lets some time pass, so that the second recorded time must be greater than the first and not
    // just equal.
    juce::Thread::sleep (5);
    queue->startScan (music, false, false, {});
    // The single file and the bundle are read like the folder but must leave no row; the count of
    // 1 below is music, updated and not added again.
    queue->startScan (single, false, false, {});
    queue->startScan (bundle, false, false, {});
    ASSERT_TRUE (pollUntilIdle());
    ASSERT_TRUE (waitUntilWritten (library.library));
    EXPECT_GT (lastRead(), first);
    EXPECT_EQ (number ("SELECT count(*) FROM import_folders"), 1);
}

TEST_F (ScanQueueTest, AScanThatDoesNotEndAtQuitIsLeftBehindAfterTheShutdownWait)
{
    // A thread that ignores every request to end, as a reader stuck in a system call would.
    struct Stubborn final : juce::Thread
    {
        Stubborn() : juce::Thread ("Stubborn") {}
        void run() override
        {
            while (! released)
                juce::Thread::sleep (5);
        }
        // Set by the test and read by the running thread, so it has to be atomic.
        std::atomic<bool> released { false };
    };
    struct StuckScan final : ScanQueue::Scan
    {
        explicit StuckScan (Stubborn& t) : thread (t) {}
        void start() override { thread.startThread(); }
        ScanProgress progress() const override
        {
            ScanProgress p;
            p.currentPath = "/music/slow.als";
            p.stage = ScanProgress::Stage::samples;
            // Just under 62 seconds: the log line must say 61, so the time is cut to whole seconds
            // and not rounded.
            p.currentMs = 61999;
            return p;
        }
        void cancel() override {}
        // The thread ignores the signal, so this uses up the full time and returns false, which
        // tells the queue that the scan has not ended.
        bool waitForEnd (int ms) override
        {
            thread.signalThreadShouldExit();
            return thread.waitForThreadToExit (ms);
        }
        // The thread belongs to the test and not to the scan, so it can still be ended after the
        // queue is gone.
        Stubborn& thread;
    };

    Stubborn thread;
    queue->setScanMaker ([&] (const ScanQueue::Request&, ScanQueue::ScanSetup) { return std::make_unique<StuckScan> (thread); });
    queue->startScan (music, false, false, {});

    const auto started = juce::Time::getMillisecondCounterHiRes();
    // Destroying the queue is what waits, so the time is taken around this line.
    queue.reset();
    const auto waited = juce::Time::getMillisecondCounterHiRes() - started;
    EXPECT_GE (waited, (double) ScanQueue::shutdownWaitMs);
    // The wait must be limited; the extra 500 ms leave room for a slow machine.
    EXPECT_LE (waited, ScanQueue::shutdownWaitMs + 500.0);
    EXPECT_EQ (logs.count ("Quit | scan thread did not end within 300 ms, left behind | /music/slow.als | phase samples | s 61"), 1);
    EXPECT_TRUE (scanLeftBehind());

    // A thread must not be destroyed while it runs, so it is released and waited for before the
    // test ends.
    thread.released = true;
    thread.stopThread (1000);
}

TEST_F (ScanQueueTest, AScanThatEndsAtQuitIsWaitedForAtMostTheShutdownWait)
{
    queue->startScan (music, false, false, {});
    // Kept beyond the reset, so that the recorded waits can still be read.
    auto state = scans[0];
    queue.reset();
    // One wait with the full limit. The scan ended within it, so nothing is logged as left behind.
    EXPECT_EQ (state->waits, (std::vector<int> { ScanQueue::shutdownWaitMs }));
    EXPECT_EQ (logs.count ("Quit |"), 0);
}

// The close request asks the running scan to end without waiting for it, and nothing queued
// starts any more; the end of the program waits for the scan as before.
TEST_F (ScanQueueTest, TheCloseRequestAsksTheScanToEndAndDropsTheQueueWithoutWaiting)
{
    for (const auto* name : { "A", "B", "C" })
        queue->startScan (music.getChildFile (name), false, false, {});
    queue->endForQuit();
    ASSERT_EQ (scans.size(), 1u);
    // A wait of 0 ms asks the scan to end and returns at once, so the caller is not held up.
    EXPECT_EQ (scans[0]->waits, (std::vector<int> { 0 }));
    EXPECT_TRUE (queue->queued().empty());

    // The end of a scan is what normally starts the next request; after the close request it must
    // not.
    finishScan (0);
    EXPECT_EQ (scans.size(), 1u) << "no queued read starts";
    queue.reset();
    EXPECT_EQ (logs.count ("Quit |"), 0);
}

TEST_F (ScanQueueTest, TheSettingsWindowLearnsWhenReadingStartsAndEndsAndASearchWithNothingToReadQueuesNothing)
{
    host.settingsOpen = true;
    queue->startScan (music, false, false, {});
    EXPECT_EQ (host.count ("tour(off)"), 1);
    // While reading goes on the search is told to wait, and at the end it may start; the tour is
    // switched off and on at the same two moments.
    EXPECT_EQ (host.count ("sampleSearch(0,wait)"), 1);
    finishScan (0);
    EXPECT_EQ (host.count ("tour(on)"), 1);
    EXPECT_EQ (host.count ("sampleSearch(0,start)"), 1);

    // The search is logged, but with no project to read it makes no run, so the only scan is still
    // the one from above.
    queue->searchSampleFoldersAgain();
    EXPECT_EQ (logs.count ("Sample folders | search now | 0 projects"), 1);
    EXPECT_EQ (scans.size(), 1u);
    EXPECT_FALSE (queue->isReading());
}

TEST_F (ScanQueueTest, TheRunningFolderIsReportedWithItsProgressForTheTree)
{
    using Folders = std::map<juce::String, juce::String>;
    const auto one = music.getChildFile ("One"), two = music.getChildFile ("Two");
    EXPECT_EQ (queue->readingFolders(), Folders());

    queue->startScan (one, false, false, {});
    queue->startScan (two, false, false, {});
    EXPECT_EQ (queue->readingFolders(), (Folders { { one.getFullPathName(), "Reading..." } })) << "the walk has found nothing yet";

    // Only the counts are set and walking is left alone: a found number above zero is enough here
    // to show figures. No poll is needed either, because the folders are asked for directly.
    auto& progress = scans[0]->progress;
    progress.found = 10;
    progress.written = 2;
    progress.unchanged = 3;
    progress.removedSkipped = 1;
    progress.failedFiles = 1;
    EXPECT_EQ (queue->readingFolders(), (Folders { { one.getFullPathName(), "reading 7 / 10" } }));

    finishScan (0);
    EXPECT_EQ (queue->readingFolders(), (Folders { { two.getFullPathName(), "Reading..." } })) << "only the running run";

    // A list of files is no folder of the tree.
    finishScan (1);
    queue->startScan ({}, true, false, { music.getChildFile ("a.als") });
    EXPECT_EQ (queue->readingFolders(), Folders());
}
