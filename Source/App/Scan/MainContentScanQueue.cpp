/*
 * Connects the main content to its scan feature and passes scan requests on to it. makeScanning
 * builds the feature with a set of hooks through which it asks about, and acts on, the other
 * features without knowing them. The other methods forward to the feature or its queue, so
 * scanning must be set before they are called.
 */
#include "App/MainContent.h"

#include "App/Project/SampleChoiceFeature.h"
#include "App/Scan/ScanFeature.h"
#include "App/Settings/SettingsFeature.h"
#include "App/FilterStudio/StudioFeature.h"
#include "App/Tour/TourFeature.h"
#include "App/Usage/UsageFeature.h"

std::unique_ptr<ScanFeature> MainContent::makeScanning()
{
    // The hooks capture this and reach members such as tour, usage and sampleChoices only when
    // called. Those members must exist by the first call, and this object must outlive the
    // feature's use of them.
    ScanFeature::Hooks hooks;
    hooks.tourRunning = [this] { return tourRunning; };
    hooks.skipTour = [this] { tour->overlay.skip(); };
    // A sample that is still loading counts as playing too.
    hooks.somethingPlays = [this]
    {
        return clipPlayer.playingClipId() != 0 || samplePlayer.playingKey().isNotEmpty()
            || samplePlayer.loadingKey().isNotEmpty();
    };
    hooks.studioVisible = [this] { return studioView.isVisible(); };
    // Stale alone is not enough: while a load is under way the answer is false.
    hooks.studioStaleAndIdle = [this] { return filterStudio->studio.stale && ! filterStudio->studio.loading; };
    hooks.usageConsentWaiting = [this] { return usage->consentPending(); };
    hooks.loadProjects = [this] { loadProjects(); };
    hooks.reloadOpenProject = [this] { reloadOpenProject(); };
    hooks.rebuildProjectTree = [this] { rebuildProjectTree(); };
    hooks.markStudioStale = [this] { markStudioStale(); };
    hooks.loadStudio = [this] { loadStudio(); };
    hooks.setScanRunning = [this] (bool on) { scanRunning = on; };
    hooks.updateTimer = [this] { updateTimer(); };
    hooks.countScanErrors = [this] (const ScanProgress& progress) { usage->countScanErrors (progress); };
    hooks.noteChoiceRun = [this] (const ScanProgress& progress) { sampleChoices->noteChoiceRun (progress); };
    hooks.endChoiceRunUnread = [this] (int run) { sampleChoices->endChoiceRunUnread (run); };
    // The flag arrives as the refresh parameter, so true has the projects reloaded before the
    // message is put together.
    hooks.showSampleChoiceResult = [this] (bool moreQueued) { sampleChoices->showSampleChoiceResult (moreQueued); };
    hooks.maybeAskUsageConsent = [this] { maybeAskUsageConsent(); };
    hooks.settingsWindow = [this] { return settingsFeature->window(); };
    // Looked up at the time of the call, so onChooseFolder may be set after the feature is built,
    // and nothing happens while it is empty.
    hooks.chooseFolder = [this]
    {
        if (onChooseFolder)
            onChooseFolder();
    };
    hooks.showReadingFolders = [this] { showReadingFolders(); };

    auto feature = std::make_unique<ScanFeature> (
        library, settings, ScanFeature::Views { *this, libraryView, readingChip, tabs, pluginView }, std::move (hooks));
    feature->wireScanQueue();
    return feature;
}

void MainContent::startScan (const juce::File& folder, bool readUnchanged, bool includeRemoved, std::vector<juce::File> files,
                             const juce::String& title)
{
    scanning->queue().startScan (folder, readUnchanged, includeRemoved, std::move (files), title);
}

void MainContent::cancelScan()
{
    scanning->queue().cancelScan();
}

void MainContent::maybeUpdateLibrary()
{
    // Goes through the feature, not straight to the queue, because the feature connects the update
    // box's buttons first.
    scanning->maybeUpdateLibrary();
}

void MainContent::maybeReadFoldersForNewVersion()
{
    scanning->queue().maybeReadFoldersForNewVersion();
}

void MainContent::searchSampleFoldersAgain()
{
    scanning->queue().searchSampleFoldersAgain();
}

void MainContent::showSampleSearch()
{
    scanning->queue().showSampleSearch();
}
