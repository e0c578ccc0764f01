/*
 * Filters the plugin rows by the stored filters and the search text, hands the matching copies to
 * the table, and keeps the sheet on the selected key. New data enters through `setState`; changes
 * from the chips and the type menu go through `filterChanged`, which refilters, rebuilds the cards
 * and reports the filters as text. Both rely on `applyFilter`, which moves the selection to the
 * first shown row once the selected one is filtered out. `selectedKey` ties table and sheet
 * together, and `updateSheet` reports it outwards when it changes.
 */
#include "UI/Plugins/PluginOverviewView.h"

#include "UI/Plugins/PluginSubtypes.h"
#include "ViewModel/CountedText.h"
#include "ViewModel/PlaceholderText.h"
#include "ViewModel/ShownNumber.h"

#include <algorithm>

PluginOverviewView::PluginOverviewView()
    : searchField (TRANS ("Search plugin or maker")),
      rescanButton (TRANS ("Rescan plugins"), TonvikButton::Tier::Secondary),
      exportButton (TRANS ("Export list..."), TonvikButton::Tier::Secondary),
      detailsButton (TRANS ("Show details"), TonvikButton::Tier::Quiet)
{
    setTitle (TRANS ("Plugins"));

    // The search text is not part of `filters`, so typing refilters the table but neither touches
    // the cards nor reports the filters.
    searchField.onSearch = [this] (const juce::String&)
    {
        applyFilter();
        repaint();
    };
    searchField.onCommit = [this] (const juce::String& text)
    {
        applyFilter();
        if (onSearchCommitted)
            onSearchCommitted (text);
    };
    searchField.onClearRecent = [this]
    {
        if (onClearRecentSearches)
            onClearRecentSearches();
    };
    // The selection must be copied into `filters` first, because `filterChanged` matches and
    // reports from there.
    chips.onChange = [this]
    {
        filters.statuses = chips.selected();
        filterChanged();
    };
    activeFilters.onRemove = [this] (const juce::String& key) { removeActiveFilter (key); };
    typeButton.onClick = [this] { showTypeMenu(); };

    // The table reports only clicks here, not `selectKey`, so code that selects by key has to call
    // `updateSheet` itself.
    table.onSelect = [this] (const juce::String& key)
    {
        selectedKey = key;
        updateSheet();
    };
    table.onLayoutChanged = [this] (const juce::String& layout)
    {
        if (onTableLayoutChanged)
            onTableLayoutChanged (layout);
    };
    table.onFilterButton = [this] (int columnId, juce::Rectangle<int> area) { showColumnFilter (columnId, area); };
    table.setFilterColumns ({ PluginOverviewTable::makerColumn, PluginOverviewTable::formatColumn, PluginOverviewTable::projectsColumn,
                              PluginOverviewTable::newestColumn, PluginOverviewTable::installedColumn });

    sheetResizer.onDrag = [this] (int distance) { dragSheetEdge (distance); };
    sheetResizer.onDragEnd = [this]
    {
        if (onSheetWidthChanged)
            onSheetWidthChanged (sheetWidth);
    };

    // The sheet's requests are passed on to the view's own callbacks. Each is tested when it
    // fires, since the owner sets them after construction and calling an empty `std::function`
    // throws.
    sheet.onSearchCommitted = [this] (const juce::String& text)
    {
        if (onSheetSearchCommitted)
            onSheetSearchCommitted (text);
    };
    sheet.onClearRecentSearches = [this]
    {
        if (onClearSheetSearches)
            onClearSheetSearches();
    };
    sheet.onFindClips = [this] (const juce::String& key)
    {
        if (onFindClips)
            onFindClips (key);
    };
    sheet.onExportProjectList = [this] (const juce::String& key)
    {
        if (onExportProjectList)
            onExportProjectList (key);
    };
    sheet.onShowPluginFile = [this] (const juce::StringArray& files)
    {
        if (onShowPluginFile)
            onShowPluginFile (files);
    };

    rescanButton.onClick = [this]
    {
        if (onRescan)
            onRescan();
    };
    exportButton.onClick = [this]
    {
        if (onExportList)
            onExportList();
    };
    detailsButton.onClick = [this]
    {
        if (onShowUpdateDetails)
            onShowUpdateDetails();
    };
    detailsButton.setNarrow (true);
    // Stays off until `applyFilter` finds rows in a state that is no longer counting.
    exportButton.setEnabled (false);

    addAndMakeVisible (sheetResizer);
    addAndMakeVisible (searchField);
    addAndMakeVisible (chips);
    addAndMakeVisible (activeFilters);
    addAndMakeVisible (typeButton);
    addAndMakeVisible (table);
    addAndMakeVisible (sheet);
    addAndMakeVisible (rescanButton);
    addAndMakeVisible (exportButton);
    addChildComponent (detailsButton);
}

PluginOverviewView::~PluginOverviewView() = default;

// A selection survives new data only if its key is still among the rows and passes the filters.
void PluginOverviewView::setState (PluginOverviewState newState)
{
    state.counting = newState.counting;
    state.message = newState.message;
    state.libraryProjectCount = newState.libraryProjectCount;
    state.rows = std::move (newState.rows);

    // Slot 0 counts every row and slots 1 to 5 split the same rows by status, ignoring filters and
    // search. Ten rows with 7 installed, 2 missing and 1 unknown give 10, 7, 2, 0, 0, 1.
    std::array<int, PluginOverviewChips::chipCount> counts {};
    bool selectionPresent = false;
    for (const auto& row : state.rows)
    {
        ++counts[0];
        switch (row.status)
        {
            case PluginOverviewStatus::installed: ++counts[1]; break;
            case PluginOverviewStatus::missing: ++counts[2]; break;
            case PluginOverviewStatus::partly: ++counts[3]; break;
            case PluginOverviewStatus::otherFormat: ++counts[4]; break;
            case PluginOverviewStatus::unknown:
            default: ++counts[5]; break;
        }
        selectionPresent = selectionPresent || row.key == selectedKey;
    }
    chips.setCounts (counts);
    chips.setSelected (filters.statuses);

    if (! selectionPresent)
        selectedKey.clear();
    // A type no plugin has any more would hide everything; while counting the rows may be incomplete.
    if (! state.counting && ! state.rows.empty() && typeKey.isNotEmpty() && typeCount (typeKey) == 0)
        setTypeFilter ({});

    applyFilter();
    updateActiveFilters();
    if (selectedKey.isEmpty())
        selectedKey = table.keyInRow (0);
    // `applyFilter` selects in the table only when the selection had to move, so a key that stayed
    // is selected again here.
    table.selectKey (selectedKey);
    // Needed even for an unchanged key, because the row behind it may carry new data.
    updateSheet();
    resized();
    repaint();
}

// The trimmed text must occur as one piece in the name or the maker, ignoring case: " verb " finds
// "Room Reverb". An empty text matches every row.
bool PluginOverviewView::matchesSearch (const PluginOverviewRow& row) const
{
    const auto query = searchField.getText().trim();
    return query.isEmpty() || row.name.containsIgnoreCase (query) || row.maker.containsIgnoreCase (query);
}

bool PluginOverviewView::matchesFilter (const PluginOverviewRow& row) const
{
    return pluginMatchesFilters (row, filters, PluginColumnFilter::none);
}

void PluginOverviewView::applyFilter()
{
    std::vector<PluginOverviewRow> shown;
    if (! state.counting)
        for (const auto& row : state.rows)
            if (matchesFilter (row) && matchesSearch (row))
                shown.push_back (row);

    // Counting comes before the state's own message, and that before the hint for an empty
    // library. Rows that are merely filtered out give an empty message.
    const auto message = state.counting           ? TRANS ("Counting plugins...")
                       : state.message.isNotEmpty() ? state.message
                       : state.rows.empty()         ? TRANS ("No plugins found. Add projects in the Project library.")
                                                    : juce::String();
    table.setEmptyMessage (message);
    table.setRows (std::move (shown));
    // Depends on all rows, not the shown ones, because the export ignores the filters.
    exportButton.setEnabled (! state.counting && ! state.rows.empty());

    const auto& rows = table.shownRows();
    const bool shownStill = std::any_of (rows.begin(), rows.end(), [this] (const PluginOverviewRow& row) { return row.key == selectedKey; });
    // With no rows shown, as while counting, `keyInRow` returns an empty key and the selection
    // becomes empty too.
    if (! shownStill)
    {
        selectedKey = table.keyInRow (0);
        table.selectKey (selectedKey);
        updateSheet();
    }
}

// A row can count under several keys: an instrument with subtype "synth" counts for both
// "role:instrument" and "synth".
int PluginOverviewView::typeCount (const juce::String& key) const
{
    return (int) std::count_if (state.rows.begin(), state.rows.end(), [&key] (const PluginOverviewRow& row)
    {
        if (key == "role:instrument")
            return row.isInstrument;
        if (key == "role:effect")
            return row.isEffect;
        if (key == unknownTypeKey)
            return row.subtype.isEmpty();
        return row.subtype == key;
    });
}

void PluginOverviewView::setTypeFilter (const juce::String& key)
{
    // `typeKey` and `filters.type` must stay equal: `setState` checks the first for a vanished
    // type, while matching uses the second.
    typeKey = key;
    filters.type = key;
    const auto label = key.isEmpty()              ? juce::String()
                     : key == unknownTypeKey      ? TRANS ("Type not known")
                     : key == "role:instrument"   ? TRANS ("Instruments")
                     : key == "role:effect"       ? TRANS ("Effects")
                                                  : PluginSubtypes::label (key);
    typeButton.setSelection (label);
    resized();
    filterChanged();
}

void PluginOverviewView::filterChanged()
{
    applyFilter();
    updateActiveFilters();
    resized();
    repaint();
    // Reported last, so the callback finds table and cards already up to date.
    if (onFiltersChanged)
        onFiltersChanged (pluginOverviewFiltersToText (filters));
}

void PluginOverviewView::restoreFilters (const juce::String& text)
{
    pluginOverviewFiltersFromText (text, filters);
    chips.setSelected (filters.statuses);
    // Also refilters and reports through `filterChanged`, so restoring needs no further call.
    setTypeFilter (filters.type);
}

void PluginOverviewView::showSelected()
{
    table.selectKey (selectedKey);
    updateSheet();
}

void PluginOverviewView::updateSheet()
{
    // Points into `state.rows`, so it holds only until the next `setState` replaces them.
    const PluginOverviewRow* found = nullptr;
    for (const auto& row : state.rows)
        if (row.key == selectedKey)
            found = &row;
    sheet.setRow (found, state.counting);

    const auto announce = state.counting || found == nullptr ? juce::String() : found->key;
    if (announce != announcedKey)
    {
        // Stored before the callback, so a nested `updateSheet` for the same key does not report
        // again.
        announcedKey = announce;
        if (onSelectionChanged)
            onSelectionChanged (announce);
    }
}

juce::String PluginOverviewView::statusText() const
{
    if (state.counting)
        return {};
    const auto total = (std::int64_t) state.rows.size();
    // Search text alone does not count as a filter here. With 120 rows and a filter leaving 8, the
    // text is "8 of 120 plugins shown".
    if (filters.hasAny())
        return withPlaceholders (TRANS ("SHOWN of TOTAL plugins shown"),
                                 { { "SHOWN", ShownNumber::count ((std::int64_t) table.shownRows().size()) }, { "TOTAL", ShownNumber::count (total) } });
    const CountedText::Pairs texts ("1 plugin in 1 project", "1 plugin in COUNT2 projects", "COUNT plugins in 1 project",
                                    "COUNT plugins in COUNT2 projects");
    return withPlaceholders (texts.of (total, state.libraryProjectCount), { { "COUNT", ShownNumber::count (total) },
                                                                            { "COUNT2", ShownNumber::count (state.libraryProjectCount) } });
}

// Partly installed plugins count too, so 2 missing and 1 partly give 3, while the chip counts keep
// them apart.
int PluginOverviewView::missingCount() const
{
    return (int) std::count_if (state.rows.begin(), state.rows.end(), [] (const PluginOverviewRow& row)
                                { return row.status == PluginOverviewStatus::missing || row.status == PluginOverviewStatus::partly; });
}

void PluginOverviewView::focusSearch()
{
    auto& editor = searchField.getEditor();
    editor.grabKeyboardFocus();
    // With the old text selected, typing replaces it.
    editor.selectAll();
}

void PluginOverviewView::setRecentSearches (juce::StringArray searches)
{
    searchField.setRecentSearches (searches);
}

std::vector<PluginOverviewRow> PluginOverviewView::allRowsForExport() const
{
    // Sorts a copy, leaving the order of `state.rows` as it was.
    auto rows = state.rows;
    table.sortRowsForExport (rows);
    return rows;
}
