#pragma once

#include "App/Library/ProjectIdsByUid.h"
#include "App/Plugins/MainContentPluginOverviewState.h"
#include "App/Plugins/PluginSoundSheetRead.h"
#include "Library/Queries/Plugins/QueriesPluginCounts.h"
#include "Plugins/Catalogue/InstalledPlugins.h"
#include "Plugins/Catalogue/PluginOverviewModel.h"
#include "Plugins/Catalogue/ProjectPluginCounts.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

class AppConfig;
class ClipPlayer;
class LibraryView;
class PluginOverviewView;
class ProjectListModel;
class ProjectViewModel;
class SamplePlayer;
class TonvikLibrary;
struct PendingPluginSoundUse;

/** The plugin counts of the last count run, as the plugin count refresh fills them. */
struct PluginCountTables
{
    std::map<std::int64_t, tonvik::PluginCount> counts;
    /** Plugin group key to the projects that use it. */
    std::map<std::string, std::set<std::int64_t>> projectsByKey;
    std::map<std::string, std::string> names;
    /** Tells apart plugins whose shown names are equal; only for those keys. */
    std::map<std::string, std::string> labels;
    std::map<std::string, std::set<std::string>> formats;
};

/** The plugin inventory and the Plugins main tab with its sheet: the installed-plugin scan,
    the plugin counts of every project, the tab's searches, lists and exports, and the sheet's
    tracks, previews, warm-up, whole-track renders, drags and pictures. Owns the two plugin
    pools. Message thread only. */
class PluginsFeature
{
public:
    /** What the plugins ask of the rest of the program. */
    struct Hooks
    {
        std::function<bool()> tourRunning;
        /** The saved view state is being restored: layout callbacks store nothing. */
        std::function<bool()> restoring;
        /** A count run starts: the library's plugin filter cannot check installations until
            it lands, and its section follows the current rows. */
        std::function<void()> countsStarting;
        /** A count run's tables are in: the plugin filter, the table and the open project's
            head follow. */
        std::function<void (bool canCheckInstalled)> countsApplied;
        /** A new scan is held: the export window and the Filter studio follow. */
        std::function<void()> exportScanChanged;
        std::function<void()> studioScanChanged;
        /** The pending studio plugin key is set: shows the Filter studio and filters by it. */
        std::function<void()> findClipsInStudio;
        std::function<void()> showUpdateDetails;
        /** Shows the library tab and opens the project there. */
        std::function<void (const juce::String& uid)> openProject;
        /** The uid of a listed project id; empty for none. */
        std::function<juce::String (std::int64_t projectId)> projectUidOf;
        /** Drags a prepared file out, or shows the error over the source (see MainContent::dragFile). */
        std::function<void (const juce::File&, const juce::String&, juce::Component*, const juce::String&)> dragFile;
        std::function<bool()> exportIdle;
        std::function<void (const PendingPluginSoundUse&)> useTrackSoundInNewExport;
        /** The Filter studio or the arrangement plays or is being prepared. */
        std::function<bool()> otherPlaybackBusy;
    };

    /** dialogParent shows the tab's cards; projectIds is the list load's uid to project id map. */
    PluginsFeature (TonvikLibrary& library, AppConfig& settings, PluginOverviewView& view, LibraryView& libraryView,
                    ProjectViewModel& pageModel, ProjectListModel& projectList, SamplePlayer& samplePlayer,
                    ClipPlayer& clipPlayer, const ProjectIdsByUid& projectIds,
                    juce::Component& dialogParent, Hooks hooks);
    ~PluginsFeature();

    /** Lets go of the sheet's render, warm-up and preview; the warm-up renders on the sample
        player, so this runs while it still exists. */
    void stop();
    /** Drops the pools' waiting jobs, asks the running ones to stop and waits up to
        `waitMs` for each (0: returns at once). */
    void stopPools (int waitMs = 5000);

    //==============================================================================
    // The inventory: scans and counts
    /** Starts the installed-plugin scan on the plugin pool unless one runs; with force also
        when a scan is held. Without a new scan, the held one is shown on the project page. */
    void requestPluginScan (bool force);
    void takePluginScan (tonvik::InstalledPluginScan scan);
    /** Rebuilds the project page's plugin rows, MIDI rows and Plugins tab from the held scan. */
    void showPluginScanOnPage();
    /** Recounts every project's plugins on the plugin pool under a new generation. */
    void refreshProjectPluginCounts();
    void pluginCountFailed (int generation);
    /** A list load starts: older counts are dropped and every plugin cell forgets its count. */
    void forgetPluginCounts();
    /** The Plugins main tab was shown with an open library: counts once, scanning first
        when no scan is held. */
    void tabShown();

    /** Empty until the first scan landed. */
    std::optional<tonvik::InstalledPluginScan>& heldScan() noexcept { return pluginScan; }
    const PluginCountTables& counts() const noexcept { return pluginCounts; }
    /** The rows the tab shows once no tour covers them. */
    PluginOverviewState overviewState() const { return pluginState.viewState(); }
    /** A plugin key waiting for the Filter studio's snapshot; empty for none. */
    juce::String& pendingStudioPluginKey() noexcept { return pluginState.pendingStudioPluginKey; }
    /** Where the picture window was left in an earlier run. */
    void restoreLookWindowPosition (juce::Point<int> position);
    /** The plugin sheet's reads, the project lists and the clip plugin previews. */
    juce::ThreadPool& sheetPool() noexcept { return pluginSheetPool; }

    //==============================================================================
    // The Plugins main tab
    void wirePluginOverview();
    void showPluginProjectList (const juce::String& key);
    void showPluginListExport();

    //==============================================================================
    // The plugin sheet's tracks and sounds
    /** Wires the sheet's preview, drags, pictures and use button, then its track list. */
    void wirePluginSound();
    void wirePluginSoundSheet();
    /** Lists the tracks that play the plugin of a group key on the sheet; empty for none. */
    void loadPluginSoundSheet (const juce::String& key);
    /** Whether the sheet's warm-up may render now: the Plugins tab shows and nothing else plays
        or is being prepared. */
    bool pluginWarmupMayRender() const;
    /** Stops the sheet's preview: the tab changes, the export opens, another plugin loads. */
    void stopPluginSoundPreview();
    void stopPluginSoundWarmup();
    /** A row's whole-track button (no source) or its WAV drag handle (the dragged component). */
    void pluginSoundTrackWav (std::int64_t projectId, std::int64_t trackId, juce::Component* source);
    /** The use button: the track's sound for a new export of its project. */
    void usePluginSoundTrack (std::int64_t projectId, std::int64_t trackId);
    /** A project's tracks came into view: their note pictures are read on the sheet's pool. */
    void loadPluginSoundPictures (std::int64_t projectId);

    //==============================================================================
    // Test seams and test access
    /** Answers the plugin list save chooser in its place, given its title and the suggested
        file; the desktop's chooser opens while this is empty. */
    std::function<juce::File (const juce::String&, const juce::File&)> pluginReportSaveAnswer;
    /** What opens a written plugin list page; a test puts a recorder here. */
    juce::String pluginReportOpener = "xdg-open";
    /** The installed-plugin scan in place of walking the plugin folders. */
    std::function<tonvik::InstalledPluginScan()> pluginScanForJob;
    /** The program whose child modes the scan asks about plugins it cannot read; this one when
        empty. */
    juce::File scanChildProgram;
    /** The program whole-track renders start; empty for this one. */
    std::string wholeTrackProgram;

    MainContentPluginOverviewState& pluginStateForTest() noexcept { return pluginState; }
    PluginCountTables& pluginCountsForTest() noexcept { return pluginCounts; }
    juce::ThreadPool& pluginPoolForTest() noexcept { return pluginPool; }
    juce::ThreadPool& pluginSheetPoolForTest() noexcept { return pluginSheetPool; }
    bool pluginScanRunningForTest() const noexcept { return pluginScanRunning; }
    std::optional<tonvik::InstalledPluginScan>& pluginScanForTest() noexcept { return pluginScan; }
    int pluginCountGenerationForTest() const noexcept { return pluginCountsGeneration; }
    std::optional<juce::Point<int>> pluginLookWindowPositionForTest() const
    {
        return pluginState.look.windowPositionKnown ? std::optional<juce::Point<int>> (pluginState.look.windowPosition) : std::nullopt;
    }

private:
    void applyPluginCounts (int generation, tonvik::ProjectPluginCounts counts,
                            std::vector<TonvikPluginCountQueries::ProjectFormat> projects, PluginOverviewModelResult overview,
                            std::optional<tonvik::InstalledPluginScan> scan);
    void rememberPluginSearch (bool sheet, const juce::String& text);
    void savePluginProjectList();
    void openPluginProjectListPage();
    /** Asks for a file to save a plugin list to, starting in the last report folder. */
    void choosePluginReportFile (const juce::String& title, const juce::String& fileName, const juce::String& pattern,
                                 std::function<void (const juce::File&)> chosen);
    /** `plugin` is the sheet's overview row, as it was when the read began. */
    void showPluginSoundSheet (PluginSoundSheetRead read, const PluginOverviewRow& plugin,
                               const std::optional<tonvik::InstalledPluginScan>& scan);

    TonvikLibrary& library;
    AppConfig& settings;
    PluginOverviewView& pluginView;
    LibraryView& libraryView;
    ProjectViewModel& pageModel;
    ProjectListModel& projectList;
    SamplePlayer& samplePlayer;
    ClipPlayer& clipPlayer;
    const ProjectIdsByUid& projectIdByUid;
    juce::Component& dialogParent;
    Hooks hooks;

    MainContentPluginOverviewState pluginState;
    int pluginCountsGeneration = 0;
    PluginCountTables pluginCounts;
    std::optional<tonvik::InstalledPluginScan> pluginScan;
    /** From queuing a scan until its result is taken. */
    bool pluginScanRunning = false;

    // Each runs one job at a time; the plugin pool only the scan and the count runs, in the
    // order they were queued.
    juce::ThreadPool pluginPool { 1 };
    juce::ThreadPool pluginSheetPool { 1 };

    JUCE_DECLARE_WEAK_REFERENCEABLE (PluginsFeature)
    JUCE_DECLARE_NON_COPYABLE (PluginsFeature)
};
