/*
 * Checks the guided tour and the made-up studio it shows. TourDemo supplies fixed records; the
 * tour puts them into the real views, step by step, and must give back what was there once it
 * ends. The TourTest cases usually store a song, call start(), begin the tour and jump with
 * overlay().goTo(), then call skip() and compare the views with their earlier state. Steps count
 * from 0 to 10, and the main tabs used are 0 for the library, 1 for the studio, 2 for Music DNA
 * and 3 for plugins.
 */
#include "ControllerFixture.h"
#include "App/Library/LibraryFeature.h"
#include "App/FilterStudio/StudioFeature.h"

#include "App/MusicDna/DnaFeature.h"
#include "App/Plugins/PluginsFeature.h"
#include "App/TonvikLocalisation.h"
#include "App/Tour/TourDemo.h"
#include "App/Tour/TourFeature.h"

#include <sqlite3.h>

namespace tonvik::test
{
namespace
{
// Songs and settings go into lib, and start() then builds the content over it. A test that needs a
// filled library stores its song before start().
struct TourTest : ControllerFixture
{
    MainContent& start()
    {
        make();
        // The highlights are computed from component bounds, so the window needs a real size
        // before a step is shown.
        content->setSize (1280, 800);
        return *content;
    }

    // Returns the uid, which a test compares with shownUids() to see that the user's own row is
    // back.
    juce::String storeSong (const juce::String& name = "Song.als")
    {
        return lib.storeProject (juce::File (freshFolder ("p").string()).getChildFile (name), "ableton");
    }

    // Counts in the database itself rather than in the table, which shows demo rows during a tour.
    // A failed query gives -1, which no real count can equal.
    int storedProjectCount()
    {
        TonvikDatabase::Statement statement (lib.library.reader(), "SELECT COUNT(*) FROM projects");
        return statement.stmt != nullptr && sqlite3_step (statement.stmt) == SQLITE_ROW ? sqlite3_column_int (statement.stmt, 0)
                                                                                         : -1;
    }

    TourOverlay& overlay() { return content->tourForTest().overlay; }
    ProjectTable& table() { return content->libraryViewForTest().projectTable(); }
    ProjectDetailView& page() { return content->libraryViewForTest().projectDetail(); }
    FilterStudioView& studio() { return content->studioViewForTest(); }

    // Gives the rows in the order shown, so a comparison also notices a changed order.
    std::vector<juce::String> shownUids()
    {
        std::vector<juce::String> uids;
        for (const auto& row : table().shownRows())
            uids.push_back (row.uid);
        return uids;
    }

    /** The highlight the overlay draws around a component's area. */
    juce::Rectangle<int> highlightOf (juce::Component& component, juce::Rectangle<int> area)
    {
        // Moves the area into the window's coordinates, adds 6 on each side and cuts off what lies
        // outside. An area of 100 x 50 in the window's top left corner becomes 106 x 56, because
        // the margin to the left and above is lost.
        return content->getLocalArea (&component, area).expanded (6).getIntersection (content->getLocalBounds());
    }
};

TEST (TourDemo, TheMadeUpStudioHoldsItsFixedRecords)
{
    const auto projects = TourDemo::projects();
    // Asserted rather than expected, as the lines below index up to 8 and would read past a
    // shorter list.
    ASSERT_EQ (projects.size(), 9u);
    for (size_t i = 0; i < projects.size(); ++i)
        EXPECT_EQ (projects[i].uid, "tour-demo-" + juce::String ((int) i + 1));
    EXPECT_EQ (projects[0].nameText, "Warehouse Dub");
    EXPECT_EQ (projects[0].contentText, "14 tracks, 22 samples");
    EXPECT_EQ (projects[0].contentDetail, "8 scenes, 31 clips");
    EXPECT_EQ (projects[4].timeSignatureText, "3/4");
    EXPECT_EQ (projects[4].sourceFormat, "reaper");
    EXPECT_EQ (projects[8].path, "Ableton Projects/Jams/Modular Jam.als");

    const auto head = TourDemo::head();
    EXPECT_EQ (head.title, "Warehouse Dub");
    EXPECT_EQ (head.tempo, "124");
    EXPECT_EQ (head.path, "");

    const auto tabs = TourDemo::tabs();
    ASSERT_EQ (tabs.size(), 7u);
    EXPECT_EQ (tabs[0].text, "Arrangement");
    EXPECT_EQ (tabs[1].text, "Samples (22)");
    EXPECT_EQ (tabs[4].text, "Instruments (2)");
    EXPECT_EQ (tabs[4].kind, ProjectTabKind::Instruments);
    EXPECT_EQ (tabs[6].kind, ProjectTabKind::ImportNotes);

    // Lane, start and length of each clip, and an end that is the last clip's.
    const auto arrangement = TourDemo::arrangement();
    ASSERT_EQ (arrangement.lanes.size(), 6u);
    EXPECT_EQ (arrangement.lanes[1].colour, juce::Colour (0xFFA85C00));
    EXPECT_EQ (arrangement.lanes[5].instrumentLabel, "Auto");
    const struct
    {
        // The rows follow the order in which the demo returns its clips, which is not the order of
        // time: the second clip starts at 0 again, and a later one too.
        int lane;
        std::int64_t start, length;
    } clips[] = { { 0, 0, 30720 },      { 4, 0, 15360 },      { 1, 30720, 15360 }, { 2, 15360, 30720 }, { 3, 0, 15360 },
                  { 5, 46080, 15360 },  { 1, 61440, 30720 }, { 2, 61440, 15360 }, { 0, 76800, 15360 }, { 1, 92160, 30720 } };
    ASSERT_EQ (arrangement.bars.size(), std::size (clips));
    // Takes the largest end over all clips, since the list is not sorted by start. It comes to
    // 92160 + 30720 = 122880.
    std::int64_t lastEnd = 0;
    for (size_t i = 0; i < std::size (clips); ++i)
    {
        const auto& bar = arrangement.bars[i];
        EXPECT_EQ (bar.lane, clips[i].lane) << i;
        EXPECT_EQ (bar.startTicks, clips[i].start) << i;
        EXPECT_EQ (bar.lengthTicks, clips[i].length) << i;
        // A clip bears its lane's name, so clip 9 on lane 1 is "Dub Chords".
        EXPECT_EQ (bar.name, arrangement.lanes[(size_t) bar.lane].name) << i;
        EXPECT_EQ (bar.notes.notes.size(), 4u) << i;
        lastEnd = std::max (lastEnd, bar.startTicks + bar.lengthTicks);
    }
    EXPECT_EQ (arrangement.bars[9].name, "Dub Chords");
    EXPECT_EQ (arrangement.endTicks, 122880);
    EXPECT_EQ (lastEnd, arrangement.endTicks);
    EXPECT_TRUE (arrangement.endKnown);

    const auto tiles = TourDemo::tiles();
    ASSERT_EQ (tiles.size(), 8u);
    EXPECT_EQ (tiles[0].id, 1);
    EXPECT_EQ (tiles[7].id, 8);
    EXPECT_EQ (tiles[7].title, "Organ Hit");
    EXPECT_EQ (tiles[7].projectText, "Night Bus Sketch");
    EXPECT_EQ (tiles[3].pitchText, "Middle");
    EXPECT_EQ (tiles[3].picture.notes.size(), 3u);

    const auto dock = TourDemo::dock();
    // The dock describes the first tile, and the studio step selects the same id in the grid. Ids
    // start at 1 because 0 stands for no selection there.
    EXPECT_EQ (dock.id, 1);
    EXPECT_EQ (dock.title, tiles[0].title);
    EXPECT_EQ (dock.notesText, "12 notes");
    ASSERT_EQ (dock.projects.size(), 1u);
    EXPECT_EQ (dock.projects[0].countText, "1x");
    ASSERT_EQ (dock.similar.size(), 3u) << "the dock lists clips like it";
    EXPECT_EQ (dock.similar[0].detail, "Sunset Bass Study");
    // Only the first and the last score are compared; the order of the middle one is left open.
    EXPECT_GT (dock.similar[0].score, dock.similar[2].score);
}

// The made-up studio is shown in the user's language like the real one; only names stay.
TEST (TourDemo, TheMadeUpStudioSpeaksTheUsersLanguage)
{
    // The language holds for the whole process, and the demo texts are made when the records are
    // asked for. The records are therefore fetched between the two calls, and English is back
    // before anything is compared, so the other tests read English texts.
    TonvikLocalisation::applyLanguage ("de");
    const auto projects = TourDemo::projects();
    const auto tiles = TourDemo::tiles();
    const auto dock = TourDemo::dock();
    TonvikLocalisation::applyLanguage ("en");

    EXPECT_EQ (projects[0].contentText, "14 Spuren, 22 Samples");
    EXPECT_EQ (projects[0].contentDetail, "8 Szenen, 31 Clips");
    EXPECT_EQ (projects[0].keyText, "f-Moll");
    EXPECT_EQ (projects[2].keyText, "unbekannt");
    EXPECT_EQ (tiles[0].lengthText, "3-4 Takte");
    EXPECT_EQ (tiles[0].pitchText, "Mitte");
    EXPECT_EQ (dock.lengthText, "4 Takte");
    EXPECT_EQ (dock.notesText, "12 Noten");
    EXPECT_EQ (dock.keyText, "f-Moll");

    // The lanes' instrument choice reads as a real project's lanes read.
    TonvikLocalisation::applyLanguage ("ja");
    // Both lists have to be fetched while Japanese is set. The lane's label and the menu's first
    // entry are then compared with the same bytes.
    const auto lanes = TourDemo::arrangement().lanes;
    const auto menu = TonvikLocalisation::labels();
    TonvikLocalisation::applyLanguage ("en");
    EXPECT_EQ (lanes[0].instrumentLabel, juce::String::fromUTF8 ("\xe8\x87\xaa\xe5\x8b\x95"));
    EXPECT_EQ (menu[0], juce::String::fromUTF8 ("\xe8\x87\xaa\xe5\x8b\x95")) << "the language menu's Auto names no language";
    EXPECT_EQ (menu[8], juce::String::fromUTF8 ("\xe6\x97\xa5\xe6\x9c\xac\xe8\xaa\x9e"));
}

TEST_F (TourTest, FirstStartShowsTheDemoListAndSkippingGivesTheLibraryBack)
{
    const auto uid = storeSong();
    start();
    const int projectsBefore = storedProjectCount();
    ASSERT_EQ (projectsBefore, 1);

    // This is the start the program makes by itself; it gives way to tour_seen, while startTour()
    // does not.
    content->maybeStartFirstTour();
    ASSERT_TRUE (content->isTourRunningForTest());
    ASSERT_EQ (overlay().stepCount(), 11);
    EXPECT_EQ (overlay().currentStep(), 0);
    const auto& first = overlay().stepAt (0);
    EXPECT_EQ (first.title, "Your old projects are full of ideas");
    ASSERT_EQ (first.points.size(), 3u);
    EXPECT_EQ (first.points[0].first, "Find");
    EXPECT_EQ (first.points[1].first, "Listen");
    EXPECT_EQ (first.points[2].first, "Reuse");
    EXPECT_TRUE (first.showFormats);
    // The first card speaks of the whole program and points at nothing.
    EXPECT_TRUE (overlay().highlightBounds().isEmpty());
    EXPECT_EQ (overlay().nextButton().getButtonText(), "Start tour");
    for (int i = 1; i < overlay().stepCount(); ++i)
        EXPECT_TRUE (overlay().stepAt (i).points.empty() && ! overlay().stepAt (i).showFormats) << i;

    const auto demo = shownUids();
    ASSERT_EQ (demo.size(), 9u);
    EXPECT_EQ (demo.front(), "tour-demo-1");
    EXPECT_EQ (demo.back(), "tour-demo-9");
    EXPECT_EQ (storedProjectCount(), projectsBefore) << "the demo never reaches the library";
    // The content's own list still holds the one real song while the table shows nine rows, so the
    // demo lives in the view alone.
    EXPECT_EQ (content->projectListForTest().size(), 1);

    // A second start while it runs changes nothing.
    overlay().goTo (2);
    content->startTour();
    EXPECT_EQ (overlay().currentStep(), 2);

    overlay().skip();
    EXPECT_FALSE (content->isTourRunningForTest());
    // Skipping counts as having seen the tour, so it does not start by itself again.
    EXPECT_EQ (stored ("tour_seen"), "1");
    EXPECT_EQ (shownUids(), std::vector<juce::String> { uid });
    EXPECT_EQ (content->tabBar().selectedTab(), 0);
}

TEST_F (TourTest, CountsThatLandDuringTheTourLeaveItsRowsAndPlugins)
{
    const auto uid = storeSong();
    start();
    content->maybeStartFirstTour();
    ASSERT_TRUE (content->isTourRunningForTest());

    // At a first start the library's counts come in from their pools after the tour began.
    content->refreshProjectPluginCounts();
    content->libraryForTest().refreshProjectMidiCounts();
    // The plugin counts have a busy flag to wait for. The further 100 ms give late messages, such
    // as those of the MIDI counts, time to arrive and do harm if they could.
    ASSERT_TRUE (pumpMessagesUntil ([&] { return ! content->pluginsForTest().pluginStateForTest().busy; }));
    pumpMessagesFor (100);
    EXPECT_EQ (shownUids().size(), 9u) << "the demo rows stay behind the first card";

    overlay().goTo (9);
    EXPECT_FALSE (content->pluginViewForTest().shownState().rows.empty()) << "the demo plugins stay";

    overlay().skip();
    EXPECT_EQ (shownUids(), std::vector<juce::String> { uid });
}

TEST_F (TourTest, TheFilterStudioStepsShowTheirDemoSections)
{
    start();
    content->maybeStartFirstTour();
    ASSERT_TRUE (content->isTourRunningForTest());
    auto& studio = content->studioViewForTest();

    overlay().goTo (6);
    const auto& types = studio.filterPanel().shownTypeMenu();
    EXPECT_FALSE (types.instrumentChips.empty());
    ASSERT_FALSE (types.roleChips.empty()) << "the example filter's Role section has chips";
    EXPECT_EQ (types.roleChips[0].text, "Chords");

    overlay().goTo (7);
    EXPECT_FALSE (studio.detailDock().getData().similar.empty()) << "the dock's Similar clips box has rows";

    overlay().goTo (9);
    auto& plugins = content->pluginViewForTest();
    const auto& rows = plugins.shownState().rows;
    // The selected row is looked up by its key, so the check does not depend on where the sort
    // puts it.
    const auto selected = std::find_if (rows.begin(), rows.end(), [&] (const auto& row) { return row.key == plugins.selectedPluginKey(); });
    // The iterator is dereferenced below, so the test has to stop here if no row matches.
    ASSERT_NE (selected, rows.end());
    const auto& list = plugins.pluginSheet().soundList;
    EXPECT_EQ (list.shownProjects().size(), selected->projects.size()) << "the example's Projects tab lists its projects";
    EXPECT_EQ (list.shownMessage(), "");
    overlay().skip();
}

TEST_F (TourTest, AnEmptyLibraryIsOfferedTheAddProjectsDialogAfterTheTour)
{
    // No song is stored, and that is what brings up the dialog at the end.
    start();
    content->maybeStartFirstTour();
    ASSERT_TRUE (content->isTourRunningForTest());
    EXPECT_EQ (shownUids().size(), 9u);
    overlay().skip();
    EXPECT_TRUE (shownUids().empty());
    EXPECT_TRUE (content->libraryViewForTest().importDialog().isVisible());
}

TEST_F (TourTest, NoTourWhenSeenOrWhileAScanRuns)
{
    lib.store ("tour_seen", "1");
    start();
    content->maybeStartFirstTour();
    EXPECT_FALSE (content->isTourRunningForTest());

    content->setScanRunningForTest (true);
    // A tour that is asked for ignores tour_seen but not a running scan, which blocks both kinds
    // of start.
    content->startTour();
    EXPECT_FALSE (content->isTourRunningForTest());
    EXPECT_FALSE (overlay().isVisible());

    content->setScanRunningForTest (false);
    content->startTour();
    EXPECT_TRUE (content->isTourRunningForTest()) << "asked for, the tour runs again";
}

TEST_F (TourTest, NoFirstTourWhileAScanRuns)
{
    start();
    // tour_seen is not stored here, so the scan alone holds the tour back.
    content->setScanRunningForTest (true);
    content->maybeStartFirstTour();
    EXPECT_FALSE (content->isTourRunningForTest());
}

TEST_F (TourTest, AnOpenProjectPageComesBackOnItsTabAndTheMainTabIsRestored)
{
    const auto uid = storeSong();
    start();
    content->openProject (uid);
    ASSERT_TRUE (page().isVisible());
    const auto kinds = page().tabKindList();
    // With at least two tabs, the last one differs from the first. Choosing it lets the test see
    // both that the tour moves to Arrangement and that the earlier choice returns.
    ASSERT_GT (kinds.size(), 1u);
    const auto chosen = kinds.back();
    page().selectTab (chosen);
    const auto title = page().shownHead().title;
    // What the song's page showed of its length and preview.
    page().arrangementView().setClock ("0:00", "3:17");
    // Gives the page a master state and a picture that the example does not have. If the tour only
    // wrote its own fields, these would remain visible beside the demo song.
    ProjectMasterView preview;
    preview.state = ProjectMasterView::Preview;
    page().masterStrip().setMaster (preview);
    auto picture = std::make_shared<MiniArrangementView>();
    picture->lengthTicks = 3840;
    page().masterStrip().setPreviewPicture (picture);

    content->startTour();
    overlay().goTo (4);
    EXPECT_TRUE (page().isVisible());
    EXPECT_EQ (page().shownHead().title, "Warehouse Dub");
    // The example shows its own length and nothing of the song's master or preview.
    EXPECT_EQ (page().arrangementView().shownClockLength(), "1:01");
    EXPECT_EQ (page().masterStrip().shownMaster().state, ProjectMasterView::NotLookedUp);
    EXPECT_EQ (page().masterStrip().previewPicture(), nullptr);
    // The tab bar knows positions only, so the position is turned into a kind; the song and the
    // example need not have the same tabs.
    EXPECT_EQ (page().kindAt (page().tabBar().selectedTab()), ProjectTabKind::Arrangement);
    EXPECT_EQ (page().tabKindList().size(), 7u);
    EXPECT_EQ (overlay().highlightBounds(), highlightOf (page().tabBar(), page().tabBar().getLocalBounds()));

    overlay().skip();
    EXPECT_TRUE (page().isVisible());
    EXPECT_EQ (page().shownHead().title, title);
    EXPECT_EQ (page().kindAt (page().tabBar().selectedTab()), chosen);
    // The tour has only covered the page: the song is still the open project and need not be
    // opened again.
    EXPECT_TRUE (content->openProjectForTest().loaded);
}

TEST_F (TourTest, ARemovedProjectsViewAndAnotherMainTabComeBack)
{
    storeSong();
    start();
    content->showRemovedProjects();
    ASSERT_TRUE (content->libraryForTest().isShowingRemovedForTest());
    content->startTour();
    EXPECT_EQ (shownUids().size(), 9u);
    overlay().skip();
    EXPECT_TRUE (content->libraryForTest().isShowingRemovedForTest());
    // The stored song is not a removed one, so an empty table shows that the removed view is back
    // and not the normal list.
    EXPECT_TRUE (shownUids().empty()) << "no project is removed";

    // Starts from a tab that is neither the library nor the studio. Step 6 moves to tab 1, so the
    // return to 3 must come from what the tour remembered.
    content->tabBar().setSelectedTab (3);
    content->startTour();
    overlay().goTo (6);
    EXPECT_EQ (content->shownTab(), 1);
    overlay().skip();
    EXPECT_EQ (content->tabBar().selectedTab(), 3);
    EXPECT_EQ (content->shownTab(), 3);
    EXPECT_FALSE (page().isVisible());
}

TEST_F (TourTest, TheStudioStepsShowTheDemoClipsWithTheDockOnlyOnStepEight)
{
    storeSong();
    start();
    // Closed beforehand, so that the tour has to open it and its closing at the end can be told
    // apart from a panel left alone.
    studio().setFilterOpen (false);
    content->startTour();

    // Step 7 is the eighth card, as steps count from 0. It alone has a dock, for clip 1; on the
    // other two, 0 means that neither dock nor grid has a clip.
    struct
    {
        int step;
        long long dockId, selected;
    } const cases[] = { { 6, 0, 0 }, { 7, 1, 1 }, { 10, 0, 0 } };
    for (const auto& c : cases)
    {
        overlay().goTo (c.step);
        EXPECT_EQ (content->shownTab(), 1) << c.step;
        EXPECT_TRUE (studio().isFilterOpen()) << c.step;
        EXPECT_EQ (studio().studioMode(), StudioMode::midiClips) << c.step;
        EXPECT_EQ (studio().detailDock().getData().id, c.dockId) << c.step;
        EXPECT_EQ (studio().tileGrid().selectedId(), c.selected) << c.step;
        // Without the dock the results take its column up to the view's edge.
        const bool docked = c.dockId != 0;
        EXPECT_EQ (studio().detailDock().isVisible(), docked) << c.step;
        auto& results = studio().tileView();
        // Holds in both directions: without the dock the results must reach the view's edge, and
        // with it they must not.
        EXPECT_EQ (results.getRight() == studio().getWidth(), ! docked) << c.step << ": results end at " << results.getRight();
        // The note about the example projects has the bottom strip to itself.
        EXPECT_EQ (studio().getBottom(), content->getHeight() - 24) << c.step;
    }
    overlay().goTo (6);
    EXPECT_EQ (overlay().highlightBounds(), highlightOf (studio().panelView(), studio().panelView().getLocalBounds()));
    overlay().goTo (10);
    auto& gear = content->settingsButtonForTest();
    EXPECT_EQ (overlay().highlightBounds(), highlightOf (gear, gear.getLocalBounds()));
    // This step leaves the studio and highlights the tab itself, not the view under it.
    overlay().goTo (8);
    EXPECT_EQ (content->shownTab(), 2);
    auto* dnaTab = content->tabBar().getTabComponent (2);
    EXPECT_EQ (overlay().highlightBounds(), highlightOf (*dnaTab, dnaTab->getLocalBounds()));

    overlay().skip();
    EXPECT_EQ (studio().getBottom(), content->getHeight()) << "the views take the strip back";
    EXPECT_FALSE (studio().isFilterOpen()) << "the panel as it was";
    EXPECT_EQ (studio().detailDock().getData().id, 0);
    EXPECT_EQ (studio().tileGrid().selectedId(), 0);
    // The demo clips have replaced the real ones in the view, so the studio is marked for a fresh
    // load instead of getting its old rows back.
    EXPECT_TRUE (content->studioForTest().studioStateForTest().stale) << "loaded anew once shown";
    EXPECT_FALSE (studio().isDockClosedByUser()) << "the dock the tour closed is open again";

    // A dock the user had closed stays closed.
    studio().detailDock().onClose();
    content->startTour();
    // Step 7 opens the dock and step 6 closes it again, so the user's own choice has to survive
    // both changes before the tour ends.
    overlay().goTo (7);
    overlay().goTo (6);
    overlay().skip();
    EXPECT_TRUE (studio().isDockClosedByUser());
}

TEST_F (TourTest, TheMusicDnaAndPluginStepsShowTheDemoSongsAndPlugins)
{
    storeSong();
    start();
    content->startTour();

    overlay().goTo (8);
    ASSERT_EQ (content->shownTab(), 2);
    auto& dna = content->dnaViewForTest();
    ASSERT_TRUE (dna.isVisible());
    EXPECT_FALSE (dna.isLoading());
    EXPECT_TRUE (dna.error().isEmpty());
    const auto& shown = dna.shownData();
    EXPECT_FALSE (shown.cards.empty());
    EXPECT_FALSE (shown.filter.daws.empty());
    EXPECT_GT (shown.filter.years.size(), 1u) << "songs placed in several years";
    EXPECT_TRUE (dna.cardGrid().isVisible());
    // A visible grid without height would show no cards, so its size is checked too.
    EXPECT_GT (dna.cardGrid().getHeight(), 0);

    overlay().goTo (9);
    ASSERT_EQ (content->shownTab(), 3);
    auto& plugins = content->pluginViewForTest();
    ASSERT_TRUE (plugins.isVisible());
    const auto& rows = plugins.shownState().rows;
    ASSERT_FALSE (rows.empty());
    EXPECT_GT (plugins.missingCount(), 0) << "the step speaks of missing plugins";
    // Compares neighbours from the second row on. Equal counts are allowed; only a rise from one
    // row to the next fails.
    for (size_t i = 1; i < rows.size(); ++i)
        EXPECT_GE (rows[i - 1].projectCount, rows[i].projectCount) << "most used first";
    // The same number in the table and the state means that no demo plugin is hidden by a filter.
    EXPECT_EQ (plugins.overviewTable().shownRows().size(), rows.size());

    overlay().skip();
    EXPECT_TRUE (plugins.shownState().rows.empty()) << "the library's own plugins: none yet";
    EXPECT_TRUE (content->dnaForTest().dnaStateForTest().stale) << "Music DNA reads the library again when shown";
}

TEST_F (TourTest, TheTableHighlightFollowsAResizedWindow)
{
    storeSong();
    start();
    content->startTour();
    overlay().goTo (2);
    // A copy of the rectangle, so it keeps the old bounds after the window has changed.
    const auto before = overlay().highlightBounds();
    EXPECT_EQ (before, highlightOf (table(), table().topRowsBounds (3)));
    EXPECT_FALSE (before.isEmpty());

    content->setSize (1000, 700);
    // Read directly after the resize without pumping messages, so the highlight has to follow
    // within setSize() or when it is asked for.
    const auto after = overlay().highlightBounds();
    EXPECT_EQ (after, highlightOf (table(), table().topRowsBounds (3)));
    // The comparison above would also pass if neither the table nor the highlight had moved; a
    // different width rules that out.
    EXPECT_NE (after.getWidth(), before.getWidth());
}

TEST_F (TourTest, APostponedConsentQuestionIsAskedWhenTheTourEnds)
{
    storeSong();
    start();
    content->startTour();
    // The request comes while the tour runs and has to be kept, not dropped: nothing asks a second
    // time before the check at the end.
    content->maybeAskUsageConsent();
    // Gives a question that was merely posted to the message queue time to reach the log, as its
    // absence would otherwise prove little.
    pumpMessagesFor (50);
    EXPECT_FALSE (log.contains ("Usage | consent question")) << "not during the tour";
    overlay().skip();
    // No messages are pumped after skip(), so the question must be logged by the end of the tour
    // itself.
    EXPECT_TRUE (log.contains ("Usage | consent question"));
}
} // namespace
} // namespace tonvik::test
