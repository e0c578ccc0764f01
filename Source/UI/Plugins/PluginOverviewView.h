#pragma once

#include "Plugins/Catalogue/PluginOverviewRow.h"
#include "UI/Plugins/PluginActiveFilters.h"
#include "UI/Plugins/PluginColumnFilterBox.h"
#include "UI/Plugins/PluginOverviewChips.h"
#include "UI/Plugins/PluginOverviewFilters.h"
#include "UI/Plugins/PluginOverviewTable.h"
#include "UI/Plugins/PluginSheetView.h"
#include "UI/Plugins/PluginTypeButton.h"
#include "UI/Plugins/PluginTypeMenu.h"
#include "UI/Widgets/SearchField.h"
#include "UI/Widgets/TonvikButton.h"
#include "UI/Widgets/VerticalResizer.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <vector>

/** The Plugins main tab: every plugin used in the library with a search, status chips, a type
    menu, column filters shown as cards, the sortable table and the sheet of the selected
    plugin at the right, a note while a library update runs and a status line with "Rescan
    plugins" and "Export list...". The controller feeds it with `setState`, restores its
    filters, layout and sheet width and answers its callbacks; the view keeps no library
    logic. Message thread only. */
class PluginOverviewView : public juce::Component
{
public:
    /** Type filter key of the plugins without a known type. */
    static constexpr const char* unknownTypeKey = "unknown";
    /** The sheet's least width once the user chose one; 0 means automatic. */
    static constexpr int leastSheetWidth = 280;

    PluginOverviewView();
    ~PluginOverviewView() override;

    std::function<void()> onShowUpdateDetails;
    std::function<void (const juce::String& key)> onFindClips;
    std::function<void (const juce::String& key)> onExportProjectList;
    std::function<void()> onExportList;
    std::function<void (const juce::StringArray& files)> onShowPluginFile;
    std::function<void()> onRescan;
    /** Held for the controller's sound previews; the view never calls it. */
    std::function<void (const juce::String& path)> onOpenProject;
    std::function<void (const juce::String& text)> onSearchCommitted;
    std::function<void()> onClearRecentSearches;
    std::function<void (const juce::String& text)> onSheetSearchCommitted;
    std::function<void()> onClearSheetSearches;
    /** The plugin shown in the sheet changed; empty for none (also while counting). */
    std::function<void (const juce::String& key)> onSelectionChanged;
    /** A drag of the sheet's edge ended. */
    std::function<void (int width)> onSheetWidthChanged;
    /** The filters as the text stored in "plugin_overview_filters". */
    std::function<void (const juce::String& text)> onFiltersChanged;
    std::function<void (const juce::String& layout)> onTableLayoutChanged;

    void setState (PluginOverviewState);
    void applyFilter();
    bool matchesSearch (const PluginOverviewRow&) const;
    bool matchesFilter (const PluginOverviewRow&) const;
    /** Rows of the state (shown or not) of a type key. */
    int typeCount (const juce::String& key) const;
    void setTypeFilter (const juce::String& key);
    /** After any filter change: table, cards, layout, and the report of the filters. */
    void filterChanged();
    /** Applies a stored filters text; an unreadable one leaves the defaults. */
    void restoreFilters (const juce::String& text);
    void showSelected();
    /** Hands the sheet the selected row and reports a changed selection once. */
    void updateSheet();
    /** "COUNT plugins in COUNT2 projects", "SHOWN of TOTAL plugins shown" with a filter, empty
        while counting. */
    juce::String statusText() const;
    /** Missing and partly installed plugins among all rows. */
    int missingCount() const;
    void focusSearch();
    void setRecentSearches (juce::StringArray);
    /** All rows, filtered out or not, in the table's order. */
    std::vector<PluginOverviewRow> allRowsForExport() const;

    void setLibraryUpdateRunning (bool running);
    /** Below 1 automatic, else at least 280. */
    void setSheetWidth (int width);
    int barHeightForWidth (int width) const;

    void showColumnFilter (int columnId, juce::Rectangle<int> screenArea);
    /** The box of a column as `showColumnFilter` would open it, not shown. */
    std::unique_ptr<PluginColumnFilterBox> makeColumnFilterBox (int columnId);
    void recountColumnFilterBox (int columnId, PluginColumnFilterBox&);
    void updateActiveFilters();
    /** A card's key, or "__all__" for every filter. */
    void removeActiveFilter (const juce::String& key);
    void showTypeMenu();
    /** The type menu as `showTypeMenu` would open it, not shown. */
    std::unique_ptr<PluginTypeMenu> makeTypeMenu();

    const PluginOverviewState& shownState() const noexcept { return state; }
    const PluginOverviewFilters& currentFilters() const noexcept { return filters; }
    const juce::String& selectedPluginKey() const noexcept { return selectedKey; }
    const juce::String& typeFilterKey() const noexcept { return typeKey; }
    int chosenSheetWidth() const noexcept { return sheetWidth; }
    bool isLibraryUpdateRunning() const noexcept { return libraryUpdateRunning; }

    SearchField& search() noexcept { return searchField; }
    PluginTypeButton& typeFilterButton() noexcept { return typeButton; }
    PluginOverviewChips& statusChips() noexcept { return chips; }
    PluginActiveFilters& filterCards() noexcept { return activeFilters; }
    PluginOverviewTable& overviewTable() noexcept { return table; }
    PluginSheetView& pluginSheet() noexcept { return sheet; }
    VerticalResizer& sheetEdge() noexcept { return sheetResizer; }
    TonvikButton& rescanAction() noexcept { return rescanButton; }
    TonvikButton& exportAction() noexcept { return exportButton; }
    TonvikButton& detailsAction() noexcept { return detailsButton; }
    juce::Rectangle<int> barBounds() const noexcept { return barArea; }
    juce::Rectangle<int> statusBounds() const noexcept { return statusArea; }
    juce::Rectangle<int> topRowBounds() const noexcept { return topRowArea; }
    juce::Rectangle<int> chipsBounds() const noexcept { return chipsArea; }
    juce::Rectangle<int> noteBounds() const noexcept { return noteArea; }
    /** Where the status text and the missing count are painted. */
    juce::Rectangle<int> statusTextBounds() const;
    /** "COUNT missing" when it is painted, else empty. */
    juce::String missingText() const;

    void paint (juce::Graphics&) override;
    void resized() override;

private:
    void applyColumnOption (int columnId, const juce::String& key, PluginColumnFilterBox* box);
    void applyYearRange (int columnId, std::optional<int> from, std::optional<int> to, PluginColumnFilterBox* box);
    void dragSheetEdge (int distance);
    void launchCallOut (std::unique_ptr<juce::Component> content, juce::Rectangle<int> screenArea);
    /** Counts of the column's option keys under all other filters and the search, in one
        pass over the rows; makers are counted under every maker key the rows have. */
    std::map<juce::String, int> optionCounts (int columnId, const juce::StringArray& keys) const;

    PluginOverviewState state;
    juce::String selectedKey;
    SearchField searchField;
    PluginTypeButton typeButton;
    juce::String typeKey;
    PluginOverviewChips chips;
    PluginActiveFilters activeFilters;
    PluginOverviewFilters filters;
    PluginOverviewTable table;
    PluginSheetView sheet;
    VerticalResizer sheetResizer;
    juce::String announcedKey;
    int sheetWidth = 0;
    TonvikButton rescanButton, exportButton;
    juce::Rectangle<int> barArea, statusArea, topRowArea, chipsArea, noteArea;
    TonvikButton detailsButton;
    bool libraryUpdateRunning = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PluginOverviewView)
};
