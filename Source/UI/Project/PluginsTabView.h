#pragma once

#include "UI/Project/PluginsTabList.h"
#include "UI/Project/PluginsTabTable.h"
#include "UI/Widgets/TonvikButton.h"
#include "UI/Widgets/TonvikToggle.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

/** The vertical scroll bar of the Plugins tab's list, counted in rows. */
class PluginsTabScroll : public juce::ScrollBar,
                         private juce::ScrollBar::Listener
{
public:
    PluginsTabScroll();
    ~PluginsTabScroll() override;

    /** Called with the first visible row after the user moved the bar. */
    std::function<void (int)> onScroll;

    /** Sets the range without telling onScroll. */
    void sync (int total, int visible, int first);

private:
    void scrollBarMoved (juce::ScrollBar*, double newRangeStart) override;
};

class PluginsTabView;

/** Where the Plugins tab's parts go for its size. */
struct PluginsTabLayout
{
    static void resized (PluginsTabView&);
    /** Rows of the list: "By plugin" one per shown row; "By track" one per line of each known
        track's chain at the list's width plus one per device on no known track. */
    static int totalRows (const PluginsTabView&);
    /** Places the scroll bar, clamps the first row and synchronises the bar. */
    static void syncScroll (PluginsTabView&);
    /** The text width in the framework's default 12 px font, rounded, plus 28, clamped. */
    static int buttonWidth (const juce::String& text, int minimum, int maximum);
};

/** The Plugins tab of the project page: the open project's plugins and DAW devices "By track"
    (a chain of tiles per track) or "By plugin" (a sortable table), with filter switches, a line
    of counts, a rescan button and copy and export buttons. Every action leaves through an
    on... callback. Message thread only. */
class PluginsTabView : public juce::Component,
                       public juce::TooltipClient,
                       private juce::Timer
{
public:
    PluginsTabView();
    ~PluginsTabView() override;

    /** Asks for a check of the installed plugins; force also when a result is held. */
    std::function<void (bool force)> onScanRequest;
    /** Shows a plugin's installed files. */
    std::function<void (const juce::StringArray& paths)> onRevealFiles;
    std::function<void (const PluginListExport&)> onOpenWebPage;
    std::function<void (const PluginListExport&)> onOpenTextFile;

    /** Takes the rows and counts and starts again sorted by Status ascending at the top. */
    void setData (const PluginsTabData&);
    /** The project name and DAW label that copies and exports of the list name. */
    void setProjectInfo (const juce::String& projectName, const juce::String& dawLabel);
    /** While scanning the rescan button waits; a finished check records its time and count. */
    void setScanning (bool scanning, int installedCount);

    const PluginsTabData& data() const noexcept { return tabData; }
    const juce::String& projectName() const noexcept { return project; }
    const juce::String& dawName() const noexcept { return daw; }

    /** The rows as the switches, mode and sort show them. */
    std::vector<PluginRowView> visibleRows() const;
    juce::String copyText() const;
    PluginListExport makeExportData() const;

    /** The same column cycles ascending, descending, none; another starts ascending. */
    void sortByColumn (int column);
    PluginsTabColumn sortColumn() const noexcept { return column; }
    PluginsTabSortDirection sortDirection() const noexcept { return direction; }

    /** "By plugin" (true) or "By track". */
    void setByPlugin (bool);
    bool isByPlugin() const noexcept { return mode == 1; }

    /** The header column under the point in "By plugin" mode, else -1. */
    int headerColumnAt (juce::Point<int>) const;
    /** The first drawn tile under the point whose row has installed files, inside the list. */
    const PluginsTabTable::Tile* revealableTileAt (juce::Point<int>, juce::Rectangle<int>* outArea = nullptr) const;
    void revealAt (juce::Point<int>);
    juce::String tooltipAt (juce::Point<int>) const;

    juce::Rectangle<int> contentBounds() const;
    juce::Rectangle<int> listBounds() const;
    int rowHeight() const noexcept;
    int firstVisibleRow() const noexcept { return firstRow; }
    int visibleRowCount() const;

    /** The drawn tiles of the last paint, and their parts. */
    const PluginsTabTable::Tiles& drawnTiles() const noexcept { return tiles; }
    juce::Rectangle<int> tileBounds (int tile) const;
    juce::Rectangle<int> tileTagBounds (int tile) const;
    juce::Rectangle<int> tileFolderBounds (int tile) const;
    juce::Rectangle<int> tileNameBounds (int tile) const;

    juce::String countText() const;
    /** "No missing plugins found" when "Only missing" leaves nothing and no state is unknown. */
    juce::String emptyMissingText() const;
    juce::Rectangle<int> countTextArea() const noexcept { return countArea; }
    juce::Rectangle<int> onlyMissingLabelArea() const noexcept { return onlyMissingLabel; }
    juce::Rectangle<int> dawDevicesLabelArea() const noexcept { return dawDevicesLabel; }

    TonvikButton& byTrackButton() noexcept { return byTrack; }
    TonvikButton& byPluginButton() noexcept { return byPlugin; }
    TonvikToggle& onlyMissingSwitch() noexcept { return onlyMissing; }
    TonvikToggle& dawDevicesSwitch() noexcept { return dawDevices; }
    juce::TextButton& copyButton() noexcept { return copy; }
    juce::TextButton& rescanButton() noexcept { return rescan; }
    juce::TextButton& webPageButton() noexcept { return webPage; }
    juce::TextButton& textFileButton() noexcept { return textFile; }
    PluginsTabScroll& scrollBar() noexcept { return scroll; }

    void mouseMove (const juce::MouseEvent&) override;
    void mouseExit (const juce::MouseEvent&) override;
    void mouseUp (const juce::MouseEvent&) override;
    void mouseWheelMove (const juce::MouseEvent&, const juce::MouseWheelDetails&) override;
    void visibilityChanged() override;
    juce::MouseCursor getMouseCursor() override;
    void paint (juce::Graphics&) override;
    void resized() override;
    juce::String getTooltip() override;

    static constexpr int copiedMs = 2000;

private:
    friend struct PluginsTabLayout;
    void timerCallback() override;
    void refreshRows();
    void updateRescanTooltip();
    void applyButtonRules();
    void copyToClipboard();

    PluginsTabData tabData;
    std::vector<PluginRowView> shownRows;
    int mode = 0;
    PluginsTabColumn column = PluginsTabColumn::status;
    PluginsTabSortDirection direction = PluginsTabSortDirection::ascending;
    int hoveredColumn = -1, firstRow = 0;
    juce::String lastCopied, checkTime, project, daw;
    int installedPluginCount = 0;
    bool scanning = false;

    juce::Rectangle<int> onlyMissingLabel, dawDevicesLabel, countArea;
    int contentTop = 0;
    PluginsTabTable::Tiles tiles;
    PluginsTabTable::Hints presetHints, makerHints;
    juce::Rectangle<int> hoveredTile;

    TonvikButton byTrack, byPlugin;
    TonvikToggle onlyMissing, dawDevices;
    juce::TextButton copy, rescan, webPage, textFile;
    PluginsTabScroll scroll;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PluginsTabView)
};
