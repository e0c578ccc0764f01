/*
 * Opens the export window for a project, a folder or a list of projects and keeps it in step with
 * the scope chosen there. showExport gives up unless exports are idle, then renews the instrument
 * control and the sound picker, builds the scopes, finds a target folder and fills the window.
 * exportScopeChosen repeats just the part that depends on the scope. Both leave the current
 * projects in exportProjects, from which the tempo facts, the header and the feature band are
 * worked out.
 */
#include "App/MainContent.h"

#include "App/DiagnosticReport.h"
#include "App/ExportSoundChoice.h"
#include "App/FileOpening.h"
#include "App/ReportOpening.h"
#include "Export/Bulk/BulkExportRun.h"
#include "Export/Bulk/DawBatchRun.h"
#include "Export/Run/DawExportRun.h"

void MainContent::wireExportWindow()
{
    exportWindow.reportView().onShowFolder = [] (const juce::File& folder) { FileOpening::reveal (folder); };
    exportWindow.setOnOpenWebPage ([] (const juce::File& report) { openReportAsWebPage (report, true); });
    exportWindow.openReportAsWebPage = [] (const juce::File& report) { openReportAsWebPage (report, true); };
    exportWindow.stopExports = [this] { stopExportRuns(); };

    laterSlices.showExport = [this] (const juce::String& uid, const juce::String& folder, const std::vector<juce::String>& uids)
    { showExport (uid, folder, uids); };
    libraryView.projectTree().onAllProjectsMenu = [this] (juce::Point<int> point) { showAllProjectsMenu (point); };
    // A finished DAW run may still be held, so its thread decides; a bulk or batch run counts as
    // busy for as long as its object exists.
    laterSlices.exportIdle = [this]
    { return bulkRun == nullptr && batchRun == nullptr && (dawRun == nullptr || ! dawRun->isThreadRunning()); };
}

void MainContent::showExport (const juce::String& uid, const juce::String& folder, const std::vector<juce::String>& uids)
{
    // Comes before the idle check, so the preview stops even when a running export keeps the
    // window from being set up anew.
    stopPluginSoundPreview();
    if (! exportIdle())
        return;

    // Destroyed first, so the old control is gone before a new one takes over the same window and
    // count pool.
    exportInstruments.reset();
    exportInstruments = std::make_unique<ExportInstrumentControl> (
        exportWindow, settings, pluginScan, library.databaseFile().getParentDirectory(), library.databaseFile(),
        instrumentCountPool, [self = juce::Component::SafePointer<MainContent> (this)]
        {
            // A callback that arrives after the controller is gone finds a null pointer and does
            // nothing.
            if (self != nullptr)
                self->refreshPreparedExport();
        });
    exportInstruments->prepare();
    prepareExportSound();
    exportWindow.onFormatChanged = [self = juce::Component::SafePointer<MainContent> (this)] (ExportFormat format)
    {
        // The control is looked up at the time of the change, since a later showExport replaces
        // it.
        if (self != nullptr && self->exportInstruments != nullptr)
            self->exportInstruments->formatChanged (format);
    };
    exportPluginRefresh = [self = juce::Component::SafePointer<MainContent> (this)]
    {
        if (self == nullptr)
            return;
        // A scan that arrives while the window shows serves the picker's previews too.
        setExportSoundInstalledPlugins (self->exportWindow, self->pluginScan.has_value() ? &*self->pluginScan : nullptr);
        if (self->exportInstruments != nullptr)
            self->exportInstruments->refresh();
    };

    // Dropping the run destroys its object, which is why the idle check has to come earlier.
    dawRun.reset();

    auto& table = libraryView.projectTable();
    ExportScopes::Request request;
    request.uid = uid;
    request.folder = folder;
    request.uids = uids;
    request.pageShowing = libraryView.isDetailVisibleForTest();
    // The default project is the one on the open page, or the table's selected row while the table
    // shows.
    request.defaultUid = request.pageShowing ? openProjectState.uid : table.selectedUid();
    if (navigation.section == LibrarySection::Folder && navigation.currentFolder != juce::File())
        request.shownFolder = navigation.currentFolder.getFullPathName();
    request.tableSelection = table.selectedUids();

    // Built into a local first: when the chosen scope is empty, exportScopes and exportProjects
    // keep their former values. The instrument control and the sound picker have been renewed by
    // then all the same.
    auto scopes = ExportScopes::build (projectList, masterPathByUid, projectIdByUid, request);
    if (scopes.chosenScope().projects.empty())
        return;
    exportScopes = std::move (scopes);
    exportProjects = exportScopes.chosenScope().projects;
    // Needs exportProjects filled, because the ids are collected from it.
    setExportSoundScope();

    const auto stored = settings.readText ("bulk_export_target");
    // The text is tested before a juce::File is made from it, as that class expects an absolute
    // path. A stored folder that no longer exists gives way to the downloads folder, and if that
    // is missing too the target stays an empty file, so the window gets an empty path.
    exportTarget = stored.isNotEmpty() && juce::File::isAbsolutePath (stored) ? juce::File (stored) : juce::File();
    if (! exportTarget.isDirectory())
    {
        const auto downloads = DiagnosticReport::downloadsFolder();
        exportTarget = downloads.isDirectory() ? downloads : juce::File();
    }

    const auto facts = exportTempoFacts();
    installExportCallbacks();

    const auto chosen = exportScopes.chosen;
    const auto countLine = exportCountLine ((int) exportProjects.size(), chosen == exportScopes.allIndex,
                                            chosen == exportScopes.folderIndex, exportScopes.folderName);
    // Set ahead of showScopes, so the remembered format is in place when the window is filled.
    exportWindow.rememberedFormatName = settings.readText ("export_format");
    exportWindow.showScopes (*this, exportScopes.names(), chosen, exportTarget.getFullPathName(), facts.hasTempoChanges,
                             facts.changesKnown, exportScopes.counts(), {});

    // One text per scope, in the order of exportScopes.scopes, the same order exportScopeChosen
    // uses for its index.
    juce::StringArray details;
    for (const auto& scope : exportScopes.scopes)
        details.add (exportScopeDetail (projectList, scope.projects));
    exportWindow.setScopeDetails (details);
    exportWindow.setScopeSummary (exportScopes.chosenScope().name, (int) exportProjects.size(), facts.hasTempoChanges,
                                  facts.changesKnown);
    showExportHeader (exportWindow, projectList, exportProjects, countLine);
    // A source format is given for a single project; with several the text is empty.
    setExportFeatureBand (exportWindow.format, facts,
                          exportProjects.size() == 1 ? exportSource (library, exportProjects.front()) : juce::String());

    // Asked for only when no scan is held. exportPluginRefresh is installed by now, ready for a
    // result that arrives while the window shows.
    if (! pluginScan.has_value())
        requestPluginScan (false);
}

ExportTempoFacts MainContent::exportTempoFacts()
{
    // Tempo changes are looked up for exactly one project; with none or several the facts keep
    // their defaults.
    ExportTempoFacts facts;
    if (exportProjects.size() == 1)
        tempoChangeState (library, exportProjects.front(), facts);
    return facts;
}

void MainContent::setExportFeatureBand (ExportFormat format, const ExportTempoFacts& facts, const juce::String& sourceFormat)
{
    exportWindow.setFeatureItems (exportFeatureItems (format, sourceFormat, facts, exportProjects.size() > 1));
}

void MainContent::exportScopeChosen (int index)
{
    // An index outside the list leaves everything as it was: with three scopes, 0 to 2 are taken,
    // -1 and 3 are ignored.
    if (index < 0 || index >= (int) exportScopes.scopes.size())
        return;
    const auto& scope = exportScopes.scopes[(size_t) index];
    // Replaced before the calls below, which read exportProjects rather than the scope.
    exportProjects = scope.projects;
    setExportSoundScope();
    const auto facts = exportTempoFacts();
    exportWindow.setScopeSummary (scope.name, (int) exportProjects.size(), facts.hasTempoChanges, facts.changesKnown);
    setExportFeatureBand (exportWindow.format, facts,
                          exportProjects.size() == 1 ? exportSource (library, exportProjects.front()) : juce::String());
    const auto countLine = exportCountLine ((int) scope.projects.size(), index == exportScopes.allIndex,
                                            index == exportScopes.folderIndex, exportScopes.folderName);
    showExportHeader (exportWindow, projectList, exportProjects, countLine);
}

tonvik::ExportInstrumentChoice MainContent::exportInstrumentChoiceFor (ExportFormat format)
{
    // Without an instrument control the answer is a default choice, so callers need no check of
    // their own.
    return exportInstruments != nullptr ? exportInstruments->choiceFor (format) : tonvik::ExportInstrumentChoice {};
}
