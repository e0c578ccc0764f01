#include "App/FileOpening.h"
#include "App/LibraryTreeSections.h"
#include "App/MainContent.h"
#include "App/Playback/DragOutFeature.h"
#include "App/Plugins/PluginsFeature.h"
#include "Library/Places/ImportFolders.h"
#include "Library/Queries/ProjectListQuery.h"

#include <algorithm>

void MainContent::wireNavigation()
{
    auto& tree = libraryView.projectTree();
    auto& bar = libraryView.libraryBar();
    auto& table = libraryView.projectTable();

    libraryView.onTreeWidthChanged = [this] (int width) { settings.writeText ("library_tree_width", juce::String (width)); };
    bar.onSearch = [this] (const juce::String& text) { searchLibraryLive (text); };
    bar.onAddProjects = [this] { runAddProjects(); };
    bar.onExport = [this] { showExport ({}, {}, {}); };

    auto& start = libraryView.startView();
    start.onChooseFolder = [this] { runAddProjects(); };
    start.onCancel = [this] { cancelScan(); };

    tree.onProjectChosen = [this] (const juce::String& uid)
    {
        if (showingRemoved)
            libraryView.projectTable().selectUid (uid);
        else
            showTableRows (uid);
        openProject (uid);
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

    wireProjectPage();
    auto& page = libraryView.projectDetail();
    page.onBack = [this] { returnFromProject(); };
    page.onRevealProject = [] (const juce::File& file) { FileOpening::reveal (file); };
    libraryView.importDialog().onRevealFile = [] (const juce::File& file) { FileOpening::reveal (file); };

    table.onSortChanged = [this] (int column, bool ascending)
    {
        if (! ProjectListModel::isSortable (column))
            return;
        sortColumn = column;
        sortAscending = ascending;
        projectList.sortBy ((ProjectListModel::Column) column, ascending);
        refreshFilteredTable();
    };
    table.onLayoutChanged = [this] (const juce::String& layout)
    {
        if (! restoring)
            settings.writeText ("project_table_header", layout);
    };
    table.onSelectionChanged = [this] (const juce::String& uid) { libraryView.projectTree().setSelectedUid (uid); };
    table.onOpenProject = [this] (const juce::String& uid)
    {
        if (! showingRemoved)
            openProject (uid);
    };
}

void MainContent::wireSectionToggle()
{
    auto& tree = libraryView.projectTree();
    tree.onSectionMenu = [this] (const juce::String& key, juce::Point<int> point)
    {
        showSection (key);
        std::vector<juce::String> uids;
        for (const auto& row : displayedRowsWithoutPluginFilter())
            uids.push_back (row.uid);

        // Exporting a section comes with the export window; the menu already shows its item.
        juce::PopupMenu menu;
        menu.addItem (1, TRANS ("Export"), false);
        menu.showMenuAsync (juce::PopupMenu::Options().withTargetScreenArea ({ point.x, point.y, 1, 1 }));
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
        auto& open = navigation.openSections;
        if (! open.erase (key))
            open.insert (key);
        settings.writeText ("library_section_state", librarySectionStateText (open));
        libraryView.resized();
        rebuildProjectTree();
    };
}

void MainContent::toggleExpandedFolder (const juce::String& path)
{
    auto& expanded = navigation.expandedFolders;
    expanded[path] = ! expanded[path];

    std::vector<ImportFolders::Row> folders;
    if (ImportFolders::load (library.reader(), folders).isEmpty())
    {
        // Folders that are no longer imported are forgotten here, so the setting never
        // keeps them.
        std::map<juce::String, bool> kept;
        juce::Array<juce::var> list;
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

void MainContent::rebuildProjectTree()
{
    LibraryTreeSections::Input input;
    if (ImportFolders::load (library.reader(), input.importFolders).isNotEmpty())
        return;

    input.allRows.reserve ((size_t) projectList.unfilteredSize());
    for (int i = 0; i < projectList.unfilteredSize(); ++i)
        input.allRows.push_back (LibraryTreeSections::rowForTree (projectList.unfilteredRow (i)));
    if (scans != nullptr)
        input.readingFolders = scans->readingFolders();
    treeReadingFolders = input.readingFolders;
    input.dawFilter = navigation.dawFilter;
    const bool pluginFiltered = pluginFilter.kind != tonvik::ProjectPluginFilterState::Kind::None;
    if (pluginFiltered)
        input.passesPluginFilter = [this] (const ProjectRowView& row)
        {
            return tonvik::projectMatchesPluginFilter (pluginFilter, listedProjectId (row.uid), plugins->counts().counts,
                                                       plugins->counts().projectsByKey);
        };
    if (! navigation.dawFilter.empty() || pluginFiltered)
    {
        input.searchedRows.reserve ((size_t) projectList.size());
        for (int i = 0; i < projectList.size(); ++i)
            input.searchedRows.push_back (LibraryTreeSections::rowForTree (projectList.row (i)));
    }
    if (navigation.section == LibrarySection::Folder)
        input.currentFolder = navigation.currentFolder.getFullPathName();

    const auto sections = LibraryTreeSections::build (std::move (input), navigation.expandedFolders);

    std::vector<TonvikQueries::ProjectRow> removedRows;
    TonvikQueries::loadRemovedProjects (library.reader(), removedRows);
    ProjectListModel removedList;
    removedList.setRows (removedRows);

    const bool filtered = ! navigation.dawFilter.empty() || pluginFiltered;
    libraryView.projectTree().setSections (sections.all, sections.recent, sections.favorites, sections.folders,
                                           sections.earlier, removedList.orderedRows(), activeSectionKey(),
                                           filtered ? sections.total : 0, navigation.openSections, sections.shownCount);
    libraryView.setDawFilterEntries (sections.chips.size() >= 2 ? sections.chips : std::vector<DawFilterBar::Entry> {},
                                     sections.active);
}

void MainContent::showReadingFolders()
{
    auto reading = scans != nullptr ? scans->readingFolders() : std::map<juce::String, juce::String>();
    if (reading == treeReadingFolders)
        return;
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
    treeReadingFolders = std::move (reading);
}

juce::String MainContent::activeSectionKey() const
{
    return libraryActiveSectionKey (navigation.section, navigation.currentFolder, showingRemoved);
}

void MainContent::clearLibrarySearch()
{
    libraryView.libraryBar().setSearchTextSilently ({});
    searchLibraryProjects ({});
}

void MainContent::showAllProjects()
{
    navigation.section = LibrarySection::All;
    navigation.currentFolder = juce::File();
    showingRemoved = false;
    clearLibrarySearch();
    refreshFilteredTable();
    showProjectTable();
    rebuildProjectTree();
    updateNavigationChrome();
}

void MainContent::showSection (const juce::String& key)
{
    if (key == "all")
    {
        showAllProjects();
        return;
    }
    clearLibrarySearch();
    navigation.section = key == "recent"      ? LibrarySection::Recent
                         : key == "favorites" ? LibrarySection::Favorites
                                              : LibrarySection::Earlier;
    navigation.currentFolder = juce::File();
    showingRemoved = false;
    refreshFilteredTable();
    showProjectTable();
    rebuildProjectTree();
    updateNavigationChrome();
}

void MainContent::showFolderProjects (const juce::String& path)
{
    clearLibrarySearch();
    navigation.section = LibrarySection::Folder;
    navigation.currentFolder = juce::File::isAbsolutePath (path) ? juce::File (path) : juce::File();
    showingRemoved = false;
    refreshFilteredTable();
    showProjectTable();
    rebuildProjectTree();
    updateNavigationChrome();
}

void MainContent::returnFromProject()
{
    stopClipPluginPreview();
    stopArrangement();
    dragOut->closeTrackDrag();

    if (returnPoint.fromFilterStudio)
    {
        libraryView.showDetail (false);
        tabs.setSelectedTab (1);
        return;
    }

    navigation.currentFolder = returnPoint.folder;
    showingRemoved = returnPoint.fromRemoved;
    navigation.section = librarySectionToReturnTo (returnPoint);

    libraryView.libraryBar().setSearchTextSilently (returnPoint.searchText);
    searchLibraryProjects (returnPoint.searchText);
    if (showingRemoved)
        showRemovedProjects();
    else
        refreshFilteredTable();

    libraryView.showDetail (false);
    rebuildProjectTree();

    if (returnPoint.uid.isNotEmpty())
    {
        if (showingRemoved)
            libraryView.projectTable().selectAndShowUid (returnPoint.uid);
        else
            showTableRows (returnPoint.uid);
    }
    updateNavigationChrome();
}

void MainContent::updateNavigationChrome()
{
    if (! libraryView.isDetailVisibleForTest())
        return;
    backLabel = libraryBackTarget (returnPoint);
    libraryView.projectDetail().setBackLabel (backLabel, TRANS ("Back to TARGET").replace ("TARGET", backLabel));
}

void MainContent::showProjectTable()
{
    stopClipPluginPreview();
    dragOut->closeTrackDrag();
    libraryView.showDetail (false);
}
