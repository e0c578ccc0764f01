/*
 * Drives the project page without a window on screen: a small page subclass feeds it data in one
 * call, and the tests then read back visibility, bounds, tooltips and painted text. The selected
 * tab is kept as a kind and carried from one set of data to the next, including across a load
 * error, so several tests load data twice. Many expected numbers are pixel positions that follow
 * from the helper's default size of 1280 by 800. Mouse events are passed straight to the handlers,
 * while the refresh test has to run the message loop.
 */
#include "Support/MessagePump.h"
#include "UI/Theme/Palette.h"
#include "UI/Project/ProjectDetailView.h"
#include "UI/PaintedText.h"
#include "UI/UiTestSupport.h"

#include <gtest/gtest.h>

using namespace tonvik::test;

namespace
{
using Kind = ProjectTabKind;

// Each label carries the number of its kind, not its position, so a test can tell from a name
// which tab landed at an index. Arrangement gives "Tab 0 (1)" wherever it stands in the list.
std::vector<TabCountView> tabsOf (std::initializer_list<Kind> kinds)
{
    std::vector<TabCountView> tabs;
    for (const auto kind : kinds)
        tabs.push_back ({ "Tab " + juce::String ((int) kind) + " (1)", kind });
    return tabs;
}

const std::vector<TabCountView> sixTabs = tabsOf ({ Kind::Arrangement, Kind::Samples, Kind::Midi, Kind::Sessions, Kind::Plugins, Kind::ImportNotes });
// Instruments comes last, at index 6, so going from this list to the six-tab one removes the
// selected tab without moving the others.
const std::vector<TabCountView> sevenTabs = tabsOf ({ Kind::Arrangement, Kind::Samples, Kind::Midi, Kind::Sessions, Kind::Plugins,
                                                      Kind::ImportNotes, Kind::Instruments });

// With no argument the missing-samples text is empty, which gives a head without a warning row.
ProjectHeadView headOf (const juce::String& missingSamples = {})
{
    ProjectHeadView head;
    head.title = "Song";
    head.tempo = "120";
    head.timeSignature = "4/4";
    head.sourceFormat = "bitwig";
    head.applicationName = "Bitwig Studio";
    head.applicationVersion = "5.1";
    head.path = "/music/Songs/Song/Song.bwproject";
    head.missingSamples = missingSamples;
    return head;
}

// The id is used for a found sample only. A missing one gets a uid built from its name, so the id
// passed with it has no effect.
SampleRowView sample (const juce::String& name, std::int64_t id, bool missing)
{
    SampleRowView row;
    row.name = name;
    row.uid = missing ? "missing:/x/" + name : juce::String (id);
    row.missing = missing;
    return row;
}

ClipRowView clipRow (std::int64_t id)
{
    ClipRowView row;
    row.clipId = id;
    row.canPlay = true;
    row.cells[ClipRowView::nameColumn].text = "Clip " + juce::String (id);
    return row;
}

// The size is set before any data arrives, so each later layout has real bounds to work with.
// Changing the defaults would break the fixed coordinates expected in the tests.
struct Page : ProjectDetailView
{
    explicit Page (int width = 1280, int height = 800) { setSize (width, height); }

    void show (const std::vector<TabCountView>& tabs, const ProjectHeadView& head = headOf(),
               const std::vector<SampleRowView>& samples = {}, const std::vector<ClipRowView>& clips = {},
               const ArrangementData& arrangement = {}, const SessionData& session = {})
    {
        // The order here differs from that of show(): the head goes before the tabs, and the
        // arrangement before the samples. The last three data sets stay empty in these tests.
        setData (head, tabs, arrangement, samples, clips, session, {}, {}, {});
    }

    /** The tab views that are visible, by kind. */
    std::vector<Kind> visibleViews()
    {
        std::vector<Kind> kinds;
        // The result follows the order of this table, not that of the tabs. Comparing it with a
        // one-element list also proves that the other six views are hidden.
        const std::pair<juce::Component*, Kind> views[] = { { &arrangementView(), Kind::Arrangement }, { &samplesView(), Kind::Samples },
                                                            { &clipsView(), Kind::Midi },              { &sessionView(), Kind::Sessions },
                                                            { &pluginsView(), Kind::Plugins },         { &findingsView(), Kind::ImportNotes },
                                                            { &instrumentsView(), Kind::Instruments } };
        for (const auto& [view, kind] : views)
            if (view->isVisible())
                kinds.push_back (kind);
        return kinds;
    }

    void showMaster (ProjectMasterView::State state)
    {
        ProjectMasterView master;
        master.state = state;
        masterStrip().setMaster (master);
        // The state was given to the strip itself, so the page is laid out again by hand before
        // the caller reads the strip's visibility or the head's width limit.
        resized();
    }
};
} // namespace

TEST (ProjectDetailView, SelectedKindSurvivesNewDataAndFallsBackWhenGone)
{
    Page page;
    page.show (sevenTabs);
    page.selectTab (Kind::Instruments);
    EXPECT_EQ (page.tabBar().selectedTab(), 6);
    EXPECT_EQ (page.visibleViews(), std::vector<Kind> { Kind::Instruments });

    page.show (sixTabs);
    EXPECT_EQ (page.tabBar().selectedTab(), 0) << "the shorter list falls back to the first tab";
    EXPECT_EQ (page.visibleViews(), std::vector<Kind> { Kind::Arrangement });
    EXPECT_TRUE (page.zoomControl().isVisible());
    // Visits each remaining tab to show that the view of the removed kind cannot come back through
    // any index.
    for (int i = 0; i < page.tabBar().tabCount(); ++i)
    {
        page.tabBar().setSelectedTab (i);
        EXPECT_NE (page.visibleViews(), std::vector<Kind> { Kind::Instruments }) << i;
    }

    // The kind is followed, not the index.
    page.show (sixTabs);
    page.selectTab (Kind::Midi);
    // MIDI moves from index 2 to index 0. Had the index been kept, Samples would now be selected.
    page.show (tabsOf ({ Kind::Midi, Kind::Arrangement, Kind::Samples, Kind::Sessions, Kind::Plugins, Kind::ImportNotes }));
    EXPECT_EQ (page.tabBar().selectedTab(), 0);
    EXPECT_EQ (page.kindAt (0), Kind::Midi);
    // An index out of range answers Arrangement, even though the first tab is MIDI at this point.
    EXPECT_EQ (page.kindAt (17), Kind::Arrangement);
    EXPECT_EQ (page.tabBar().getTabComponent (1)->getName(), "Tab 0 (1)");
}

TEST (ProjectDetailView, TabChangesAreReportedAndStepWrapsAround)
{
    Page page;
    page.show (sixTabs);
    int changes = 0;
    // Set after the data is loaded, so only the steps below are counted.
    page.onTabChanged = [&] { ++changes; };
    page.stepTab (-1);
    EXPECT_EQ (page.tabBar().selectedTab(), 5);
    EXPECT_EQ (page.visibleViews(), std::vector<Kind> { Kind::ImportNotes });
    page.stepTab (1);
    EXPECT_EQ (page.tabBar().selectedTab(), 0);
    // A step may be longer than the list: from tab 0, 8 steps over six tabs end at 8 - 6 = 2.
    page.stepTab (8);
    EXPECT_EQ (page.tabBar().selectedTab(), 2);
    // One report for each call of stepTab(), however many tabs it passes.
    EXPECT_EQ (changes, 3);
    EXPECT_FALSE (page.showsArrangement());
    page.selectTab (Kind::Instruments);
    EXPECT_EQ (page.tabBar().selectedTab(), 2) << "no such tab: nothing changes";
}

TEST (ProjectDetailView, HeaderHeightAndMasterStripFollowTheWidth)
{
    Page page;
    page.show (sixTabs);
    EXPECT_EQ (page.headerHeight(), 92);
    // The warning row adds 22 px to the header: 92 + 22 = 114.
    page.show (sixTabs, headOf ("1 of 2 samples missing"));
    EXPECT_EQ (page.headerHeight(), 114);

    page.showMaster (ProjectMasterView::NoneFound);
    EXPECT_TRUE (page.masterStrip().isVisible());
    // The right edge is at 960 + 308 = 1268, which leaves 12 px to the edge of the page.
    EXPECT_EQ (page.masterStrip().getBounds(), juce::Rectangle<int> (960, 40, 308, 42));
    EXPECT_EQ (page.headInfo().textWidthLimit, 1264 - 320 - 12);

    // At 448 px the head keeps 448 - 16 - 220 - 12 = 200 px beside the strip. One pixel less would
    // leave 199, so the strip goes and the head gets 447 - 16 = 431 px.
    for (const auto& [width, shown] : { std::pair { 448, true }, std::pair { 447, false } })
    {
        page.setSize (width, 600);
        EXPECT_EQ (page.masterStrip().isVisible(), shown) << width;
        EXPECT_EQ (page.headInfo().textWidthLimit, shown ? width - 16 - 220 - 12 : width - 16) << width;
    }
    // Back to a width that has room, so that the state alone can be what hides the strip.
    page.setSize (1280, 800);
    page.showMaster (ProjectMasterView::NotLookedUp);
    EXPECT_FALSE (page.masterStrip().isVisible()) << "nothing to show";
}

TEST (ProjectDetailView, NarrowPagesNameOnlyTheLeadingTabs)
{
    Page page;
    page.show (sixTabs);
    auto& tabs = page.tabBar();
    EXPECT_FALSE (tabs.isIconOnly (5));
    const int twoNamed = tabs.preferredWidthWithNames (2);
    // Exactly the preferred width is enough: tabs 0 and 1 keep their names and tab 2 is the first
    // with only an icon.
    page.setSize (twoNamed, 600);
    EXPECT_FALSE (tabs.isIconOnly (1));
    EXPECT_TRUE (tabs.isIconOnly (2));
    // One pixel too narrow for a single name, so even the first tab falls back to its icon.
    page.setSize (tabs.preferredWidthWithNames (1) - 1, 600);
    EXPECT_TRUE (tabs.isIconOnly (0));
}

TEST (ProjectDetailView, FolderLinkNeedsRoomAndRevealsTheProjectFile)
{
    Page page;
    page.show (sixTabs);
    const auto link = page.folderLinkArea();
    ASSERT_FALSE (link.isEmpty());
    EXPECT_EQ (link.getX(), page.backButton().getRight() + 16);
    // The tooltip gives the full path, while the link itself paints only the last two folders.
    EXPECT_EQ (page.tooltipAt (link.getCentre()), "Show in folder\n/music/Songs/Song/Song.bwproject");
    EXPECT_TRUE (paintedText (page).has ("Songs/Song"));

    juce::File revealed;
    page.onRevealProject = [&] (const juce::File& file) { revealed = file; };
    page.mouseUp (mouseAt (page, link.getCentre().toFloat(), link.getCentre().toFloat(), true));
    EXPECT_EQ (revealed, juce::File()) << "a drag reveals nothing";
    page.mouseUp (mouseAt (page, link.getCentre().toFloat(), link.getCentre().toFloat()));
    EXPECT_EQ (revealed, juce::File ("/music/Songs/Song/Song.bwproject"));

    // The room runs from 16 px right of the back button to 12 px left of the actions button.
    const int fixed = page.backButton().getRight() + 16 + 12 + (page.getWidth() - page.actionsButton().getX());
    for (const auto& [room, shown] : { std::pair { 44, true }, std::pair { 43, false } })
    {
        page.setSize (fixed + room, 600);
        // Checks that the actions button kept its distance from the right edge after resizing.
        // Otherwise the computed width would not give the intended room.
        ASSERT_EQ (page.actionsButton().getX() - 12 - (page.backButton().getRight() + 16), room);
        EXPECT_EQ (! page.folderLinkArea().isEmpty(), shown) << room;
    }
    // The loop ended with 43 px of room, so this point, 4 px past where the link would start, has
    // no tooltip.
    EXPECT_EQ (page.tooltipAt ({ page.backButton().getRight() + 20, 15 }), "");
}

TEST (ProjectDetailView, LoadErrorEmptiesThePageUntilTheNextData)
{
    Page page;
    // Starts with a warning row, a clip, a seventh tab, a master strip and a status text, so that
    // the checks below can see each of them disappear.
    page.show (sevenTabs, headOf ("1 of 1 samples missing"), {}, { clipRow (5) });
    page.selectTab (Kind::Midi);
    page.showMaster (ProjectMasterView::NoneFound);
    page.setStatus ("Reading...");
    page.showLoadError ("Song");

    EXPECT_EQ (page.loadErrorMessage(), "Project Song could not be read. Details are in the log.");
    EXPECT_TRUE (page.visibleViews().empty());
    EXPECT_FALSE (page.zoomControl().isVisible());
    EXPECT_FALSE (page.masterStrip().isVisible());
    EXPECT_EQ (page.clipsView().rowCount(), 0);
    EXPECT_EQ (page.headerHeight(), 92);
    EXPECT_TRUE (page.folderLinkArea().isEmpty());
    EXPECT_TRUE (page.statusArea().isEmpty());
    juce::StringArray names;
    for (int i = 0; i < page.tabBar().tabCount(); ++i)
        names.add (page.tabBar().getTabComponent (i)->getName());
    // The error page uses plain names without counts and has no Instruments tab.
    EXPECT_EQ (names, juce::StringArray ({ "Arrangement", "Samples", "MIDI", "Sessions", "Plugins", "Import notes" }));
    // MIDI has index 2 in both the old and the new list.
    EXPECT_EQ (page.tabBar().selectedTab(), 2) << "the MIDI tab stays selected";
    EXPECT_EQ (page.selectedPlayable(), (std::pair<std::int64_t, std::int64_t> { 0, 0 }));
    EXPECT_TRUE (paintedText (page).has ("Project Song could not be read. Details are in the log."));

    page.show (sixTabs);
    EXPECT_FALSE (page.isShowingLoadError());
    // The selection also outlives the error: the new data opens on MIDI, not on the first tab.
    EXPECT_EQ (page.visibleViews(), std::vector<Kind> { Kind::Midi });
    EXPECT_FALSE (paintedText (page).has ("could not be read"));
}

TEST (ProjectDetailView, StatusLineTakesRoomAboveTheTabView)
{
    Page page;
    page.show (sixTabs);
    const int top = page.arrangementView().getY();
    page.setStatus ("Reading the project");
    // The line takes the place where the tab view began, with 8 px on both sides: 1280 - 16 =
    // 1264.
    EXPECT_EQ (page.statusArea(), juce::Rectangle<int> (8, top, 1264, 28));
    EXPECT_EQ (page.arrangementView().getY(), top + 28);
    EXPECT_TRUE (paintedText (page).has ("Reading the project"));
    page.setStatus ({});
    EXPECT_EQ (page.arrangementView().getY(), top);
}

TEST (ProjectDetailView, MissingSamplesWarningOpensTheSamplesTab)
{
    Page page;
    page.show (sixTabs, headOf ("1 of 2 samples missing"), { sample ("kick.wav", 3, false), sample ("snare.wav", 0, true) });
    // Three info parts, the warning, the sample folders link and the folder.
    EXPECT_EQ (page.headInfo().shownParts().size(), 6u);
    paintedText (page);
    const auto missing = page.headInfo().missingArea();
    ASSERT_FALSE (missing.isEmpty());
    // Only missing rows are named, so "kick.wav" does not appear.
    EXPECT_EQ (page.headInfo().tooltipAt (missing.getCentre()), "snare.wav");
    auto& head = page.headInfo();
    head.mouseUp (mouseAt (head, missing.getCentre().toFloat(), missing.getCentre().toFloat()));
    EXPECT_EQ (page.kindAt (page.tabBar().selectedTab()), Kind::Samples);

    int folders = 0;
    page.onSampleFolders = [&] { ++folders; };
    const auto link = head.linkArea();
    head.mouseUp (mouseAt (head, link.getCentre().toFloat(), link.getCentre().toFloat()));
    EXPECT_EQ (folders, 1);
    page.setSampleFoldersSet (true);
    // Index 4 is the link, after three info parts and the warning. Its text changes once folders
    // are set.
    EXPECT_EQ (page.headParts()[4].text, "Sample folders...");
}

TEST (ProjectDetailView, MasterRefreshTicksUntilAnsweredFalse)
{
    Page page;
    int ticks = 0;
    // Answers true, true and then false, so the third tick has to be the last.
    page.onMasterRefresh = [&] { return ++ticks < 3; };
    page.startMasterRefresh();
    EXPECT_TRUE (pumpMessagesUntil ([&] { return ticks == 3; }));
    // Keeps the message loop running so that a tick that had not been stopped could still arrive.
    pumpMessagesFor (500);
    EXPECT_EQ (ticks, 3) << "the false answer stopped the ticks";
}

TEST (ProjectDetailView, TabIconsFollowTheKinds)
{
    Page page;
    page.show (sevenTabs);
    EXPECT_TRUE (page.tabBar().hasIcon (6));
    const auto pads = projectTabIcon (Kind::Instruments).getBounds();
    // The icon is centred on 8: 2.2 + 13.8 = 16. The tolerance allows for float rounding in the
    // path.
    EXPECT_NEAR (pads.getX(), 2.2f, 0.01f);
    EXPECT_NEAR (pads.getRight(), 13.8f, 0.01f);
    EXPECT_NEAR (pads.getBottom(), 13.8f, 0.01f);
    for (const auto kind : { Kind::Arrangement, Kind::Samples, Kind::Midi, Kind::Sessions, Kind::Plugins, Kind::ImportNotes })
        EXPECT_FALSE (projectTabIcon (kind).isEmpty()) << (int) kind;
    EXPECT_TRUE (projectTabIcon ((Kind) 9).isEmpty());
}
