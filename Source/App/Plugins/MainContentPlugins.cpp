/*
 * Builds the Plugins feature and the clip plugin preview for the main window and gives each a set
 * of hooks, so that they reach the library list, studio, export and playback through callbacks.
 * The hooks capture this and look the other features up only when they run, so those features have
 * to exist by the first call, not when the hook is set. makeClipPluginPreview is stricter: it
 * reads the sheet pool and the held scan from the plugins member at once, so that member must be
 * filled first.
 */
#include "App/MainContent.h"
#include "App/Playback/PlaybackFeature.h"
#include "App/Playback/DragOutFeature.h"

#include "App/Export/ExportFeature.h"
#include "App/Library/LibraryFeature.h"
#include "App/Plugins/ClipPluginPreviewFeature.h"
#include "App/Plugins/PluginsFeature.h"
#include "App/FilterStudio/StudioFeature.h"

std::unique_ptr<PluginsFeature> MainContent::makePlugins()
{
    PluginsFeature::Hooks hooks;
    hooks.tourRunning = [this] { return tourRunning; };
    hooks.restoring = [this] { return restoring; };
    hooks.countsStarting = [this]
    {
        // The installed check goes off before the section is rebuilt, so the rebuilt section
        // already reflects it. It stays off until countsApplied sets it again.
        libraryList->pluginFilterState().canCheckInstalled = false;
        libraryList->refreshPluginFilterSection (libraryList->displayedRowsWithoutPluginFilter());
    };
    hooks.countsApplied = [this] (bool canCheckInstalled)
    {
        libraryList->pluginFilterState().canCheckInstalled = canCheckInstalled;
        // New counts change the order only when the list is sorted by the Plugins column, so other
        // sort orders are left alone. The sort comes before the table refresh, which then shows
        // the new order.
        if (libraryList->sortColumn() == (int) ProjectListModel::Column::Plugins)
            projectList.sortBy (ProjectListModel::Column::Plugins, libraryList->sortAscending());
        refreshFilteredTable();

        if (openProjectState.loaded && openProjectState.uid.isNotEmpty())
        {
            const auto& counts = plugins->counts().counts;
            // Two lookups in a row: uid to library id, then id to count. A miss in either one ends
            // at counts.end(), so the page shows the count as not known, just as for an entry
            // whose known flag is false.
            const auto id = projectIdByUid.find (openProjectState.uid);
            const auto count = id != projectIdByUid.end() ? counts.find (id->second) : counts.end();
            pageModel.setPluginCountKnown (count != counts.end() && count->second.known);
            libraryView.projectDetail().setHead (pageModel.head());
        }
    };
    hooks.exportScanChanged = [this] { exporting->pluginScanChanged(); };
    hooks.studioScanChanged = [this]
    {
        filterStudio->refreshStudioPluginFilters();
        filterStudio->updateStudio();
    };
    hooks.findClipsInStudio = [this]
    {
        tabs.setSelectedTab (1);
        // With an outdated snapshot the filter is not run here; only the tab changes.
        if (filterStudio->studioSnapshotCurrent())
            filterStudio->runPendingStudioPluginFilter();
    };
    hooks.showUpdateDetails = [this]
    {
        if (auto* top = getTopLevelComponent())
            libraryView.showLibraryUpdateBox (top->getLocalArea (&readingChip, readingChip.getLocalBounds()));
    };
    hooks.openProject = [this] (const juce::String& uid)
    {
        tabs.setSelectedTab (0);
        openProject (uid);
    };
    hooks.projectUidOf = [this] (std::int64_t projectId) { return libraryList->listedProjectUid (projectId); };
    hooks.dragFile = [this] (const juce::File& file, const juce::String& error, juce::Component* source, const juce::String& title)
    { dragOut->dragFile (file, error, source, title); };
    hooks.exportIdle = [this] { return exportIdle(); };
    hooks.useTrackSoundInNewExport = [this] (const PendingPluginSoundUse& use) { useTrackSoundInNewExport (use); };
    hooks.otherPlaybackBusy = [this] { return filterStudio->studio.playing || playback->arrangementBusy(); };
    return std::make_unique<PluginsFeature> (library, settings, pluginView, libraryView, pageModel, projectList, samplePlayer,
                                             clipPlayer, projectIdByUid, *this, std::move (hooks));
}

std::unique_ptr<ClipPluginPreviewFeature> MainContent::makeClipPluginPreview()
{
    ClipPluginPreviewFeature::Hooks hooks;
    hooks.stopScene = [this] { playback->stopScene(); };
    // No value when no project is open or when its uid has no library id.
    hooks.openProjectId = [this] () -> std::optional<std::int64_t>
    {
        const auto project = projectIdByUid.find (openProjectState.uid);
        if (openProjectState.uid.isEmpty() || project == projectIdByUid.end())
            return std::nullopt;
        return project->second;
    };
    // An automated tempo has no single value to show, so the text is then empty.
    hooks.openTempoText = [this] { return openProjectState.tempoAutomated ? juce::String() : openProjectState.tempoText; };
    return std::make_unique<ClipPluginPreviewFeature> (library, libraryView, pageModel, samplePlayer, clipPlayer,
                                                       plugins->sheetPool(), plugins->heldScan(), std::move (hooks));
}

void MainContent::requestPluginScan (bool force)
{
    plugins->requestPluginScan (force);
}

void MainContent::refreshProjectPluginCounts()
{
    plugins->refreshProjectPluginCounts();
}

void MainContent::stopClipPluginPreview()
{
    // Views may still ask while the members go down.
    if (clipPreview != nullptr)
        clipPreview->stopClipPluginPreview();
}
