#pragma once

#include "App/Library/ProjectIdsByUid.h"
#include "App/OpenProject.h"
#include "Audio/Devices/AudioSetup.h"
#include "Audio/Players/ClipPlayer.h"
#include "Audio/Midi/MidiSetup.h"
#include "Audio/Players/SamplePlayer.h"
#include "Core/Music/TempoChange.h"
#include "Core/Music/TempoMap.h"
#include "Library/Places/AppConfig.h"
#include "Library/Places/TonvikLibrary.h"
#include "UI/Import/FolderDropOverlay.h"
#include "UI/Library/LibraryView.h"
#include "UI/MusicDna/MusicDnaView.h"
#include "UI/Plugins/PluginOverviewView.h"
#include "UI/FilterStudio/FilterStudioView.h"
#include "UI/Widgets/GearButton.h"
#include "UI/Widgets/InstrumentPicker.h"
#include "UI/Widgets/ReadingProgressChip.h"
#include "UI/Widgets/TonvikChoice.h"
#include "UI/Widgets/TonvikTabBar.h"
#include "Usage/UsageSession.h"
#include "ViewModel/ProjectListModel.h"
#include "ViewModel/Project/ProjectPageModel.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <vector>

class SampleChoiceFeature;
class ScanFeature;
class StudioFeature;
class StudioFeatureHost;
class DnaFeature;
class DragOutFeature;
class ExportFeature;
class FolderAdding;
class ClipPluginPreviewFeature;
class PluginsFeature;
class LibraryFeature;
class MainContentCommands;
class PlaybackFeature;
class ProjectMenusFeature;
class ProjectPageFeature;
class SettingsFeature;
class TourFeature;
class TopBarFeature;
class UsageFeature;
struct PendingPluginSoundUse;

/** The main window's one controller: it owns the top bar, the four main views, the models,
    the players, the background pools and probes and the settings access, wires the views to
    the work that serves them, and takes everything down again in a fixed order.

    Its member functions are spread over source files by slice (MainContent.cpp builds and
    takes down, MainContentLayout.cpp, MainContentTabs.cpp, MainContentRestore.cpp, ...); the
    members below are declared in the order they are built. Features with state of their own
    live in classes it owns and wires (TopBarFeature, ScanFeature, FolderAdding, LibraryFeature,
    ProjectPageFeature, ProjectMenusFeature, PlaybackFeature, DragOutFeature, PluginsFeature,
    ClipPluginPreviewFeature, ExportFeature, StudioFeature, DnaFeature, SampleChoiceFeature,
    SettingsFeature, TourFeature, UsageFeature), each given only the objects it needs. Message
    thread only.
*/
class MainContent final : public juce::Component,
                          public juce::FileDragAndDropTarget,
                          public juce::DragAndDropContainer,
                          private juce::Timer
{
public:
    static constexpr int topBarHeight = 44;

    /** The interface scales the top bar offers, ascending. */
    static constexpr double kScaleSteps[] = { 0.5, 0.75, 1.0, 1.25, 1.5, 2.0, 2.5, 3.0 };

    static constexpr int viewCount = 4;

    /** How often the poll timer runs while background work is outstanding. */
    static constexpr int pollHz = 10;

    /** Test seams: the audio devices to play on and the players' clock. */
    struct Options
    {
        /** Makes the device types of the audio setup; the system's when empty. */
        std::function<AudioSetup::DeviceTypes()> audioDeviceTypes;
        /** The clip player's millisecond clock; the framework's counter when empty. */
        MillisecondClock clock;
        /** The MIDI outputs to choose from; the system's when null. */
        MidiPorts* midiPorts = nullptr;
        /** Starts the desktop's opener of web addresses and files, its arguments given as a
            list; a detached "xdg-open" when empty. */
        std::function<bool (const juce::StringArray&)> launch;
        /** The usage session's clock, language and service; the real ones when empty. */
        UsageSession::Options usage;
        /** The program whose child modes load plugins for the plugin scan and the export
            window's instrument list; this one when empty. */
        juce::File pluginChildProgram;
    };

    /** lastRunUnclean: the run marker found the last run unfinished; it forces the library
        check at start. */
    MainContent (TonvikLibrary& library, bool lastRunUnclean);
    MainContent (TonvikLibrary& library, bool lastRunUnclean, Options options);
    ~MainContent() override;

    /** The close request: what plays falls silent, queued reads are dropped, and every
        background job is asked to stop at its next step (a scan writes nothing more); nothing
        waits here. Repeating it is harmless. */
    void stopBackgroundWork();

    /** What must be done before the process may end without taking this object apart: the
        threads that write (the scan, exports, sample choices) are ended, child processes and
        prepared drag files go, the usage state is stored. Jobs that only read (the pools, the
        probes, the integrity check, the loaders of the Filter studio and of Music DNA) are
        not awaited. The destructor begins with it; repeating it is harmless. */
    void finishForQuit();

    /** Set by the window: opens its folder chooser. */
    std::function<void()> onChooseFolder;

    /** Set by the window: applies an interface scale the user picked. */
    std::function<void (double)> onScaleChosen;

    //==============================================================================
    // Top bar, painting, scale and the poll timer

    /** Shows a scale in the "UI Scale" choice: its item, or none and "110%" for 1.1. */
    void showScale (double scale);
    TopBarFeature& topBarForTest() noexcept { return *topBar; }

    /** Starts the poll timer while background work is outstanding and stops it otherwise;
        every starter of such work calls it. */
    void updateTimer();
    bool isPollTimerRunning() const noexcept { return isTimerRunning(); }

    //==============================================================================
    // Main tabs

    /** The one switch between the four main views: stops what the view being left plays,
        shows exactly one view, loads what the new one needs and stores "main_tab". */
    void showTab (int index);

    /** The index of the visible view. */
    int shownTab() const noexcept { return currentTab; }

    juce::Component& mainView (int index);

    //==============================================================================
    // Follow-ups the window posts once it is on screen, in this order.
    void maybeStartFirstTour();
    /** The guided tour over the main screens; nothing while a scan runs, the library is closed
        or the tour already runs. */
    void startTour();
    void maybeUpdateLibrary();
    void maybeReadFoldersForNewVersion();
    void maybeAskUsageConsent();
    void checkForUpdatesAtStart();

    /** Folders the user chose to add as projects; nothing happens for an empty list. */
    void addFolders (const juce::Array<juce::File>& folders);

    //==============================================================================
    // Reading: ScanFeature and its queue, which the poll timer follows (MainContentScanQueue.cpp)

    /** Queues one read and starts it when nothing reads; see ScanQueue::startScan. */
    void startScan (const juce::File& folder, bool readUnchanged, bool includeRemoved, std::vector<juce::File> files,
                    const juce::String& title = {});
    /** Stops reading: the queued runs at once, the running one after its file. */
    void cancelScan();
    ScanFeature& scanForTest() noexcept { return *scanning; }

    //==============================================================================
    // Playback and dragging out: PlaybackFeature and DragOutFeature (MainContentPlaybackFeature.cpp)
    PlaybackFeature& playbackForTest() noexcept { return *playback; }
    DragOutFeature& dragOutForTest() noexcept { return *dragOut; }

    //==============================================================================
    // Music DNA: DnaFeature (MainContentDna.cpp)

    std::unique_ptr<DnaFeature> makeDna();
    void markDnaStale();
    /** The one notice that the library's content changed: the Filter studio's snapshot and
        its running load are given up, then the Music DNA is marked stale. */
    void markStudioStale();
    /** The stored sample-names setting changed elsewhere: the Settings window follows. */
    void dnaSampleNamesChanged (bool on);
    /** The Settings window's sample-names switch, once the window exists. */
    void wireDnaSummarySettings();
    DnaFeature& dnaForTest() noexcept { return *musicDna; }

    //==============================================================================
    // Filter studio: StudioFeature (MainContentStudio.cpp)
    /** Starts a load of the whole studio; the view shows its loading state until it arrives. */
    void loadStudio();
    StudioFeature& studioForTest() noexcept { return *filterStudio; }
    SampleChoiceFeature& sampleChoicesForTest() noexcept { return *sampleChoices; }

    //==============================================================================
    // Settings window: SettingsFeature (MainContentSettingsWindow.cpp)

    void showSettings();
    void applyMotion (bool waves, bool notes);
    void setTooltipsEnabled (bool on);
    SettingsFeature& settingsForTest() noexcept { return *settingsFeature; }

    //==============================================================================
    // The library list and tree: LibraryFeature; what other slices call of it (MainContentLibrary.cpp)

    bool loadProjects();
    std::vector<ProjectRowView> displayedRows();
    void showTableRows (const juce::String& uid);
    void setSearchWhileTyping (bool on);
    void rebuildProjectTree();
    juce::String activeSectionKey() const;
    void returnFromProject();
    void updateNavigationChrome();
    void refreshFilteredTable();
    void showRemovedProjects();
    void setFolder (const juce::File& folder);
    void toggleFavorite (const juce::String& uid, bool favorite);
    LibraryFeature& libraryForTest() noexcept { return *libraryList; }

    //==============================================================================
    // Opening a project: ProjectPageFeature (MainContentProjectPage.cpp)

    /** Shows the project on the project page, reading it unless it is the one loaded. */
    void openProject (const juce::String& uid);
    /** Reads the project from the library into the page. */
    void loadProjectInto (const juce::String& uid);
    /** Reads the open project again, or closes it when it left the library. */
    void reloadOpenProject();
    /** The open project's tempo map; none when its tempo or tempo changes cannot be used. */
    const std::optional<tonvik::TempoMap>& openTempoMapForTest() const noexcept { return openTempoMap; }

    /** Null until the constructor's last step. */
    MainContentCommands* commandsForTest() const noexcept { return commands.get(); }

    //==============================================================================
    // Managing projects and folders: ProjectMenusFeature (MainContentMenus.cpp)
    void removeProjects (const std::vector<juce::String>& uids);
    void readProjectAgain (const juce::String& uid);
    /** No bulk or batch run exists and no single run works. */
    bool exportIdle() const;
    ProjectMenusFeature& projectMenusForTest() noexcept { return *projectMenus; }

    //==============================================================================
    // For tests: the parts a test drives or reads.
    TonvikTabBar& tabBar() noexcept { return tabs; }
    TonvikChoice& scaleChoiceForTest() noexcept { return scaleChoice; }
    ReadingProgressChip& readingChipForTest() noexcept { return readingChip; }
    InstrumentPicker& instrumentPickerForTest() noexcept { return instrumentPicker; }
    juce::Slider& volumeSliderForTest() noexcept { return volumeSlider; }
    GearButton& settingsButtonForTest() noexcept { return settingsButton; }
    LibraryView& libraryViewForTest() noexcept { return libraryView; }
    FilterStudioView& studioViewForTest() noexcept { return studioView; }
    MusicDnaView& dnaViewForTest() noexcept { return dnaView; }
    PluginOverviewView& pluginViewForTest() noexcept { return pluginView; }
    TourFeature& tourForTest() noexcept { return *tour; }
    ProjectListModel& projectListForTest() noexcept { return projectList; }
    ProjectViewModel& pageModelForTest() noexcept { return pageModel; }
    ClipPlayer& clipPlayerForTest() noexcept { return clipPlayer; }
    SamplePlayer& samplePlayerForTest() noexcept { return samplePlayer; }
    AudioSetup& audioSetupForTest() noexcept { return audioSetup; }
    MidiSetup& midiSetupForTest() noexcept { return midiSetup; }
    bool isTourRunningForTest() const noexcept { return tourRunning; }
    void setTourRunningForTest (bool on) noexcept { tourRunning = on; }
    void setScanRunningForTest (bool on) noexcept { scanRunning = on; }
    UsageFeature& usageForTest() noexcept { return *usage; }
    FolderDropOverlay& folderDropOverlayForTest() noexcept { return folderDropOverlay; }

    /** What the open project's players and drags read (filled when a project opens). */
    using OpenProject = ::OpenProject;
    OpenProject& openProjectForTest() noexcept { return openProjectState; }

    //==============================================================================
    // Component, drop target and drag container overrides
    void mouseUp (const juce::MouseEvent&) override;
    juce::MouseCursor getMouseCursor() override;
    void paint (juce::Graphics&) override;
    void paintOverChildren (juce::Graphics&) override;
    bool keyPressed (const juce::KeyPress&) override;
    void resized() override;
    bool isInterestedInFileDrag (const juce::StringArray& files) override;
    void fileDragEnter (const juce::StringArray& files, int x, int y) override;
    void fileDragExit (const juce::StringArray& files) override;
    void filesDropped (const juce::StringArray& files, int x, int y) override;
    bool shouldDropFilesWhenDraggedExternally (const juce::DragAndDropTarget::SourceDetails& details,
                                               juce::StringArray& files, bool& canMoveFiles) override;
    void dragOperationEnded (const juce::DragAndDropTarget::SourceDetails& details) override;

    //==============================================================================
    // The Plugins tab and its sheet, and the clip plugin preview (MainContentPlugins.cpp)

    /** Starts the installed-plugin scan unless one runs; with force also when a scan is held. */
    void requestPluginScan (bool force);
    /** Recounts every project's plugins in the background under a new generation. */
    void refreshProjectPluginCounts();
    /** Before any other playback starts, and when the page or its project changes. */
    void stopClipPluginPreview();
    PluginsFeature& pluginsForTest() noexcept { return *plugins; }
    ClipPluginPreviewFeature& clipPreviewForTest() noexcept { return *clipPreview; }

    //==============================================================================
    // The export window and its runs: ExportFeature (MainContentExport.cpp)
    void showExport (const juce::String& uid, const juce::String& folder, const std::vector<juce::String>& uids);
    void startExport();
    void collectExport();
    void useTrackSoundInNewExport (const PendingPluginSoundUse& use);
    std::unique_ptr<ExportFeature> makeExport();
    void wireExportWindow();

    ExportFeature& exportForTest() noexcept { return *exporting; }

private:
    void timerCallback() override;

    // Construction steps (MainContent.cpp)
    void startWithOpenLibrary (bool lastRunUnclean);
    void showLibraryProblem();

    // Top bar: TopBarFeature (MainContentLayout.cpp)
    std::unique_ptr<TopBarFeature> makeTopBar();
    void wireTopBarAndAudio();

    // State restore (MainContentRestore.cpp)
    void restoreState();
    void restoreLastProject();

    // Reading and adding folders (MainContentScanQueue.cpp, Import/FolderAddingWiring.cpp)
    std::unique_ptr<ScanFeature> makeScanning();
    std::unique_ptr<FolderAdding> makeFolderAdding();

    // The library list and tree: LibraryFeature (MainContentLibrary.cpp)
    std::unique_ptr<LibraryFeature> makeLibrary();
    void showReadingFolders();
    void offerImportIfEmpty();
    void runAddProjects();

    // Playback: PlaybackFeature and DragOutFeature (MainContentPlaybackFeature.cpp)
    std::unique_ptr<DragOutFeature> makeDragOut();
    std::unique_ptr<PlaybackFeature> makePlayback();
    void collectWaveforms();

    // Usage report, About overlay and update checks: UsageFeature (MainContentUsage.cpp)
    void startUsage();
    std::unique_ptr<UsageFeature> makeUsage (UsageSession::Options options);
    void wireUsageSettings();
    void countUsageFeature (const juce::String& key, int n);
    /** Opens a web address or file with the desktop's opener (Options::launch). */
    bool launchOpener (const juce::String& target);

    // What the list load and the players call of playback and sample choices
    void showMasterPlayback();
    void showLocatePlayback();
    void dropSampleChoiceWork (bool readAgain);
    void searchSampleFoldersAgain();
    void showSampleSearch();
    /** Whether the poll timer must keep running (MainContentLayout.cpp). */
    bool backgroundWorkPending() const;

    // The Music DNA view's callbacks (MainContentDna.cpp)
    void wireDna();

    //==============================================================================
    // Members, in the order they are built. Destruction runs in reverse after the explicit
    // steps of the destructor, so pools and probes go before what they report to.

    // -- scan running
    bool scanRunning = false;

    // -- dragging out: made first in the constructor, gone last (DragOutFeature)
    std::unique_ptr<DragOutFeature> dragOut;

    // -- while the saved view state is restored, callbacks that store view settings stay silent
    bool restoring = false;

    // -- look-up maps of the list load and the master probes
    std::map<juce::String, juce::String> projectPathByUid;
    std::map<juce::String, juce::String> storedMasterByUid;

    // -- file choosers
    std::unique_ptr<juce::FileChooser> saveChooser;

    // -- export: the window and its runs, made before the views and gone after them (ExportFeature)
    std::unique_ptr<ExportFeature> exporting;

    // -- library
    TonvikLibrary& library;

    // -- top-bar controls
    TonvikTabBar tabs;
    InstrumentPicker instrumentPicker;
    TonvikChoice scaleChoice;
    juce::Slider volumeSlider;
    GearButton settingsButton;
    std::unique_ptr<TopBarFeature> topBar;

    // -- the four main views
    LibraryView libraryView;
    FilterStudioView studioView;
    MusicDnaView dnaView;
    PluginOverviewView pluginView;

    // -- the plugin inventory, the Plugins tab and its sheet, with the plugin pools (PluginsFeature)
    std::unique_ptr<PluginsFeature> plugins;
    std::unique_ptr<PluginsFeature> makePlugins();

    // -- Filter studio (StudioFeature, MainContentStudio.cpp); its host goes after it
    class StudioHost;
    std::unique_ptr<StudioFeatureHost> studioHost;
    std::unique_ptr<StudioFeature> filterStudio;
    std::unique_ptr<StudioFeature> makeStudio();

    // -- reading: the queue, made once the views it drives exist (ScanFeature)
    std::unique_ptr<ScanFeature> scanning;

    // -- Music DNA (DnaFeature)
    std::unique_ptr<DnaFeature> musicDna;

    // -- the library list and tree (LibraryFeature)
    std::unique_ptr<LibraryFeature> libraryList;

    // -- settings, audio and MIDI setup
    AppConfig settings;
    AudioSetup audioSetup;
    MidiSetup midiSetup;

    // -- project list
    ProjectListModel projectList;
    ProjectIdsByUid projectIdByUid;

    // -- project page and players
    ProjectViewModel pageModel;
    ClipPlayer clipPlayer;
    SamplePlayer samplePlayer;

    // -- settings window and tooltips (SettingsFeature)
    std::unique_ptr<SettingsFeature> settingsFeature;
    std::unique_ptr<SettingsFeature> makeSettings();

    // -- the open project
    OpenProject openProjectState;
    std::vector<tonvik::TempoChange> openTempoChanges;
    std::optional<tonvik::TempoMap> openTempoMap;
    juce::String lastProjectUid;
    /** Opens projects onto the page and wires its tabs (ProjectPageFeature). */
    std::unique_ptr<ProjectPageFeature> projectPage;
    std::unique_ptr<ProjectPageFeature> makeProjectPage();

    // -- sample choices (SampleChoiceFeature, MainContentSampleChoice.cpp)
    std::unique_ptr<SampleChoiceFeature> sampleChoices;
    std::unique_ptr<SampleChoiceFeature> makeSampleChoices();

    // -- tour (TourFeature) and reading chip; what holds back during the tour reads tourRunning
    bool tourRunning = false;
    std::unique_ptr<TourFeature> tour;
    std::unique_ptr<TourFeature> makeTour();

    // -- adding folders: the drop panel over everything and the drag and drop of folders
    FolderDropOverlay folderDropOverlay;
    std::unique_ptr<FolderAdding> folderAdding;
    ReadingProgressChip readingChip;

    // -- everything that sounds, made before the views are wired and gone after the pools (PlaybackFeature)
    std::unique_ptr<PlaybackFeature> playback;

    // -- managing projects and folders, with the weekly check of the database (ProjectMenusFeature)
    std::unique_ptr<ProjectMenusFeature> projectMenus;
    std::unique_ptr<ProjectMenusFeature> makeProjectMenus();
    /** Posts a job of the user's own data; without a queue the completion hears
        (false, "abgebrochen") at once. */
    void postUserData (WriteQueue::Job job, WriteQueue::Completion completion, bool refreshStatistics);

    // -- usage report and the update checks (UsageFeature, MainContentUsage.cpp)
    std::function<bool (const juce::StringArray&)> launcher;
    std::unique_ptr<UsageFeature> usage;

    // -- the clip plugin preview, over the sample player and the MIDI tab (ClipPluginPreviewFeature)
    std::unique_ptr<ClipPluginPreviewFeature> clipPreview;
    std::unique_ptr<ClipPluginPreviewFeature> makeClipPluginPreview();

    // -- view state of this controller
    int currentTab = 0;

    // -- keyboard commands, made last and gone first
    friend class MainContentCommands;
    std::unique_ptr<MainContentCommands> commands;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MainContent)
};
