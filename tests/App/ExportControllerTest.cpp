/*
 * Drives the export window inside the real main content and checks which projects it offers, which
 * run it prepares, when that run starts and what report it ends in. The path is: store projects
 * and settings, open the content, call showExport, pick a format, press a button, then pump
 * messages until the report is shown. One project in a DAW format uses dawRunForTest, several use
 * batchRunForTest, and several as MIDI and audio use bulkRunForTest. The runs work on threads of
 * their own while the window follows them from the message loop, so a report is read only after
 * finished() has returned true. Tests about instruments put a fake plugin scan, and where needed a
 * small shell script as child program, in place of the real ones.
 */
#include "ManagementFixture.h"
#include "App/AppTestSupport.h"
#include "App/Library/LibraryFeature.h"
#include "App/Export/ExportFeature.h"
#include "App/Export/ExportInstrumentControl.h"
#include "NavigationFixture.h"
#include "OpenCards.h"

#include "Audio/SampleFixtures.h"
#include "Library/ProjectBuilder.h"
#include "Library/Database/TonvikDatabase.h"

#include "App/Settings/DiagnosticReport.h"
#include "App/Export/InstrumentStateRead.h"
#include "App/Plugins/PluginsFeature.h"
#include "Export/Bulk/BulkExportRun.h"
#include "Export/Bulk/DawBatchRun.h"
#include "Library/Places/ExportFile.h"
#include "Export/Run/DawExportRun.h"
#include "Library/Places/AppConfig.h"
#include "Core/PluginIds/PluginNameKey.h"
#include "Plugins/ExportSounds/ExportInstrumentChoice.h"

#include <gtest/gtest.h>

#include <atomic>

#include <sqlite3.h>

namespace tonvik::test
{
namespace
{
// The library can be used as soon as SetUp is done, but content exists only after open(). Settings
// that must be there when the content opens are therefore written before threeProjects() or open()
// is called.
class ExportController : public NavigationFixture
{
protected:
    void SetUp() override
    {
        TONVIK_REQUIRE_DISPLAY();
        NavigationFixture::SetUp();
        target = juce::File (freshFolder ("export-target").string());
    }

    void TearDown() override
    {
        // The tests that quit the app reset content themselves, so it can be null here. Cards
        // still open are declined before the base class takes the rest down.
        if (content != nullptr)
            for (auto* card : openCards (content.get()))
                card->finish (false);
        NavigationFixture::TearDown();
    }

    /** Three projects, two of them in the folder "Dub", with the export target stored; with
        samples, each plays a WAV of its own, so that every run has a file to copy. */
    void threeProjects (bool withSamples = false)
    {
        // The order matters: the folder and the projects come first, then the target setting, then
        // a wait for the write queue, and open() last, so that the content starts with all of it
        // in place.
        importFolder ("Dub");
        // Both ways of storing return the uid, which is what one, two and three hold and what
        // showExport takes.
        const auto add = [this, withSamples] (const juce::String& path, const juce::String& format)
        { return withSamples ? storeWithSample (path, format) : store (path, format); };
        one = add ("Dub/one.als", "ableton");
        two = add ("Dub/deep/two.als", "ableton");
        three = add ("three.rpp", "reaper");
        write ([this] (TonvikDatabase&) { return juce::String(); });
        AppConfig (*library).writeText ("bulk_export_target", target.getFullPathName());
        waitUntilWritten (*library);
        open();
    }

    // Writes a project file, puts a WAV beside it and stores a project with one audio clip that
    // refers to that WAV. The WAV is named after the project, as in "one kick.wav", so no two
    // projects share a sample.
    juce::String storeWithSample (const juce::String& relativePath, const juce::String& format)
    {
        const auto file = music.getChildFile (relativePath);
        file.getParentDirectory().createDirectory();
        file.replaceWithText (relativePath);
        const auto wav = file.getSiblingFile (file.getFileNameWithoutExtension() + " kick.wav");
        const auto bytes = sineWav (48000.0, 110.0, 1.0, 1);
        wav.replaceWithData (bytes.getData(), bytes.getSize());

        // The second argument is built from the hash of the file's path, so it differs from
        // project to project. It is filled up to 64 characters: a hash of 16 hex digits gets 48
        // leading "a".
        auto p = project (file.getFullPathName().toStdString(),
                          juce::String::toHexString (file.hashCode64()).paddedLeft ('a', 64).toStdString());
        p.sourceFormat = format.toStdString();
        p.tempo = "120";
        p.timeSigNum = "4";
        p.timeSigDen = "4";
        p.tracks = { track ("t1", "Drums") };
        p.tracks.front().contentType = "audio";
        auto clip = audioClip ("t1", std::nullopt, wav.getFullPathName().toStdString());
        clip.name = "Loop";
        // The clip is placed in beats but its content is measured in seconds, so the two units are
        // set separately.
        clip.timeUnit = "beats";
        clip.contentTimeUnit = "seconds";
        clip.contents.front().audioExternal = "true";
        clip.contents.front().audioDuration = "1";
        p.clips = { clip };
        // p is moved into the library and must not be used after this line.
        return opened->storeProject (std::move (p));
    }

    // Needs an open content; after content.reset() it must not be called until open() has run
    // again.
    ExportWindow& window() { return content->exportForTest().window; }

    // Puts the offered scopes into one line for comparing, with a star before the selected one, as
    // in "*This project | All projects". A card without a title counts as not offered and is left
    // out.
    juce::String scopeCards()
    {
        juce::StringArray cards;
        for (int i = 0; i < 4; ++i)
            if (window().scopeCard (i).getTitle().isNotEmpty())
                cards.add ((window().scopeCard (i).isSelected() ? "*" : "") + window().scopeCard (i).getTitle());
        return cards.joinIntoString (" | ");
    }

    // Goes through the tiles instead of setting the window's format directly, so that everything
    // that follows a choice happens too: the setting is stored and the prepared run is replaced.
    void chooseFormat (ExportFormat format) { window().formatTiles().setFormat (format); }

    /** Runs the main timer's poll until the window shows its finished report. */
    bool finished()
    {
        // False means that the time ran out. Callers wrap it in ASSERT_TRUE, since the report they
        // read next would not be there yet.
        return pumpMessagesUntil ([this] { return window().isFinished(); }, 30000);
    }

    // The target folder is made fresh in SetUp and stored as a setting by threeProjects(); the
    // three strings stay empty until then.
    juce::File target;
    juce::String one, two, three;
};

// Walks one library through the ways to open the window. The scope that fits best is selected at
// first, and the others stay on offer beside it.
TEST_F (ExportController, TheScopesFollowTheSelectionThePageAndTheFolder)
{
    threeProjects();
    auto& table = view().projectTable();

    table.selectUid (two);
    // The three arguments are one project's uid, a folder's path and a list of uids. With all
    // three empty the scope comes from what is on screen, here the single selected row. One
    // selected row gives "This project" and no "Selected" card.
    content->showExport ({}, {}, {});
    ASSERT_TRUE (window().isVisible());
    EXPECT_EQ (scopeCards(), "*This project | All projects");
    EXPECT_EQ (content->exportForTest().exportProjectsForTest().size(), 1u);
    EXPECT_TRUE (window().scopeCard (0).getDetail().startsWith ("two, ")) << window().scopeCard (0).getDetail();

    // With several rows selected, "Selected" becomes the first choice, while "This project" stays
    // as a second one.
    table.selectAllRows();
    content->showExport ({}, {}, {});
    EXPECT_EQ (scopeCards(), "This project | *Selected | All projects");
    EXPECT_EQ (window().getProjectHeader(), "3 selected projects");
    EXPECT_TRUE (window().scopeCard (1).getDetail().startsWith ("3 projects: ")) << window().scopeCard (1).getDetail();

    // The index counts the cards on offer, not fixed kinds: with "This project | Selected | All
    // projects" shown, 2 is "All projects". Clicking a card changes the projects to export at
    // once, from 3 to 1 with the next click.
    window().scopeCard (2).onClick();
    EXPECT_EQ (content->exportForTest().exportProjectsForTest().size(), 3u);
    EXPECT_EQ (window().getProjectHeader(), "3 projects in the library");
    window().scopeCard (0).onClick();
    EXPECT_EQ (content->exportForTest().exportProjectsForTest().size(), 1u);
    window().close();

    // The folder scope reaches into subfolders: Dub holds one.als itself and two.als in Dub/deep,
    // which makes 2 projects.
    content->showExport ({}, music.getChildFile ("Dub").getFullPathName(), {});
    EXPECT_EQ (scopeCards(), "Selected | *Folder: Dub | All projects") << "the table's selection stays on offer";
    EXPECT_EQ (window().getProjectHeader(), "2 projects in folder Dub");
    window().close();
    EXPECT_TRUE (content->exportForTest().exportProjectsForTest().empty()) << "closing forgets the scope";

    // The uids are given in another order than they were stored. Since they cover the whole
    // library, "All projects" is selected; the "Selected" card is there because all table rows are
    // still selected.
    content->projectMenusForTest().exportFromMenu ({ three, one, two });
    EXPECT_EQ (scopeCards(), "Selected | *All projects");
    window().close();

    // On a project's page that project comes before the table's selection, although all three rows
    // are still selected there.
    content->openProject (three);
    content->showExport ({}, {}, {});
    EXPECT_EQ (scopeCards(), "*This project | Selected | All projects");
    ASSERT_EQ (content->exportForTest().exportProjectsForTest().size(), 1u);
    EXPECT_EQ (content->exportForTest().exportProjectsForTest().front().uid, three);
}

// Only one of the two exported projects gets a master path, so the test sees both that the path
// arrives and that it does not spill over to the other project.
TEST_F (ExportController, TheProjectsToExportCarryTheMasterTheUserChose)
{
    threeProjects();
    const auto mix = music.getChildFile ("Dub/mix.wav").getFullPathName();
    write ([this, mix] (TonvikDatabase& db)
           {
               TonvikDatabase::Statement s (db, "INSERT INTO user_project_data (project_uid, master_path, updated_at) VALUES (?1, ?2, 1)");
               // SQLITE_TRANSIENT makes SQLite take its own copy of the text, so the statement
               // does not depend on how long the string's buffer lives.
               sqlite3_bind_text (s.stmt, 1, one.toRawUTF8(), -1, SQLITE_TRANSIENT);
               sqlite3_bind_text (s.stmt, 2, mix.toRawUTF8(), -1, SQLITE_TRANSIENT);
               // A write answers with an error text, and an empty string means success.
               return sqlite3_step (s.stmt) == SQLITE_DONE ? juce::String() : juce::String ("insert failed");
           });
    // The row was written after open(), so the projects must be loaded again before the export can
    // know the master.
    content->loadProjects();

    content->projectMenusForTest().exportFromMenu ({ one, two });
    const auto& projects = content->exportForTest().exportProjectsForTest();
    ASSERT_EQ (projects.size(), 2u);
    for (const auto& p : projects)
        EXPECT_EQ (p.masterFile, p.uid == one ? mix : juce::String()) << p.uid;
}

// The format and the target outlive the closing of the window. The target is checked again at each
// opening, because the folder may have been deleted in the meantime.
TEST_F (ExportController, FormatAndTargetAreRememberedAndAGoneTargetFallsBack)
{
    threeProjects();
    content->showExport (one, {}, {});
    EXPECT_EQ (content->exportForTest().exportTargetForTest(), target);
    EXPECT_EQ (window().getTargetPath(), target.getFullPathName());
    chooseFormat (ExportFormat::reaper);
    EXPECT_EQ (setting ("export_format"), "REAPER");
    window().close();

    content->showExport (one, {}, {});
    EXPECT_EQ (window().format, ExportFormat::reaper);
    window().close();

    target.deleteRecursively();
    content->showExport (one, {}, {});
    const auto downloads = DiagnosticReport::downloadsFolder();
    // A missing target gives way to the downloads folder if there is one, and otherwise to an
    // empty file, which means that no target is chosen.
    EXPECT_EQ (content->exportForTest().exportTargetForTest(), downloads.isDirectory() ? downloads : juce::File());
    // What follows needs a computer without a downloads folder, because only then is there no
    // target left to export to.
    if (downloads.isDirectory())
        return;

    window().exportButton().onClick();
    auto* card = theOpenCard (content.get());
    ASSERT_NE (card, nullptr);
    EXPECT_EQ (card->shownOptions().title, "Export");
    EXPECT_EQ (card->shownOptions().message,
               "Please choose a target folder first. Use \"Choose...\" next to the storage location.");
    EXPECT_EQ (card->shownOptions().acceptText, "OK");
    EXPECT_EQ (card->shownOptions().cancelText, "");
    card->finish (true);
    // The run was prepared when the window opened, so it exists, but the click without a target
    // must not have started it.
    EXPECT_EQ (content->exportForTest().dawRunForTest()->isThreadRunning(), false);
    EXPECT_FALSE (window().isRunning());
}

// A run takes its settings when it is made, so a change of format or samples builds a new one.
// Making a run starts no thread; only the export button does that.
TEST_F (ExportController, EveryChangeReplacesThePreparedRunWhichStaysIdleUntilExport)
{
    threeProjects();
    content->showExport (three, {}, {});
    chooseFormat (ExportFormat::midiAndAudio);
    // MIDI and audio is not a DAW format, so no DAW run is prepared for it.
    EXPECT_EQ (content->exportForTest().dawRunForTest(), nullptr);

    chooseFormat (ExportFormat::reaper);
    auto* first = content->exportForTest().dawRunForTest();
    ASSERT_NE (first, nullptr);
    EXPECT_EQ (first->request().format, tonvikExportRun::Format::reaper);
    EXPECT_EQ (first->request().targetFolder, target);
    EXPECT_TRUE (first->request().copySamples);

    window().referSamplesCard().onClick();
    auto* second = content->exportForTest().dawRunForTest();
    ASSERT_NE (second, nullptr);
    // From the change of the setting on, first serves only as an address to compare and must not
    // be dereferenced.
    EXPECT_NE (second, first);
    EXPECT_FALSE (second->request().copySamples);

    chooseFormat (ExportFormat::dawProject);
    EXPECT_EQ (content->exportForTest().dawRunForTest()->request().format, tonvikExportRun::Format::dawProject);

    // Prepared but never started: idle, never reported, and the menus offer export.
    EXPECT_TRUE (content->exportIdle());
    // False says that there was no ended run to collect. A run that was never started must not be
    // taken for a finished one, and the next line checks that it is still there.
    EXPECT_FALSE (content->exportForTest().collectDawExport());
    EXPECT_NE (content->exportForTest().dawRunForTest(), nullptr);
    EXPECT_FALSE (window().isFinished());
    // Entry 1 of this menu is "Export"; entry 0 reads all projects again.
    EXPECT_TRUE (content->projectMenusForTest().allProjectsMenuItems()[1].enabled);

    // With "This project" and "All projects" on offer, card 1 is the second of them. The single
    // run is dropped, and the batch is made only when export is pressed.
    window().scopeCard (1).onClick();
    EXPECT_EQ (content->exportForTest().dawRunForTest(), nullptr) << "several projects export as a batch";
}

// Choosing an instrument normally replaces the prepared run. Between the end of the thread and the
// poll this would throw away a result that nobody has seen.
TEST_F (ExportController, ARunThatEndedBeforeThePollKeepsItsReportWhenTheInstrumentChanges)
{
    threeProjects();
    content->showExport (three, {}, {});
    chooseFormat (ExportFormat::reaper);
    window().exportButton().onClick();
    auto* run = content->exportForTest().dawRunForTest();
    ASSERT_NE (run, nullptr);
    // Waits on the thread itself and pumps no messages, so the window's poll cannot collect the
    // run yet. This builds the state the test is about without relying on timing.
    ASSERT_TRUE (run->waitForThreadToExit (30000));

    // The instrument list may arrive between the run's end and the poll that reports it.
    content->exportForTest().exportInstrumentsForTest()->choose (0);
    EXPECT_EQ (content->exportForTest().dawRunForTest(), run) << "the ended run waits for its report";
    ASSERT_TRUE (finished());
    EXPECT_EQ (window().reportView().getData().title, "Export finished");
}

// Follows one run from the click to its report. While it works, exportIdle() is false and the
// menu's Export entry is disabled; afterwards the run is gone and the content is idle again.
TEST_F (ExportController, ASingleExportRunsShowsItsStationsAndEndsInItsReport)
{
    threeProjects();
    content->showExport (three, {}, {});
    chooseFormat (ExportFormat::reaper);
    window().exportButton().onClick();
    EXPECT_FALSE (content->exportIdle());
    EXPECT_TRUE (content->projectMenusForTest().allProjectsMenuItems()[1].enabled == false);
    ASSERT_TRUE (finished());

    const auto& report = window().reportView().getData();
    EXPECT_EQ (report.title, "Export finished") << report.error;
    EXPECT_EQ (report.subtitle, "three as REAPER");
    EXPECT_TRUE (juce::File (report.reportFile).existsAsFile());
    // The folder that the report shows is the one the report file lies in.
    EXPECT_EQ (juce::File (report.folder), juce::File (report.reportFile).getParentDirectory());
    EXPECT_EQ (content->exportForTest().dawRunForTest(), nullptr);
    EXPECT_TRUE (content->exportIdle());
}

// MIDI and audio for several projects is a bulk run. With no disk space at all it must end as
// failed, name the reason, give no path to a report file and leave no export folder behind.
TEST_F (ExportController, ABulkExportThatPublishedNothingEndsFailedAndSaysWhy)
{
    threeProjects();
    content->showExport ({}, {}, { one, two, three });
    chooseFormat (ExportFormat::midiAndAudio);
    {
        // Not even the report fits.
        const ExportFile::DiskSpaceForTest disk (0);
        window().exportButton().onClick();
        ASSERT_TRUE (finished());
    }
    const auto& report = window().reportView().getData();
    EXPECT_EQ (report.title, "Export failed");
    EXPECT_TRUE (report.failed);
    EXPECT_EQ (report.error, "Tonvik export report.txt could not be written: the disk is full");
    EXPECT_EQ (report.reportFile, "");
    EXPECT_FALSE (target.getChildFile (tonvik::BulkExportRun::exportFolderName).exists());
}

// Covers the question before a batch: cancelling, accepting with "Do not show this again", and a
// second export that starts without asking.
TEST_F (ExportController, ABatchAsksOnceUntilToldNotToAndReportsEveryProject)
{
    threeProjects();
    content->showExport ({}, {}, { one, two, three });
    chooseFormat (ExportFormat::reaper);
    window().exportButton().onClick();
    auto* card = theOpenCard (content.get());
    ASSERT_NE (card, nullptr);
    EXPECT_EQ (card->shownOptions().title, "Export 3 projects as REAPER?");
    EXPECT_TRUE (card->shownOptions().message.contains ("\n\nFree on the target drive: "));
    EXPECT_TRUE (card->shownOptions().message.endsWith ("\n\nYou can stop at any time. Finished projects stay."));
    EXPECT_EQ (card->shownOptions().acceptText, "Export");

    // Cancelling with the switch on writes nothing and starts nothing.
    auto* toggle = dynamic_cast<TonvikToggle*> (card->shownOptions().extra->getChildComponent (0));
    ASSERT_NE (toggle, nullptr);
    EXPECT_EQ (toggle->getTitle(), "Do not show this again");
    // The switch counts only when the card is accepted. It is turned on before cancelling to prove
    // that this alone stores nothing.
    toggle->setOn (true, false);
    card->finish (false);
    EXPECT_EQ (content->exportForTest().batchRunForTest(), nullptr);
    EXPECT_EQ (setting ("ask_before_batch_export"), "");

    window().exportButton().onClick();
    card = theOpenCard (content.get());
    ASSERT_NE (card, nullptr);
    // The second click opened a new card with a switch of its own, so the earlier toggle pointer
    // is not used again.
    dynamic_cast<TonvikToggle*> (card->shownOptions().extra->getChildComponent (0))->setOn (true, false);
    card->finish (true);
    EXPECT_EQ (setting ("ask_before_batch_export"), "0");
    ASSERT_NE (content->exportForTest().batchRunForTest(), nullptr);
    ASSERT_TRUE (finished());

    const auto& report = window().reportView().getData();
    EXPECT_EQ (report.title, "Export finished") << report.error;
    EXPECT_EQ (report.projects, 3);
    ASSERT_EQ (report.rows.size(), 3u);
    // A project may end complete or with gaps, and the test leaves open which. The sum of 3 says
    // that none was lost or counted as something else.
    EXPECT_EQ (report.completeCount + report.withGapsCount, 3);
    EXPECT_TRUE (window().projectList().getRows().empty());
    EXPECT_EQ (content->exportForTest().batchRunForTest(), nullptr);

    window().close();
    content->showExport ({}, {}, { one, two, three });
    // No format is chosen this time: REAPER was remembered from the first round, so the click
    // leads to a batch again.
    window().exportButton().onClick();
    EXPECT_TRUE (openCards (content.get()).empty()) << "asked no more";
    EXPECT_NE (content->exportForTest().batchRunForTest(), nullptr);
    // The second batch is let run to its end, so the test does not end in the middle of an export.
    ASSERT_TRUE (finished());
}

// Stopping is a request that the worker notices at its own pace, so the test fixes what must hold
// whichever of the two comes first, the stop or the end of the work.
TEST_F (ExportController, StopEndsARunningBatchAsStopped)
{
    threeProjects();
    // Without this setting the click would open the question first and no run would exist on the
    // next line.
    AppConfig (*library).writeText ("ask_before_batch_export", "0");
    waitUntilWritten (*library);
    content->showExport ({}, {}, { one, two, three });
    chooseFormat (ExportFormat::dawProject);
    window().stopButton().onClick();
    EXPECT_EQ (content->exportForTest().batchRunForTest(), nullptr) << "Stop with no run does nothing";

    window().exportButton().onClick();
    ASSERT_NE (content->exportForTest().batchRunForTest(), nullptr);
    window().stopButton().onClick();
    ASSERT_TRUE (finished());
    const auto& report = window().reportView().getData();
    // A quick batch may be done before it sees the stop, so both titles are right. The warning is
    // checked only if the report says that the run was stopped.
    EXPECT_TRUE (report.title == "Export stopped" || report.title == "Export finished") << report.title;
    if (report.stopped)
    {
        EXPECT_EQ (report.warning, "Stopped");
    }
}

/** Holds a run's worker in a test hook, the first time it comes there, until the run is asked
    to stop: the run is surely at work when its owner goes. Notes whether the stop came. */
struct HeldRun
{
    // The hook keeps a pointer to this object, so the object must outlive the run that calls it.
    // In the quitting test content is reset before held goes out of scope.
    std::function<void()> hook()
    {
        return [this]
        {
            // exchange returns the earlier value: the first call gets false and stays, each later
            // call gets true and returns at once.
            if (entered.exchange (true))
                return;
            // Asks the thread that called the hook, which is the run's worker. After 20000 sleeps
            // of one millisecond it gives up, so a run that is never asked to stop fails the test
            // instead of hanging it.
            for (int waited = 0; waited < 20000 && ! juce::Thread::currentThreadShouldExit(); ++waited)
                juce::Thread::sleep (1);
            // Tells a real stop from a wait that ran out: only the first leaves true here.
            stopSeen = juce::Thread::currentThreadShouldExit();
        };
    }

    // Written by the worker and read by the test's thread, hence atomic.
    std::atomic<bool> entered { false }, stopSeen { false };
};

// Quits the app in the middle of each kind of run. The content must ask the worker to stop and
// wait for it, because the worker would otherwise go on with objects that are gone.
TEST_F (ExportController, QuittingWhileARunWorksStopsItBeforeItGoes)
{
    // The projects need samples here, since two of the three kinds are held by a hook that comes
    // after a sample copy.
    threeProjects (true);
    AppConfig (*library).writeText ("ask_before_batch_export", "0");
    waitUntilWritten (*library);

    enum class Kind { single, batch, bulk };
    for (const auto kind : { Kind::single, Kind::batch, Kind::bulk })
    {
        SCOPED_TRACE ((int) kind);
        // Each pass ends with content reset, so the next one opens it again on the same library.
        if (content == nullptr)
            open();
        HeldRun held;
        if (kind == Kind::single)
        {
            content->showExport (three, {}, {});
            chooseFormat (ExportFormat::reaper);
            ASSERT_NE (content->exportForTest().dawRunForTest(), nullptr);
            // A single run is already prepared before the click, so its hook is in place before
            // the thread starts. The batch and bulk runs exist only after the click and get theirs
            // right behind it.
            content->exportForTest().dawRunForTest()->setAfterSampleCopyForTest (held.hook());
            window().exportButton().onClick();
            EXPECT_TRUE (content->exportForTest().dawRunForTest()->isThreadRunning());
        }
        else
        {
            content->showExport ({}, {}, { one, two, three });
            chooseFormat (kind == Kind::batch ? ExportFormat::reaper : ExportFormat::midiAndAudio);
            window().exportButton().onClick();
            // The runs start at the click; the first of the three projects leaves them time enough.
            if (kind == Kind::batch)
            {
                ASSERT_NE (content->exportForTest().batchRunForTest(), nullptr);
                content->exportForTest().batchRunForTest()->setAfterSampleCopyForTest (held.hook());
            }
            else
            {
                ASSERT_NE (content->exportForTest().bulkRunForTest(), nullptr);
                content->exportForTest().bulkRunForTest()->setBeforeFileHook (held.hook());
            }
        }
        // Makes sure that the worker sits in the hook before the app goes. Without this wait the
        // quit could come before the run has begun its work.
        ASSERT_TRUE (pumpMessagesUntil ([&held] { return held.entered.load(); }, 30000));
        // Destroys the content while the run works. stopSeen is read right after, so the worker
        // must have left the hook by the time reset() returns.
        content.reset();
        EXPECT_TRUE (held.stopSeen) << "the run was asked to stop before it went";
        // Lets messages that are still queued be delivered now that the content is gone.
        pumpMessagesFor (100);
    }
    EXPECT_FALSE (target.getChildFile (tonvik::BulkExportRun::exportFolderName).exists()) << "a stopped bulk run publishes nothing";
}

// Reading an instrument's default state runs in a child process. The child here never finishes its
// job, so the test can see that quitting ends it and leaves no process behind.
TEST_F (ExportController, QuittingWhileADefaultStateReadRunsEndsItsChild)
{
    threeProjects();
    const auto scripts = juce::File (freshFolder ("state-child").string());
    const auto pidFile = scripts.getChildFile ("pid");
    const auto hanging = scripts.getChildFile ("hanging-child");
    // The shell writes its process id and is then replaced by sleep through exec, which keeps the
    // id, so the file names the process that really hangs. The explicit "\n" replaces JUCE's
    // default of "\r\n", which would spoil the "#!" line.
    hanging.replaceWithText ("#!/bin/sh\necho $$ > \"" + pidFile.getFullPathName() + "\"\nexec sleep 60\n", false, false, "\n");
    ASSERT_TRUE (hanging.setExecutePermission (true));
    const auto bundle = scripts.getChildFile ("Synth.vst3");
    bundle.replaceWithText ("vst3");

    ExportInstrumentChoice chosen;
    chosen.format = "vst3";
    chosen.pluginId = "vst3:0123456789ABCDEF0123456789ABCDEF";
    chosen.name = "Synth.vst3";
    // in_place creates an empty scan inside the optional, so that it can be filled through the
    // arrow below.
    std::optional<InstalledPluginScan> scan (std::in_place);
    scan->pluginsChecked = scan->audioUnitsChecked = true;
    auto& plugin = scan->plugins.emplace_back();
    plugin.format = "vst3";
    plugin.id = chosen.pluginId;
    plugin.name = chosen.name;
    plugin.nameKey = "synth.vst3";
    plugin.path = bundle.getFullPathName().toStdString();
    plugin.kind = PluginKind::instrument;

    // The window's own scan on opening gives the fake one, and its refresh comes before the read.
    content->pluginsForTest().pluginScanForJob = [fake = *scan] { return fake; };
    content->showExport (three, {}, {});
    chooseFormat (ExportFormat::dawProject);
    ASSERT_TRUE (pumpMessagesUntil ([this] { return ! content->pluginsForTest().pluginScanRunningForTest(); }, 10000));
    pumpMessagesFor (200);
    auto& read = content->exportForTest().exportInstrumentsForTest()->stateRead();
    read.executable = hanging;
    // Starts the read directly instead of through a choice in the window. The instrument is a VST3
    // and the format is DAWproject, a pair for which InstrumentStateRead::needed is true.
    read.readIfNeeded (window(), chosen, scan, library->databaseFile().getParentDirectory());
    ASSERT_TRUE (read.isReading());
    // The file can exist before the id is in it, so the wait is for text and not for the file.
    ASSERT_TRUE (pumpMessagesUntil ([&] { return pidFile.loadFileAsString().trim().isNotEmpty(); }, 10000));
    const auto pid = pidFile.loadFileAsString().trim().getIntValue();
    // Shows that the child is alive before the quit; otherwise the last check could pass with
    // nothing to end.
    ASSERT_FALSE (processGone (pid));

    content.reset();
    // Left alone, the child would sleep for 60 seconds, so finding it gone soon after the reset is
    // the work of the quit.
    EXPECT_TRUE (pumpMessagesUntil ([pid] { return processGone (pid); }, 2000)) << "the read's child was ended";
    pumpMessagesFor (100);
}

// Pressing export while the chosen instrument is still being looked up must neither fail nor
// export without it: the window shows itself running, and the run's thread starts once the check
// is over.
TEST_F (ExportController, AnExportPressedWhileClapFilesAreReadWaitsForTheChosenInstrument)
{
    // A REAPER project with a note track of no instrument, and a CLAP instrument remembered at
    // an earlier opening whose file is read slowly at this one.
    const auto file = music.getChildFile ("keys.rpp");
    file.replaceWithText ("keys");
    auto keys = project (file.getFullPathName().toStdString(), std::string (64, 'c'));
    keys.sourceFormat = "reaper";
    keys.tempo = "120";
    keys.timeSigNum = "4";
    keys.timeSigDen = "4";
    keys.tracks = { track ("t1", "Keys") };
    keys.clips = { notesClip ("t1", std::nullopt, { note ("0", "1", "60") }) };
    keys.clips.front().duration = "4";
    keys.clips.front().timeUnit = "beats";
    auto analysis = knownAnalysis();
    const UsedNote played { 0, 60, 960, 0, "0.8", std::nullopt, {} };
    analysis.usedNotes = Value<std::vector<UsedNote>>::of ({ played }, Origin::computed);
    analysis.usedExpressions = Value<UsedExpressions>::of ({ { played }, {} }, Origin::computed);
    // There is one analysis for the one clip. It gives the clip a played note, so the export has
    // something for the instrument to play.
    keys.clipAnalyses = { analysis };
    const auto uid = opened->storeProject (std::move (keys));
    AppConfig settings (*library);
    settings.writeText ("bulk_export_target", target.getFullPathName());
    ExportInstrumentChoice remembered;
    remembered.format = "clap";
    remembered.pluginId = "clap:org.tonvik.test.synth";
    remembered.name = "Tonvik Test Synth";
    remembered.vendor = "Tonvik Tests";
    // The CLAP choice is saved under "vst3", the family that the REAPER format reads. Logic Pro
    // has the family "au" with a setting of its own.
    saveExportInstrumentChoice (settings, remembered, "vst3");
    waitUntilWritten (*library);
    open();

    InstalledPluginScan scan;
    scan.pluginsChecked = scan.audioUnitsChecked = true;
    // The entry has a name and a path but no id. The remembered id can be matched only after the
    // child program has described the file, which is why there is a check to wait for.
    auto& clap = scan.plugins.emplace_back();
    clap.format = "clap";
    clap.name = juce::File (TONVIK_TEST_CLAP).getFileName().toStdString();
    clap.nameKey = pluginNameKey (clap.name);
    clap.path = TONVIK_TEST_CLAP;
    content->pluginsForTest().pluginScanForJob = [scan] { return scan; };
    const auto slow = juce::File (freshFolder ("slow-child").string()).getChildFile ("tonvik");
    // Passes all arguments on to the real program but sleeps one second before describing a CLAP
    // file. The answer is real, only late, which leaves time to press export during the check.
    slow.replaceWithText ("#!/bin/sh\nif [ \"$1\" = --clap-describe ]; then sleep 1; fi\nexec '"
                              + tonvikExecutable().getFullPathName() + "' \"$@\"\n",
                          false, false, "\n");
    ASSERT_TRUE (slow.setExecutePermission (true));
    content->exportForTest().instrumentChildProgram = slow;

    content->showExport (uid, {}, {});
    chooseFormat (ExportFormat::reaper);
    // A scan that began before the fake one was given is waited for; the next gives the fake.
    ASSERT_TRUE (pumpMessagesUntil ([this] { return ! content->pluginsForTest().pluginScanRunningForTest(); }, 10000));
    content->requestPluginScan (true);
    // The click below has to fall into the check, so the test waits until the card says that it is
    // checking.
    ASSERT_TRUE (pumpMessagesUntil ([this] { return window().instrumentCard().isChecking(); }, 10000))
        << window().instrumentCard().titleText();
    window().exportButton().onClick();
    EXPECT_TRUE (window().isRunning());
    EXPECT_EQ (window().getStatusText(), "Checking whether Tonvik Test Synth is installed");
    ASSERT_NE (content->exportForTest().dawRunForTest(), nullptr);
    EXPECT_FALSE (content->exportForTest().dawRunForTest()->isThreadRunning()) << "the run waits for the check";

    ASSERT_TRUE (finished());
    const auto& report = window().reportView().getData();
    EXPECT_EQ (report.title, "Export finished") << report.error;
    EXPECT_FALSE (juce::File (report.reportFile).loadFileAsString().contains ("could not be verified"));
    // Searches the report's folder and all below it. The count is asserted because the next line
    // reads the first entry.
    const auto written = juce::File (report.folder).findChildFiles (juce::File::findFiles, true, "*.rpp");
    ASSERT_EQ (written.size(), 1);
    EXPECT_TRUE (written[0].loadFileAsString().contains ("org.tonvik.test.synth")) << written[0].loadFileAsString();
}

// The reverse of the test before: the user stops while the check is going on. The end of the check
// must not start the export that was waiting for it.
TEST_F (ExportController, AStopDuringTheInstrumentCheckStartsNoRunWhenItEnds)
{
    ExportInstrumentChoice remembered;
    remembered.format = "clap";
    remembered.pluginId = "clap:org.tonvik.test.synth";
    remembered.name = "Tonvik Test Synth";
    {
        // Saved before threeProjects(), which waits for the write queue and then opens the
        // content, so the choice is already remembered at opening.
        AppConfig settings (*library);
        saveExportInstrumentChoice (settings, remembered, "vst3");
    }
    threeProjects();
    InstalledPluginScan scan;
    scan.pluginsChecked = scan.audioUnitsChecked = true;
    auto& clap = scan.plugins.emplace_back();
    clap.format = "clap";
    clap.path = TONVIK_TEST_CLAP;
    content->pluginsForTest().pluginScanForJob = [scan] { return scan; };
    // A child that fails after a while: the check ends without the instrument.
    const auto failing = juce::File (freshFolder ("failing-child").string()).getChildFile ("tonvik");
    // Sleeps one second, which leaves room for the click and the stop, and then exits with an
    // error, so the instrument is never described.
    failing.replaceWithText ("#!/bin/sh\nsleep 1\nexit 1\n", false, false, "\n");
    ASSERT_TRUE (failing.setExecutePermission (true));
    content->exportForTest().instrumentChildProgram = failing;

    content->showExport (three, {}, {});
    chooseFormat (ExportFormat::reaper);
    // A scan that began before the fake one was given is waited for; the next gives the fake.
    ASSERT_TRUE (pumpMessagesUntil ([this] { return ! content->pluginsForTest().pluginScanRunningForTest(); }, 10000));
    content->requestPluginScan (true);
    ASSERT_TRUE (pumpMessagesUntil ([this] { return window().instrumentCard().isChecking(); }, 10000))
        << window().instrumentCard().titleText();
    window().exportButton().onClick();
    ASSERT_TRUE (window().isRunning());
    window().onStop();
    EXPECT_FALSE (window().isRunning());

    auto& instruments = *content->exportForTest().exportInstrumentsForTest();
    ASSERT_TRUE (pumpMessagesUntil ([&] { return ! instruments.checkingChoice(); }, 30000));
    // A run that the end of the check started wrongly would show up in this time, before the lines
    // below look for it.
    pumpMessagesFor (200);
    EXPECT_TRUE (window().instrumentCard().isNotInstalled());
    EXPECT_FALSE (window().isRunning());
    EXPECT_FALSE (window().isFinished());
    // Stopping keeps the prepared run, so that the user can press export again.
    ASSERT_NE (content->exportForTest().dawRunForTest(), nullptr);
    EXPECT_FALSE (content->exportForTest().dawRunForTest()->isThreadRunning()) << "the stopped run stays unstarted";
}

using AllProjectsMenu = ManagementFixture;

// This fixture writes the calls it receives into a text list instead of opening the export window,
// so the test sees exactly what the menu asks for.
TEST_F (AllProjectsMenu, ASectionMenuExportsTheProjectsItsSectionShows)
{
    start();
    const auto a = store ("a.als", "ableton");
    store ("b.als", "ableton");
    // Gives only one of the two projects an opening time, so "recent" shows that one alone. The
    // conflict clause covers a row that exists already.
    execute ("INSERT INTO user_project_data (project_uid, last_opened_at, updated_at) VALUES ('" + a.toStdString()
             + "', 1700000000000, 1700000000000) ON CONFLICT (project_uid) DO UPDATE SET last_opened_at = 1700000000000");
    content->loadProjects();

    auto& libraryFeature = content->libraryForTest();
    // Asking for a section's uids also makes that section the active one, as the check after it
    // shows. An item is compared as id, text and whether it is enabled.
    EXPECT_EQ (libraryFeature.sectionMenuItems (libraryFeature.sectionMenuUids ("favorites")),
               (ProjectMenus::Items { { 1, "Export", false } }))
        << "an empty section has nothing to export";
    EXPECT_EQ (content->activeSectionKey(), "favorites");

    const auto recent = libraryFeature.sectionMenuUids ("recent");
    EXPECT_EQ (content->activeSectionKey(), "recent");
    ASSERT_EQ (recent, std::vector<juce::String> { a });
    EXPECT_EQ (libraryFeature.sectionMenuItems (recent), (ProjectMenus::Items { { 1, "Export", true } }));
    libraryFeature.runSectionMenuItem (recent, 1);
    // The log reads uid|folder|uids. A single project goes into the first place and not into the
    // list, so it exports as a single project.
    EXPECT_EQ (calls.joinIntoString (";"), "showExport(" + a + "||)") << "one project exports on its own";
}

// Covers when the two entries of the menu are enabled: exporting needs at least one project, and
// reading again needs a library with no write waiting.
TEST_F (AllProjectsMenu, ExportNeedsProjectsAndReadingAgainAWaitingLibrary)
{
    start();
    auto items = content->projectMenusForTest().allProjectsMenuItems();
    ASSERT_EQ (items.size(), 2u);
    EXPECT_EQ (items[0].text, "Read all projects and folders again");
    EXPECT_TRUE (items[0].enabled);
    EXPECT_EQ (items[1].text, "Export");
    EXPECT_FALSE (items[1].enabled) << "an empty library has nothing to export";

    const auto a = store ("a.als", "ableton");
    const auto b = store ("b.als", "ableton");
    content->loadProjects();
    EXPECT_TRUE (content->projectMenusForTest().allProjectsMenuItems()[1].enabled);
    // Takes the item's id and not its place in the list: 3 is "Export" at position 1, and 2 is
    // reading again at position 0. Two projects go into the list argument, so the log reads
    // "showExport(||a,b)" with their uids.
    content->projectMenusForTest().runAllProjectsMenuItem (3);
    EXPECT_EQ (calls.joinIntoString (";"), "showExport(||" + a + "," + b + ")");

    // With the writer held, the write posted next stays in the queue, so the waiting state lasts
    // until releaseWriter().
    holdWriter();
    library->writeQueue()->post ([] (TonvikDatabase&) { return juce::String(); }, {}, WriteQueue::Safety::UserData);
    EXPECT_FALSE (content->projectMenusForTest().allProjectsMenuItems()[0].enabled) << "a write waits";
    // Runs the entry although it is disabled, as when a write arrives while the menu is open. The
    // card still opens, but its accept button holds the action back.
    content->projectMenusForTest().runAllProjectsMenuItem (2);
    auto* shown = card();
    ASSERT_NE (shown, nullptr);
    EXPECT_EQ (shown->shownOptions().title, "Read all projects and folders again?");
    EXPECT_FALSE (shown->acceptButton().isEnabled());
    releaseWriter();
    waitUntilWritten (*library);
    // Refreshes the button by hand, so the test does not depend on when the card would do so.
    shown->updateAcceptButton();
    EXPECT_TRUE (shown->acceptButton().isEnabled());
}
} // namespace
} // namespace tonvik::test

namespace tonvik::test
{
namespace
{
// Needs no window, because the decision depends only on the format and the kind of plugin. REAPER
// and FL Studio need the read for CLAP only, DAWproject for VST3 and CLAP, and the other three for
// neither; a stock instrument never needs it.
TEST (InstrumentStateRead, OnlyTargetsThatCarryTheSettingsNeedTheRead)
{
    struct Case
    {
        ExportFormat format;
        bool vst3, clap;
    };
    const Case cases[] = {
        { ExportFormat::midiAndAudio, false, false }, { ExportFormat::abletonLive, false, false },
        { ExportFormat::reaper, false, true },        { ExportFormat::logicPro, false, false },
        { ExportFormat::flStudio, false, true },      { ExportFormat::dawProject, true, true },
    };
    for (const auto& c : cases)
    {
        EXPECT_EQ (InstrumentStateRead::needed (c.format, "vst3"), c.vst3) << (int) c.format;
        EXPECT_EQ (InstrumentStateRead::needed (c.format, "clap"), c.clap) << (int) c.format;
        EXPECT_FALSE (InstrumentStateRead::needed (c.format, "stock"));
    }
}

// Goes through the formats in one open window. The remembered choice is shown only where the
// format can take it, and a format that cannot take it leaves it stored for the next one that can.
TEST_F (ExportController, TheInstrumentCardOffersTheTargetsStockAndRemembersPerFamily)
{
    threeProjects();
    AppConfig (*library).writeText ("export_instrument_choice",
                                    R"({"format":"clap","pluginId":"clap:com.x.bass","name":"Bass","vendor":"Maker"})");
    waitUntilWritten (*library);
    content->showExport (three, {}, {});
    auto& card = window().instrumentCard();

    chooseFormat (ExportFormat::abletonLive);
    EXPECT_EQ (card.shownPluginId(), "") << "Live takes no CLAP instrument";
    ASSERT_NE (content->exportForTest().dawRunForTest(), nullptr);
    // The prepared run must agree with the card: a choice that the card does not show must not
    // reach the export either.
    EXPECT_TRUE (content->exportForTest().dawRunForTest()->request().instrument.pluginId.empty());
    ASSERT_FALSE (card.getItems().empty());
    EXPECT_TRUE (card.getItems().front().isStock());

    chooseFormat (ExportFormat::reaper);
    EXPECT_EQ (card.shownPluginId(), "clap:com.x.bass");
    EXPECT_EQ (card.shownName(), "Bass");

    // The computer's own instruments may be offered; no target's stock is.
    chooseFormat (ExportFormat::midiAndAudio);
    for (const auto& item : card.getItems())
        EXPECT_FALSE (item.isStock()) << "single files have no stock instruments: " << item.name;

    // A stock instrument reaches the prepared run, and only the target that knows it.
    chooseFormat (ExportFormat::reaper);
    // Kept as a value before choosing, so the check does not rely on the list staying as it was.
    const auto stockId = card.getItems().front().pluginId;
    content->exportForTest().exportInstrumentsForTest()->choose (0);
    EXPECT_EQ (card.shownPluginId(), stockId);
    ASSERT_NE (content->exportForTest().dawRunForTest(), nullptr);
    EXPECT_EQ (juce::String (content->exportForTest().dawRunForTest()->request().instrument.pluginId), stockId);
    // A stock instrument belongs to its own target: chosen for REAPER, it leaves FL Studio without
    // an instrument.
    EXPECT_TRUE (content->exportForTest().exportInstrumentsForTest()->choiceFor (ExportFormat::flStudio).pluginId.empty());

    // Logic Pro keeps its own choice.
    AppConfig (*library).writeText ("export_instrument_choice_au", R"({"format":"au","pluginId":"au:aumu:abcd:Mkr1","name":"Lead","vendor":"Maker"})");
    waitUntilWritten (*library);
    chooseFormat (ExportFormat::logicPro);
    EXPECT_EQ (content->exportForTest().exportInstrumentsForTest()->currentFamily(), "au");
    EXPECT_EQ (card.shownPluginId(), "au:aumu:abcd:Mkr1");

    // "No instrument" forgets the choice of the family.
    content->exportForTest().exportInstrumentsForTest()->choose (-1);
    EXPECT_EQ (card.shownPluginId(), "");
    EXPECT_EQ (setting ("export_instrument_choice_au"), "");
}

// Plugins can be installed or removed while the window is open, so each new scan has to rebuild
// the list, both adding and dropping entries.
TEST_F (ExportController, ANewPluginScanRebuildsTheOpenWindowsInstrumentList)
{
    threeProjects();
    content->showExport (three, {}, {});
    chooseFormat (ExportFormat::reaper);
    // Makes a scan function that returns the given plugins each time it is called. The list is
    // captured by value, so the function can be called after this expression is over.
    const auto scanWith = [] (std::vector<InstalledPlugin> plugins)
    {
        return [plugins]
        {
            InstalledPluginScan scan;
            scan.pluginsChecked = scan.audioUnitsChecked = true;
            scan.plugins = plugins;
            return scan;
        };
    };
    InstalledPlugin pad;
    pad.format = "vst3";
    pad.id = "vst3:00112233445566778899AABBCCDDEEFF";
    pad.name = "Pad.vst3";
    pad.vendor = "Maker";
    pad.path = "/nowhere/Pad.vst3";
    pad.kind = PluginKind::instrument;
    // Fetches the items anew on each call, since a scan may have replaced them, and compares ids
    // because names need not be unique.
    const auto listsPad = [this, &pad]
    {
        const auto& items = window().instrumentCard().getItems();
        return std::any_of (items.begin(), items.end(), [&pad] (const auto& i) { return i.pluginId == juce::String (pad.id); });
    };

    // The window asks for a scan of its own when it opens; the next one finds the plugin.
    ASSERT_TRUE (pumpMessagesUntil ([this] { return ! content->pluginsForTest().pluginScanRunningForTest(); }, 10000));
    // The plugin must be missing first; only then does its later presence prove that the second
    // scan rebuilt the list.
    EXPECT_FALSE (listsPad());
    content->pluginsForTest().pluginScanForJob = scanWith ({ pad });
    content->requestPluginScan (true);
    EXPECT_TRUE (pumpMessagesUntil (listsPad, 10000));
    content->pluginsForTest().pluginScanForJob = scanWith ({});
    content->requestPluginScan (true);
    EXPECT_TRUE (pumpMessagesUntil ([&] { return ! listsPad(); }, 10000)) << "an uninstalled plugin leaves the list";
}
} // namespace
} // namespace tonvik::test
