#pragma once

#include "App/Library/LibraryNavigation.h"
#include "App/Library/LibrarySection.h"
#include "App/Library/ProjectIdsByUid.h"
#include "App/Library/SearchTiming.h"
#include "App/Project/ProjectMenus.h"
#include "Library/Writing/WriteQueue.h"
#include "Plugins/Catalogue/PluginFilter.h"
#include "ViewModel/ProjectRowView.h"

#include <juce_core/juce_core.h>

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <unordered_map>
#include <vector>

class AppConfig;
class FilterStudioView;
class LibraryView;
class ProjectListModel;
class ScanQueue;
class TonvikLibrary;
class TonvikTabBar;
struct PluginCountTables;

namespace tonvik
{
struct InstalledPluginScan;
} // namespace tonvik

namespace TonvikQueries
{
struct ProjectRow;
} // namespace TonvikQueries

/** The project library's list and tree: the list load with its MIDI counts, version groups
    and search tables, the rows the table shows through the section, folder, DAW, plugin and
    search filters, the tree and its sections, the removed list, favourites, the way back from
    a project page, and the remembered searches. Message thread only. */
class LibraryFeature
{
public:
    /** The state the restore and the row computation read; tests set it directly. */
    struct Navigation
    {
        /** The folder the table lists; empty for a section. */
        juce::File currentFolder;
        juce::File selectedFolder;
        LibrarySection section = LibrarySection::All;
        /** Sections of the tree that are unfolded. */
        std::set<juce::String> openSections { "recent", "favorites", "folders" };
        /** Folder path to unfolded. */
        std::map<juce::String, bool> expandedFolders;
        /** DAW keys of the DAW chips; empty shows every DAW. */
        std::set<juce::String> dawFilter;
    };

    /** What the library list asks of the rest of the program. */
    struct Hooks
    {
        std::function<bool()> tourRunning;
        std::function<void()> skipTour;
        /** The saved view state is being restored: view settings are not stored. */
        std::function<bool()> restoring;
        /** A list load starts: the plugin counts of the old list are dropped. */
        std::function<void()> dropPluginCounts;
        /** A list load starts: the masters are looked up again and a shown studio reloads. */
        std::function<void()> listLoading;
        /** The rows a list load read; `removed` for the removed projects. */
        std::function<void (const std::vector<TonvikQueries::ProjectRow>& rows, bool removed)> projectsRead;
        std::function<void()> refreshPluginCounts;
        /** After a list load: the open project's master follows; true while its look-ups run. */
        std::function<bool()> refreshOpenMaster;
        std::function<const PluginCountTables&()> pluginCounts;
        /** The installed-plugin scan; empty until the first one landed. */
        std::function<const std::optional<tonvik::InstalledPluginScan>&()> pluginScan;
        std::function<void (bool force)> requestPluginScan;
        std::function<void (const juce::String& key, int n)> countUsage;
        std::function<void (const juce::String& uid, const juce::String& folder, const std::vector<juce::String>& uids)>
            showExport;
        std::function<void (const juce::String& uid)> openProject;
        /** No export runs; the section menu's Export is offered only then. */
        std::function<bool()> exportIdle;
        /** Exports the projects chosen in a menu. */
        std::function<void (const std::vector<juce::String>& uids)> exportFromMenu;
        /** Null until the queue is made. */
        std::function<ScanQueue*()> scanQueue;
        std::function<void (const juce::File& folder, bool readUnchanged, bool includeRemoved)> startScan;
        std::function<void()> cancelScan;
        /** What belongs to the project page stops when the table shows again. */
        std::function<void()> stopClipPluginPreview;
        std::function<void()> stopArrangement;
        std::function<void()> closeTrackDrag;
        /** The clip and sample players and the arrangement stop. */
        std::function<void()> stopPlayers;
        /** Posts a job of the user's own data (see MainContent::postUserData). */
        std::function<void (WriteQueue::Job, WriteQueue::Completion, bool refreshStatistics)> postUserData;
        /** The rows the table is about to show; a preview of a row not among them stops. */
        std::function<void (const std::vector<ProjectRowView>& rows)> tableRowsChanging;
        std::function<void (int tab)> showTab;
        std::function<juce::StringArray&()> studioRecentSearches;
        std::function<void()> repaint;
    };

    /** projectIdByUid is filled by every list load; the other features read it. */
    LibraryFeature (TonvikLibrary& library, AppConfig& settings, LibraryView& view, FilterStudioView& studioView,
                    TonvikTabBar& tabs, ProjectListModel& projectList, ProjectIdsByUid& projectIdByUid,
                    Hooks hooks);
    ~LibraryFeature();

    /** Drops the waiting MIDI count and version jobs, asks the running ones to stop and
        waits up to `waitMs` for each (0: returns at once). */
    void stop (int waitMs = 5000);

    //==============================================================================
    // The list load, counts and versions

    /** Reads the project list into the model and the views and starts the plugin count, MIDI
        count and version grouping jobs; false when the list could not be read. */
    bool loadProjects();
    /** Prepares the search tables once per list load; false while that fails. */
    bool ensureProjectSearch();
    /** The library's content changed: the search tables are prepared again when next used. */
    void forgetProjectSearch() noexcept { projectSearchReady = false; }
    void refreshProjectMidiCounts();
    void refreshProjectVersions();
    /** The one way rows reach the project table; a non-empty uid is selected and shown. */
    void showTableRows (const juce::String& uid);
    void setVersionGroupOpen (std::int64_t groupId, bool open);
    /** The project id of a listed uid; -1 for none. */
    std::int64_t listedProjectId (const juce::String& uid) const;
    /** The uid of a listed project id; empty for none. */
    juce::String listedProjectUid (std::int64_t projectId) const;

    int sortColumn() const noexcept { return tableSortColumn; }
    bool sortAscending() const noexcept { return tableSortAscending; }
    /** The table's sort as restored; the list sorts by it at its next load. */
    void setTableSort (int column, bool ascending) noexcept;

    //==============================================================================
    // Displayed rows, the plugin filter and search memory

    /** The project table's rows of the current section or folder, narrowed by the DAW filter
        and the search (not by the plugin filter), with locations relative to the folder they
        are listed under. */
    std::vector<ProjectRowView> displayedRowsWithoutPluginFilter();
    /** The rows the table shows before version grouping: every filter, the plugin filter
        last; keeps the plugin filter popup and button current. */
    std::vector<ProjectRowView> displayedRows();
    /** Fills the plugin filter popup from rows that passed every other filter. */
    void refreshPluginFilterSection (const std::vector<ProjectRowView>& rows);
    tonvik::ProjectPluginFilterState& pluginFilterState() noexcept { return pluginFilter; }

    /** Keeps a committed search at the front of its list: "recent_searches" for the library,
        any other key for the Filter studio. */
    void rememberSearch (const juce::String& text, const juce::String& key);
    void clearRecentSearches (const juce::String& key);
    /** The library's remembered searches as the saved view state gives them. */
    void restoreRecentSearches (juce::StringArray searches);
    /** "Search | WHAT | ms N | K hits". */
    static void logSearch (const juce::String& what, SearchTiming timing);
    void setSearchWhileTyping (bool on);

    //==============================================================================
    // Navigation: the tree and its sections, the search, the removed projects, the DAW
    // filter and favourites

    /** Connects the library bar, the start view, the tree, the table and the plugin filter. */
    void wireNavigation();
    /** The library bar's remembered searches. */
    void wireSearchMemory();
    void wirePluginFilter();

    /** Recomputes the tree's sections, folders and counts and the DAW chips from the list. */
    void rebuildProjectTree();
    /** After each look at the scan: the tree follows which folder reads and how far. */
    void showReadingFolders();
    /** All projects, no folder, no search. */
    void showAllProjects();
    /** "all", "recent", "favorites"; any other key shows the projects imported earlier. */
    void showSection (const juce::String& key);
    /** The section menu of "recent", "favorites" or "earlier": shows the section and gives
        the projects its rows now list. */
    std::vector<juce::String> sectionMenuUids (const juce::String& key);
    /** The section menu's one item, "Export" (id 1), for the projects it was opened over. */
    ProjectMenus::Items sectionMenuItems (const std::vector<juce::String>& uids) const;
    void runSectionMenuItem (const std::vector<juce::String>& uids, int itemId);
    void showFolderProjects (const juce::String& path);
    /** Empties the search field without a callback and lifts the search. */
    void clearLibrarySearch();
    /** "removed", "recent", "favorites", "earlier", the folder's path, or "all". */
    juce::String activeSectionKey() const;
    /** Back from the project page to where it was opened from. */
    void returnFromProject();
    /** Makes the project's own place in the tree the page's way back: the import folder it is
        listed under, or all projects when it lies in none. For a page opened from nowhere, as
        the last project is at start. */
    void returnToProjectsFolder (const juce::String& uid);
    /** The project page's back caption for the return point. */
    void updateNavigationChrome();

    /** What the library bar's search field runs on every change of its text. */
    void searchLibraryLive (const juce::String& text);
    void searchLibraryProjects (const juce::String& text);
    /** The projects among ids that the text finds; none for a text without terms, an empty
        set when the search could not be read. */
    std::optional<std::set<std::int64_t>> libraryMatches (const juce::String& text, const std::set<std::int64_t>& ids);
    /** The table's rows for the section, folder, filters and search, with the fitting empty
        text. */
    void refreshFilteredTable();
    void showRemovedProjects();
    void showRemovedProject (const juce::String& uid);
    bool isShowingRemoved() const noexcept { return showingRemoved; }

    /** Makes a folder current, stores it and queues its read. */
    void setFolder (const juce::File& folder);
    /** Opens the add-projects dialog when an open library has no project, no scan is queued
        and the tour does not run. */
    void offerImportIfEmpty();
    /** The library bar's add-projects action. */
    void runAddProjects();
    void showProjectTable();

    bool passesDawFilter (const ProjectRowView& row) const;
    /** Stores the DAW filter and shows the table and tree through it. */
    void applyDawFilter();
    /** After a list load: drops DAWs that have no chip any more. */
    void pruneDawFilter();
    /** Stores the favourite mark and shows it once the write succeeded. */
    void toggleFavorite (const juce::String& uid, bool favorite);
    /** A folder of the tree was unfolded or folded. */
    void toggleExpandedFolder (const juce::String& path);

    Navigation& navigation() noexcept { return nav; }
    /** Noted when a project page opens from the table; the back button returns there. */
    LibraryReturnPoint& returnPoint() noexcept { return backPoint; }

    Navigation& navigationForTest() noexcept { return nav; }
    bool isShowingRemovedForTest() const noexcept { return showingRemoved; }
    const LibraryReturnPoint& returnPointForTest() const noexcept { return backPoint; }
    const juce::String& backLabelForTest() const noexcept { return backLabel; }
    const juce::StringArray& recentSearchesForTest() const noexcept { return recentSearches; }
    tonvik::ProjectPluginFilterState& pluginFilterForTest() noexcept { return pluginFilter; }
    void setTableSortForTest (int column, bool ascending) noexcept { setTableSort (column, ascending); }
    std::int64_t projectIdForTest (const juce::String& uid) const { return listedProjectId (uid); }

private:
    /** The paths of the folders the user added; none without a library, on an error those read before it. */
    std::vector<juce::String> importFolderPaths();
    void wireSectionToggle();
    void wireDawFilter();
    int pluginPopupMissingState() const;
    bool passesPluginFilter (std::int64_t projectId) const;

    TonvikLibrary& library;
    AppConfig& settings;
    LibraryView& libraryView;
    FilterStudioView& studioView;
    TonvikTabBar& tabs;
    ProjectListModel& projectList;
    ProjectIdsByUid& projectIdByUid;
    Hooks hooks;

    Navigation nav;
    LibraryReturnPoint backPoint;
    juce::String backLabel;
    bool showingRemoved = false;
    bool projectSearchReady = false;
    SearchTiming librarySearchTiming;
    juce::StringArray recentSearches;
    int tableSortColumn = 2;
    bool tableSortAscending = true;
    tonvik::ProjectPluginFilterState pluginFilter;
    /** The folders the tree shows as reading, with their progress. */
    std::map<juce::String, juce::String> treeReadingFolders;

    static constexpr std::uint64_t versionFolderLimit = 5000, versionPairLimit = 100'000'000;
    int midiCountsGeneration = 0, versionsGeneration = 0;
    std::unordered_map<juce::String, std::int64_t> versionGroupByUid;
    std::set<std::int64_t> openVersionGroups;
    // Each runs one job at a time and posts its result back through a weak reference.
    juce::ThreadPool midiCountPool { 1 };
    juce::ThreadPool versionPool { 1 };

    JUCE_DECLARE_WEAK_REFERENCEABLE (LibraryFeature)
    JUCE_DECLARE_NON_COPYABLE (LibraryFeature)
};
