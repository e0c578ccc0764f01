/*
 * Builds the controller over good, empty and unusable libraries and checks what it shows,
 * restores, logs and writes back. Settings are stored before the controller is made, since it
 * reads them at its start; after that the tests act through callbacks and tab switches and read
 * the store again. Layout is checked by resizing the content and, where a value is set while
 * painting, by taking a snapshot first. A failed open is no obstacle to building the controller,
 * which then reports the library's problem in the start view.
 */
#include "ControllerFixture.h"
#include "App/Library/LibraryFeature.h"
#include "App/FilterStudio/StudioFeature.h"
#include "App/TopBar/TopBarFeature.h"

#include "App/Settings/SettingsFeature.h"
#include "App/Settings/SettingsWindow.h"
#include "App/Plugins/PluginsFeature.h"
#include "Library/LibraryTestSupport.h"

#include <regex>

using tonvik::test::ControllerFixture;

namespace
{
// Paints one pixel of the component into a 1 by 1 image at scale 1, so the wanted pixel is at (0,
// 0) of the image whatever x and y are. The snapshot runs the component's paint code, and a test
// below calls this for that effect alone.
juce::Colour pixelOf (juce::Component& component, int x, int y)
{
    return component.createComponentSnapshot ({ x, y, 1, 1 }, false, 1.0f).getPixelAt (0, 0);
}
} // namespace

TEST (MainContentStart, ALibraryThatDidNotOpenShowsWhyAndLoadsNothing)
{
    TONVIK_REQUIRE_DISPLAY();
    const auto base = juce::File (tonvik::test::freshFolder ("start").string());

    // A data folder whose parent is a file cannot be created.
    const auto blocker = base.getChildFile ("blocker");
    blocker.replaceWithText ("a file");
    TonvikPaths unusable (blocker.getChildFile ("Tonvik"));
    // A database that is no database.
    TonvikPaths corrupt (base.getChildFile ("corrupt"));
    corrupt.dataFolder.createDirectory();
    // The text has 12 characters, so the file gets 4800 bytes, none of which form a database
    // header.
    corrupt.dataFolder.getChildFile ("tonvik.db").replaceWithText (juce::String::repeatedString ("no database ", 400));

    // A good library beside another database's journal, which the start must not play into it.
    TonvikPaths journal (base.getChildFile ("journal"));
    const auto journalled = journal.dataFolder.getChildFile ("tonvik.db");
    tonvik::test::makeLibraryAt (journalled, 25);
    tonvik::test::putForeignJournalBeside (journalled);
    // Taken before the library is opened and compared after the loop, so a single byte changed by
    // the open or by the controller would show.
    const auto journalledBefore = tonvik::test::fileDigest (journalled);

    // The paths are held by reference, so the three objects above have to outlive the table. The
    // status is the whole expected text, except with withDetail, where it is only the beginning.
    struct Case
    {
        TonvikPaths& paths;
        std::string status;
        bool withDetail;
    };
    // The first status stops at the opening bracket because the reason that follows comes from the
    // system. The loop checks its start and its closing bracket and leaves the words between open.
    const Case cases[] = {
        { unusable, "Tonvik cannot use its data folder: " + unusable.dataFolder.getFullPathName().toStdString() + " (", true },
        { corrupt, "The library " + corrupt.dataFolder.getChildFile ("tonvik.db").getFullPathName().toStdString()
                       + " is damaged: replace it with a backup, or move it elsewhere to start a new library.",
          false },
        { journal, "The file tonvik.db-journal beside the library " + journalled.getFullPathName().toStdString()
                       + " belongs to another database: move it elsewhere, then try again.",
          false },
    };
    for (const auto& c : cases)
    {
        TonvikLibrary library (c.paths);
        // open() returns an empty text on success, so each case has to fail here before the
        // controller is built on the library that did not open.
        ASSERT_NE (library.open(), "");
        tonvik::test::LogCapture log;
        MainContent content (library, false);
        const auto& start = content.libraryViewForTest().startView();
        EXPECT_TRUE (start.shownStatus().startsWith (c.status)) << start.shownStatus();
        if (c.withDetail)
        {
            EXPECT_TRUE (start.shownStatus().endsWith (")"));
            EXPECT_EQ (start.shownDetail(), "Please check that this folder can be created and written to, or create it "
                                            "yourself, then start Tonvik again. A security program may be blocking it.");
        }
        else
        {
            EXPECT_EQ (start.shownStatus(), juce::String (c.status));
            EXPECT_EQ (start.shownDetail(), "Details are in the log.");
        }
        // Neither of the two start steps may be logged, which shows that the controller did not
        // try to load from a library that is not open.
        EXPECT_FALSE (log.contains ("Start | project list")) << c.status;
        EXPECT_FALSE (log.contains ("Start | last project"));

        // Adding a folder meanwhile fails for the library, and the dialog says so as the page does.
        auto& dialog = content.libraryViewForTest().importDialog();
        dialog.setVisible (true);
        // The scan ends in the dialog's result state before startScan() returns, so no messages
        // are pumped before the checks.
        content.startScan (base, false, true, {});
        EXPECT_EQ (dialog.getState(), ImportDialog::State::Result);
        EXPECT_EQ (dialog.helpHeadline(), library.problemText());
    }
    EXPECT_EQ (tonvik::test::fileDigest (journalled), journalledBefore);
}

TEST_F (ControllerFixture, AnOpenLibraryLogsTheListAndTheLastProject)
{
    // No project has this uid, so the start has to drop it, log that and stay on the first tab.
    lib.store ("last_project_uid", "gone-1234");
    make();
    // The milliseconds differ from run to run, so the lines are joined and searched with a pattern
    // that takes any number there.
    const auto lines = log.lines().joinIntoString ("\n").toStdString();
    EXPECT_TRUE (std::regex_search (lines, std::regex (R"(Start \| project list \| ms \d+ \| 0 projects)"))) << lines;
    EXPECT_TRUE (std::regex_search (lines, std::regex (R"(Start \| last project \| ms \d+)"))) << lines;
    EXPECT_TRUE (log.contains ("Setting | last_project_uid no longer in the library | gone-1234"));
    EXPECT_EQ (content->shownTab(), 0);
    // Nothing stored yet: the start view with its folder button, not an empty table.
    EXPECT_FALSE (content->libraryViewForTest().isTableVisibleForTest());
    EXPECT_TRUE (content->libraryViewForTest().startView().isVisible());
}

TEST_F (ControllerFixture, TheStartViewLeadsToAddingProjectsAndGivesWayToTheTableOnceOneIsStored)
{
    auto& c = make();
    auto& library = c.libraryViewForTest();
    auto& start = library.startView();
    ASSERT_TRUE (start.isVisible());
    auto& dialog = library.importDialog();
    // Hidden first, so that the dialog being visible below is the work of the start view's
    // callback and not left over from the start with an empty library.
    dialog.setVisible (false);
    ASSERT_TRUE (start.onChooseFolder != nullptr);
    start.onChooseFolder();
    EXPECT_TRUE (dialog.isVisible());
    EXPECT_EQ (dialog.getState(), ImportDialog::State::Choose);

    // The dialog's own button asks the window for its folder chooser.
    int chooserRequests = 0;
    // A counter takes the place of the window's chooser, so the request can be seen without a
    // system dialog opening.
    c.onChooseFolder = [&] { ++chooserRequests; };
    ASSERT_TRUE (dialog.onChooseFolders != nullptr);
    dialog.onChooseFolders();
    EXPECT_EQ (chooserRequests, 1);

    // The project is put into the library behind the controller's back, so loadProjects() has to
    // read the list again before the table can replace the start view.
    lib.storeProject (juce::File (tonvik::test::freshFolder ("music").string()).getChildFile ("Song.dawproject"), "dawproject");
    c.loadProjects();
    EXPECT_TRUE (library.isTableVisibleForTest());
    EXPECT_FALSE (start.isVisible());
}

TEST_F (ControllerFixture, TheTopBarPaintsItsStripAndShowsEverythingWhenWide)
{
    auto& c = make();
    c.setSize (1280, 700);
    // The bar is 44 pixels high, so row 43 is its last one and shows the line, while row 10 shows
    // the plain background.
    EXPECT_EQ (pixelOf (c, 700, 10), juce::Colour (0xFF1A1D21)) << "the bar";
    EXPECT_EQ (pixelOf (c, 700, 43), juce::Colour (0xFF333840)) << "its bottom line";
    EXPECT_EQ (c.tabBar().getHeight(), 44);
    EXPECT_EQ (c.tabBar().getY(), 0);

    EXPECT_FALSE (c.tabBar().isIconOnly (0)) << "names when wide";
    EXPECT_TRUE (c.topBarForTest().showsAppIconForTest());
    EXPECT_EQ (c.scaleChoiceForTest().getWidth(), 82);
    EXPECT_EQ (c.scaleChoiceForTest().getGlyph(), TonvikButton::Glyph::TextSize);
    // The button ends at 1236 + 32 = 1268, which leaves 12 pixels to the right edge, and 6 pixels
    // above and below it fill the height of 44.
    EXPECT_EQ (c.settingsButtonForTest().getBounds(), juce::Rectangle<int> (1236, 6, 32, 32));
    EXPECT_FALSE (c.readingChipForTest().isVisible()) << "nothing to read";
    EXPECT_TRUE (c.volumeSliderForTest().isVisible());
    EXPECT_FALSE (c.topBarForTest().soundLabelAreaForTest().isEmpty());
    // The area is valid here because the pixel checks above have painted the bar. It starts 12
    // pixels from the left, the same margin as on the right.
    EXPECT_EQ (c.topBarForTest().wordmarkAreaForTest(), juce::Rectangle<int> (12, 0, TopBarFeature::wordmarkWidth (true), 44))
        << "the wordmark's click area, set when painted";

    c.readingChipForTest().setReading (true);
    EXPECT_TRUE (c.readingChipForTest().isVisible()) << "the chip's turn lays the bar out again";
    EXPECT_EQ (c.readingChipForTest().getWidth(), 190);

    // The bar gives things up in steps as it narrows: at 640 the tab names go while the scale
    // choice keeps its 82 pixels, and at 480 the choice shrinks to 64 and loses its glyph, and the
    // app icon goes too.
    c.setSize (640, 700);
    EXPECT_TRUE (c.tabBar().isIconOnly (0)) << "the names go first";
    EXPECT_EQ (c.scaleChoiceForTest().getWidth(), 82);
    c.setSize (480, 700);
    EXPECT_EQ (c.scaleChoiceForTest().getWidth(), 64);
    EXPECT_FALSE (c.topBarForTest().showsAppIconForTest());
    // The colour is thrown away; the call is there to paint the bar, without which the click area
    // would still be the one from the wide layout.
    juce::ignoreUnused (pixelOf (c, 20, 20));
    EXPECT_EQ (c.topBarForTest().wordmarkAreaForTest().getWidth(), TopBarFeature::wordmarkWidth (true) - 30)
        << "without the icon the click area is 30 pixels narrower";
    EXPECT_EQ (c.scaleChoiceForTest().getGlyph(), TonvikButton::Glyph::None);

    // With 30 pixels for a bar of 44 the rest would be -14, and the view has to get a height of 0
    // instead.
    c.setSize (1280, 30);
    EXPECT_EQ (c.tabBar().getHeight(), 30) << "a low window gives all its height to the bar";
    EXPECT_EQ (c.mainView (0).getHeight(), 0);
}

TEST_F (ControllerFixture, TheScaleChoiceShowsTheScaleAndHandsOnAPick)
{
    auto& c = make();
    std::vector<double> chosen;
    c.onScaleChosen = [&] (double scale) { chosen.push_back (scale); };
    auto& choice = c.scaleChoiceForTest();
    EXPECT_EQ (choice.getItems(), juce::StringArray ({ "50%", "75%", "100%", "125%", "150%", "200%", "250%", "300%" }));
    // Index 2 is "100%", the scale shown before anyone has set one.
    EXPECT_EQ (choice.selectedIndex(), 2);

    // 110% is not in the list, so no entry is selected and the button shows the text by itself.
    // 125% is in it, at index 3, and is selected again.
    c.showScale (1.1);
    EXPECT_EQ (choice.selectedIndex(), -1);
    EXPECT_EQ (choice.getButtonText(), "110%");
    c.showScale (1.25);
    EXPECT_EQ (choice.selectedIndex(), 3);
    EXPECT_EQ (choice.getButtonText(), "125%");

    choice.chooseForTest (4);
    // One entry proves two things: picking index 4, "150%", hands on 1.5, and the two showScale()
    // calls before it handed on nothing.
    EXPECT_EQ (chosen, std::vector<double> { 1.5 });
}

TEST_F (ControllerFixture, ViewStateComesBackClampedAndOnlyTheStatusMoveIsWritten)
{
    // Pairs each stored text with what the controller has to make of it. The point is empty where
    // the text is not a usable position.
    struct Case
    {
        const char* tab;
        int shownTab;
        const char* treeWidth;
        int width;
        const char* position;
        std::optional<juce::Point<int>> point;
    };
    // A tab outside 0 to 3 goes to the nearest end, so "7" gives 3 and "-2" gives 0, while "2a" is
    // no number and gives 0, not 2. Widths are held between 160 and 1000, and an empty one gives
    // 250. A position needs exactly two whole numbers, which may be negative: "10,20,30", "10,x"
    // and "7," are all refused.
    const Case cases[] = {
        { "7", 3, "100", 160, "10,20", juce::Point<int> (10, 20) },
        { "-2", 0, "5000", 1000, "10,20,30", std::nullopt },
        { "2a", 0, "", 250, "10,x", std::nullopt },
        { "1", 1, "300", 300, "-15,-30", juce::Point<int> (-15, -30) },
        { "0", 0, "250", 250, "7,", std::nullopt },
    };
    for (const auto& c : cases)
    {
        // Each case gets its own library, so that nothing written back by one can be read by the
        // next.
        tonvik::test::OpenLibrary fresh;
        fresh.store ("main_tab", c.tab);
        fresh.store ("library_tree_width", c.treeWidth);
        fresh.store ("plugin_look_window_pos", c.position);
        // The section is named twice with opposite states and has to come back open.
        fresh.store ("library_section_state", "all=1,all=0");
        fresh.store ("library_daw_filter", "ableton,logic");
        // The empty line between the two searches has to be dropped when the list is read.
        fresh.store ("recent_searches", "bass\n\nkick");
        // Projects of both DAWs, so that the list load neither offers the import nor prunes the filter.
        const juce::File music (tonvik::test::freshFolder ("music").string());
        fresh.storeProject (music.getChildFile ("a.als"), "ableton");
        fresh.storeProject (music.getChildFile ("b.logicx"), "logic");
        MainContent content (fresh.library, false);
        EXPECT_EQ (content.shownTab(), c.shownTab) << c.tab;
        EXPECT_EQ (content.tabBar().selectedTab(), c.shownTab) << c.tab;
        EXPECT_EQ (content.libraryViewForTest().treeWidthForTest(), c.width) << c.treeWidth;
        EXPECT_EQ (content.pluginsForTest().pluginLookWindowPositionForTest(), c.point) << c.position;
        EXPECT_TRUE (content.libraryForTest().navigationForTest().openSections.count ("all") > 0);
        EXPECT_EQ (content.libraryForTest().navigationForTest().dawFilter, (std::set<juce::String> { "ableton", "logic" }));
        EXPECT_EQ (content.libraryForTest().recentSearchesForTest(), juce::StringArray ({ "bass", "kick" }));

        // Settings are written in the background, so the checks of the stored texts wait until
        // that is done.
        ASSERT_TRUE (tonvik::test::waitUntilWritten (fresh.library));
        EXPECT_EQ (fresh.config.readText ("plugin_overview_status_moved"), "1");
        EXPECT_EQ (fresh.config.readText ("main_tab"), juce::String (c.shownTab)) << "the first switch stores the tab";
        // The view shows 160 for a stored "100", yet the stored text stays "100". The tab differs:
        // "7" is replaced by "3", because selecting the tab stores it.
        EXPECT_EQ (fresh.config.readText ("library_tree_width"), c.treeWidth) << "nothing else is written back";
        EXPECT_EQ (fresh.config.readText ("plugin_look_window_pos"), c.position);
    }
}

TEST_F (ControllerFixture, TabsShowOneViewAndRememberItExceptDuringTheTour)
{
    auto& c = make();
    // The order starts away from tab 0 and repeats no tab, so each step is a real switch. It ends
    // on 0, the value that the tour check below expects to find still stored.
    for (const int index : { 3, 1, 2, 0 })
    {
        c.tabBar().setSelectedTab (index);
        EXPECT_EQ (c.shownTab(), index);
        // All views are checked each time, since a view left visible under the selected one would
        // otherwise go unnoticed.
        for (int view = 0; view < MainContent::viewCount; ++view)
            EXPECT_EQ (c.mainView (view).isVisible(), view == index) << index;
        EXPECT_EQ (stored ("main_tab"), juce::String (index));
    }

    c.showSettings(); // the settings' tour button starts the tour
    c.settingsForTest().window()->onStartTour();
    ASSERT_TRUE (c.isTourRunningForTest());
    c.tabBar().setSelectedTab (2);
    EXPECT_TRUE (c.mainView (2).isVisible());
    EXPECT_EQ (stored ("main_tab"), "0") << "the tour stores nothing";
}

TEST_F (ControllerFixture, SearchesAreRememberedOnceNewestFirstAndLogged)
{
    auto& c = make();
    auto& bar = c.libraryViewForTest().libraryBar();

    bar.onSearchCommitted ("bass");
    bar.onSearchCommitted ("kick");
    // The same word in other letter case replaces the old entry and moves to the front in its new
    // spelling, but as a search it is still logged, so the log counts three.
    bar.onSearchCommitted ("Bass");
    EXPECT_EQ (c.libraryForTest().recentSearchesForTest(), juce::StringArray ({ "Bass", "kick" }));
    EXPECT_EQ (stored ("recent_searches"), "Bass\nkick");
    EXPECT_EQ (log.count ("Search | project list | ms "), 3);

    const int lines = log.lines().size();
    bar.onSearchCommitted ("   ");
    EXPECT_EQ (c.libraryForTest().recentSearchesForTest(), juce::StringArray ({ "Bass", "kick" })) << "blanks are not kept";
    EXPECT_EQ (log.lines().size(), lines) << "nor logged";

    // With room for 20 searches, the 21 new ones leave "word 20" down to "word 1". "Bass", "kick"
    // and "word 0" have been pushed out.
    for (int i = 0; i < 21; ++i)
        c.libraryForTest().rememberSearch ("word " + juce::String (i), "recent_searches");
    EXPECT_EQ (c.libraryForTest().recentSearchesForTest().size(), 20);
    EXPECT_EQ (c.libraryForTest().recentSearchesForTest()[0], "word 20");
    EXPECT_EQ (c.libraryForTest().recentSearchesForTest()[19], "word 1") << "the oldest went";

    c.studioViewForTest().searchField().onCommit ("pad");
    EXPECT_EQ (c.studioForTest().studioRecentSearchesForTest(), juce::StringArray ({ "pad" }));
    EXPECT_TRUE (log.contains ("Search | filter studio | ms 0 | 0 hits"));
    EXPECT_EQ (stored ("studio_recent_searches"), "pad");

    c.libraryForTest().clearRecentSearches ("recent_searches");
    EXPECT_TRUE (c.libraryForTest().recentSearchesForTest().isEmpty());
    EXPECT_EQ (stored ("recent_searches"), "");
    EXPECT_EQ (c.studioForTest().studioRecentSearchesForTest().size(), 1) << "the studio's list is its own";

    // The two numbers are the milliseconds and the hits, in this order, as the expected line
    // shows.
    LibraryFeature::logSearch ("project list", { 12, 48 });
    EXPECT_TRUE (log.contains ("Search | project list | ms 12 | 48 hits"));
}
