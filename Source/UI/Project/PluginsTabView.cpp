/*
 * Lays out, paints and handles input for a scrollable list of a project's plugins, shown either as
 * track chains or as a sortable table. Data, switch, mode and sort changes all rebuild shownRows
 * from tabData, and layout then clamps firstRow and syncs the scroll bar against those rows. Paint
 * refills the tile and hint lists, which hover, clicks and tooltips read until the next paint. So
 * after a change the order is refreshRows, then resized or syncScroll, then repaint. Scans,
 * opening exports and revealing files leave through callbacks, each tested before it is called.
 */
#include "UI/Project/PluginsTabView.h"

#include "UI/Theme/Palette.h"
#include "UI/Theme/TextMeasure.h"
#include "UI/Theme/TonvikLookAndFeel.h"
#include "ViewModel/CountedText.h"

#include <cmath>

namespace
{
constexpr int margin = 12, switchWidth = 34, switchHeight = 20;

// Built on each call, so the translation in force at that moment is used.
juce::String rescanTooltipBase()
{
    return TRANS ("Look again for the plugins installed on this computer, for example after you installed one.");
}

// The on and off colours are the same, so toggle state never shows. Copy's off text colour is
// changed for a while by copyToClipboard and put back by timerCallback.
void styleTextButton (juce::TextButton& button)
{
    button.setColour (juce::TextButton::buttonColourId, Palette::surface);
    button.setColour (juce::TextButton::buttonOnColourId, Palette::surface);
    button.setColour (juce::TextButton::textColourOffId, Palette::text);
    button.setColour (juce::TextButton::textColourOnId, Palette::text);
    button.setColour (juce::ComboBox::outlineColourId, Palette::outlineStrong);
}

/** Takes up to `want` of what is left. */
int take (int& left, int want)
{
    // A negative want or an exhausted left gives 0, so left never drops below zero here. With left
    // = 10 and want = 34 the caller gets 10, and everything placed after it gets 0.
    const int got = juce::jlimit (0, juce::jmax (0, left), want);
    left -= got;
    return got;
}
} // namespace

//==============================================================================
PluginsTabScroll::PluginsTabScroll() : juce::ScrollBar (true)
{
    setAutoHide (true);
    addListener (this);
}

PluginsTabScroll::~PluginsTabScroll()
{
    removeListener (this);
}

// Both calls suppress notification: a sync started by the view must not come back through
// scrollBarMoved and onScroll. Total and visible are raised to 1 so that neither range is empty
// when there are no rows.
void PluginsTabScroll::sync (int total, int visible, int first)
{
    setRangeLimits (0.0, (double) juce::jmax (1, total), juce::dontSendNotification);
    setCurrentRange ((double) first, (double) juce::jmax (1, visible), juce::dontSendNotification);
}

void PluginsTabScroll::scrollBarMoved (juce::ScrollBar*, double newRangeStart)
{
    // The bar works in fractions while dragged; the view scrolls by whole rows, so 4.6 becomes row
    // 5.
    if (onScroll)
        onScroll ((int) std::lround (newRangeStart));
}

//==============================================================================
int PluginsTabLayout::buttonWidth (const juce::String& text, int minimum, int maximum)
{
    // 28 px are added to the text's width before clamping. A 40 px text with limits 76 and 110
    // comes to 68 and is raised to 76.
    return juce::jlimit (minimum, maximum, juce::roundToInt (juce::Font (12.0f).getStringWidthFloat (text)) + 28);
}

// Counts in scroll units, not plugins. By track, a loose row counts one and a chain counts as many
// lines as it wraps to, so the total depends on the list's width and must be taken again after a
// resize.
int PluginsTabLayout::totalRows (const PluginsTabView& view)
{
    if (view.isByPlugin())
        return (int) view.shownRows.size();
    int rows = 0;
    for (const auto& row : view.shownRows)
        rows += row.onTrack ? 0 : 1;
    const int width = view.listBounds().getWidth();
    // The chains point into view.shownRows, so that vector must not be rebuilt while they are in
    // use.
    for (const auto& chain : PluginsTabTable::chainsOf (view.shownRows))
        rows += PluginsTabTable::chainLineCount (chain, width);
    return rows;
}

// Needs contentTop and shownRows to be up to date, since the list's bounds and the row total come
// from them.
void PluginsTabLayout::syncScroll (PluginsTabView& view)
{
    const auto list = view.listBounds();
    view.scroll.setBounds (list.getRight() - 8, list.getY(), 8, list.getHeight());
    const int total = totalRows (view);
    const int visible = view.visibleRowCount();
    // Keeps the last page full: with 30 rows and 12 visible, firstRow can be at most 18. When
    // everything fits it becomes 0.
    view.firstRow = juce::jlimit (0, juce::jmax (0, total - visible), view.firstRow);
    view.scroll.sync (total, visible, view.firstRow);
}

// The top line is shared out from left to right through take, after the rescan button has claimed
// the right end. When the width runs out, later items shrink to zero width instead of running
// under that button.
void PluginsTabLayout::resized (PluginsTabView& view)
{
    const int W = view.getWidth(), H = view.getHeight();
    const int A = juce::jmax (0, W - 2 * margin), B = juce::jmax (0, H - 2 * margin);

    // The wider of the two captions is reserved, so the button keeps its size when setScanning
    // swaps the text.
    const int R = juce::jmax (buttonWidth (TRANS ("Rescan plugins"), 130, 220), buttonWidth (TRANS ("Scanning..."), 130, 220));
    // Copy is sized for its longer "Copied" caption and is at least as wide as the rescan button
    // above it, so the click feedback moves nothing.
    const int K = juce::jmax (buttonWidth (TRANS ("Copied"), 76, 110) + 22, R);

    const int rescanWidth = juce::jmin (R, A);
    view.rescan.setBounds (margin + A - rescanWidth, margin, rescanWidth, 28);

    int left = A - rescanWidth;
    int x = margin;
    auto place = [&] (juce::Component& c, int want, int y, int h)
    {
        const int w = take (left, want);
        c.setBounds (x, y, w, h);
        x += w;
    };
    place (view.byTrack, view.byTrack.preferredWidth(), margin, 28);
    x += take (left, 6);
    place (view.byPlugin, view.byPlugin.preferredWidth(), margin, 28);
    x += take (left, 8);

    const auto labelFont = TonvikLookAndFeel::font (11.0f, false);
    const int missingText = TextMeasure::width (TRANS ("Only missing"), labelFont);
    const int devicesText = TextMeasure::width (TRANS ("Show DAW devices"), labelFont);
    place (view.onlyMissing, switchWidth, 16, switchHeight);
    const int firstSwitchRight = x;
    x += take (left, 7);
    {
        const int w = take (left, missingText + 2);
        view.onlyMissingLabel = { x, 16, w, switchHeight };
        x += w;
    }
    // The second switch starts 25 px plus the label's text width after the first switch. The 7 px
    // gap and the label's text + 2 have used 9 of those, so 16 are left to take here; a cut label
    // means left is already 0.
    x += take (left, firstSwitchRight + missingText + 25 - x);
    place (view.dawDevices, switchWidth, 16, switchHeight);
    x += take (left, 7);
    view.dawDevicesLabel = { x, 16, take (left, devicesText + 2), switchHeight };

    const int firstRowHeight = juce::jmin (28, B);
    int restB = B - firstRowHeight;
    const int gap = juce::jmin (4, restB);
    restB -= gap;
    const int y2 = margin + firstRowHeight + gap;
    const int h2 = juce::jmin (28, restB);
    // Placed from the right: two 150 px buttons, each followed by an 8 px gap, make the 316 before
    // Copy. With a view 900 wide and K = 130, A is 876, webX is 442 and Copy ends at 888, the
    // right margin.
    const int webX = margin + A - K - 316;
    view.webPage.setBounds (webX, y2, 150, 28);
    view.textFile.setBounds (webX + 158, y2, 150, 28);
    view.copy.setBounds (webX + 316, y2, K, 28);
    // Ends one margin before webX, also By track, where the two export buttons are hidden.
    view.countArea = { margin, y2, juce::jmax (0, webX - margin - margin), h2 };

    // Must be set before syncScroll, which reads it through listBounds. In a tall enough view y2
    // is 44 and h2 is 28, so the content starts at 80.
    view.contentTop = y2 + h2 + 8;
    syncScroll (view);
    view.applyButtonRules();
}

//==============================================================================
PluginsTabView::PluginsTabView()
    : byTrack (TRANS ("By track"), TonvikButton::Tier::Secondary), byPlugin (TRANS ("By plugin"), TonvikButton::Tier::Secondary),
      copy (TRANS ("Copy")), rescan (TRANS ("Rescan plugins")), webPage (TRANS ("Open as web page")),
      textFile (TRANS ("Open as text file"))
{
    setTitle (TRANS ("Plugins"));
    byTrack.setSelected (true);
    onlyMissing.setTitle (TRANS ("Only missing"));
    dawDevices.setTitle (TRANS ("Show DAW devices"));
    // Set before onChange is assigned and before the first refreshRows, so the first list already
    // includes the DAW devices.
    dawDevices.setOn (true, false);
    for (auto* button : { &copy, &rescan, &webPage, &textFile })
        styleTextButton (*button);
    rescan.setTooltip (rescanTooltipBase());
    copy.setTooltip (TRANS ("Copy this list as text. Paste it into a mail or a spreadsheet."));

    for (auto* child : std::initializer_list<juce::Component*> { &byTrack, &byPlugin, &onlyMissing, &dawDevices, &copy, &rescan,
                                                                 &webPage, &textFile, &scroll })
        addAndMakeVisible (child);

    byTrack.onClick = [this] { setByPlugin (false); };
    byPlugin.onClick = [this] { setByPlugin (true); };
    // Both switches change which rows exist, so scrolling restarts at the top. The sort column and
    // direction are kept, unlike in setData.
    const auto switched = [this] (bool)
    {
        firstRow = 0;
        refreshRows();
        resized();
        repaint();
    };
    onlyMissing.onChange = switched;
    dawDevices.onChange = switched;
    rescan.onClick = [this]
    {
        if (onScanRequest)
            onScanRequest (true);
    };
    copy.onClick = [this] { copyToClipboard(); };
    webPage.onClick = [this]
    {
        if (onOpenWebPage)
            onOpenWebPage (makeExportData());
    };
    textFile.onClick = [this]
    {
        if (onOpenTextFile)
            onOpenTextFile (makeExportData());
    };
    // No syncScroll here: the bar already stands at this position, having reported it.
    scroll.onScroll = [this] (int row)
    {
        firstRow = row;
        repaint();
    };
    refreshRows();
}

PluginsTabView::~PluginsTabView() = default;

// New data also resets the sort to status, ascending, and the scroll position; mode and switches
// stay. resized is called directly because the bounds have not changed, yet the scroll range and
// the buttons' enabled state depend on the new rows.
void PluginsTabView::setData (const PluginsTabData& data)
{
    tabData = data;
    column = PluginsTabColumn::status;
    direction = PluginsTabSortDirection::ascending;
    firstRow = 0;
    refreshRows();
    resized();
    repaint();
}

void PluginsTabView::setProjectInfo (const juce::String& projectName, const juce::String& dawLabel)
{
    project = projectName;
    daw = dawLabel;
}

// The count is used only when isScanning is false; that call also stamps the current time as the
// time of the check. During a scan the previous time and count stay in the tooltip. The rows are
// untouched and change only through setData.
void PluginsTabView::setScanning (bool isScanning, int installedCount)
{
    scanning = isScanning;
    if (scanning)
    {
        rescan.setButtonText (TRANS ("Scanning..."));
    }
    else
    {
        rescan.setButtonText (TRANS ("Rescan plugins"));
        checkTime = juce::Time::getCurrentTime().formatted ("%H:%M");
        installedPluginCount = installedCount;
    }
    updateRescanTooltip();
    applyButtonRules();
    repaint();
}

void PluginsTabView::updateRescanTooltip()
{
    // Starts again from the base text, so repeated updates do not pile up "Checked" lines. An
    // empty checkTime means no scan has been reported finished, and no second line is added.
    auto tip = rescanTooltipBase();
    if (checkTime.isNotEmpty())
        tip << "\n"
            << countedText (installedPluginCount, "Checked TIME, 1 plugin found on this computer",
                            "Checked TIME, COUNT plugins found on this computer", { { "TIME", checkTime } });
    rescan.setTooltip (tip);
}

// Depends on shownRows, mode and scanning. refreshRows does not call it; callers reach it through
// resized.
void PluginsTabView::applyButtonRules()
{
    const bool anyRows = ! shownRows.empty();
    copy.setEnabled (anyRows);
    webPage.setEnabled (anyRows);
    textFile.setEnabled (anyRows);
    webPage.setVisible (isByPlugin());
    textFile.setVisible (isByPlugin());
    rescan.setEnabled (! scanning);
}

// Both modes share firstRow but count rows differently, so it goes back to 0. The sort is
// remembered while By track is shown and applies again on return to the table.
void PluginsTabView::setByPlugin (bool plugin)
{
    mode = plugin ? 1 : 0;
    byTrack.setSelected (! plugin);
    byPlugin.setSelected (plugin);
    firstRow = 0;
    refreshRows();
    resized();
    repaint();
}

// By track asks for no sort direction, whatever the table was last sorted by.
std::vector<PluginRowView> PluginsTabView::visibleRows() const
{
    return pluginsTabVisibleRows (tabData, dawDevices.isOn(), onlyMissing.isOn(), isByPlugin(), column,
                                  isByPlugin() ? direction : PluginsTabSortDirection::none);
}

void PluginsTabView::refreshRows()
{
    shownRows = visibleRows();
}

juce::String PluginsTabView::copyText() const
{
    return pluginsTabCopyText (shownRows);
}

// The rows and their order are those on screen, but the counts cover the whole project. With "Only
// missing" on, the export can list 2 rows and still report 15 installed.
PluginListExport PluginsTabView::makeExportData() const
{
    PluginListExport out;
    out.projectName = project;
    out.dawName = daw;
    out.scanTime = checkTime;
    if (checkTime.isNotEmpty())
        out.installedPluginCount = juce::String (installedPluginCount);
    out.deviceCount = tabData.deviceCount;
    out.thirdPartyCount = tabData.pluginCount;
    out.missingCount = tabData.missingDeviceCount;
    // Statuses are compared as translated words, so these must be the same translation keys
    // pluginsTabStatus uses; otherwise rows fall through to state 2.
    const auto installed = TRANS ("Installed"), notInstalled = TRANS ("Not installed");
    for (const auto& row : tabData.rows)
        out.installedCount += pluginsTabStatus (row) == installed ? 1 : 0;
    for (const auto& row : shownRows)
    {
        const auto word = pluginsTabStatus (row);
        // State is 3 for a built-in device whatever its status word, then 0 for installed, 1 for
        // not installed and 2 for any other word.
        const std::int32_t state = row.builtIn ? 3 : word == installed ? 0 : word == notInstalled ? 1 : 2;
        out.rows.push_back ({ row.name, row.vendor, pluginsTabFormat (row), word, row.kind, row.track, state });
    }
    if (isByPlugin() && direction != PluginsTabSortDirection::none)
        out.sortText = TRANS ("sorted by COLUMN DIRECTION")
                           .replace ("COLUMN", pluginsTabHeader (column))
                           .replace ("DIRECTION", direction == PluginsTabSortDirection::ascending ? TRANS ("ascending")
                                                                                                  : TRANS ("descending"));
    return out;
}

// Repeated clicks on one column go ascending, descending, unsorted and round again; another column
// starts ascending. After setData the sort is status ascending, so the first click on that header
// gives descending. An index outside 0 to 5 is ignored.
void PluginsTabView::sortByColumn (int index)
{
    if (! juce::isPositiveAndBelow (index, 6))
        return;
    if ((int) column == index)
        direction = direction == PluginsTabSortDirection::ascending    ? PluginsTabSortDirection::descending
                  : direction == PluginsTabSortDirection::descending ? PluginsTabSortDirection::none
                                                                     : PluginsTabSortDirection::ascending;
    else
    {
        column = (PluginsTabColumn) index;
        direction = PluginsTabSortDirection::ascending;
    }
    firstRow = 0;
    refreshRows();
    PluginsTabLayout::syncScroll (*this);
    repaint();
}

juce::Rectangle<int> PluginsTabView::contentBounds() const
{
    return { margin, contentTop, juce::jmax (0, getWidth() - 2 * margin), juce::jmax (0, getHeight() - contentTop - margin) };
}

// What is left of the content below the 22 px top strip and, in the table, the 28 px header. With
// contentTop at 80 the list starts at 102 By track and at 130 By plugin. The jmin calls let a tiny
// view end in an empty list.
juce::Rectangle<int> PluginsTabView::listBounds() const
{
    auto list = contentBounds();
    list.removeFromTop (juce::jmin (PluginsTabTable::headerTop, list.getHeight()));
    if (isByPlugin())
        list.removeFromTop (juce::jmin (PluginsTabTable::headerHeight, list.getHeight()));
    return list;
}

int PluginsTabView::rowHeight() const noexcept
{
    return isByPlugin() ? PluginsTabTable::tableRowHeight : PluginsTabTable::trackRowHeight;
}

// Counts whole rows only, and at least 1 even when the list has no height, so paging and clamping
// always have a page size.
int PluginsTabView::visibleRowCount() const
{
    return juce::jmax (1, listBounds().getHeight() / rowHeight());
}

// Returns -1 off the header and always By track, which has no columns to sort.
int PluginsTabView::headerColumnAt (juce::Point<int> point) const
{
    if (! isByPlugin())
        return -1;
    const auto band = PluginsTabTable::headerBand (contentBounds());
    for (int c = 0; c < 6; ++c)
        if (PluginsTabTable::columnBounds (band, c).contains (point))
            return c;
    return -1;
}

// The pointer goes into tiles and is good only until the next paint clears them. outArea is
// written only on a hit, so callers pass an empty rectangle to tell the two cases apart.
const PluginsTabTable::Tile* PluginsTabView::revealableTileAt (juce::Point<int> point, juce::Rectangle<int>* outArea) const
{
    // Tiles can be drawn partly past the list's edge, so a point has to be inside the list as well
    // as the tile.
    if (! listBounds().contains (point))
        return nullptr;
    for (const auto& tile : tiles)
        if (tile.area.contains (point) && ! tile.row.files.isEmpty())
        {
            if (outArea != nullptr)
                *outArea = tile.area;
            return &tile;
        }
    return nullptr;
}

void PluginsTabView::revealAt (juce::Point<int> point)
{
    if (const auto* tile = revealableTileAt (point); tile != nullptr && onRevealFiles)
    {
        // Copied first, because the callback may lead to tiles being rebuilt, which would leave
        // the pointer dangling.
        const auto files = tile->row.files;
        onRevealFiles (files);
    }
}

// The small areas go first: maker and preset hints lie on top of a tile, whose own text would
// otherwise win.
juce::String PluginsTabView::tooltipAt (juce::Point<int> point) const
{
    if (! listBounds().contains (point))
        return {};
    if (isByPlugin())
        for (const auto& hint : makerHints)
            if (hint.area.contains (point))
                return hint.text;
    for (const auto& hint : presetHints)
        if (hint.area.contains (point))
            return hint.text;
    for (const auto& tile : tiles)
    {
        if (! tile.area.contains (point))
            continue;
        const auto& row = tile.row;
        // unknownReason is the index into the four sentences below. A value outside 0 to 3 falls
        // through to the general name, format and status text.
        if (row.status.startsWith (TRANS ("Unknown if installed")) && juce::isPositiveAndBelow (row.unknownReason, 4))
        {
            const juce::String reasons[] = {
                TRANS ("Tonvik can't tell whether this plugin is installed."),
                TRANS ("Tonvik has not looked for installed plugins yet."),
                TRANS ("The project does not say whether this is a VST2 or VST3 plugin, so Tonvik can't look for it."),
                TRANS ("A Waves shell is installed. Tonvik can't see which plugins are inside it."),
            };
            return reasons[row.unknownReason];
        }
        auto text = row.name + " | " + row.format + " | " + row.status;
        if (! row.files.isEmpty())
            text << "\n" << TRANS ("Show in folder");
        return text;
    }
    return {};
}

// Tile numbers here and in the next three methods follow the drawing order of the last paint; a
// number out of range gives an empty rectangle.
juce::Rectangle<int> PluginsTabView::tileBounds (int tile) const
{
    return juce::isPositiveAndBelow (tile, (int) tiles.size()) ? tiles[(size_t) tile].area : juce::Rectangle<int>();
}

juce::Rectangle<int> PluginsTabView::tileTagBounds (int tile) const
{
    if (! juce::isPositiveAndBelow (tile, (int) tiles.size()))
        return {};
    return PluginsTabTable::presetTagArea (tiles[(size_t) tile].area, tiles[(size_t) tile].row);
}

juce::Rectangle<int> PluginsTabView::tileFolderBounds (int tile) const
{
    return juce::isPositiveAndBelow (tile, (int) tiles.size()) ? PluginsTabTable::folderIconArea (tiles[(size_t) tile].area)
                                                               : juce::Rectangle<int>();
}

juce::Rectangle<int> PluginsTabView::tileNameBounds (int tile) const
{
    if (! juce::isPositiveAndBelow (tile, (int) tiles.size()))
        return {};
    const auto& drawn = tiles[(size_t) tile];
    return PluginsTabTable::nameArea (drawn.area, drawn.row, drawn.area == hoveredTile, ! isByPlugin());
}

juce::String PluginsTabView::countText() const
{
    return pluginsTabCountText (tabData);
}

// Speaks only when the claim is supported: the filter is on, no scan is running, nothing is
// listed, no row's status is unknown, and at least one plugin that is not built in is installed.
// One installed plugin beside one unknown gives an empty text.
juce::String PluginsTabView::emptyMissingText() const
{
    if (! onlyMissing.isOn() || scanning || ! shownRows.empty())
        return {};
    bool anyUnknown = false, anyInstalledPlugin = false;
    const auto unknown = TRANS ("Unknown if installed"), installed = TRANS ("Installed");
    // Looks at all of tabData, not shownRows, which is empty at this point.
    for (const auto& row : tabData.rows)
    {
        anyUnknown = anyUnknown || row.status.startsWith (unknown);
        anyInstalledPlugin = anyInstalledPlugin || (! row.builtIn && row.status.startsWith (installed));
    }
    return ! anyUnknown && anyInstalledPlugin ? TRANS ("No missing plugins found") : juce::String();
}

// Shows "Copied" in the success colour for copiedMs. Another click within that time restarts the
// timer, so the feedback runs from the latest copy.
void PluginsTabView::copyToClipboard()
{
    lastCopied = copyText();
    juce::SystemClipboard::copyTextToClipboard (lastCopied);
    copy.setButtonText (TRANS ("Copied"));
    copy.setColour (juce::TextButton::textColourOffId, Palette::success);
    startTimer (copiedMs);
}

void PluginsTabView::timerCallback()
{
    // Timers repeat, so it is stopped after the first tick.
    stopTimer();
    copy.setButtonText (TRANS ("Copy"));
    copy.setColour (juce::TextButton::textColourOffId, Palette::text);
}

void PluginsTabView::mouseMove (const juce::MouseEvent& e)
{
    const int column = headerColumnAt (e.getPosition());
    juce::Rectangle<int> tile;
    revealableTileAt (e.getPosition(), &tile);
    // Repaints only when the hovered column or tile changes, not on every mouse move. Both are
    // compared with the values kept from the last move.
    if (column != hoveredColumn || tile != hoveredTile)
    {
        hoveredColumn = column;
        hoveredTile = tile;
        repaint();
    }
}

void PluginsTabView::mouseExit (const juce::MouseEvent&)
{
    hoveredTile = {};
    hoveredColumn = -1;
    repaint();
}

void PluginsTabView::mouseUp (const juce::MouseEvent& e)
{
    // A press that turned into a drag neither sorts nor reveals.
    if (e.mouseWasDraggedSinceMouseDown())
        return;
    if (const int header = headerColumnAt (e.getPosition()); header >= 0)
    {
        sortByColumn (header);
        return;
    }
    revealAt (e.getPosition());
}

void PluginsTabView::mouseWheelMove (const juce::MouseEvent&, const juce::MouseWheelDetails& wheel)
{
    // A deltaY of 1 moves three rows towards the top, hence the minus below; the clamp stops it at
    // either end.
    const int step = (int) std::lround (3.0 * (double) wheel.deltaY);
    const int total = PluginsTabLayout::totalRows (*this);
    firstRow = juce::jlimit (0, juce::jmax (0, total - visibleRowCount()), firstRow - step);
    PluginsTabLayout::syncScroll (*this);
    repaint();
}

// Showing the tab asks with false, while the rescan button asks with true, so the receiver can
// tell the two apart.
void PluginsTabView::visibilityChanged()
{
    if (isVisible() && onScanRequest)
        onScanRequest (false);
}

juce::MouseCursor PluginsTabView::getMouseCursor()
{
    const auto mouse = getMouseXYRelative();
    if (headerColumnAt (mouse) >= 0 || revealableTileAt (mouse) != nullptr)
        return juce::MouseCursor::PointingHandCursor;
    return juce::MouseCursor::NormalCursor;
}

juce::String PluginsTabView::getTooltip()
{
    return tooltipAt (getMouseXYRelative());
}

void PluginsTabView::resized()
{
    PluginsTabLayout::resized (*this);
}

void PluginsTabView::paint (juce::Graphics& g)
{
    g.fillAll (Palette::background);

    const auto labelFont = TonvikLookAndFeel::font (11.0f, false);
    g.setColour (Palette::textSecondary);
    g.setFont (labelFont);
    g.drawText (TRANS ("Only missing"), onlyMissingLabel, juce::Justification::centredLeft, true);
    g.drawText (TRANS ("Show DAW devices"), dawDevicesLabel, juce::Justification::centredLeft, true);

    // With the mouse elsewhere, a point outside the view keeps any tile from being drawn as
    // hovered. Being over a child such as a button still counts as over the view.
    const auto mouse = isMouseOver (true) ? getMouseXYRelative() : juce::Point<int> (-1, -1);
    // The drawing functions append to these lists, so they are emptied first; otherwise areas from
    // the last paint would still answer clicks and tooltips.
    tiles.clear();
    presetHints.clear();
    makerHints.clear();

    g.drawText (countText(), countArea, juce::Justification::centredLeft, true);

    const auto list = listBounds();
    const auto empty = emptyMissingText();
    if (isByPlugin())
    {
        // Drawn even with no rows, so the header stays and can be clicked; the empty message is
        // then put over the list area.
        PluginsTabTable::draw (g, contentBounds(), list, shownRows, firstRow, mouse, hoveredColumn, column, direction, tiles,
                               presetHints, makerHints);
        if (shownRows.empty() && empty.isNotEmpty())
        {
            const bool trackActive = direction != PluginsTabSortDirection::none && column == PluginsTabColumn::track;
            g.setColour (trackActive ? Palette::text : Palette::textMuted);
            g.setFont (TonvikLookAndFeel::font (10.0f, true));
            g.drawText (empty, list, juce::Justification::centred, true);
        }
    }
    else if (shownRows.empty())
    {
        if (empty.isNotEmpty())
        {
            g.setColour (Palette::textSecondary);
            g.setFont (labelFont);
            g.drawText (empty, list, juce::Justification::centred, true);
        }
    }
    else
    {
        PluginsTabTable::drawByTrack (g, shownRows, list, firstRow, mouse, tiles, presetHints);
    }
}
