/*
 * Connects the export feature to the main window. makeExport builds it with hooks that call back
 * into MainContent, wireExportWindow adds its window as a child and routes the project menus to
 * it, and the remaining methods forward to the same object. The hooks and menu callbacks capture
 * this, so they may run only while the MainContent exists. wireExportWindow dereferences both
 * exporting and projectMenus, so both must be made before it is called.
 */
#include "App/MainContent.h"

#include "App/Plugins/PluginsFeature.h"
#include "App/Export/ExportFeature.h"
#include "App/Library/LibraryFeature.h"
#include "App/Project/ProjectMenusFeature.h"

std::unique_ptr<ExportFeature> MainContent::makeExport()
{
    ExportFeature::Hooks hooks;
    hooks.fillScopeRequest = [this] (ExportScopes::Request& request)
    {
        auto& table = libraryView.projectTable();
        request.pageShowing = libraryView.isDetailVisibleForTest();
        // An open project page takes precedence over the row selected in the table.
        request.defaultUid = request.pageShowing ? openProjectState.uid : table.selectedUid();
        const auto& navigation = libraryList->navigation();
        // A folder is passed on only in the folder section with a folder chosen; otherwise
        // shownFolder is left as the request came in.
        if (navigation.section == LibrarySection::Folder && navigation.currentFolder != juce::File())
            request.shownFolder = navigation.currentFolder.getFullPathName();
        request.tableSelection = table.selectedUids();
    };
    hooks.stopOtherPreviews = [this] { plugins->stopPluginSoundPreview(); };
    hooks.requestPluginScan = [this] { requestPluginScan (false); };
    hooks.followRuns = [this] { updateTimer(); };
    hooks.countUsage = [this] (const juce::String& key, int n) { countUsageFeature (key, n); };
    hooks.listedUid = [this] (std::int64_t projectId) { return libraryList->listedProjectUid (projectId); };
    // plugins is dereferenced here, so it must be set before makeExport runs.
    return std::make_unique<ExportFeature> (library, settings, projectList, storedMasterByUid, projectIdByUid, plugins->heldScan(),
                                            samplePlayer, *this, std::move (hooks));
}

void MainContent::wireExportWindow()
{
    addChildComponent (exporting->window);
    projectMenus->laterSlices.showExport = [this] (const juce::String& uid, const juce::String& folder, const std::vector<juce::String>& uids)
    { showExport (uid, folder, uids); };
    libraryView.projectTree().onAllProjectsMenu = [this] (juce::Point<int> point) { projectMenus->showAllProjectsMenu (point); };
    projectMenus->laterSlices.exportIdle = [this] { return exporting->exportIdle(); };
}

void MainContent::showExport (const juce::String& uid, const juce::String& folder, const std::vector<juce::String>& uids)
{
    exporting->showExport (uid, folder, uids);
}

void MainContent::startExport()
{
    exporting->startExport();
}

void MainContent::collectExport()
{
    exporting->collectExport();
}

void MainContent::useTrackSoundInNewExport (const PendingPluginSoundUse& use)
{
    exporting->useTrackSoundInNewExport (use);
}
