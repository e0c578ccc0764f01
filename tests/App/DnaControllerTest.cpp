/*
 * Drives the Music DNA tab through the main window's controller and checks what is loaded, shown,
 * logged and stored. The tests call the view's callbacks as a click would, then pump messages
 * until dna().loading falls, because the figures arrive later. Loads are counted by the log line
 * "Music DNA | projects", and calls to the replaced services by the fixture's list. A library
 * change marks both this tab and the studio as stale, and stale figures are read again when the
 * tab is next shown.
 */
#include "OpenCards.h"
#include "StudioControllerFixture.h"

#include "App/MusicDna/DnaFeature.h"
#include "UI/MusicDna/MusicDnaUndatedBox.h"
#include "App/Settings/SettingsFeature.h"
#include "App/Settings/SettingsWindow.h"

namespace tonvik::test
{
namespace
{
/** The controller on a library of two songs, with the studio loaded and the report and
    description calls recorded. */
struct DnaController : StudioController
{
    // The order matters: the songs are stored before the controller starts, and the services can
    // be replaced only after that, because they belong to the state inside content.
    void SetUp() override
    {
        StudioController::SetUp();
        storeTwoSongs();
        start();
        auto& services = dna().services;
        services.refreshSummary = [this] (const DnaFilter&) { calls.add ("refresh"); };
        // A call without figures is noted under another name, so a search for "describe", which
        // compares whole entries, finds only calls that had some.
        services.describe = [this] (std::shared_ptr<const DnaFigures> figures)
        { calls.add (figures != nullptr ? "describe" : "describe(none)"); };
        services.libraryChanged = [this] { calls.add ("libraryChanged"); };
    }

    // Cards still open after a test are cancelled while the controller is alive. cards() returns a
    // list of its own, so finishing one does not disturb the loop.
    void TearDown() override
    {
        for (auto* card : cards())
            card->finish (false);
        StudioController::TearDown();
    }

    DnaState& dna() { return content->dnaForTest().dnaStateForTest(); }
    MusicDnaView& view() { return content->dnaViewForTest(); }

    /** What the describe button shows after its caption. */
    juce::String describeNote()
    {
        // The separator is a middle dot between spaces, written as UTF-8 bytes. A caption followed
        // by it and "2 left today" gives "2 left today", and a button without a separator gives an
        // empty string.
        return view().describeMusicButton().getButtonText().fromFirstOccurrenceOf (juce::String::fromUTF8 (" \xc2\xb7 "), false, false);
    }

    // Also true when no load is running, so it has to follow the action that starts one.
    bool waitForDna() { return pumpMessagesUntil ([this] { return ! dna().loading; }, 10000); }

    /** Shows the tab and waits for what it loads. */
    void showDna()
    {
        content->showTab (2);
        // A failed ASSERT leaves only this function. The calling test goes on with its own checks.
        ASSERT_TRUE (waitForDna());
    }

    std::vector<TonvikDialog*> cards() const { return openCards (content.get()); }
    TonvikDialog* card() { return theOpenCard (content.get()); }

    /** A program that notes its arguments, one a line, and ends with the exit code. */
    juce::File recordingOpener (int exitCode)
    {
        const juce::File folder (tonvik::test::freshFolder ("opener").string());
        argvFile = folder.getChildFile ("argv");
        auto script = folder.getChildFile ("open");
        // The line ending is given explicitly because JUCE would otherwise write a carriage return
        // as well, and the system would then look for an interpreter whose name ends in one.
        script.replaceWithText ("#!/bin/sh\nprintf '%s\\n' \"$@\" >> '" + argvFile.getFullPathName() + "'\nexit "
                                + juce::String (exitCode) + "\n",
                                false, false, "\n");
        script.setExecutePermission (true);
        return script;
    }

    juce::StringArray openerArguments()
    {
        // The shell creates the file before it writes the line: wait for the whole line.
        pumpMessagesUntil ([this] { return argvFile.loadFileAsString().endsWithChar ('\n'); }, 5000);
        return juce::StringArray::fromLines (argvFile.loadFileAsString().trimEnd());
    }

    // Waits for the write queue first, since the year is read straight from the database. "<null>"
    // stands for a missing row as well as for a row without a year.
    juce::String userYear (const juce::String& uid)
    {
        EXPECT_TRUE (tonvik::test::waitUntilWritten (lib.library));
        TonvikDatabase::Statement statement (lib.library.reader(), "SELECT user_year FROM user_project_data WHERE project_uid = ?1");
        sqlite3_bind_text (statement.stmt, 1, uid.toRawUTF8(), -1, SQLITE_TRANSIENT);
        if (statement.stmt == nullptr || sqlite3_step (statement.stmt) != SQLITE_ROW || sqlite3_column_type (statement.stmt, 0) == SQLITE_NULL)
            return "<null>";
        return juce::String (sqlite3_column_int (statement.stmt, 0));
    }

    juce::StringArray uids()
    {
        juce::StringArray all;
        TonvikDatabase::Statement statement (lib.library.reader(), "SELECT uid FROM projects ORDER BY id");
        while (statement.stmt != nullptr && sqlite3_step (statement.stmt) == SQLITE_ROW)
            all.add (juce::String::fromUTF8 ((const char*) sqlite3_column_text (statement.stmt, 0)));
        return all;
    }

    juce::StringArray calls;
    juce::File argvFile;
};
} // namespace

TEST_F (DnaController, ShowingTheTabLoadsOnceAndLaterShowingsOnlyRefresh)
{
    EXPECT_TRUE (dna().stale);
    EXPECT_EQ (log.count ("Music DNA | projects"), 0) << "nothing is read before the tab is shown";
    showDna();
    EXPECT_FALSE (dna().stale);
    ASSERT_NE (dna().figures, nullptr);
    EXPECT_EQ (view().dataShownCount(), 1);
    EXPECT_FALSE (view().isLoading());
    ASSERT_FALSE (view().shownData().cards.empty());
    EXPECT_EQ (view().shownData().scope, "All projects: 2 songs from 2 projects.");

    const auto line = log.lines().joinIntoString ("\n");
    // The line is compared in pieces, which leaves the number after "year dated" open.
    EXPECT_TRUE (line.contains ("Music DNA | projects 2 | songs 2 | look foreign 0 | excluded 0 | year dated "));
    EXPECT_TRUE (line.contains (" | periods 0"));
    EXPECT_EQ (calls, juce::StringArray ("refresh"));

    content->showTab (0);
    content->showTab (2);
    EXPECT_FALSE (dna().loading);
    // Still one load after the second showing, while the summary has been asked for twice.
    EXPECT_EQ (log.count ("Music DNA | projects"), 1);
    EXPECT_EQ (calls, juce::StringArray ({ "refresh", "refresh" }));
}

TEST_F (DnaController, TwoQuickDawTogglesShowOnlyTheSecondResult)
{
    showDna();
    view().onDawClicked ("ableton");
    // The second click comes before any messages are pumped, so the first request is still under
    // way when the number goes up by one.
    const auto first = dna().request;
    view().onDawClicked ("reaper");
    EXPECT_EQ (dna().request, first + 1);
    ASSERT_TRUE (waitForDna());
    // Time for a late first result to arrive. The count of 2 is the first showing plus one toggle;
    // a first result that was shown as well would make it 3.
    pumpMessagesFor (50);
    EXPECT_EQ (view().dataShownCount(), 2) << "the first toggle's result, if it came, was dropped";
    EXPECT_EQ (dna().filter.daws, (std::set<std::string> { "ableton", "reaper" }));
    ASSERT_EQ (view().shownData().filter.daws.size(), 2u);
    EXPECT_TRUE (view().shownData().filter.daws[0].selected && view().shownData().filter.daws[1].selected);
    EXPECT_EQ (log.count ("Music DNA | projects"), 2);

    view().onDawClicked ("reaper");
    ASSERT_TRUE (waitForDna());
    EXPECT_EQ (dna().filter.daws, (std::set<std::string> { "ableton" })) << "a second toggle takes the DAW out";
    view().onDawCleared();
    ASSERT_TRUE (waitForDna());
    EXPECT_TRUE (dna().filter.daws.empty());

    // Three changes without a wait between them. They have to add up in one filter, and the empty
    // second year leaves the range open at its end.
    view().onFoldersChosen ({ "/m/one" });
    view().onYearsChosen (2001, {});
    view().onFavouritesOnly (true);
    ASSERT_TRUE (waitForDna());
    EXPECT_EQ (dna().filter.folders, (std::set<std::string> { "/m/one" }));
    EXPECT_EQ (dna().filter.fromYear, 2001);
    EXPECT_FALSE (dna().filter.toYear.has_value());
    EXPECT_TRUE (dna().filter.favoritesOnly);
    EXPECT_EQ (view().shownData().filter.fromYear, 2001);
    view().onClearFilters();
    ASSERT_TRUE (waitForDna());
    EXPECT_EQ (dna().filter, DnaFilter());
}

TEST_F (DnaController, ALibraryChangeWhileHiddenWaitsForTheTabAndNotForTheTour)
{
    showDna();
    content->showTab (0);
    content->markStudioStale();
    EXPECT_TRUE (dna().stale);
    EXPECT_FALSE (dna().loading) << "nothing is read while the tab is hidden";
    EXPECT_FALSE (view().isLoading());
    EXPECT_TRUE (calls.contains ("libraryChanged"));
    pumpMessagesFor (100);
    EXPECT_EQ (log.count ("Music DNA | projects"), 1);

    showDna();
    EXPECT_EQ (log.count ("Music DNA | projects"), 2);
    EXPECT_FALSE (dna().stale);

    // Visible, but the tour runs: no load until it is over.
    content->setTourRunningForTest (true);
    // The tab is still in front from showDna(), so the tour alone holds the load back. The change
    // is remembered as stale.
    content->markStudioStale();
    EXPECT_FALSE (dna().loading);
    EXPECT_TRUE (dna().stale);
    content->setTourRunningForTest (false);

    // Visible and no tour: at once.
    content->markStudioStale();
    EXPECT_TRUE (dna().loading);
    EXPECT_TRUE (view().isLoading());
    ASSERT_TRUE (waitForDna());
    // The three loads are the first showing, the showing after the hidden change and this last
    // change. The one during the tour added none.
    EXPECT_EQ (log.count ("Music DNA | projects"), 3);
}

TEST_F (DnaController, ALibraryChangeAlsoMarksTheStudioAndStopsItsLoad)
{
    content->loadStudio();
    ASSERT_TRUE (studio().loading);
    // Kept for comparison: cancelling has to raise the number, which marks the result of the
    // running load as out of date.
    const auto generation = studio().generation;
    content->markStudioStale();
    EXPECT_TRUE (studio().stale);
    EXPECT_FALSE (studio().loading);
    EXPECT_FALSE (content->studioViewForTest().isLoading());
    EXPECT_GT (studio().generation, generation);
    // Long enough for the cancelled load to deliver. Had its result been taken, the studio would
    // no longer be stale.
    pumpMessagesFor (300);
    EXPECT_TRUE (studio().stale) << "the cancelled load is not taken over";
}

TEST_F (DnaController, AReadErrorIsShownAndTheNextShowingTriesAgain)
{
    {
        // Reads fail only while this object lives. showDna() waits inside the block, so the load
        // has ended before reading works again.
        const ClipsRefused refused;
        showDna();
    }
    EXPECT_EQ (view().error(), "Music DNA could not be read. Details are in the log.");
    // Staying stale after the error is what makes the next showing read again.
    EXPECT_TRUE (dna().stale);
    EXPECT_EQ (dna().figures, nullptr);
    EXPECT_TRUE (log.contains ("Music DNA | "));
    EXPECT_EQ (view().dataShownCount(), 0);

    content->showTab (0);
    showDna();
    EXPECT_TRUE (view().error().isEmpty());
    EXPECT_EQ (view().dataShownCount(), 1);
    EXPECT_FALSE (dna().stale);
}

TEST_F (DnaController, DescribeWorksOnlyOnCurrentFigures)
{
    content->showTab (2);
    ASSERT_TRUE (dna().loading);
    view().onDescribe();
    EXPECT_FALSE (calls.contains ("describe"));
    ASSERT_TRUE (waitForDna());
    view().onDescribe();
    // indexOf gives the first match, so being equal to the last index means one single describe,
    // made after everything else. With "refresh" and "describe" recorded, both sides are 1.
    EXPECT_EQ (calls.indexOf ("describe"), calls.size() - 1);
}

TEST_F (DnaController, TheReportGoesToDownloadsAndTheBrowserOpensIt)
{
    showDna();
    juce::File folderGiven;
    // Takes the place of the real report writer. It keeps the folder it was given and writes a
    // small file, so that there is a path to open.
    dna().services.writeReport = [&] (const juce::File& folder, const MusicDnaViewData& data, juce::Time, const DnaFilter&,
                                      juce::String&)
    {
        folderGiven = folder;
        EXPECT_EQ (data.title, "Your Music DNA");
        folder.createDirectory();
        auto file = folder.getChildFile ("Music DNA 2024-05-01.html");
        file.replaceWithText ("<html></html>");
        return file;
    };

    dna().opener = recordingOpener (0).getFullPathName();
    content->dnaForTest().exportDna();
    const auto written = folderGiven.getChildFile ("Music DNA 2024-05-01.html");
    EXPECT_EQ (folderGiven, juce::File::getSpecialLocation (juce::File::userHomeDirectory).getChildFile ("Downloads"));
    EXPECT_TRUE (log.contains ("Music DNA | report written | " + written.getFullPathName()));
    EXPECT_EQ (openerArguments(), juce::StringArray (written.getFullPathName()));
    EXPECT_EQ (dna().lastReport, written);
    // Time for the opener's exit code to come back. A card about a failed browser would be open by
    // then.
    pumpMessagesFor (200);
    EXPECT_TRUE (cards().empty()) << "an opened browser needs no card";

    // The browser does not open: the card names the file and offers its folder.
    dna().opener = recordingOpener (1).getFullPathName();
    content->dnaForTest().exportDna();
    auto* shown = card();
    ASSERT_NE (shown, nullptr);
    EXPECT_EQ (shown->shownOptions().title, "Export report");
    EXPECT_EQ (shown->shownOptions().message,
               "The report was saved in your Downloads folder as Music DNA 2024-05-01.html, but the browser did not open.");
    EXPECT_EQ (shown->shownOptions().acceptText, "Show in folder");
    EXPECT_EQ (shown->shownOptions().cancelText, "Close");
    // The script appends, and the second export has already written the report's path. With the
    // old file in place, openerArguments() would return that instead of waiting for the folder.
    argvFile.deleteFile();
    shown->finish (true);
    EXPECT_EQ (openerArguments(), juce::StringArray (folderGiven.getFullPathName())) << "the opener gets the folder";
}

TEST_F (DnaController, AReportThatCannotBeWrittenIsLoggedAndSaidOnce)
{
    // The tab has not been shown yet, so there are no figures, and the export ends without a card.
    content->dnaForTest().exportDna();
    EXPECT_TRUE (cards().empty()) << "no figures, no report";

    showDna();
    // Failure is reported by an empty file together with the error text. The text goes to the log,
    // while the card only points there.
    dna().services.writeReport = [] (const juce::File&, const MusicDnaViewData&, juce::Time, const DnaFilter&, juce::String& error)
    {
        error = "could not write /x/y.html";
        return juce::File();
    };
    content->dnaForTest().exportDna();
    EXPECT_TRUE (log.contains ("Music DNA | report not written | could not write /x/y.html"));
    auto* shown = card();
    ASSERT_NE (shown, nullptr);
    EXPECT_EQ (shown->shownOptions().message, "The report could not be saved. Details are in the log.");
    EXPECT_EQ (shown->shownOptions().acceptText, "Close");
    EXPECT_TRUE (shown->shownOptions().cancelText.isEmpty());
    EXPECT_EQ (dna().lastReport, juce::File());
}

TEST_F (DnaController, YearsAreCheckedWrittenForEveryVersionAndReloadTheFigures)
{
    content->dnaForTest().showDnaUndated();
    EXPECT_TRUE (cards().empty()) << "no figures, no dialog";

    showDna();
    // A filter with an end year is enough to bring the extra warning into the dialog. The second
    // opening, without a filter, ends with the usual sentence.
    view().onYearsChosen ({}, 2030);
    ASSERT_TRUE (waitForDna());
    view().onSetYears();
    auto* shown = card();
    ASSERT_NE (shown, nullptr);
    EXPECT_TRUE (shown->shownOptions().message.endsWith (
        "\nA year filter is on. A song may leave this list when its new year is outside the filter."));
    shown->finish (false);
    view().onClearFilters();
    ASSERT_TRUE (waitForDna());

    view().onSetYears();
    shown = card();
    ASSERT_NE (shown, nullptr);
    EXPECT_EQ (shown->shownOptions().title, "Years of your songs");
    EXPECT_TRUE (shown->shownOptions().message.endsWith ("Each change is saved right away."));
    EXPECT_EQ (shown->cardWidth(), 780);
    auto box = std::dynamic_pointer_cast<MusicDnaUndatedBox> (shown->shownOptions().extra);
    ASSERT_NE (box, nullptr);
    EXPECT_EQ (box->list().countFor (MusicDnaUndatedList::Filter::all), 2);
    EXPECT_EQ (dna().undatedBox.lock(), box);

    const auto all = uids();
    ASSERT_EQ (all.size(), 2);
    // 1900 is refused before anything is stored: the log names the year and the project keeps
    // none.
    box->onYears ({ { all, 1900 } });
    EXPECT_TRUE (log.contains ("Music DNA | year not set, out of range | 1900"));
    EXPECT_EQ (userYear (all[0]), "<null>");

    // Counted before the change, because waiting for loading to fall could succeed before the new
    // load has even begun.
    const auto loads = log.count ("Music DNA | projects");
    // Two entries in one call: the second has an unknown uid and a year of 1800, and must not keep
    // the first from being stored for both projects.
    box->onYears ({ { all, 2001 }, { { "no-such-uid" }, 1800 } });
    EXPECT_EQ (userYear (all[0]), "2001");
    EXPECT_EQ (userYear (all[1]), "2001");
    ASSERT_TRUE (pumpMessagesUntil ([&] { return log.count ("Music DNA | projects") > loads && ! dna().loading; }, 10000))
        << "the figures load again while the tab is visible";
    EXPECT_EQ (box->list().countFor (MusicDnaUndatedList::Filter::byHand), 2) << "the open box gets the new years";
    EXPECT_TRUE (studio().stale);

    // No year means that the one set by hand is removed again.
    box->onYears ({ { all, std::nullopt } });
    EXPECT_EQ (userYear (all[0]), "<null>");
    EXPECT_EQ (userYear (all[1]), "<null>");

    shown->finish (false);
    // The test's own pointer has to go too, or the weak pointer would still find the box. Pumping
    // lets the closed card go.
    box.reset();
    pumpMessagesFor (100);
    EXPECT_EQ (dna().undatedBox.lock(), nullptr) << "the controller keeps no box alive";

    // Comes last because nothing can be stored once the queue has stopped. The year set below then
    // fails, and the log has to give the reason.
    lib.library.writeQueue()->stop();
    view().onSetYears();
    shown = card();
    ASSERT_NE (shown, nullptr);
    std::dynamic_pointer_cast<MusicDnaUndatedBox> (shown->shownOptions().extra)->onYears ({ { all, 2002 } });
    EXPECT_TRUE (pumpMessagesUntil ([&] { return log.contains ("Music DNA | year not set | abgebrochen"); }));
}

TEST_F (DnaController, TheFilterWidthAndTheSampleNamesSwitchAreStored)
{
    view().onFilterWidthChanged (312);
    EXPECT_EQ (stored ("music_dna_filter_width"), "312");

    content->showSettings();
    auto* window = content->settingsForTest().window();
    ASSERT_NE (window, nullptr);
    EXPECT_EQ (window->body().general.sampleNamesSwitch().isOn(), false);
    window->onDnaSampleNamesChanged (true);
    EXPECT_EQ (stored ("dna_summary.sample_names"), "1");
    EXPECT_TRUE (content->dnaForTest().dnaSampleNamesOn());
    window->onDnaSampleNamesChanged (false);
    EXPECT_EQ (stored ("dna_summary.sample_names"), "0");

    // The other direction: a change made outside the window has to move the switch in the settings
    // that are still open.
    content->dnaSampleNamesChanged (true);
    EXPECT_EQ (window->body().general.sampleNamesSwitch().isOn(), true);
    content->dnaForTest().setDnaDescribeNote ("2 left today");
    EXPECT_EQ (describeNote(), "2 left today");
}
} // namespace tonvik::test
