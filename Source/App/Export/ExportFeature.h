#pragma once

#include "App/Export/ExportScopeText.h"
#include "App/Export/ExportScopes.h"
#include "App/Library/ProjectIdsByUid.h"
#include "Plugins/ExportSounds/ExportInstrumentChoice.h"
#include "Plugins/Catalogue/InstalledPlugins.h"
#include "UI/Export/ExportWindow.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <vector>

class AppConfig;
class ExportInstrumentControl;
class ProjectListModel;
class SamplePlayer;
class TonvikLibrary;
struct PendingPluginSoundUse;

namespace tonvik
{
class BulkExportRun;
} // namespace tonvik

namespace tonvikExportRun
{
class Run;
class BatchRun;
} // namespace tonvikExportRun

/** The export window with its scopes, target and format, the prepared and running exports,
    their progress and finished reports. Message thread only; the runs work on threads of their
    own and are read through their locked copies. */
class ExportFeature
{
public:
    /** What the export asks of the rest of the program. */
    struct Hooks
    {
        /** Fills the scope request's defaults: the page or table selection and the shown folder. */
        std::function<void (ExportScopes::Request&)> fillScopeRequest;
        /** Another preview stops before the window opens. */
        std::function<void()> stopOtherPreviews;
        /** Asks for the installed-plugin scan the instrument card offers. */
        std::function<void()> requestPluginScan;
        /** A run started: the poll follows it. */
        std::function<void()> followRuns;
        std::function<void (const juce::String& key, int n)> countUsage;
        /** The uid of a listed project id; empty for none. */
        std::function<juce::String (std::int64_t projectId)> listedUid;
    };

    /** The lookups are the project list's, kept current by its loads; dialogParent shows the
        export's questions. */
    ExportFeature (TonvikLibrary& library, AppConfig& settings, const ProjectListModel& projectList,
                   const std::map<juce::String, juce::String>& masterPathByUid,
                   const ProjectIdsByUid& projectIdByUid,
                   std::optional<tonvik::InstalledPluginScan>& pluginScan, SamplePlayer& samplePlayer,
                   juce::Component& dialogParent, Hooks hooks);
    /** Stops the runs and their threads, and the instrument card's reads. */
    ~ExportFeature();

    /** Lets go of the window's callbacks, the card and the runs; nothing calls back afterwards. */
    void shutdown();

    /** Opens the window for one project, a folder or a list of projects; any may be empty. */
    void showExport (const juce::String& uid, const juce::String& folder, const std::vector<juce::String>& uids);
    /** Starts what the window's settings ask for; nothing without projects or target. */
    void startExport();
    /** The poll of the running export; reports a finished one and lets it go. */
    void collectExport();
    /** No bulk or batch run exists and no single run works. */
    bool exportIdle() const;
    /** A run works or waits to be reported; the poll must keep running. */
    bool runsPending() const;
    /** The plugin sheet's "use in new project": opens the export for the track's project with
        Ableton Live preselected, its MIDI tracks to get the track's sound. Nothing while an
        export runs or when the project is not in the library list. */
    void useTrackSoundInNewExport (const PendingPluginSoundUse& use);
    /** A new installed-plugin scan: an open window's instrument card follows it. */
    void pluginScanChanged();
    void stopExportRuns();

    /** True while the single run still works after this poll. */
    bool collectDawExport();
    /** True when a batch existed at the start of the poll. */
    bool collectBatchExport();
    void confirmBatchExport();
    void startBatchExport();
    tonvik::ExportInstrumentChoice exportInstrumentChoiceFor (ExportFormat format);

    ExportWindow window;
    /** The program whose child modes the instrument card runs; this one unless set (tests set
        a slower one). */
    juce::File instrumentChildProgram;

    const ExportScopes& exportScopesForTest() const noexcept { return exportScopes; }
    const std::vector<tonvik::BulkExportProject>& exportProjectsForTest() const noexcept { return exportProjects; }
    const juce::File& exportTargetForTest() const noexcept { return exportTarget; }
    tonvikExportRun::Run* dawRunForTest() const noexcept { return dawRun.get(); }
    tonvikExportRun::BatchRun* batchRunForTest() const noexcept { return batchRun.get(); }
    tonvik::BulkExportRun* bulkRunForTest() const noexcept { return bulkRun.get(); }
    ExportInstrumentControl* exportInstrumentsForTest() const noexcept { return exportInstruments.get(); }

private:
    void wireExportWindow();
    /** The window's callbacks for the scopes just built. */
    void installExportCallbacks();
    void exportScopeChosen (int index);
    void exportSettingsChanged (ExportFormat format, bool copySamples, bool startTempo);
    /** Raises the settings change again with what the window now holds. */
    void refreshPreparedExport();
    void chooseExportTarget();
    void exportPressed();
    void collectBulkExport();
    /** Reads the single project's tempo facts, or the defaults for several. */
    ExportTempoFacts exportTempoFacts();
    void setExportFeatureBand (ExportFormat format, const ExportTempoFacts& facts, const juce::String& sourceFormat);
    /** The finished report's line "NAME as FORMAT" for one project, else the format's name. */
    void setExportSubject (ExportReportView::Data& data, const juce::String& formatName) const;
    /** The window's sound choice for this opening. */
    void prepareExportSound();

    /** A run asked for while the instrument card checks whether its choice is installed, or
        reads the default state the target needs. */
    enum class WaitingRun
    {
        none,
        single,
        batch
    };
    /** True when `run` waits for the card instead of starting now; the window says so. */
    bool waitsForInstrumentCheck (WaitingRun run);
    /** Starts the waiting run once the card has settled. */
    void startRunAfterInstrumentCheck();
    /** Forgets a waiting run and takes its words off the window. */
    void forgetWaitingRun();
    /** Tells the sound choice which library projects the export now covers. */
    void setExportSoundScope();

    TonvikLibrary& library;
    AppConfig& settings;
    const ProjectListModel& projectList;
    const std::map<juce::String, juce::String>& masterPathByUid;
    const ProjectIdsByUid& projectIdByUid;
    std::optional<tonvik::InstalledPluginScan>& pluginScan;
    SamplePlayer& samplePlayer;
    juce::Component& dialogParent;
    Hooks hooks;

    std::vector<tonvik::BulkExportProject> exportProjects;
    ExportScopes exportScopes;
    juce::File exportTarget;
    std::unique_ptr<juce::FileChooser> targetChooser;
    std::unique_ptr<tonvikExportRun::Run> dawRun;
    std::unique_ptr<tonvikExportRun::BatchRun> batchRun;
    std::unique_ptr<tonvik::BulkExportRun> bulkRun;
    WaitingRun waitingRun = WaitingRun::none;
    /** The instrument card of the window's current opening. */
    std::unique_ptr<ExportInstrumentControl> exportInstruments;
    juce::ThreadPool instrumentCountPool { 1 };
    /** Set while the window is open: rebuilds its instrument choices from a new scan. */
    std::function<void()> exportPluginRefresh;

    JUCE_DECLARE_WEAK_REFERENCEABLE (ExportFeature)
    JUCE_DECLARE_NON_COPYABLE (ExportFeature)
};
