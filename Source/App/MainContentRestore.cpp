/*
 * Brings back the stored view state at start: tabs, widths, filters, searches and table layouts,
 * and then the project that was open last. Texts from the settings go through StoredViewState, or
 * straight to a view that reads its own format. restoreState() only remembers the last project's
 * uid; restoreLastProject() opens it, and so must run after restoreState() and once projectIdByUid
 * is filled.
 */
#include "App/MainContent.h"

#include "App/Library/LibraryFeature.h"
#include "App/Plugins/PluginsFeature.h"
#include "App/FilterStudio/StudioFeature.h"
#include "App/StoredViewState.h"

void MainContent::restoreState()
{
    // Layout callbacks check this flag before they write to the settings. It has to be cleared on
    // every way out: an early return added below would stop later layout changes from being
    // stored.
    restoring = true;

    std::vector<juce::String> sectionOrder;
    for (const auto& piece : StoredViewState::pieces (settings.readText ("library_section_order")))
        sectionOrder.push_back (piece);
    libraryView.projectTree().setSectionOrder (sectionOrder);

    // A reference, so the sections, folders and filter set below go straight into the list's own
    // navigation state.
    auto& navigation = libraryList->navigation();
    navigation.openSections = StoredViewState::openSections (settings.readText ("library_section_state"));

    for (const auto& folder : StoredViewState::expandedFolders (settings.readText ("library_expanded_folders")))
        navigation.expandedFolders[folder] = true;

    libraryList->restoreRecentSearches (StoredViewState::recentSearches (settings.readText ("recent_searches")));
    // The studio's searches are kept in the feature and also handed to the search field, so both
    // start with the same list.
    filterStudio->studioRecentSearches = StoredViewState::recentSearches (settings.readText ("studio_recent_searches"));
    studioView.searchField().setRecentSearches (filterStudio->studioRecentSearches);

    tabs.setSelectedTab (StoredViewState::number (settings.readText ("main_tab"), 0, 3, 0));
    libraryView.setTreeWidth (StoredViewState::number (settings.readText ("library_tree_width"), 160, 1000, 250));

    for (const auto& daw : StoredViewState::pieces (settings.readText ("library_daw_filter")))
        navigation.dawFilter.insert (daw);

    studioView.setFilterWidth (StoredViewState::number (settings.readText ("filter_studio_filter_width"), 190, 500, 250));
    studioView.setFilterOpen (StoredViewState::flag (settings.readText ("filter_studio_filter_open")));
    dnaView.setFilterWidth (StoredViewState::number (settings.readText ("music_dna_filter_width"), 190, 420, 250));

    filterStudio->restoreStudioState();

    libraryView.projectDetail().arrangementView().setDetailOpen (
        StoredViewState::flag (settings.readText ("arrangement_detail_open")));
    studioView.setDockWidth (StoredViewState::number (settings.readText ("filter_studio_dock_width"), 260, 520, 300));
    pluginView.setSheetWidth (StoredViewState::number (settings.readText ("plugin_overview_sheet_width"), 0, 4000, 0));

    // Without a readable stored position the window's place is left alone.
    if (const auto position = StoredViewState::point (settings.readText ("plugin_look_window_pos")))
        plugins->restoreLookWindowPosition (*position);

    // An empty text means no layout was ever stored, and the table keeps its default one. The
    // second argument is true only while the marker is not yet "1", so it must be read before the
    // marker is written below. The marker is written even without a stored layout, so that a
    // layout saved later is not moved.
    const auto pluginHeader = settings.readText ("plugin_overview_table_header");
    if (pluginHeader.isNotEmpty())
        pluginView.overviewTable().restoreLayout (pluginHeader, settings.readText ("plugin_overview_status_moved") != "1");
    // A layout saved before the status column moved is moved once; later ones are kept.
    settings.writeText ("plugin_overview_status_moved", "1");

    pluginView.restoreFilters (settings.readText ("plugin_overview_filters"));
    pluginView.pluginSheet().soundList.setAllOpen (StoredViewState::flag (settings.readText ("plugin_overview_sheet_open")));

    auto& table = libraryView.projectTable();
    if (const auto header = settings.readText ("project_table_header"); header.isNotEmpty())
        table.restoreLayout (header);
    // The layout comes first because it can change the sort column. The list then takes over the
    // table's sort, but only for a column it can sort by; otherwise it keeps its own.
    if (ProjectListModel::isSortable (table.sortColumn()))
    {
        libraryList->setTableSort (table.sortColumn(), table.sortAscending());
    }

    auto& page = libraryView.projectDetail();
    if (const auto text = settings.readText ("samples_table_header"); text.isNotEmpty())
        page.samplesView().restoreLayout (text);
    if (const auto text = settings.readText ("clips_table_header"); text.isNotEmpty())
        page.clipsView().restoreLayout (text);
    if (const auto text = settings.readText ("findings_table_header"); text.isNotEmpty())
        page.findingsView().restoreLayout (text);

    lastProjectUid = settings.readText ("last_project_uid");

    // Cleared only after the last layout is applied; from here on the user's changes are stored.
    restoring = false;
}

void MainContent::restoreLastProject()
{
    if (lastProjectUid.isEmpty())
        return;
    // A project can have left the library since the last run. Its uid is then logged, nothing is
    // opened, and lastProjectUid keeps its value.
    if (projectIdByUid.count (lastProjectUid) > 0)
    {
        openProject (lastProjectUid);
        // It was opened from no list of the library: back leads to its own folder.
        libraryList->returnToProjectsFolder (lastProjectUid);
    }
    else
        juce::Logger::writeToLog ("Setting | last_project_uid no longer in the library | " + lastProjectUid);
}
