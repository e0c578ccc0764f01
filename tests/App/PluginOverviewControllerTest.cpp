/*
 * Drives the Plugins tab through the whole main window: counting plugins per project, scanning for
 * installed ones, recent searches, the two report cards and the jump to the filter studio.
 * Projects go into a fresh library first. The window is then made, and a test starts from the
 * point where the start-up scan and count have settled. From there it calls the view's callbacks
 * or the controller directly and pumps messages until the background work has landed. Results are
 * read from the shared plugin state, from what the views show, from stored settings and from log
 * lines, whose exact wording therefore matters. Two smaller groups test choice sorting and file
 * revealing without the window.
 */
#include "ControllerFixture.h"
#include "App/Library/LibraryFeature.h"
#include "App/FilterStudio/StudioFeature.h"
#include "OpenCards.h"
#include "PluginLibraryProjects.h"

#include "Core/PluginIds/PluginNameKey.h"
#include "App/FilterStudio/PluginChoiceOrder.h"
#include "ViewModel/ShownNumber.h"
#include "App/Plugins/RevealPluginFiles.h"
#include "App/Plugins/PluginsFeature.h"
#include "UI/Plugins/PluginProjectListBox.h"

#include <atomic>

namespace tonvik::test
{
namespace
{
// Shared by the Synth devices of both projects, while Verb is stored with an empty id, so the
// fixture covers plugins with and without one.
const std::string synthId = "vst3:00112233445566778899AABBCCDDEEFF";

// With no track given, the device sits on the named channel instead. Format and role are fixed, so
// a test that needs another format changes the returned device before storing it.
ProjectDevice pluginOn (std::optional<std::string> track, std::string name, std::string pluginId, std::string channel = {})
{
    ProjectDevice device;
    device.trackDawId = std::move (track);
    device.channel = std::move (channel);
    device.format = "vst3";
    device.role = "instrument";
    device.name = std::move (name);
    device.pluginId = std::move (pluginId);
    device.vendor = "Maker";
    return device;
}

/** A library of two projects: "Alpha" uses Synth on two tracks and a channel, and Verb;
    "Beta" uses Synth once. */
struct PluginOverviewFixture : ControllerFixture
{
    // Only fills the library. The window is made later by `counted()`, so a test can still add
    // projects or settings that the start-up work should find.
    void SetUp() override
    {
        // A skip in the base set-up returns only from that function, so it has to be asked for
        // here before the library is used.
        ControllerFixture::SetUp();
        if (IsSkipped())
            return;
        const juce::File folder (freshFolder ("projects").string());
        // Four devices, but two plugins: Synth on Lead, on Pad and on the channel "Bus", and Verb
        // on Lead. With Beta's single Synth this makes the 5 rows that the log lines report.
        alphaUid = store (folder.getChildFile ("Alpha.als"), { pluginOn ("t1", "Synth", synthId), pluginOn ("t2", "Synth", synthId),
                                                                  pluginOn (std::nullopt, "Synth", synthId, "Bus"),
                                                                  pluginOn ("t1", "Verb", {}) });
        betaUid = store (folder.getChildFile ("Beta.als"), { pluginOn ("t1", "Synth", synthId) });
    }

    // Returns the project's uid, which tests use to find its row or open its page. The library's
    // numeric project id is a different value.
    juce::String store (const juce::File& file, std::vector<ProjectDevice> devices)
    {
        return lib.storeProject (liveSetOf (file, std::move (devices)));
    }

    /** Makes the controller and waits until its start-up scans and counts have landed. */
    MainContent& counted()
    {
        // The window is sized before anything is shown in it; the 1400 width also decides how wide
        // the cards open later.
        auto& made = make();
        made.setSize (1400, 900);
        made.tabBar().setSelectedTab (3);
        // Idle alone is not enough: the shown generation must equal the newest one asked for, or a
        // result from an earlier count could pass as the final one. This is an EXPECT because an
        // ASSERT cannot be used in a function that returns a value.
        EXPECT_TRUE (pumpMessagesUntil ([&]
        {
            const auto& state = made.pluginsForTest().pluginStateForTest();
            return ! made.pluginsForTest().pluginScanRunningForTest() && ! state.busy && state.shownGeneration == made.pluginsForTest().pluginCountGenerationForTest();
        }, 20000));
        return made;
    }

    // Needs the window to exist. The pointer leads into the state's own rows, so it is good only
    // until a later count replaces them; null means no plugin has that name.
    const PluginOverviewRow* rowNamed (const juce::String& name)
    {
        for (const auto& row : content->pluginsForTest().pluginStateForTest().rows)
            if (row.name == name)
                return &row;
        return nullptr;
    }

    // Null both when no card is open and when the open card holds some other component.
    PluginProjectListBox* openBox()
    {
        auto* card = theOpenCard (content.get());
        return card != nullptr ? dynamic_cast<PluginProjectListBox*> (card->shownOptions().extra.get()) : nullptr;
    }

    /** An opener that writes each path it is given as a line of `opened`. */
    juce::String recordingOpener()
    {
        // Stands in for the program that opens reports. The script appends, so several openings
        // can be told apart, and it is written with bare "\n" because JUCE's default "\r\n" would
        // spoil the "#!/bin/sh" line.
        const juce::File folder (freshFolder ("opener").string());
        opened = folder.getChildFile ("opened.txt");
        const auto script = folder.getChildFile ("open.sh");
        script.replaceWithText ("#!/bin/sh\nprintf '%s\\n' \"$1\" >> '" + opened.getFullPathName() + "'\n", false, false, "\n");
        script.setExecutePermission (true);
        return script.getFullPathName();
    }

    // Set by `recordingOpener()`; the file itself appears only once the script has run.
    juce::File opened;
    juce::String alphaUid, betaUid;
};
} // namespace

// One finished count has to reach three places: the shared state, the tab's own view and the
// plugin cells of the project list.
TEST_F (PluginOverviewFixture, ACountRunFillsTheTabTheCellsAndTheRowDevices)
{
    auto& made = counted();
    const auto& state = made.pluginsForTest().pluginStateForTest();
    EXPECT_FALSE (state.busy);
    EXPECT_EQ (state.shownGeneration, made.pluginsForTest().pluginCountGenerationForTest());
    EXPECT_EQ (state.projectCount, 2);
    ASSERT_EQ (state.rows.size(), 2u);
    const auto* synth = rowNamed ("Synth");
    ASSERT_NE (synth, nullptr);
    EXPECT_EQ (synth->projectCount, 2);
    // The device on channel "Bus" is no track: Alpha gives Lead and Pad, Beta gives Lead, so 3
    // tracks. The devices kept for the row do include it, which makes 4.
    EXPECT_EQ (synth->trackCount, 3);
    EXPECT_EQ (state.rowDevices.at (synth->key.toStdString()).size(), 4u);
    EXPECT_EQ (made.pluginViewForTest().shownState().rows.size(), 2u);

    const auto lines = log.lines();
    // Keeps the first match of each line, and -1 if there is none. The model line must come before
    // the count line, which shows the order in which the run finishes its work.
    int modelLine = -1, countLine = -1;
    for (int i = 0; i < lines.size(); ++i)
    {
        if (modelLine < 0 && lines[i].startsWith ("Library | plugin overview model | groups 2 | ms "))
            modelLine = i;
        if (countLine < 0 && lines[i].startsWith ("Library | plugin counts | rows 5 | projects 2 | ms "))
            countLine = i;
    }
    EXPECT_GE (modelLine, 0);
    EXPECT_GT (countLine, modelLine) << lines.joinIntoString ("\n");

    // The same run seen from both sides: one entry for each of the two projects, and one for each
    // of the two plugin keys.
    const auto& counts = made.pluginsForTest().pluginCountsForTest();
    EXPECT_EQ (counts.counts.size(), 2u);
    EXPECT_EQ (counts.projectsByKey.size(), 2u);
    bool cellsShown = false;
    // Alpha's cell says 2, not 4, because it counts different plugins and not devices.
    for (const auto& row : made.projectListForTest().orderedRows())
        cellsShown |= row.uid == alphaUid && row.pluginsText == "2";
    EXPECT_TRUE (cellsShown);
}

// The same missing plugin must be found by four readers: the count, the list row, the library
// filter and the project page.
TEST_F (PluginOverviewFixture, AProjectsMissingPluginsAreTheSameOnItsRowInTheFilterAndOnItsPage)
{
    // Beside a missing plugin, one whose format the project does not name cannot be told.
    auto formatNotNamed = pluginOn ("t2", "Kontakt 5", {});
    formatNotNamed.format = "unknown";
    const juce::File folder (freshFolder ("more projects").string());
    // Stored before `counted()`, so the start-up count already includes this third project.
    const auto gammaUid = store (folder.getChildFile ("Gamma.als"),
                                 { pluginOn ("t1", "Serum", "vst3:56535458536572736572756D00000000"), formatNotNamed });

    auto& made = counted();
    // Counts are looked up by the library's numeric id, so the uid is translated first.
    const auto gamma = made.libraryForTest().projectIdForTest (gammaUid);
    const auto& count = made.pluginsForTest().pluginCountsForTest().counts.at (gamma);
    // One plugin that cannot be told leaves the project not fully checked, yet Serum is still
    // reported as missing. Kontakt 5 must not turn up among the missing names.
    EXPECT_FALSE (count.installChecked) << "the project is not fully checked";
    EXPECT_EQ (count.missingNames, std::vector<std::string> { "Serum" });

    const ProjectRowView* row = nullptr;
    for (const auto& shown : made.projectListForTest().orderedRows())
        if (shown.uid == gammaUid)
            row = &shown;
    ASSERT_NE (row, nullptr);
    EXPECT_EQ (row->pluginsText, "2");
    // The text holds a character outside ASCII, so its bytes are passed as UTF-8 explicitly; the
    // plain `const char*` constructor of juce::String expects ASCII.
    EXPECT_EQ (row->pluginsMissingText, juce::String (juce::CharPointer_UTF8 (" \xc2\xb7 1 missing")));
    EXPECT_TRUE (row->pluginsTooltip.startsWith ("2 plugins, 1 missing\nSerum")) << row->pluginsTooltip;

    made.tabBar().setSelectedTab (0);
    auto& popup = made.libraryViewForTest().pluginPopupContent();
    // Checked first, since the click on "missing" means something only if the popup offers that
    // choice.
    ASSERT_TRUE (popup.missingAvailableForTest());
    popup.clickCountForTest ("missing");
    ASSERT_EQ (made.libraryForTest().pluginFilterForTest().kind, ProjectPluginFilterState::Kind::MissingPlugins);
    const auto& filtered = made.libraryViewForTest().projectTable().shownRows();
    EXPECT_TRUE (std::any_of (filtered.begin(), filtered.end(), [&] (const ProjectRowView& shown) { return shown.uid == gammaUid; }));

    made.openProject (gammaUid);
    // Two waits, because the page's head gets its missing-plugin text separately from the project
    // being loaded.
    ASSERT_TRUE (pumpMessagesUntil ([&] { return made.openProjectForTest().loaded; }, 20000));
    ASSERT_TRUE (pumpMessagesUntil ([&] { return made.pageModelForTest().head().missingPlugins.isNotEmpty(); }, 20000));
    EXPECT_EQ (made.pageModelForTest().head().missingPlugins, "1 plugin missing: Serum");
}

// Each count carries a generation number, and only a result or failure with the newest number may
// change the state.
TEST_F (PluginOverviewFixture, OnlyTheNewestRunLandsAndAFailureKeepsTheRows)
{
    auto& made = counted();
    // Taken after the start-up count, so the later comparison sees only the runs started here.
    const auto before = log.count ("Library | plugin counts | rows ");
    made.refreshProjectPluginCounts();
    made.refreshProjectPluginCounts();
    // Read after both calls, so it belongs to the second. The first run still finishes and logs,
    // hence 2 more lines, but the wait ends only when the second run's number is shown.
    const auto newest = made.pluginsForTest().pluginCountGenerationForTest();
    EXPECT_TRUE (made.pluginsForTest().pluginStateForTest().busy);
    EXPECT_TRUE (made.pluginViewForTest().shownState().counting);
    EXPECT_EQ (made.pluginViewForTest().shownState().rows.size(), 2u) << "the old rows stay while counting";
    ASSERT_TRUE (pumpMessagesUntil ([&] { return made.pluginsForTest().pluginStateForTest().shownGeneration == newest; }, 20000));
    EXPECT_EQ (log.count ("Library | plugin counts | rows "), before + 2) << "both runs ran";

    // Starts a run so there is a busy state to end. No messages are pumped before the failures are
    // reported by hand, so the run's own result cannot land in between.
    made.refreshProjectPluginCounts();
    // One below the newest number plays the part of a run that has been overtaken; the tab must
    // stay busy for the one still going.
    made.pluginsForTest().pluginCountFailed (made.pluginsForTest().pluginCountGenerationForTest() - 1);
    EXPECT_TRUE (made.pluginsForTest().pluginStateForTest().busy) << "an older failure is dropped";
    made.pluginsForTest().pluginCountFailed (made.pluginsForTest().pluginCountGenerationForTest());
    EXPECT_FALSE (made.pluginsForTest().pluginStateForTest().busy);
    EXPECT_EQ (made.pluginViewForTest().shownState().message, "Could not count plugins. Details are in the log.");
    // A failed count gives a message but does not empty the table.
    EXPECT_EQ (made.pluginViewForTest().shownState().rows.size(), 2u);
    // After a failure the library filter no longer offers the installed check, even though the old
    // rows are still shown.
    EXPECT_FALSE (made.libraryForTest().pluginFilterForTest().canCheckInstalled);
}

// Replaces the real scan with one that the test holds open, so that requests made during a scan
// can be observed.
TEST_F (PluginOverviewFixture, OneScanServesEveryRequestAndACountQueuedMeanwhileRunsAfterIt)
{
    auto& made = counted();
    // Atomic because the scan runs as a background job while the test reads and writes these from
    // its own thread. The job refers to these locals, so nothing may leave the test before
    // `release` is set; that is why only EXPECTs stand between the first request and the release.
    std::atomic<bool> release { false };
    std::atomic<int> scans { 0 };
    made.pluginsForTest().pluginScanForJob = [&]
    {
        ++scans;
        while (! release)
            juce::Thread::sleep (5);
        InstalledPluginScan scan;
        // Marks both kinds as checked, so the result counts as a complete scan and the installed
        // check can be offered at the end.
        scan.pluginsChecked = scan.audioUnitsChecked = true;
        for (const char* name : { "Synth.vst3", "Other.vst3" })
        {
            InstalledPlugin plugin;
            plugin.format = "vst3";
            plugin.name = name;
            plugin.nameKey = pluginNameKey (name);
            // No such file has to exist: the scan result is taken as given here.
            plugin.path = std::string ("/nowhere/") + name;
            scan.plugins.push_back (plugin);
        }
        return scan;
    };
    auto& tab = made.libraryViewForTest().projectDetail().pluginsView();

    made.requestPluginScan (true);
    EXPECT_TRUE (made.pluginsForTest().pluginScanRunningForTest());
    EXPECT_EQ (tab.rescanButton().getButtonText(), "Scanning...");
    EXPECT_FALSE (tab.rescanButton().isEnabled());
    // A forced request during a running scan joins it. The scan counter at the end stays at 1.
    made.requestPluginScan (true);
    const auto countsBefore = log.count ("Library | plugin counts | rows ");
    made.refreshProjectPluginCounts();
    // Gives a count that wrongly ignored the scan time to run and write its log line.
    pumpMessagesFor (100);
    EXPECT_EQ (log.count ("Library | plugin counts | rows "), countsBefore) << "the count waits behind the scan";

    release = true;
    ASSERT_TRUE (pumpMessagesUntil ([&] { return ! made.pluginsForTest().pluginScanRunningForTest(); }, 10000));
    EXPECT_EQ (scans.load(), 1);
    ASSERT_TRUE (made.pluginsForTest().pluginScanForTest().has_value());
    EXPECT_EQ (made.pluginsForTest().pluginScanForTest()->plugins.size(), 2u);
    EXPECT_EQ (tab.rescanButton().getButtonText(), "Rescan plugins");
    EXPECT_TRUE (tab.rescanButton().getTooltip().contains ("2 plugins found on this computer")) << tab.rescanButton().getTooltip();
    ASSERT_TRUE (pumpMessagesUntil ([&] { return log.count ("Library | plugin counts | rows ") >= countsBefore + 2; }, 20000))
        << "the queued count, then the one the scan asked for";
    ASSERT_TRUE (pumpMessagesUntil ([&] { return ! made.pluginsForTest().pluginStateForTest().busy; }, 20000));
    // Checked only after the count has settled, since the filter needs both a scan and a count
    // made with it.
    EXPECT_TRUE (made.libraryForTest().pluginFilterForTest().canCheckInstalled);

    // With a scan held, an unforced request starts none.
    made.requestPluginScan (false);
    EXPECT_FALSE (made.pluginsForTest().pluginScanRunningForTest());
    EXPECT_EQ (scans.load(), 1);
}

// Settings are stored as plain text; these checks cover how they are read at start-up and written
// again after each change.
TEST_F (PluginOverviewFixture, RecentSearchesAndTheTabsLayoutAreStored)
{
    // Stored before the window is made, because the list is read at start-up. Entries are trimmed,
    // blank ones dropped, and "SYNTH" is a repeat of "synth" as case does not matter; the first
    // spelling stays.
    lib.store ("plugin_recent_searches", " synth \n\nSYNTH\nverb");
    auto& made = counted();
    EXPECT_EQ (made.pluginsForTest().pluginStateForTest().recentSearches, juce::StringArray ({ "synth", "verb" }));

    auto& view = made.pluginViewForTest();
    // Newest comes first and 20 are kept. After 21 words the list runs from "word 21" down to
    // "word 2", so "synth", "verb" and "word 1" have dropped off. "  WORD 3 " is then trimmed,
    // replaces "word 3" and moves to the front, leaving 20; the blank search changes nothing.
    for (int i = 1; i <= 21; ++i)
        view.onSearchCommitted ("word " + juce::String (i));
    view.onSearchCommitted ("  WORD 3 ");
    view.onSearchCommitted ("   ");
    const auto& recent = made.pluginsForTest().pluginStateForTest().recentSearches;
    ASSERT_EQ (recent.size(), 20);
    EXPECT_EQ (recent[0], "WORD 3");
    EXPECT_EQ (recent[1], "word 21");
    EXPECT_FALSE (recent.contains ("word 3"));
    EXPECT_EQ (stored ("plugin_recent_searches"), recent.joinIntoString ("\n"));

    // The sheet has its own list under its own setting, so clearing the tab's searches must leave
    // "pad" in place.
    view.onSheetSearchCommitted ("pad");
    view.onClearRecentSearches();
    EXPECT_EQ (stored ("plugin_recent_searches"), "");
    EXPECT_EQ (stored ("plugin_sheet_recent_searches"), "pad");

    view.onSheetWidthChanged (420);
    view.onTableLayoutChanged ("layout");
    view.onFiltersChanged ("filters");
    const auto settings = storedSettings();
    EXPECT_EQ (settings.at ("plugin_overview_sheet_width"), "420");
    EXPECT_EQ (settings.at ("plugin_overview_table_header"), "layout");
    EXPECT_EQ (settings.at ("plugin_overview_status_moved"), "1");
    EXPECT_EQ (settings.at ("plugin_overview_filters"), "filters");

    // Opening a project needs its uid.
    made.tabBar().setSelectedTab (3);
    // An empty uid must not even switch the tab.
    view.onOpenProject ({});
    EXPECT_EQ (made.tabBar().selectedTab(), 3);
}

// Covers the card from its texts to the files it writes. The same choice between shown and all
// plugins decides both the preview and the written reports.
TEST_F (PluginOverviewFixture, ThePluginListCardOffersShownOrAllPluginsAndWritesBothFiles)
{
    auto& made = counted();
    // The card's width follows the window: 1000 gives 920 here, 900 gives 820 in the project list
    // test, and 1400 gives 1100, which fits 80 less than the window up to a limit of 1100.
    made.setSize (1000, 800);
    made.pluginsForTest().pluginReportOpener = recordingOpener();
    auto& view = made.pluginViewForTest();
    view.search().setTextSilently ("Synth");
    // The text was set without notifying anyone, so the filter is applied by hand.
    view.applyFilter();
    ASSERT_EQ (view.overviewTable().shownRows().size(), 1u);

    made.pluginsForTest().showPluginListExport();
    auto* card = theOpenCard (&made);
    ASSERT_NE (card, nullptr);
    const auto& options = card->shownOptions();
    EXPECT_EQ (options.title, "Plugin list");
    EXPECT_EQ (options.message, "1 of 2 plugins shown");
    EXPECT_EQ (options.acceptText, "Close");
    EXPECT_TRUE (options.cancelText.isEmpty());
    EXPECT_TRUE (options.dismissable);
    EXPECT_EQ (options.width, 920);
    auto* box = openBox();
    ASSERT_NE (box, nullptr);
    EXPECT_EQ (box->firstActionButton().getButtonText(), "Open in browser");
    EXPECT_EQ (box->secondActionButton().getButtonText(), "Save as table (CSV)...");
    EXPECT_EQ (box->firstChoiceButtonForTest().getButtonText(), "Shown plugins (1)");
    EXPECT_EQ (box->secondChoiceButtonForTest().getButtonText(), "All plugins (2)");
    EXPECT_TRUE (box->shownText().contains ("1 of 2 plugins"));
    EXPECT_FALSE (box->shownText().contains ("Verb"));

    // JUCE delivers `triggerClick()` through the message queue, so nothing has happened until
    // messages are pumped. The same holds for each click below.
    box->secondChoiceButtonForTest().triggerClick();
    pumpMessagesFor (50);
    EXPECT_TRUE (box->secondChosen());
    EXPECT_TRUE (box->shownText().contains ("Verb"));

    const auto reports = lib.paths.dataFolder.getChildFile ("reports");
    // Clicking twice must write a second report with a number in its name and leave the first one
    // alone.
    box->firstActionButton().triggerClick();
    box->firstActionButton().triggerClick();
    pumpMessagesFor (50);
    EXPECT_TRUE (reports.getChildFile ("Tonvik plugin list.html").existsAsFile());
    const auto second = reports.getChildFile ("Tonvik plugin list2.html");
    ASSERT_TRUE (second.existsAsFile());
    EXPECT_TRUE (second.loadFileAsString().contains ("Verb")) << "all plugins were chosen";
    // The opener is a separate process, so its record can appear later than the report file and
    // has to be waited for.
    ASSERT_TRUE (pumpMessagesUntil ([&] { return opened.loadFileAsString().contains ("list2.html"); }, 5000));


    const juce::File saveFolder (freshFolder ("saved").string());
    juce::String askedTitle;
    juce::File suggested;
    // Answers in place of the save dialog and notes what the dialog would have been given. It
    // refers to locals of this test, so it must not be called after the test ends.
    made.pluginsForTest().pluginReportSaveAnswer = [&] (const juce::String& title, const juce::File& file)
    {
        askedTitle = title;
        suggested = file;
        return saveFolder.getChildFile ("list.csv");
    };
    box->secondActionButton().triggerClick();
    pumpMessagesFor (50);
    EXPECT_EQ (askedTitle, "Save as table (CSV)...");
    EXPECT_EQ (suggested.getFileName(), "Tonvik plugin list.csv");
    juce::MemoryBlock bytes;
    ASSERT_TRUE (saveFolder.getChildFile ("list.csv").loadFileAsData (bytes));
    // Makes sure there are enough bytes for the three read next.
    ASSERT_GT (bytes.getSize(), 3u);
    // The UTF-8 byte-order mark, by which spreadsheet programs recognise the encoding of a CSV
    // file.
    EXPECT_EQ ((std::uint8_t) bytes[0], 0xef);
    EXPECT_EQ ((std::uint8_t) bytes[1], 0xbb);
    EXPECT_EQ ((std::uint8_t) bytes[2], 0xbf);
    EXPECT_TRUE (bytes.toString().contains ("\"Verb\""));
    EXPECT_TRUE (bytes.toString().contains ("\r\n"));
    // A doubled "\r" would mean that text already ending its lines in "\r\n" had its line ends
    // converted a second time.
    EXPECT_FALSE (bytes.toString().contains ("\r\r"));
    EXPECT_EQ (stored ("plugin_report_folder"), saveFolder.getFullPathName());

    box->secondActionButton().triggerClick();
    pumpMessagesFor (50);
    EXPECT_EQ (suggested.getParentDirectory(), saveFolder) << "the next save starts where the last one went";
}

// With nothing filtered out, shown and all are the same list, so the second choice is hidden and
// the message gives just one number.
TEST_F (PluginOverviewFixture, WithoutAFilterTheCardHasNoChoiceAndWhileCountingNothingOpens)
{
    auto& made = counted();
    made.pluginsForTest().showPluginListExport();
    auto* card = theOpenCard (&made);
    ASSERT_NE (card, nullptr);
    EXPECT_EQ (card->shownOptions().message, "2 plugins");
    EXPECT_EQ (card->shownOptions().width, 1100);
    auto* box = openBox();
    ASSERT_NE (box, nullptr);
    EXPECT_FALSE (box->secondChoiceButtonForTest().isVisible());
    // Takes the first card out of view, so that the final check speaks only of the second request.
    card->setVisible (false);

    // The export is asked for straight after the count starts, with no messages pumped between, so
    // the state is still busy when the request arrives.
    made.refreshProjectPluginCounts();
    made.pluginsForTest().showPluginListExport();
    pumpMessagesFor (50);
    EXPECT_TRUE (openCards (&made).empty());
}

// The project list is loaded after its card opens. The title and message come from the finished
// count, while the rows arrive later.
TEST_F (PluginOverviewFixture, AProjectListNamesEachProjectOnceWithItsPlaces)
{
    auto& made = counted();
    made.pluginsForTest().pluginReportOpener = recordingOpener();
    const auto* synth = rowNamed ("Synth");
    ASSERT_NE (synth, nullptr);
    // A copy, so it stays usable even if the row it came from is replaced.
    const auto key = synth->key;

    made.pluginsForTest().showPluginProjectList ("no such key");
    pumpMessagesFor (50);
    EXPECT_TRUE (openCards (&made).empty());

    made.setSize (900, 800);
    made.pluginsForTest().showPluginProjectList (key);
    auto* card = theOpenCard (&made);
    ASSERT_NE (card, nullptr);
    EXPECT_EQ (card->shownOptions().title, "Projects with Synth");
    EXPECT_EQ (card->shownOptions().message, "2 projects, 3 tracks");
    EXPECT_EQ (card->shownOptions().width, 820);
    auto* box = openBox();
    ASSERT_NE (box, nullptr);
    // The 4 rows in the log line are Synth's devices; they are gathered into 2 projects.
    ASSERT_TRUE (pumpMessagesUntil ([&] { return made.pluginsForTest().pluginStateForTest().projectListRows.size() == 2; }, 10000));
    EXPECT_TRUE (log.contains ("Library | plugin project list | rows 4 | ms "));
    const auto& rows = made.pluginsForTest().pluginStateForTest().projectListRows;
    // Picks Alpha by name, so this test does not depend on the order of the projects.
    const auto& alpha = rows[0].projectName == "Alpha" ? rows[0] : rows[1];
    // The places come in order of their text, not as stored, which was Lead, Pad, Bus. A channel
    // counts as a place and is marked by its prefix.
    EXPECT_EQ (alpha.trackNames, juce::StringArray ({ "Lead", "On channel: Bus", "Pad" }));
    EXPECT_EQ (alpha.dawKey, "ableton");
    EXPECT_TRUE (alpha.path.endsWith ("Alpha.als"));
    EXPECT_EQ (box->shownText(), made.pluginsForTest().pluginStateForTest().projectListText);
    EXPECT_TRUE (box->shownText().contains ("Alpha"));

    const juce::File saveFolder (freshFolder ("saved").string());
    juce::File suggested;
    made.pluginsForTest().pluginReportSaveAnswer = [&] (const juce::String&, const juce::File& file)
    {
        suggested = file;
        return saveFolder.getChildFile ("projects.txt");
    };
    box->secondActionButton().triggerClick();
    pumpMessagesFor (50);
    // The suggested file name is the card's title with the ending for plain text.
    EXPECT_EQ (suggested.getFileName(), "Projects with Synth.txt");
    juce::MemoryBlock bytes;
    ASSERT_TRUE (saveFolder.getChildFile ("projects.txt").loadFileAsData (bytes));
    // Unlike the CSV, the text file starts directly with its content, but it also ends its lines
    // in "\r\n".
    EXPECT_NE ((std::uint8_t) bytes[0], 0xef) << "no byte-order mark";
    EXPECT_TRUE (bytes.toString().contains ("\r\n"));

    box->firstActionButton().triggerClick();
    box->firstActionButton().triggerClick();
    pumpMessagesFor (50);
    const auto reports = lib.paths.dataFolder.getChildFile ("reports");
    EXPECT_TRUE (reports.getChildFile ("Synth projects.html").existsAsFile());
    EXPECT_TRUE (reports.getChildFile ("Synth projects2.html").existsAsFile());
    ASSERT_TRUE (pumpMessagesUntil ([&] { return opened.loadFileAsString().contains ("Synth projects2.html"); }, 5000));
}

// The request can come before the studio has loaded anything, so the key is held in the state and
// applied once the choices are known.
TEST_F (PluginOverviewFixture, FindingClipsWaitsForTheStudioAndSetsTheOneMatchingChoice)
{
    auto& made = counted();
    const auto* synth = rowNamed ("Synth");
    ASSERT_NE (synth, nullptr);
    const auto key = synth->key;
    made.pluginViewForTest().onFindClips (key);
    // The tab changes at once; only the filter waits.
    EXPECT_EQ (made.tabBar().selectedTab(), 1);
    ASSERT_TRUE (pumpMessagesUntil ([&] { return made.pluginsForTest().pluginStateForTest().pendingStudioPluginKey.isEmpty(); }, 20000))
        << "the filter waits for the studio's snapshot";
    const auto& filters = made.studioForTest().studioStateForTest().filters;
    ASSERT_TRUE (filters.plugin.has_value());
    EXPECT_EQ (*filters.plugin, key.toStdString());
    EXPECT_EQ (filters.pluginRole, 0);
    EXPECT_FALSE (filters.pluginMissing);
    // Finding clips also turns on the project filter and fills it with the two projects that use
    // Synth.
    EXPECT_TRUE (filters.projectsActive);
    EXPECT_EQ (filters.projectIds.size(), 2u);
    EXPECT_TRUE (log.contains ("Filter studio | plugin filters | rows 5 | ms "));
    EXPECT_EQ (made.studioForTest().studioPluginSetsForTest().size(), 2u);
    EXPECT_TRUE (pumpMessagesUntil ([&] { return log.contains ("Filter studio | plugin counts | groups 2 | ms "); }, 10000));

    // A key none of whose members is a choice sets nothing and is forgotten.
    made.studioForTest().studioStateForTest().filters.plugin.reset();
    // The studio has loaded by now, so the answer is there when the call returns and no pumping is
    // needed.
    made.pluginViewForTest().onFindClips ("nobody|");
    EXPECT_TRUE (made.pluginsForTest().pluginStateForTest().pendingStudioPluginKey.isEmpty());
    EXPECT_FALSE (made.studioForTest().studioStateForTest().filters.plugin.has_value());
}

// The shown count is grouped ("1,501", "1.501"), so the order goes by the number beside it.
TEST (PluginChoiceOrder, MoreProjectsFirstAsNumbersThenByCharacterCode)
{
    std::vector<PluginFilterChoice> choices;
    // 1501 and 10 lead as numbers; compared as text, "9" would beat both. Among the three with 9,
    // character codes put "Z" before "a" and "b".
    for (const auto& [name, count] : std::vector<std::pair<const char*, std::int64_t>> {
             { "b", 9 }, { "a", 9 }, { "Z", 9 }, { "x", 10 }, { "first tie", 1 }, { "first tie", 1 }, { "many", 1501 } })
    {
        PluginFilterChoice choice;
        choice.name = name;
        choice.count = ShownNumber::count (count);
        choice.projects = count;
        // The key is the position in the input, so the expected order can tell the two equal
        // "first tie" entries apart: 4 must stay before 5.
        choice.key = juce::String (choices.size());
        choices.push_back (choice);
    }
    sortPluginChoices (choices);
    juce::StringArray order;
    for (const auto& choice : choices)
        order.add (choice.name + "/" + choice.key);
    EXPECT_EQ (order, juce::StringArray ({ "many/6", "x/3", "Z/2", "a/1", "b/0", "first tie/4", "first tie/5" }));
}

TEST (RevealPluginFiles, AFileThatIsGoneShowsItsFolder)
{
    const juce::File folder (freshFolder ("bundles").string());
    const auto bundle = folder.getChildFile ("Synth.vst3");
    // A VST3 plugin may be a folder, and such a bundle must be returned itself, not its parent.
    ASSERT_TRUE (bundle.createDirectory());
    EXPECT_EQ (pluginFileToReveal (bundle.getFullPathName()), bundle);
    EXPECT_EQ (pluginFileToReveal (folder.getChildFile ("Gone.vst3").getFullPathName()), folder);

    const auto record = folder.getChildFile ("revealed.txt");
    // Like the opener above, but each run copies the earlier record and adds its own line. The
    // error output of `cat` is dropped because the first run finds no record.
    const auto script = folder.getChildFile ("reveal.sh");
    // Written beside and moved into place, so the test never reads a record half written.
    script.replaceWithText ("#!/bin/sh\n{ cat '" + record.getFullPathName() + "' 2>/dev/null; printf '%s\\n' \"$1\"; } > '"
                                + record.getFullPathName() + ".part' && mv '" + record.getFullPathName() + ".part' '"
                                + record.getFullPathName() + "'\n",
                            false, false, "\n");
    script.setExecutePermission (true);
    revealPluginFiles ({ folder.getChildFile ("Gone.vst3").getFullPathName() }, script.getFullPathName());
    ASSERT_TRUE (pumpMessagesUntil ([&] { return record.existsAsFile(); }, 5000));
    // Exactly one line: the missing file led to a single call, with its folder as the argument.
    EXPECT_EQ (record.loadFileAsString(), folder.getFullPathName() + "\n");
}
} // namespace tonvik::test
