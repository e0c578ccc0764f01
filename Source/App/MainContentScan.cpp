/*
 * Connects the main window to the scan queue in both directions. User actions such as starting,
 * stopping or repeating a scan go from MainContent into scans, while the queue asks for state and
 * reaches the views through ScanHost. wireScanQueue builds both and has to run before startScan,
 * cancelScan, searchSampleFoldersAgain, showSampleSearch and mailImportFailures, which need scans
 * to exist. Progress is driven by polling: updateScanStatus calls poll on the queue, and the queue
 * can have the polling timer started or stopped through the host.
 */
#include "App/MainContent.h"

#include "App/MailLink.h"
#include "App/Studio/StudioFeature.h"
#include "App/Usage/UsageFeature.h"
#include "App/Settings/SettingsFeature.h"
#include "App/Settings/SettingsWindow.h"
#include "App/Tour/TourFeature.h"
#include "App/TonvikLocalisation.h"
#include "Library/Database/TonvikVersion.h"
#include "UI/Import/ImportMail.h"
#include "Usage/LibraryUpdateNews.h"

/** What the scan queue reaches of the window, answered by the controller's own members. */
class MainContent::ScanHost final : public ScanQueue::Host
{
public:
    explicit ScanHost (MainContent& controller) : owner (controller) {}

    bool libraryOpen() override { return owner.library.isOpen(); }
    bool tourRunning() override { return owner.tourRunning; }
    void skipTour() override { owner.tour->overlay.skip(); }
    bool libraryBarShowing() override { return owner.libraryView.libraryBar().isShowing(); }
    // A sample that is still loading counts as playing, since it has been asked for but is not
    // heard yet. A playing clip id of 0 stands for no clip.
    bool somethingPlays() override
    {
        return owner.clipPlayer.playingClipId() != 0 || owner.samplePlayer.playingKey().isNotEmpty()
            || owner.samplePlayer.loadingKey().isNotEmpty();
    }
    bool studioVisible() override { return owner.studioView.isVisible(); }
    bool studioStaleAndIdle() override { return owner.filterStudio->studio.stale && ! owner.filterStudio->studio.loading; }
    bool usageConsentWaiting() override { return owner.usage->consentPending(); }

    void loadProjects() override { owner.loadProjects(); }
    void reloadOpenProject() override { owner.reloadOpenProject(); }
    void rebuildProjectTree() override { owner.rebuildProjectTree(); }
    void markStudioStale() override { owner.markStudioStale(); }
    void loadStudio() override { owner.loadStudio(); }
    void updateTimer() override
    {
        // scanRunning is copied first because MainContent::updateTimer decides from it; with the
        // old value the timer could stop during a scan. scans is assigned only after the queue's
        // constructor has returned, so that constructor must not call this.
        owner.scanRunning = owner.scans->isReading();
        owner.updateTimer();
    }
    void countScanErrors (const ScanProgress& progress) override { owner.countScanErrors (progress); }
    void noteChoiceRun (const ScanProgress& progress) override { owner.noteChoiceRun (progress); }
    void endChoiceRunUnread (int run) override { owner.endChoiceRunUnread (run); }
    void showSampleChoiceResult (bool moreQueued) override { owner.showSampleChoiceResult (moreQueued); }
    void maybeAskUsageConsent() override { owner.maybeAskUsageConsent(); }
    juce::String whatsNewSentence() override { return LibraryUpdateNews::sentence(); }

    void setPluginsUpdateNote (bool on) override { owner.pluginView.setLibraryUpdateRunning (on); }
    bool settingsWindowOpen() override { return owner.settingsFeature->window() != nullptr; }
    void setTourAvailable (bool on) override
    {
        // Refreshed even when no settings window is open, because showSettings later reads
        // scanRunning to decide whether the tour may be started.
        owner.scanRunning = owner.scans->isReading();
        if (owner.settingsFeature->window() != nullptr)
            owner.settingsFeature->window()->setTourAvailable (on);
    }
    void setSampleSearch (std::optional<int> count, bool canStart) override
    {
        // With no window open the result is dropped; showSettings asks for it again through
        // showSampleSearch.
        if (owner.settingsFeature->window() != nullptr)
            owner.settingsFeature->window()->setSampleSearch (count, canStart);
    }

    void showLibraryUpdateBox() override
    {
        // The chip's local bounds start at its own corner, so they are converted to the top-level
        // component's coordinates before they can serve as a position.
        auto* top = owner.getTopLevelComponent();
        owner.libraryView.showLibraryUpdateBox (top->getLocalArea (&owner.readingChip, owner.readingChip.getLocalBounds()));
    }
    void dismissLibraryUpdateBox() override { owner.libraryView.dismissLibraryUpdateBox(); }
    void selectLibraryTab() override { owner.tabs.setSelectedTab (0); }
    void showImportDialog() override
    {
        auto& dialog = owner.libraryView.importDialog();
        dialog.setVisible (true);
        dialog.toFront (true);
    }
    void openAddProjects() override
    {
        // Runs the callback of the library bar itself, if one is set, so this takes the same path
        // as the bar.
        if (auto& addProjects = owner.libraryView.libraryBar().onAddProjects)
            addProjects();
    }

private:
    MainContent& owner;
};

void MainContent::wireScanQueue()
{
    // The host comes first because the queue's constructor takes it by reference.
    scanHost = std::make_unique<ScanHost> (*this);
    scans = std::make_unique<ScanQueue> (library, settings, *scanHost,
                                         ScanQueue::Views { libraryView.importDialog(), readingChip, libraryView.libraryUpdateBox() });

    auto& dialog = libraryView.importDialog();
    // The window owns the chooser; it sets onChooseFolder after building this controller.
    dialog.onChooseFolders = [this]
    {
        if (onChooseFolder)
            onChooseFolder();
    };
    dialog.onStop = [this]
    {
        // One stop action serves both kinds of run: a library update that is being read has its
        // own way to stop, and anything else is cancelled as a scan.
        if (scans->updateRunReading())
            stopLibraryUpdate();
        else
            cancelScan();
    };
    dialog.onOpenEmail = [this] { mailImportFailures(); };
    dialog.onShowUpdate = [this]
    {
        // The dialog is put into its reading state and marked as a library update before the queue
        // updates it, and is raised last.
        auto& shown = libraryView.importDialog();
        shown.setState (ImportDialog::State::Reading);
        shown.setLibraryUpdateRun (true);
        scans->updateImportDialog (false);
        shown.toFront (true);
    };
}

void MainContent::startScan (const juce::File& folder, bool readUnchanged, bool includeRemoved, std::vector<juce::File> files,
                             const juce::String& title)
{
    scans->startScan (folder, readUnchanged, includeRemoved, std::move (files), title);
}

void MainContent::updateScanStatus()
{
    // Without a queue there is nothing to poll, but the display of folders being read is still
    // brought up to date.
    if (scans != nullptr)
        scans->poll();
    showReadingFolders();
}

void MainContent::cancelScan()
{
    scans->cancelScan();
}

void MainContent::stopScanForShutdown()
{
    // Shutdown may come before a queue has been built.
    if (scans != nullptr)
        scans->stopScanForShutdown();
}

void MainContent::searchSampleFoldersAgain()
{
    scans->searchSampleFoldersAgain();
}

void MainContent::showSampleSearch()
{
    scans->showSampleSearch();
}

void MainContent::mailImportFailures()
{
    const auto language = TonvikLocalisation::currentLanguage();
    const auto link = ImportMail::build (scans->runs(), TonvikVersion::full(), juce::SystemStats::getOperatingSystemName(),
                                         language.isNotEmpty() ? language : juce::String ("en"),
                                         juce::File::getSpecialLocation (juce::File::userHomeDirectory).getFullPathName());
    MailLink::open (link.toString (true));
}
