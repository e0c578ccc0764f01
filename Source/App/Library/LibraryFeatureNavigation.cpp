/*
 * Callbacks from the tree, table, bar and detail page are turned into changes of nav and
 * showingRemoved, after which the table, the tree and the back label are brought up to date from
 * that state. The state has to be set first, because the redraws read it. The tree is built from
 * the list model, the import folders and the scan queue. Leaving a project page goes by backPoint,
 * which holds the place, search text and project to restore.
 */
#include "App/Library/LibraryFeature.h"

#include "App/FileOpening.h"
#include "App/Library/DisplayedRows.h"
#include "App/Library/LibraryTreeSections.h"
#include "App/Scan/ScanQueue.h"
#include "Library/Places/AppConfig.h"
#include "Library/Places/ImportFolders.h"
#include "Library/Places/TonvikLibrary.h"
#include "Library/Queries/ProjectListQuery.h"
#include "UI/Library/LibraryView.h"
#include "UI/Widgets/TonvikTabBar.h"
#include "ViewModel/ProjectListModel.h"

#include <algorithm>

// Connects the view's callbacks, which capture this. The section callbacks and the DAW chips are
// connected by wireSectionToggle and wireDawFilter, called from here.
void LibraryFeature::wireNavigation()
{
    auto& tree = libraryView.projectTree();
    auto& bar = libraryView.libraryBar();
    auto& table = libraryView.projectTable();

    libraryView.onTreeWidthChanged = [this] (int width) { settings.writeText ("library_tree_width", juce::String (width)); };
    bar.onSearch = [this] (const juce::String& text) { searchLibraryLive (text); };
    bar.onAddProjects = [this] { runAddProjects(); };
    bar.onExport = [this] { hooks.showExport ({}, {}, {}); };

    auto& start = libraryView.startView();
    start.onChooseFolder = [this] { runAddProjects(); };
    start.onCancel = [this] { hooks.cancelScan(); };

    tree.onProjectChosen = [this] (const juce::String& uid)
    {
        // While removed projects are listed the table keeps its rows and just moves the selection;
        // otherwise the rows are shown anew with this project selected.
        if (showingRemoved)
            libraryView.projectTable().selectUid (uid);
        else
            showTableRows (uid);
        hooks.openProject (uid);
    };
    tree.onAllProjects = [this] { showAllProjects(); };
    tree.onRemovedChosen = [this] { showRemovedProjects(); };
    tree.onRemovedProjectChosen = [this] (const juce::String& uid) { showRemovedProject (uid); };
    tree.onFolderChosen = [this] (const juce::String& path) { showFolderProjects (path); };
    tree.onSectionChosen = [this] (const juce::String& key) { showSection (key); };
    wireSectionToggle();
    tree.onFolderToggled = [this] (const juce::String& path) { toggleExpandedFolder (path); };
    wireDawFilter();
    tree.onFavoriteToggled = [this] (const juce::String& uid, bool on) { toggleFavorite (uid, on); };

    auto& page = libraryView.projectDetail();
    page.onBack = [this] { returnFromProject(); };
    page.onRevealProject = [] (const juce::File& file) { FileOpening::reveal (file); };
    libraryView.importDialog().onRevealFile = [] (const juce::File& file) { FileOpening::reveal (file); };

    table.onSortChanged = [this] (int column, bool ascending)
    {
        // Guards the cast to Column below: a column the model cannot sort by leaves the order as
        // it was.
        if (! ProjectListModel::isSortable (column))
            return;
        setTableSort (column, ascending);
        projectList.sortBy ((ProjectListModel::Column) column, ascending);
        refreshFilteredTable();
    };
    table.onLayoutChanged = [this] (const juce::String& layout)
    {
        // Layout changes that arrive during a restore are not written back over the stored layout.
        if (! hooks.restoring())
            settings.writeText ("project_table_header", layout);
    };
    table.onSelectionChanged = [this] (const juce::String& uid) { libraryView.projectTree().setSelectedUid (uid); };
    table.onOpenProject = [this] (const juce::String& uid)
    {
        // A removed project cannot be opened from the table.
        if (! showingRemoved)
            hooks.openProject (uid);
    };
}

// Not a plain query: it navigates to the section first, which also clears the search, and then
// collects the uids of the rows displayed there. The DAW and plugin filters stay as set.
std::vector<juce::String> LibraryFeature::sectionMenuUids (const juce::String& key)
{
    showSection (key);
    std::vector<juce::String> uids;
    for (const auto& row : displayedRows())
        uids.push_back (row.uid);
    return uids;
}

ProjectMenus::Items LibraryFeature::sectionMenuItems (const std::vector<juce::String>& uids) const
{
    // Item id 1 is the one runSectionMenuItem tests for. An unset exportIdle hook counts as idle,
    // so it does not disable the item.
    return { { 1, TRANS ("Export"), ! uids.empty() && (! hooks.exportIdle || hooks.exportIdle()) } };
}

void LibraryFeature::runSectionMenuItem (const std::vector<juce::String>& uids, int itemId)
{
    // A menu closed without a choice reports 0, which matches no item.
    if (itemId == 1 && ! uids.empty() && hooks.exportFromMenu)
        hooks.exportFromMenu (uids);
}

void LibraryFeature::wireSectionToggle()
{
    auto& tree = libraryView.projectTree();
    tree.onSectionMenu = [this] (const juce::String& key, juce::Point<int> point)
    {
        // The uids are taken when the menu opens and captured by copy, so the export gets those
        // rows even if the list changes while the menu is up.
        const auto uids = sectionMenuUids (key);
        // The menu answers later, possibly after this object is gone.
        const juce::WeakReference<LibraryFeature> self (this);
        ProjectMenus::toPopupMenu (sectionMenuItems (uids))
            .showMenuAsync (juce::PopupMenu::Options().withTargetScreenArea ({ point.x, point.y, 1, 1 }),
                            [self, uids] (int chosen)
                            {
                                if (self != nullptr)
                                    self->runSectionMenuItem (uids, chosen);
                            });
    };
    tree.onSectionOrderChanged = [this] (const std::vector<juce::String>& keys)
    {
        juce::StringArray pieces;
        for (const auto& key : keys)
            pieces.add (key);
        settings.writeText ("library_section_order", pieces.joinIntoString (","));
        rebuildProjectTree();
    };
    tree.onSectionToggled = [this] (const juce::String& key)
    {
        auto& open = nav.openSections;
        if (! open.erase (key))
            open.insert (key);
        settings.writeText ("library_section_state", librarySectionStateText (open));
        libraryView.resized();
        rebuildProjectTree();
    };
}

void LibraryFeature::toggleExpandedFolder (const juce::String& path)
{
    auto& expanded = nav.expandedFolders;
    // A path not yet in the map is created as false, so its first toggle expands it.
    expanded[path] = ! expanded[path];

    std::vector<ImportFolders::Row> folders;
    // An empty result means the load succeeded. If it fails, the toggle still holds in memory, but
    // nothing is pruned or saved.
    if (ImportFolders::load (library.reader(), folders).isEmpty())
    {
        // Folders that are no longer imported are forgotten here, so the setting never
        // keeps them.
        std::map<juce::String, bool> kept;
        juce::Array<juce::var> list;
        // Only expanded folders are kept. A collapsed one needs no entry, since a path that is
        // absent counts as collapsed.
        for (const auto& folder : folders)
            if (const auto entry = expanded.find (folder.path); entry != expanded.end() && entry->second)
            {
                kept[folder.path] = true;
                list.add (folder.path);
            }
        expanded = std::move (kept);
        settings.writeText ("library_expanded_folders", juce::JSON::toString (juce::var (list), false, 15));
    }
    rebuildProjectTree();
}

// Gathers the input for the tree from the current state and replaces all its sections at once. It
// can be called after any change of state, as it does not alter the filters or the navigation.
void LibraryFeature::rebuildProjectTree()
{
    LibraryTreeSections::Input input;
    // If the import folders cannot be read, the tree stays as it was.
    if (ImportFolders::load (library.reader(), input.importFolders).isNotEmpty())
        return;

    // These are the rows before search and filters, whereas searchedRows further down takes the
    // model's narrowed list.
    input.allRows.reserve ((size_t) projectList.unfilteredSize());
    for (int i = 0; i < projectList.unfilteredSize(); ++i)
        input.allRows.push_back (LibraryTreeSections::rowForTree (projectList.unfilteredRow (i)));
    if (const auto* scans = hooks.scanQueue())
        input.readingFolders = scans->readingFolders();
    // Kept for showReadingFolders to compare with, and copied here because input is moved away in
    // the build call.
    treeReadingFolders = input.readingFolders;
    input.dawFilter = nav.dawFilter;
    const bool pluginFiltered = pluginFilter.kind != tonvik::ProjectPluginFilterState::Kind::None;
    if (pluginFiltered)
        input.passesPluginFilter = [this] (const ProjectRowView& row) { return passesPluginFilter (listedProjectId (row.uid)); };
    // The searched rows are collected only when a DAW or plugin filter is active; otherwise they
    // stay empty.
    if (! nav.dawFilter.empty() || pluginFiltered)
    {
        input.searchedRows.reserve ((size_t) projectList.size());
        for (int i = 0; i < projectList.size(); ++i)
            input.searchedRows.push_back (LibraryTreeSections::rowForTree (projectList.row (i)));
    }
    if (nav.section == LibrarySection::Folder)
        input.currentFolder = nav.currentFolder.getFullPathName();
    input.listAll = nav.openSections.contains ("all");

    const auto sections = LibraryTreeSections::build (std::move (input), nav.expandedFolders);

    std::vector<TonvikQueries::ProjectRow> removedRows;
    TonvikQueries::loadRemovedProjects (library.reader(), removedRows);
    // A temporary model turns the removed projects into ordered row views without touching the
    // list in projectList.
    ProjectListModel removedList;
    removedList.setRows (removedRows);

    const bool filtered = ! nav.dawFilter.empty() || pluginFiltered;
    // Without a filter the total is passed as 0.
    libraryView.projectTree().setSections (sections.all, sections.recent, sections.favorites, sections.folders,
                                           sections.earlier, removedList.orderedRows(), activeSectionKey(),
                                           filtered ? sections.total : 0, nav.openSections, sections.shownCount);
    // With fewer than two entries there is nothing to choose between, so the chip bar gets an
    // empty list.
    libraryView.setDawFilterEntries (sections.chips.size() >= 2 ? sections.chips : std::vector<DawFilterBar::Entry> {},
                                     sections.active);
}

void LibraryFeature::showReadingFolders()
{
    const auto* scans = hooks.scanQueue();
    auto reading = scans != nullptr ? scans->readingFolders() : std::map<juce::String, juce::String>();
    // Nothing has changed since the tree was last updated, so no work is done.
    if (reading == treeReadingFolders)
        return;
    // The four-iterator form also compares the lengths. If folder A goes from one text to another
    // the folders are the same and only the text is updated; if folder B joins A, the tree is
    // rebuilt.
    const bool sameFolders = std::equal (reading.begin(), reading.end(), treeReadingFolders.begin(), treeReadingFolders.end(),
                                         [] (const auto& a, const auto& b) { return a.first == b.first; });
    // A folder that starts or stops reading can change which folders the tree keeps; a new
    // count only changes a text.
    if (! sameFolders)
    {
        rebuildProjectTree();
        return;
    }
    libraryView.projectTree().setReadingTexts (reading);
    // The move comes last because setReadingTexts still needs the map. On the rebuild path above,
    // rebuildProjectTree stores the map itself.
    treeReadingFolders = std::move (reading);
}

juce::String LibraryFeature::activeSectionKey() const
{
    // showingRemoved is passed as well because nav alone does not tell that the removed projects
    // are shown.
    return libraryActiveSectionKey (nav.section, nav.currentFolder, showingRemoved);
}

void LibraryFeature::clearLibrarySearch()
{
    libraryView.libraryBar().setSearchTextSilently ({});
    // The search is run directly, so the rows are searched with the empty text as well as the
    // field being cleared.
    searchLibraryProjects ({});
}

void LibraryFeature::showAllProjects()
{
    // Section, folder and removed flag are set together, as activeSectionKey reads all three when
    // the tree is rebuilt.
    nav.section = LibrarySection::All;
    nav.currentFolder = juce::File();
    showingRemoved = false;
    clearLibrarySearch();
    refreshFilteredTable();
    showProjectTable();
    rebuildProjectTree();
    updateNavigationChrome();
}

void LibraryFeature::showSection (const juce::String& key)
{
    if (key == "all")
    {
        showAllProjects();
        return;
    }
    clearLibrarySearch();
    // Any key other than "recent" and "favorites" ends up as the Earlier section.
    nav.section = key == "recent"      ? LibrarySection::Recent
                         : key == "favorites" ? LibrarySection::Favorites
                                              : LibrarySection::Earlier;
    nav.currentFolder = juce::File();
    showingRemoved = false;
    refreshFilteredTable();
    showProjectTable();
    rebuildProjectTree();
    updateNavigationChrome();
}

void LibraryFeature::showFolderProjects (const juce::String& path)
{
    clearLibrarySearch();
    nav.section = LibrarySection::Folder;
    // juce::File expects an absolute path. Anything else becomes an empty File, with the section
    // still set to Folder.
    nav.currentFolder = juce::File::isAbsolutePath (path) ? juce::File (path) : juce::File();
    showingRemoved = false;
    refreshFilteredTable();
    showProjectTable();
    rebuildProjectTree();
    updateNavigationChrome();
}

void LibraryFeature::returnFromProject()
{
    hooks.stopClipPluginPreview();
    hooks.stopArrangement();
    hooks.closeTrackDrag();

    // A project opened from there goes back to that tab, and the library's own section, folder and
    // search are left as they were.
    if (backPoint.fromFilterStudio)
    {
        libraryView.showDetail (false);
        tabs.setSelectedTab (1);
        return;
    }

    // Restored before the search and the tree rebuild below, which must work on the place being
    // returned to.
    nav.currentFolder = backPoint.folder;
    showingRemoved = backPoint.fromRemoved;
    nav.section = librarySectionToReturnTo (backPoint);

    libraryView.libraryBar().setSearchTextSilently (backPoint.searchText);
    searchLibraryProjects (backPoint.searchText);
    if (showingRemoved)
        showRemovedProjects();
    else
        refreshFilteredTable();

    libraryView.showDetail (false);
    rebuildProjectTree();

    // Selecting waits until the rows are back in the table. Removed projects are selected in
    // place, others through showTableRows.
    if (backPoint.uid.isNotEmpty())
    {
        if (showingRemoved)
            libraryView.projectTable().selectAndShowUid (backPoint.uid);
        else
            showTableRows (backPoint.uid);
    }
    updateNavigationChrome();
}

// Does not navigate itself: it prepares the back point, so that leaving the project leads to its
// nearest import folder with the project selected.
void LibraryFeature::returnToProjectsFolder (const juce::String& uid)
{
    const auto row = projectList.rowForUid (uid);
    // A uid that is not in the list, or a path outside the import folders, gives an empty string,
    // and the back point then leads to all projects.
    const auto folder = row.has_value() ? NearestImportFolder (importFolderPaths()).of (row->path) : juce::String();

    // Starts from an empty back point so that search text or flags from an earlier one do not
    // carry over.
    backPoint = {};
    backPoint.uid = uid;
    backPoint.folder = folder.isNotEmpty() ? juce::File (folder) : juce::File();
    backPoint.sectionKey = libraryActiveSectionKey (folder.isNotEmpty() ? LibrarySection::Folder : LibrarySection::All,
                                                    backPoint.folder, false);
    updateNavigationChrome();
}

void LibraryFeature::updateNavigationChrome()
{
    // The label belongs to the detail page, so there is nothing to update while that page is
    // hidden.
    if (! libraryView.isDetailVisibleForTest())
        return;
    backLabel = libraryBackTarget (backPoint);
    // The name is inserted after translation, so each language can place TARGET where it needs it.
    // With the label Favorites the English text reads "Back to Favorites".
    libraryView.projectDetail().setBackLabel (backLabel, TRANS ("Back to TARGET").replace ("TARGET", backLabel));
}

void LibraryFeature::showProjectTable()
{
    // A clip preview and an open track drag belong to the page being hidden and are ended first.
    // Unlike returnFromProject, this leaves the arrangement playing.
    hooks.stopClipPluginPreview();
    hooks.closeTrackDrag();
    libraryView.showDetail (false);
}
