/*
 * Drives the whole plugins tab: data goes in through setData, clicks and wheel moves go to the
 * handlers, and results are read from painted text, drawn tiles and visible rows. By track draws
 * chains of tiles, By plugin a table that can be sorted. Tile lookups refer to what was last
 * drawn, so the tests paint before asking for tiles. Button clicks and the calls they cause go
 * through messages, so those tests run the message loop for a moment. Switching data also resets
 * the sorting, which several checks build on.
 */
#include "../PaintedText.h"
#include "../UiTestSupport.h"
#include "UI/Plugins/PluginRowsForTest.h"
#include "UI/Theme/Palette.h"
#include "UI/Theme/TextMeasure.h"
#include "UI/Theme/TonvikLookAndFeel.h"
#include "UI/Project/PluginsTabView.h"

#include <gtest/gtest.h>

#include <set>

using namespace tonvik::test;

namespace
{
/** Two tracks with chains, a DAW device and two devices on no known track. */
PluginsTabData projectDevices()
{
    auto serum = pluginRow ("Serum", "Installed", "1", "Lead");
    serum.kind = "Instrument";
    // Serum is second both by slot and in the list below, so it can lead its chain only by being
    // the instrument.
    serum.slot = 1;
    serum.presetState = 1;
    // Of the six rows just this one has a file, so it alone can be revealed in a folder.
    serum.files = { "/plugins/Serum.vst3" };
    auto delay = pluginRow ("Echo Boy", "Installed as AU", "2", "Lead");
    delay.slot = 0;
    auto missing = pluginRow ("Valhalla Room", "Missing", "3", "Pads");
    auto eq = dawDevice ("EQ Eight", "Ableton", "4", "Pads");
    auto loose1 = pluginRow ("Limiter No6", "Unknown if installed", "5", "Track not known", false);
    loose1.unknownReason = 1;
    auto loose2 = pluginRow ("Ozone", "Installed", "6", "Track not known", false);
    auto data = tabDataOf ({ delay, serum, missing, eq, loose1, loose2 });
    // Set by hand: five rows are third-party and one is missing. EQ Eight is the sixth device and
    // belongs to the DAW.
    data.pluginCount = 5;
    data.missingDeviceCount = 1;
    return data;
}

// Starts by track at a size where all the sample rows fit. The size is set before the data, as for
// a tab that is already open.
struct Tab : PluginsTabView
{
    Tab()
    {
        setSize (1280, 800);
        setData (projectDevices());
        setProjectInfo ("Night Drive", "Ableton Live 11");
    }
    PaintedText painted() { return paintedText (*this); }
};

// Gives the first tile with this name, or -1 if none was drawn. Paint first, because the tiles
// come from drawing.
int tileIndexOf (const PluginsTabView& view, const juce::String& name)
{
    const auto& tiles = view.drawnTiles();
    for (size_t i = 0; i < tiles.size(); ++i)
        if (tiles[i].row.name == name)
            return (int) i;
    return -1;
}
} // namespace

// The two devices without a known track sit next to each other and share one label, although they
// are unrelated.
TEST (PluginsTabView, ByTrackDrawsChainsWithTheInstrumentFirstAndLabelsUnknownTracksOnce)
{
    Tab tab;
    const auto text = tab.painted();
    EXPECT_TRUE (text.has ("Lead"));
    EXPECT_TRUE (text.has ("Pads"));
    EXPECT_EQ (text.all().indexOf ("Tracknotknown"), text.all().lastIndexOf ("Tracknotknown")) << "a run is labelled once";
    EXPECT_TRUE (text.has ("Preset"));
    EXPECT_TRUE (text.has (">"));
    EXPECT_TRUE (text.has (juce::String::fromUTF8 ("6 plugins and devices · 5 third-party · 1 missing")));
    EXPECT_TRUE (text.has ("Only missing") && text.has ("Show DAW devices"));

    const int serum = tileIndexOf (tab, "Serum"), echo = tileIndexOf (tab, "Echo Boy");
    ASSERT_GE (serum, 0);
    ASSERT_GE (echo, 0);
    EXPECT_LT (tab.tileBounds (serum).getX(), tab.tileBounds (echo).getX()) << "the instrument leads its chain";
    // The first 150 px of the list hold the track's name; chains begin right after it.
    EXPECT_EQ (tab.tileBounds (serum).getX(), tab.listBounds().getX() + 150);
    EXPECT_FALSE (tab.tileTagBounds (serum).isEmpty());
    EXPECT_TRUE (tab.tileTagBounds (echo).isEmpty());
    EXPECT_FALSE (tab.webPageButton().isVisible()) << "the reports belong to By plugin";
    // Chains have no header row, so even the middle of the band where the table has its header
    // gives no column.
    EXPECT_EQ (tab.headerColumnAt (PluginsTabTable::headerBand (tab.contentBounds()).getCentre()), -1);
}

// Tracks are told apart by trackKey and not by name. All 29 devices share one key, while the two
// tracks called Drums have different ones.
TEST (PluginsTabView, ATrackKeepsItsOwnChainAndALongChainGoesOnInLinesOfItsOwn)
{
    // Two tracks of one name are two tracks; the first holds more devices than a line takes.
    std::vector<PluginRowView> rows;
    for (int i = 0; i < 29; ++i)
    {
        auto row = dawDevice ("Device " + juce::String (i), "Ableton", juce::String (i), "Track 7");
        row.trackKey = "als_track_6";
        row.slot = i;
        rows.push_back (row);
    }
    for (const auto* key : { "als_track_9", "als_track_10" })
    {
        auto row = dawDevice (juce::String ("Reverb ") + key, "Ableton", key, "Drums");
        row.trackKey = key;
        rows.push_back (row);
    }
    Tab tab;
    tab.setData (tabDataOf (rows));
    // High enough for every line, since only tiles that are drawn can be checked. The width stays
    // at 1280, so 1130 px at most remain for a chain, and no more than seven tiles of 150 px fit
    // on a line.
    tab.setSize (1280, 3000);
    const auto text = tab.painted();

    const auto& tiles = tab.drawnTiles();
    ASSERT_EQ (tiles.size(), rows.size()) << "every device is drawn";
    const auto list = tab.listBounds();
    // Collects the distinct y positions, so its size is the number of lines the chain takes.
    std::set<int> lines;
    for (size_t i = 0; i < 29; ++i)
    {
        SCOPED_TRACE (tiles[i].row.name);
        EXPECT_EQ (tiles[i].row.name, "Device " + juce::String ((int) i)) << "in slot order";
        EXPECT_GE (tiles[i].area.getX(), list.getX() + 150) << "right of the track's name";
        EXPECT_LE (tiles[i].area.getRight(), list.getRight()) << "whole within the list";
        // With 1000 px to spare a tile gets its natural width. A tile at the end of a line must
        // move to the next one rather than shrink to the space left.
        EXPECT_EQ (tiles[i].area.getWidth(), PluginsTabTable::chainTileWidth (tiles[i].row, 1000)) << "not squeezed";
        if (i > 0 && tiles[i].area.getY() == tiles[i - 1].area.getY())
        {
            EXPECT_GT (tiles[i].area.getX(), tiles[i - 1].area.getRight());
        }
        lines.insert (tiles[i].area.getY());
    }
    EXPECT_GT (lines.size(), 1u);
    // Tile 28 is the last of the long chain; 29 and 30 are the two Reverbs.
    const auto chainBottom = tiles[28].area.getBottom();
    EXPECT_GT (tiles[29].area.getY(), chainBottom) << "the next chain starts below the long one";
    EXPECT_GT (tiles[30].area.getY(), tiles[29].area.getY()) << "a track of the same name has its own chain";
    EXPECT_EQ (text.all().indexOf ("Track7"), text.all().lastIndexOf ("Track7")) << "a chain is labelled once";
    EXPECT_NE (text.all().indexOf ("Drums"), text.all().lastIndexOf ("Drums"));

    // The scroll counts the long chain's lines.
    EXPECT_EQ (PluginsTabLayout::totalRows (tab), (int) lines.size() + 2);
}

// The width follows the name between 150 for a short one and 220 for thirty characters, with 190
// for twenty. The space left on the line has the last word: twenty characters shrink to 170 and
// five go down to 100, below the usual minimum.
TEST (PluginsTabView, ChainTilesAreSizedByTheirNames)
{
    struct Case
    {
        int characters;
        int preset;
        int remaining;
        int width;
    };
    const Case cases[] = {
        { 5, 0, 1000, 150 }, { 20, 0, 1000, 190 }, { 30, 0, 1000, 220 }, { 20, 0, 170, 170 }, { 5, 0, 100, 100 },
    };
    for (const auto& c : cases)
    {
        auto row = pluginRow (juce::String::repeatedString ("x", c.characters), "Installed", "1");
        row.presetState = c.preset;
        EXPECT_EQ (PluginsTabTable::chainTileWidth (row, c.remaining), c.width) << c.characters << " / " << c.remaining;
    }
    auto tagged = pluginRow (juce::String::repeatedString ("x", 12), "Installed", "1");
    tagged.presetState = 2;
    // The same name without a preset is the measure, so the extra width can come only from the
    // tag.
    const int plain = PluginsTabTable::chainTileWidth (pluginRow (juce::String::repeatedString ("x", 12), "Installed", "1"), 1000);
    EXPECT_GT (PluginsTabTable::chainTileWidth (tagged, 1000), plain) << "room for the preset tag";
}

// The width has to come from measuring the letters and not from counting them. The row has a
// preset tag and a file as well, so everything that competes with the name for room is present.
TEST (PluginsTabView, AChainTileShowsAWideNameWholeWithItsTagAndUnderTheMouse)
{
    // Eleven wide letters need more than 8 px each; the tile with its preset tag had room for
    // "WMWMWMW..." only.
    auto wide = pluginRow ("WMWMWMWMWMW", "Installed", "1", "Keys");
    wide.kind = "Instrument";
    wide.presetState = 1;
    wide.files = { "/plugins/WMWMWMWMWMW.so" };
    Tab tab;
    tab.setData (tabDataOf ({ wide }));
    // A shortened name would end in dots and not contain the full text.
    EXPECT_TRUE (tab.painted().has (wide.name));
    const int index = tileIndexOf (tab, wide.name);
    ASSERT_GE (index, 0);
    // Measured in the font the name is expected to be drawn in, 12 px bold, and compared with the
    // room the tile leaves for it, with and without the mouse over it.
    const auto needed = TextMeasure::width (wide.name, TonvikLookAndFeel::font (12.0f, true));
    for (const bool hovered : { false, true })
        EXPECT_GE (PluginsTabTable::nameArea (tab.tileBounds (index), wide, hovered, true).getWidth(), needed) << hovered;
}

// The direction goes from ascending to descending to none and back to ascending. Clicking another
// column starts again at ascending.
TEST (PluginsTabView, ByPluginShowsTheTableSortedByStatusAndHeaderClicksCycleTheDirection)
{
    Tab tab;
    tab.setByPlugin (true);
    EXPECT_TRUE (tab.webPageButton().isVisible());

    const auto band = PluginsTabTable::headerBand (tab.contentBounds());
    // Left edges of the six columns, measured from the content's edge: Plugin is 250 px wide,
    // Maker 130, Format 100, Status 140 and Role 110. Column 3 below is therefore Status.
    const int offsets[] = { 0, 250, 380, 480, 620, 730 };
    for (int c = 0; c < 6; ++c)
        EXPECT_EQ (PluginsTabTable::columnBounds (band, c).getX() - tab.contentBounds().getX(), offsets[c]);

    const auto text = tab.painted();
    for (const char* header : { "Plugin", "Maker", "Format", "Status", "Role", "Track" })
        EXPECT_TRUE (text.has (header)) << header;
    EXPECT_EQ (text.colourOf ("Notinstalled"), Palette::danger);
    EXPECT_EQ (tab.visibleRows().front().name, "Valhalla Room") << "not installed first";
    EXPECT_EQ (tab.visibleRows().back().name, "EQ Eight") << "DAW devices last";

    const auto statusHeader = PluginsTabTable::columnBounds (band, 3).getCentre();
    // The view acts on the release, so a mouseUp whose press was at the same point is enough for a
    // click.
    const auto click = [&] (juce::Point<int> at) { tab.mouseUp (mouseAt (tab, at.toFloat(), at.toFloat())); };
    click (statusHeader);
    EXPECT_EQ (tab.sortDirection(), PluginsTabSortDirection::descending);
    click (statusHeader);
    EXPECT_EQ (tab.sortDirection(), PluginsTabSortDirection::none);
    // Echo Boy is the first row of the data, and no sorting brings it back to the top.
    EXPECT_EQ (tab.visibleRows().front().name, "Echo Boy") << "project order";
    click (statusHeader);
    EXPECT_EQ (tab.sortDirection(), PluginsTabSortDirection::ascending);
    click (PluginsTabTable::columnBounds (band, 0).getCentre());
    EXPECT_EQ (tab.sortColumn(), PluginsTabColumn::plugin);
    EXPECT_EQ (tab.sortDirection(), PluginsTabSortDirection::ascending);

    // The sort was on Plugin before this call, so Status below can only come from the reset.
    tab.setData (projectDevices());
    EXPECT_EQ (tab.sortColumn(), PluginsTabColumn::status) << "a new project starts sorted by Status";
    EXPECT_EQ (tab.sortDirection(), PluginsTabSortDirection::ascending);
}

// The export has two kinds of numbers: the totals cover all rows of the tab, while rows holds what
// is shown, in its order. Hiding DAW devices makes the two differ, 6 devices against 5 rows.
TEST (PluginsTabView, ExportDataCountsTheWholeTabAndNamesTheSortOnlyByPlugin)
{
    Tab tab;
    auto data = tab.makeExportData();
    EXPECT_EQ (data.projectName, "Night Drive");
    EXPECT_EQ (data.sortText, "") << "By track never sorts";
    // No check for installed plugins has finished yet, so time and count stay empty instead of
    // showing 0.
    EXPECT_EQ (data.scanTime, "");
    EXPECT_EQ (data.installedPluginCount, "");

    tab.setByPlugin (true);
    tab.dawDevicesSwitch().setOn (false, false);
    // The test calls onChange itself, so the view has taken in the new setting before the export
    // is made.
    tab.dawDevicesSwitch().onChange (false);
    data = tab.makeExportData();
    EXPECT_EQ (data.sortText, "sorted by Status ascending");
    // These are Serum and Ozone. Echo Boy is there as AU only and is left out.
    EXPECT_EQ (data.installedCount, 2) << "counted over all rows, shown or not; not the one installed as AU only";
    EXPECT_EQ (data.deviceCount, 6);
    EXPECT_EQ (data.thirdPartyCount, 5);
    EXPECT_EQ (data.missingCount, 1);
    ASSERT_EQ (data.rows.size(), 5u);
    EXPECT_EQ (data.rows[0].status, "Not installed");
    // State is 1 for not installed, 2 for unknown and 0 for installed. The rows are in status
    // order: Valhalla Room, Limiter No6, then the three installed ones.
    EXPECT_EQ (data.rows[0].state, 1);
    EXPECT_EQ (data.rows[1].state, 2) << "unknown";
    EXPECT_EQ (data.rows[4].state, 0);

    // Does what a click on the Status header does, so two calls go through descending to none, and
    // none has no text.
    tab.sortByColumn (3);
    EXPECT_EQ (tab.makeExportData().sortText, "sorted by Status descending");
    tab.sortByColumn (3);
    EXPECT_EQ (tab.makeExportData().sortText, "");

    tab.setScanning (false, 42);
    data = tab.makeExportData();
    // Hours and minutes with a colon, five characters. Just the length is checked, as the time
    // itself depends on the clock.
    EXPECT_EQ (data.scanTime.length(), 5);
    EXPECT_EQ (data.installedPluginCount, "42");

    int webPages = 0, textFiles = 0;
    // Adds up rows instead of calls: 5 means one call with five rows, and a second call would give
    // 10.
    tab.onOpenWebPage = [&] (const PluginListExport& shown) { webPages += (int) shown.rows.size(); };
    tab.onOpenTextFile = [&] (const PluginListExport&) { ++textFiles; };
    tab.webPageButton().triggerClick();
    tab.textFileButton().triggerClick();
    // triggerClick only posts a message, so neither callback has run before this.
    juce::MessageManager::getInstance()->runDispatchLoopUntil (50);
    EXPECT_EQ (webPages, 5);
    EXPECT_EQ (textFiles, 1);
}

// A click reveals files only for a tile that has some. The tooltip follows the same rule: "Show in
// folder" is added for Serum and missing for Echo Boy.
TEST (PluginsTabView, TilesWithFilesRevealThemAndTooltipsExplain)
{
    Tab tab;
    // The painted text is not used; the tiles asked for below have to be drawn first.
    tab.painted();
    std::vector<juce::StringArray> revealed;
    tab.onRevealFiles = [&] (const juce::StringArray& files) { revealed.push_back (files); };

    const auto serum = tab.tileBounds (tileIndexOf (tab, "Serum"));
    const auto echo = tab.tileBounds (tileIndexOf (tab, "Echo Boy"));
    EXPECT_NE (tab.revealableTileAt (serum.getCentre()), nullptr);
    EXPECT_EQ (tab.revealableTileAt (echo.getCentre()), nullptr);
    tab.mouseUp (mouseAt (tab, echo.getCentre().toFloat(), echo.getCentre().toFloat()));
    EXPECT_TRUE (revealed.empty()) << "no files, no reveal";
    tab.mouseUp (mouseAt (tab, serum.getCentre().toFloat(), serum.getCentre().toFloat()));
    ASSERT_EQ (revealed.size(), 1u);
    EXPECT_EQ (revealed[0], (juce::StringArray { "/plugins/Serum.vst3" }));

    // 40 px left of the centre is still on the tile, which is at least 150 wide, but clear of the
    // preset tag, which has a tooltip of its own.
    EXPECT_EQ (tab.tooltipAt (serum.getCentre().translated (-40, 0)), "Serum | VST3 | Installed\nShow in folder");
    EXPECT_EQ (tab.tooltipAt (echo.getCentre()), "Echo Boy | VST3 | Installed as AU");
    EXPECT_EQ (tab.tooltipAt (tab.tileTagBounds (tileIndexOf (tab, "Serum")).getCentre()),
               "The sound settings of this plugin are in the project file and Tonvik can read them.");
    // This row has unknownReason 1, so the tooltip gives the reason in place of the name and
    // status.
    EXPECT_EQ (tab.tooltipAt (tab.tileBounds (tileIndexOf (tab, "Limiter No6")).getCentre()),
               "Tonvik has not looked for installed plugins yet.");
    EXPECT_EQ (tab.tooltipAt ({ 5, 5 }), "") << "outside the list";
}

// Becoming visible asks for an ordinary check and the button for a forced one, hence false and
// then true.
TEST (PluginsTabView, RescanAsksForAForcedCheckAndShowsTheLastOne)
{
    Tab tab;
    std::vector<bool> asked;
    tab.onScanRequest = [&] (bool force) { asked.push_back (force); };
    // setVisible does nothing if the state stays the same, so hiding first makes the next line a
    // real change.
    tab.setVisible (false);
    tab.setVisible (true);
    tab.rescanButton().triggerClick();
    juce::MessageManager::getInstance()->runDispatchLoopUntil (50);
    EXPECT_EQ (asked, (std::vector<bool> { false, true }));

    const auto base = juce::String ("Look again for the plugins installed on this computer, for example after you installed one.");
    EXPECT_EQ (tab.rescanButton().getTooltip(), base);
    // While a check runs the button is disabled, so a second one cannot be started from it.
    tab.setScanning (true, 0);
    EXPECT_EQ (tab.rescanButton().getButtonText(), "Scanning...");
    EXPECT_FALSE (tab.rescanButton().isEnabled());
    // The minute can turn between this line and the end of setScanning, so the time is read before
    // and after and the tooltip may hold either.
    const auto before = juce::Time::getCurrentTime().formatted ("%H:%M");
    tab.setScanning (false, 1);
    const auto after = juce::Time::getCurrentTime().formatted ("%H:%M");
    EXPECT_TRUE (tab.rescanButton().isEnabled());
    const auto tip = tab.rescanButton().getTooltip();
    EXPECT_TRUE (tip == base + "\nChecked " + before + ", 1 plugin found on this computer"
                 || tip == base + "\nChecked " + after + ", 1 plugin found on this computer") << tip;
    tab.setScanning (false, 7);
    // Compares the end only, which leaves the time out, and covers the plural against "1 plugin"
    // above.
    EXPECT_TRUE (tab.rescanButton().getTooltip().endsWith (", 7 plugins found on this computer"));
}

// The text goes through the system clipboard, so running this test replaces what was on it. Sorted
// by status, the missing Valhalla Room is the first row after the header.
TEST (PluginsTabView, CopyPutsTheShownListOnTheClipboard)
{
    Tab tab;
    tab.setByPlugin (true);
    tab.copyButton().triggerClick();
    // The click arrives as a message; the clipboard and the button's text are still unchanged
    // before it.
    juce::MessageManager::getInstance()->runDispatchLoopUntil (50);
    EXPECT_EQ (juce::SystemClipboard::getTextFromClipboard(), tab.copyText());
    EXPECT_TRUE (tab.copyText().startsWith ("Plugin\tMaker\tFormat\tStatus\tRole\tTrack\nValhalla Room\t"));
    EXPECT_EQ (tab.copyButton().getButtonText(), "Copied");
    EXPECT_EQ (tab.copyButton().findColour (juce::TextButton::textColourOffId), Palette::success);
}

// The message claims that nothing is missing, so it may appear only when that is known: the switch
// is on, no row is unknown and no check is running.
TEST (PluginsTabView, OnlyMissingSaysWhenNothingIsMissing)
{
    Tab tab;
    auto installed = pluginRow ("Serum", "Installed", "1");
    tab.setData (tabDataOf ({ installed, dawDevice ("EQ Eight", "Ableton", "2") }));
    // The switch is still off, so the same data gives no message.
    EXPECT_EQ (tab.emptyMissingText(), "");
    tab.onlyMissingSwitch().setOn (true, false);
    tab.onlyMissingSwitch().onChange (true);
    EXPECT_EQ (tab.emptyMissingText(), "No missing plugins found");
    EXPECT_TRUE (tab.painted().has ("No missing plugins found"));
    EXPECT_FALSE (tab.copyButton().isEnabled()) << "nothing shown, nothing to copy";

    tab.setData (tabDataOf ({ installed, pluginRow ("Mystery", "Unknown if installed", "3") }));
    EXPECT_EQ (tab.emptyMissingText(), "") << "an unknown state may hide a missing one";
    // The check is running before the new data arrives, so that data, with nothing unknown in it,
    // is judged during a check.
    tab.setScanning (true, 0);
    tab.setData (tabDataOf ({ installed }));
    EXPECT_EQ (tab.emptyMissingText(), "") << "not while a check runs";
}

// Forty plugins with different names and ids stay forty rows in the table, more than fit at once.
TEST (PluginsTabView, ScrollingStaysWithinTheRowsAndNarrowViewsCutEveryWidth)
{
    std::vector<PluginRowView> many;
    for (int i = 0; i < 40; ++i)
        many.push_back (pluginRow ("Plugin " + juce::String (i), "Installed", juce::String (i), "Track " + juce::String (i)));
    Tab tab;
    tab.setData (tabDataOf (many));
    tab.setByPlugin (true);
    const int visible = tab.visibleRowCount();
    // The empty braces set all fields to zero; the struct has no defaults of its own, and only
    // deltaY matters here.
    juce::MouseWheelDetails wheel {};
    wheel.deltaY = -1.0f;
    tab.mouseWheelMove (mouseAt (tab, { 400.0f, 400.0f }), wheel);
    // One unit of the wheel moves three rows.
    EXPECT_EQ (tab.firstVisibleRow(), 3);
    for (int i = 0; i < 30; ++i)
        tab.mouseWheelMove (mouseAt (tab, { 400.0f, 400.0f }), wheel);
    // Thirty more units would reach row 93. The last possible first row is the one that still
    // fills the view.
    EXPECT_EQ (tab.firstVisibleRow(), 40 - visible);
    // 40 * 3 = 120 rows upwards is more than there are, so the list stops at 0.
    wheel.deltaY = 40.0f;
    tab.mouseWheelMove (mouseAt (tab, { 400.0f, 400.0f }), wheel);
    EXPECT_EQ (tab.firstVisibleRow(), 0);

    // Far less than the six columns and the buttons need. Widths found by subtraction must stop at
    // 0 instead of going negative.
    tab.setSize (120, 60);
    for (auto* child : tab.getChildren())
        EXPECT_GE (child->getWidth(), 0);
    EXPECT_EQ (tab.countTextArea().getWidth(), 0);
    EXPECT_GE (tab.onlyMissingLabelArea().getWidth(), 0);
    EXPECT_GE (tab.dawDevicesLabelArea().getWidth(), 0);
    // Has no check of its own: it passes if the tab can be painted at this size.
    tab.painted();
}
