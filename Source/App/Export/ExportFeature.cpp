/*
 * Opens the export window for a set of projects and keeps its scopes, target and instrument card
 * in step with the user's choices. showExport() builds all of this anew for each opening, and
 * exportScopeChosen() later swaps the projects and refreshes the texts that depend on them. A
 * plugin scan may arrive at any time and reaches the open window through pluginScanChanged().
 * exportIdle() guards the opening, so a run that works or still waits to be reported is not
 * replaced. shutdown() takes everything down in a fixed order.
 */
#include "App/Export/ExportFeature.h"

#include "App/Settings/DiagnosticReport.h"
#include "App/Export/ExportInstrumentControl.h"
#include "App/Export/ExportSoundChoice.h"
#include "App/FileOpening.h"
#include "App/ReportOpening.h"
#include "Export/Bulk/BulkExportRun.h"
#include "Export/Bulk/DawBatchRun.h"
#include "Export/Run/DawExportRun.h"
#include "Library/Places/TonvikLibrary.h"
#include "ViewModel/ProjectListModel.h"

// The library, settings, lookups, plugin scan, player and parent are kept as references, so they
// must outlive this object. Later changes to them are seen without being handed over again.
ExportFeature::ExportFeature (TonvikLibrary& libraryToUse, AppConfig& settingsToUse, const ProjectListModel& list,
                              const std::map<juce::String, juce::String>& masters,
                              const ProjectIdsByUid& projectIds,
                              std::optional<tonvik::InstalledPluginScan>& scan, SamplePlayer& player,
                              juce::Component& parent, Hooks hooksToUse)
    : library (libraryToUse), settings (settingsToUse), projectList (list), masterPathByUid (masters),
      projectIdByUid (projectIds), pluginScan (scan), samplePlayer (player), dialogParent (parent),
      hooks (std::move (hooksToUse))
{
    wireExportWindow();
}

ExportFeature::~ExportFeature()
{
    shutdown();
}

// The destructor calls this too, so after an explicit call it runs a second time, over pointers
// that are already empty.
void ExportFeature::shutdown()
{
    // Each run's thread ends before the run goes; the window must not call back afterwards.
    window.stopExports = nullptr;
    window.onFormatChanged = nullptr;
    waitingRun = WaitingRun::none;
    // Its picker and preview go while the sample player and the settings still exist.
    forgetExportSound (window);
    // The card goes before its pool is drained, and the pool before the runs. Running jobs are
    // asked to stop and get up to 5000 ms to do so.
    exportInstruments.reset();
    instrumentCountPool.removeAllJobs (true, 5000);
    stopExportRuns();
    dawRun.reset();
    batchRun.reset();
    bulkRun.reset();
}

bool ExportFeature::exportIdle() const
{
    // A run that has ended is busy until the poll shows its report: a run prepared in its place
    // (when the instrument list arrives, say) would drop that report and leave the window
    // exporting for good.
    const bool onlyPrepared = dawRun == nullptr || (! dawRun->isThreadRunning() && ! dawRun->result().finished);
    // A run that is merely prepared counts as idle, since its thread is not running and its result
    // is not finished; showExport() may then drop it.
    return bulkRun == nullptr && batchRun == nullptr && onlyPrepared;
}

// The exact opposite of exportIdle(), so the two conditions must change together. A finished run
// not yet reported gives true here and false there, which keeps the poll going until the report is
// shown.
bool ExportFeature::runsPending() const
{
    return batchRun != nullptr || bulkRun != nullptr
           || (dawRun != nullptr && (dawRun->isThreadRunning() || dawRun->result().finished));
}

// The refresh is empty until the first showExport(), so a scan that arrives earlier changes
// nothing here; the window reads it from pluginScan when it opens.
void ExportFeature::pluginScanChanged()
{
    if (exportPluginRefresh)
        exportPluginRefresh();
}

// These callbacks are set once and serve every opening; those that depend on the chosen projects
// are set anew in showExport(). stopExports holds a plain pointer to this object, which is why
// shutdown() clears it.
void ExportFeature::wireExportWindow()
{
    window.reportView().onShowFolder = [] (const juce::File& folder) { FileOpening::reveal (folder); };
    window.setOnOpenWebPage ([] (const juce::File& report) { openReportAsWebPage (report, true); });
    window.openReportAsWebPage = [] (const juce::File& report) { openReportAsWebPage (report, true); };
    window.stopExports = [this] { stopExportRuns(); };
}

void ExportFeature::showExport (const juce::String& uid, const juce::String& folder, const std::vector<juce::String>& uids)
{
    hooks.stopOtherPreviews();
    // While a run is busy the request ends here, with the other previews already stopped and the
    // window's present export left as it is.
    if (! exportIdle())
        return;
    forgetWaitingRun();

    // The old card is destroyed before the new one is built. Assigning alone would build the new
    // one first, and for a moment two cards would share the window and the pool.
    exportInstruments.reset();
    exportInstruments = std::make_unique<ExportInstrumentControl> (
        window, settings, pluginScan, library.databaseFile().getParentDirectory(), library.databaseFile(),
        instrumentCountPool, [self = juce::WeakReference<ExportFeature> (this)]
        {
            if (self != nullptr)
                self->refreshPreparedExport();
        });
    exportInstruments->executable = instrumentChildProgram;
    exportInstruments->onSettled = [self = juce::WeakReference<ExportFeature> (this)]
    {
        if (self != nullptr)
            self->startRunAfterInstrumentCheck();
    };
    exportInstruments->prepare();
    prepareExportSound();
    window.onFormatChanged = [self = juce::WeakReference<ExportFeature> (this)] (ExportFormat format)
    {
        if (self != nullptr && self->exportInstruments != nullptr)
            self->exportInstruments->formatChanged (format);
    };
    // The refresh stays set after shutdown() has let the card go, hence the separate test of
    // exportInstruments.
    exportPluginRefresh = [self = juce::WeakReference<ExportFeature> (this)]
    {
        if (self == nullptr)
            return;
        // A scan that arrives while the window shows serves the picker's previews too.
        setExportSoundInstalledPlugins (self->window, self->pluginScan.has_value() ? &*self->pluginScan : nullptr);
        if (self->exportInstruments != nullptr)
            self->exportInstruments->refresh();
    };

    dawRun.reset();

    ExportScopes::Request request;
    request.uid = uid;
    request.folder = folder;
    request.uids = uids;
    hooks.fillScopeRequest (request);

    auto scopes = ExportScopes::build (projectList, masterPathByUid, projectIdByUid, request);
    // With no project to export the window is not shown, and the scopes and projects of the
    // previous opening stay as they were.
    if (scopes.chosenScope().projects.empty())
        return;
    exportScopes = std::move (scopes);
    exportProjects = exportScopes.chosenScope().projects;
    // Must follow the assignment of exportProjects, as the sound choice is told which projects are
    // covered now.
    setExportSoundScope();

    const auto stored = settings.readText ("bulk_export_target");
    exportTarget = stored.isNotEmpty() && juce::File::isAbsolutePath (stored) ? juce::File (stored) : juce::File();
    // A remembered folder that has since been removed gives way to the downloads folder; if that
    // is no directory either, the target stays empty.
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
    window.rememberedFormatName = settings.readText ("export_format");
    window.showScopes (dialogParent, exportScopes.names(), chosen, exportTarget.getFullPathName(), facts.hasTempoChanges,
                             facts.changesKnown, exportScopes.counts(), {});

    // One detail per scope, gathered in the order of exportScopes.scopes, so that a detail's
    // position is its scope's index.
    juce::StringArray details;
    for (const auto& scope : exportScopes.scopes)
        details.add (exportScopeDetail (projectList, scope.projects));
    window.setScopeDetails (details);
    window.setScopeSummary (exportScopes.chosenScope().name, (int) exportProjects.size(), facts.hasTempoChanges,
                                  facts.changesKnown);
    showExportHeader (window, projectList, exportProjects, countLine);
    // A source format is looked up only for a single project. With five projects the text is empty
    // and exportFeatureItems() is told that there are several.
    setExportFeatureBand (window.format, facts,
                          exportProjects.size() == 1 ? exportSource (library, exportProjects.front()) : juce::String());

    // Asked for last, when exportPluginRefresh is in place and the window can take the result.
    if (! pluginScan.has_value())
        hooks.requestPluginScan();
}

ExportTempoFacts ExportFeature::exportTempoFacts()
{
    ExportTempoFacts facts;
    if (exportProjects.size() == 1)
        tempoChangeState (library, exportProjects.front(), facts);
    return facts;
}

void ExportFeature::setExportFeatureBand (ExportFormat format, const ExportTempoFacts& facts, const juce::String& sourceFormat)
{
    window.setFeatureItems (exportFeatureItems (format, sourceFormat, facts, exportProjects.size() > 1));
}

void ExportFeature::exportScopeChosen (int index)
{
    // The index comes from the window and is checked against the current scopes: with three
    // scopes, 0 to 2 pass, while -1 and 3 change nothing.
    if (index < 0 || index >= (int) exportScopes.scopes.size())
        return;
    const auto& scope = exportScopes.scopes[(size_t) index];
    // The projects are replaced first, because the sound scope, the tempo facts and the feature
    // band below all read exportProjects.
    exportProjects = scope.projects;
    setExportSoundScope();
    const auto facts = exportTempoFacts();
    window.setScopeSummary (scope.name, (int) exportProjects.size(), facts.hasTempoChanges, facts.changesKnown);
    setExportFeatureBand (window.format, facts,
                          exportProjects.size() == 1 ? exportSource (library, exportProjects.front()) : juce::String());
    const auto countLine = exportCountLine ((int) scope.projects.size(), index == exportScopes.allIndex,
                                            index == exportScopes.folderIndex, exportScopes.folderName);
    showExportHeader (window, projectList, exportProjects, countLine);
}

tonvik::ExportInstrumentChoice ExportFeature::exportInstrumentChoiceFor (ExportFormat format)
{
    // Without a card, before the first opening or after shutdown(), the answer is a default
    // choice.
    return exportInstruments != nullptr ? exportInstruments->choiceFor (format) : tonvik::ExportInstrumentChoice {};
}
