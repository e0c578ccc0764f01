/*
 * Builds the main window's content, starts it on an open library or shows why there is none, and
 * takes it down again. The constructor makes the feature objects first, then joins views, players
 * and features through callbacks, then loads the projects. Those callbacks capture this object and
 * reach the features through its members when they fire, so the order of building and teardown
 * matters. Shutdown has three layers: stopBackgroundWork asks without waiting, finishForQuit calls
 * it and then ends what writes, and the destructor calls that and then stops the readers and
 * pools.
 */
#include "App/MainContent.h"

#include "App/FilterStudio/StudioFeature.h"
#include "App/Export/ExportFeature.h"
#include "App/MusicDna/DnaFeature.h"
#include "App/Project/ProjectMenusFeature.h"
#include "App/Project/ProjectPageFeature.h"
#include "App/Project/SampleChoiceFeature.h"
#include "App/FileOpening.h"
#include "App/Import/FolderAdding.h"
#include "App/Library/LibraryFeature.h"
#include "App/Plugins/ClipPluginPreviewFeature.h"
#include "App/MainContentCommands.h"
#include "App/Plugins/PluginsFeature.h"
#include "App/Playback/DragOutFeature.h"
#include "App/Playback/PlaybackFeature.h"
#include "App/Settings/SettingsFeature.h"
#include "App/Tour/TourFeature.h"
#include "App/Scan/ScanFeature.h"
#include "App/TopBar/TopBarFeature.h"
#include "App/Usage/UsageFeature.h"
#include "App/Project/SampleChoiceLookup.h"
#include "Library/Web/TonvikWeb.h"
#include "ViewModel/ShownNumber.h"

namespace
{
AudioSetup::DeviceTypes deviceTypesFrom (const MainContent::Options& options)
{
    return options.audioDeviceTypes ? options.audioDeviceTypes() : AudioSetup::DeviceTypes {};
}

MillisecondClock clockFrom (const MainContent::Options& options)
{
    if (options.clock)
        return options.clock;
    // This counter is an unsigned 32-bit value that wraps to 0 after about 49.7 days, so a reading
    // is good for differences, not as a date.
    return [] { return juce::Time::getMillisecondCounter(); };
}
} // namespace

MainContent::MainContent (TonvikLibrary& libraryToUse, bool lastRunUnclean)
    : MainContent (libraryToUse, lastRunUnclean, Options())
{
}

// Members initialise in the order the header declares them: settings before the audio and MIDI
// setups that take it, and those before the players. makeUsage already runs here, before the body
// has made any feature, so it must not call into one. launch and usage are moved out of options;
// the body reads pluginChildProgram, which stays intact.
MainContent::MainContent (TonvikLibrary& libraryToUse, bool lastRunUnclean, Options options)
    : library (libraryToUse),
      tabs ({ TRANS ("Project library"), TRANS ("Filter studio"), TRANS ("Music DNA"), TRANS ("Plugins") },
            TRANS ("Main views"), TonvikTabBar::Style::Folder),
      scaleChoice (TRANS ("UI Scale")),
      settings (libraryToUse),
      audioSetup (settings, deviceTypesFrom (options)),
      midiSetup (settings, options.midiPorts != nullptr ? *options.midiPorts : MidiPorts::system()),
      clipPlayer (&audioSetup, midiSetup, clockFrom (options)),
      samplePlayer (audioSetup),
      launcher (std::move (options.launch)),
      usage (makeUsage (std::move (options.usage)))
{
    setOpaque (true);
    // The features exist before any wiring can call into them; the export window reads the
    // plugins' scan.
    libraryList = makeLibrary();
    plugins = makePlugins();
    plugins->scanChildProgram = options.pluginChildProgram;
    clipPreview = makeClipPluginPreview();
    projectMenus = makeProjectMenus();
    projectPage = makeProjectPage();
    settingsFeature = makeSettings();
    tour = makeTour();
    exporting = makeExport();
    exporting->instrumentChildProgram = options.pluginChildProgram;
    musicDna = makeDna();
    filterStudio = makeStudio();
    sampleChoices = makeSampleChoices();
    dragOut = makeDragOut();
    playback = makePlayback();

    topBar = makeTopBar();
    wireTopBarAndAudio();
    scanning = makeScanning();

    // Added hidden: the showTab call below decides which view appears first.
    addChildComponent (libraryView);
    addChildComponent (studioView);
    addChildComponent (dnaView);
    addChildComponent (pluginView);

    // Above the main views.
    addChildComponent (tour->overlay);
    wireExportWindow();
    folderAdding = makeFolderAdding();

    restoreState();

    // Set after restoreState, so a tab selected while restoring does not reach showTab through
    // this callback; the direct call below shows the selected tab once.
    tabs.onTabChanged = [this] (int index) { showTab (index); };
    tabs.onSelectedTabClicked = [this] (int index)
    {
        // A click on the library tab while it is already selected leads back to all projects; the
        // other tabs ignore such a click.
        if (index == 0)
            libraryList->showAllProjects();
    };
    tabs.onTabClicked = [this] (int index)
    {
        // Counted on the click and not in showTab, so a start that restores the Music DNA tab adds
        // nothing here.
        if (index == 2)
            countUsageFeature ("music_dna.opened", 1);
    };
    wireDna();
    showTab (tabs.selectedTab());

    libraryList->wireSearchMemory();
    filterStudio->wireStudio();
    libraryList->wireNavigation();
    projectPage->wireProjectPage();
    playback->wireTablePreview();
    libraryList->wirePluginFilter();
    playback->wireInstrumentPads();
    auto& table = libraryView.projectTable();
    table.prepareMasterRow = [this] (ProjectRowView& row) { return playback->preparePlayable (row, nullptr); };
    table.masterWorkOpen = [this] { return playback->hasOpenMasterWork(); };
    table.onVersionsToggled = [this] (std::int64_t groupId, bool open) { libraryList->setVersionGroupOpen (groupId, open); };
    libraryView.projectDetail().onMasterRefresh = [this] { return playback->refreshOpenMaster(); };
    plugins->wirePluginOverview();
    plugins->wirePluginSound();
    clipPreview->wireClipPluginPreview();
    playback->wireScenePlayback();
    projectMenus->wireProjectMenus();
    sampleChoices->wireSampleChoices();
    samplePlayer.onChange = [this] { playback->samplePlaybackChanged(); };
    playback->wireArrangementPlayback();

    if (library.isOpen())
        startWithOpenLibrary (lastRunUnclean);
    else
        showLibraryProblem();

    startUsage();
    commands = std::make_unique<MainContentCommands> (*this, settings);

    // Comes last because setSize calls resized() at once, which by then finds every feature and
    // view in place.
    setSize (1100, 700);
}

void MainContent::showLibraryProblem()
{
    auto& start = libraryView.startView();
    // The cases run from the most specific to the most general: missing disk space with its
    // amount, then a folder problem the user can mend, then the plain problem text. A folder
    // problem caused by the disk refusing falls through to the last case.
    if (const auto needed = library.backupBytesNeeded(); needed >= 1)
    {
        start.setStatus (TRANS ("Tonvik needs about SIZE of free disk space to update your library safely. Please free "
                                "up space and start Tonvik again.")
                             .replace ("SIZE", ShownNumber::size (needed)),
                         {});
    }
    else if (library.dataFolderProblem().isNotEmpty() && ! library.dataFolderDiskRefuses())
    {
        start.setStatus (library.problemText(),
                         TRANS ("Please check that this folder can be created and written to, or create it yourself, "
                                "then start Tonvik again. A security program may be blocking it."));
    }
    else
    {
        start.setStatus (library.problemText(), TRANS ("Details are in the log."));
    }
    libraryView.showTable (false);
}

void MainContent::startWithOpenLibrary (bool lastRunUnclean)
{
    TonvikWeb::use (TonvikWeb::read (settings));
    libraryView.importDialog().setHelpContacts (TonvikWeb::feedbackAddress(), TonvikWeb::transferService());
    libraryList->navigation().currentFolder = settings.lastFolder();

    auto started = juce::Time::getMillisecondCounterHiRes();
    // The import offer depends on a load that succeeded, so a failed read is not mistaken for an
    // empty library.
    if (loadProjects())
        offerImportIfEmpty();
    juce::Logger::writeToLog ("Start | project list | ms "
                              + juce::String (juce::roundToInt (juce::Time::getMillisecondCounterHiRes() - started))
                              + " | " + juce::String (projectList.size()) + " projects");

    // The same variable is restarted, so this log line leaves out the list load. Times are rounded
    // to whole milliseconds: 12.6 is logged as 13.
    started = juce::Time::getMillisecondCounterHiRes();
    restoreLastProject();
    juce::Logger::writeToLog ("Start | last project | ms "
                              + juce::String (juce::roundToInt (juce::Time::getMillisecondCounterHiRes() - started)));

    projectMenus->startIntegrityProbe (lastRunUnclean);

    // Skipped while a load is already running, so the studio is not read twice, and held back
    // during the tour.
    if (filterStudio->studio.stale && ! filterStudio->studio.loading && ! tourRunning)
        loadStudio();
}

MainContent::~MainContent()
{
    finishForQuit();
    // The readers go next: the integrity probe and the loaders of the Filter studio and of
    // Music DNA end their threads.
    projectMenus->stop();
    filterStudio->stop();
    musicDna->stop();

    // The pools go with the members, last declared first: their jobs are asked to stop and
    // awaited up to 5 s each before any model, player or view is destroyed.
    libraryList->stop();
    // Without an argument this waits for the jobs; stopBackgroundWork has already passed 0 to ask
    // them to stop.
    plugins->stopPools();

    // The arrangement player and the waveform probes go before the players they report to.
    playback->stop();
    // The onChange lambda goes through playback, which is declared after samplePlayer and so
    // destroyed before it. A late callback from the player would otherwise reach a feature that is
    // gone.
    samplePlayer.onChange = nullptr;
    samplePlayer.onTick = nullptr;
    clipPlayer.onChange = nullptr;
    clipPlayer.onTick = nullptr;
}

void MainContent::stopBackgroundWork()
{
    // The poll would start the next queued read and feed results to views nobody sees.
    stopTimer();
    if (scanning != nullptr)
        scanning->endForQuit();
    stopClipPluginPreview();
    clipPlayer.stop();
    samplePlayer.stop();
    playback->stopForQuit();
    libraryList->stop (0);
    plugins->stopPools (0);
}

// Asks everything to stop before ending the writers one by one, so they can wind down while the
// first is being ended. The destructor runs it again after a quit that already did, so each step
// must bear a second call.
void MainContent::finishForQuit()
{
    stopBackgroundWork();

    // Everything that writes, or could still call back into this object or its members,
    // stops first.
    usage->stop();
    settingsFeature->stop();
    exporting->shutdown();
    dropSampleChoiceWork (false);
    if (scanning != nullptr)
        scanning->stopScanForShutdown();
    // Its renders stop, and its files go, while the drag-out state it asks about still exists.
    dragOut->stop();
    plugins->stop();
}

// The numbers follow the order of the tab titles in the constructor, so a reordered tab needs both
// changed. Index 0 and anything out of range, such as -1 or 4, give the library view, so there is
// always a component to return.
juce::Component& MainContent::mainView (int index)
{
    switch (index)
    {
        case 1: return studioView;
        case 2: return dnaView;
        case 3: return pluginView;
        default: return libraryView;
    }
}

// commands is still null while the constructor runs. Returning false leaves the key unused, and
// the framework offers it to the parent component.
bool MainContent::keyPressed (const juce::KeyPress& key)
{
    return commands != nullptr && commands->keyPressed (key);
}

void MainContent::paintOverChildren (juce::Graphics&) {}
