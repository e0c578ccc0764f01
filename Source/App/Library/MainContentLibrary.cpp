/*
 * Connects the library feature with the rest of the main window in both directions. makeLibrary
 * fills a set of hooks through which the library reaches playback, scanning, plugins, the filter
 * studio and the tour. The short methods at the end go the other way and pass the window's calls
 * on to libraryList. The hooks look their features up when they are called, not when they are set,
 * so a feature may be created later but must exist before a hook that uses it runs.
 */
#include "App/MainContent.h"

#include "App/Library/LibraryFeature.h"
#include "App/Playback/DragOutFeature.h"
#include "App/Project/ProjectMenusFeature.h"
#include "App/Playback/PlaybackFeature.h"
#include "App/Plugins/PluginsFeature.h"
#include "App/Scan/ScanFeature.h"
#include "App/FilterStudio/StudioFeature.h"
#include "App/Tour/TourFeature.h"
#include "Library/Queries/ProjectListQuery.h"

#include <algorithm>

// The hooks hold a plain pointer to this MainContent, so it has to outlive the feature that
// receives them.
std::unique_ptr<LibraryFeature> MainContent::makeLibrary()
{
    LibraryFeature::Hooks hooks;
    hooks.tourRunning = [this] { return tourRunning; };
    hooks.skipTour = [this] { tour->overlay.skip(); };
    hooks.restoring = [this] { return restoring; };
    hooks.dropPluginCounts = [this] { plugins->forgetPluginCounts(); };
    hooks.listLoading = [this]
    {
        playback->reloadMasters();
        // The studio is loaded again only if it has been loaded before, is not loading now and is
        // on screen, and the library is open.
        if (filterStudio->studio.loadedOnce && ! filterStudio->studio.loading && studioView.isVisible() && library.isOpen())
            loadStudio();
    };
    hooks.projectsRead = [this] (const std::vector<TonvikQueries::ProjectRow>& rows, bool removed)
    {
        // Reading the library's projects starts both maps afresh, while reading the removed ones
        // adds their paths to those already there. The removed projects must therefore be read
        // second, or their paths are lost again.
        if (! removed)
        {
            projectPathByUid.clear();
            storedMasterByUid.clear();
        }
        for (const auto& row : rows)
        {
            projectPathByUid[row.uid] = row.path;
            // A project without a master gets no entry at all, so finding one means that its path
            // is not empty. Removed projects add no master.
            if (! removed && row.masterPath.isNotEmpty())
                storedMasterByUid[row.uid] = row.masterPath;
        }
    };
    hooks.refreshPluginCounts = [this] { refreshProjectPluginCounts(); };
    // Without a loaded project the answer is false and playback is not asked.
    hooks.refreshOpenMaster = [this] { return openProjectState.loaded && playback->refreshOpenMaster(); };
    // The return type is spelled out because a lambda would otherwise return a copy, and the
    // hook's reference would then point to a temporary that is already gone.
    hooks.pluginCounts = [this]() -> const PluginCountTables& { return plugins->counts(); };
    hooks.pluginScan = [this]() -> const std::optional<tonvik::InstalledPluginScan>& { return plugins->heldScan(); };
    hooks.requestPluginScan = [this] (bool force) { requestPluginScan (force); };
    hooks.countUsage = [this] (const juce::String& key, int n) { countUsageFeature (key, n); };
    hooks.showExport = [this] (const juce::String& uid, const juce::String& folder, const std::vector<juce::String>& uids)
    { showExport (uid, folder, uids); };
    hooks.openProject = [this] (const juce::String& uid) { openProject (uid); };
    hooks.exportIdle = [this] { return exportIdle(); };
    hooks.exportFromMenu = [this] (const std::vector<juce::String>& uids) { projectMenus->exportFromMenu (uids); };
    // Gives null as long as the scan feature does not exist.
    hooks.scanQueue = [this] { return scanning != nullptr ? &scanning->queue() : nullptr; };
    hooks.startScan = [this] (const juce::File& folder, bool readUnchanged, bool includeRemoved)
    { startScan (folder, readUnchanged, includeRemoved, {}); };
    hooks.cancelScan = [this] { cancelScan(); };
    hooks.stopClipPluginPreview = [this] { stopClipPluginPreview(); };
    hooks.stopArrangement = [this] { playback->stopArrangement(); };
    hooks.closeTrackDrag = [this] { dragOut->closeTrackDrag(); };
    // Stops the sample player, the clip player and the arrangement together; setFolder calls this
    // before it changes the folder.
    hooks.stopPlayers = [this]
    {
        samplePlayer.stop();
        clipPlayer.stop();
        playback->stopArrangement();
    };
    hooks.postUserData = [this] (WriteQueue::Job job, WriteQueue::Completion completion, bool refreshStatistics)
    { postUserData (std::move (job), std::move (completion), refreshStatistics); };
    hooks.tableRowsChanging = [this] (const std::vector<ProjectRowView>& rows)
    {
        // An empty key means there is no table preview, and the rows are then not searched. A
        // preview goes on as long as its project is still among the new rows, for example when a
        // search narrows the list but keeps it.
        if (const auto previewKey = playback->tablePreviewKey();
            previewKey.isNotEmpty()
            && std::none_of (rows.begin(), rows.end(), [&] (const ProjectRowView& row) { return row.uid == previewKey; }))
            playback->stopTablePreview();
    };
    hooks.showTab = [this] (int tab) { showTab (tab); };
    // Must return the list itself: rememberSearch and clearRecentSearches change it in place, and
    // changes to a copy would be lost.
    hooks.studioRecentSearches = [this]() -> juce::StringArray& { return filterStudio->studioRecentSearches; };
    hooks.repaint = [this] { repaint(); };
    // The hooks are moved away here, so each one has to be set before this line.
    return std::make_unique<LibraryFeature> (library, settings, libraryView, studioView, tabs, projectList, projectIdByUid,
                                             std::move (hooks));
}

// This and the forwarding methods below need libraryList to be set before they are called.
void MainContent::setSearchWhileTyping (bool on) { libraryList->setSearchWhileTyping (on); }
void MainContent::rebuildProjectTree() { libraryList->rebuildProjectTree(); }
juce::String MainContent::activeSectionKey() const { return libraryList->activeSectionKey(); }
void MainContent::returnFromProject() { libraryList->returnFromProject(); }
void MainContent::updateNavigationChrome() { libraryList->updateNavigationChrome(); }
void MainContent::refreshFilteredTable() { libraryList->refreshFilteredTable(); }
void MainContent::showRemovedProjects() { libraryList->showRemovedProjects(); }
void MainContent::setFolder (const juce::File& folder) { libraryList->setFolder (folder); }
void MainContent::toggleFavorite (const juce::String& uid, bool favorite) { libraryList->toggleFavorite (uid, favorite); }
bool MainContent::loadProjects() { return libraryList->loadProjects(); }
std::vector<ProjectRowView> MainContent::displayedRows() { return libraryList->displayedRows(); }
void MainContent::showTableRows (const juce::String& uid) { libraryList->showTableRows (uid); }
void MainContent::showReadingFolders() { libraryList->showReadingFolders(); }
void MainContent::offerImportIfEmpty() { libraryList->offerImportIfEmpty(); }
void MainContent::runAddProjects() { libraryList->runAddProjects(); }
