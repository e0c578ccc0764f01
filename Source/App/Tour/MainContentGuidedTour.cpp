/*
 * Connects the guided tour to the main window: makeTour() fills the hooks with lambdas over this
 * object and hands them to TourFeature with references to the views and players, and the two start
 * methods forward to `tour`. Hooks and references reach back into this object, so the feature must
 * not outlive it. Both start methods dereference `tour` unchecked, so it has to be set first.
 */
#include "App/MainContent.h"
#include "App/Playback/PlaybackFeature.h"

#include "App/Library/LibraryFeature.h"
#include "App/Plugins/PluginsFeature.h"
#include "App/FilterStudio/StudioFeature.h"
#include "App/Tour/TourFeature.h"
#include "App/Usage/UsageFeature.h"

std::unique_ptr<TourFeature> MainContent::makeTour()
{
    TourFeature::Hooks hooks;
    hooks.stopArrangement = [this] { playback->stopArrangement(); };
    hooks.scanRunning = [this] { return scanRunning; };
    hooks.showingRemoved = [this] { return libraryList->isShowingRemoved(); };
    hooks.clearStudioPlayback = [this] { filterStudio->studio.playing = false; };
    hooks.markStudioStale = [this] { markStudioStale(); };
    hooks.showTourNote = [this] (bool on) { folderDropOverlay.setTourNote (on); };
    hooks.showTab = [this] (int index) { showTab (index); };
    hooks.studioMode = [this] { return filterStudio->studio.mode; };
    hooks.showPluginState = [this] { pluginView.setState (plugins->overviewState()); };
    // Clears only the loaded mark; the uid stays, so finishTour() can still load the user's own
    // project again.
    hooks.forgetLoadedProject = [this] { openProjectState.loaded = false; };
    hooks.openProjectUid = [this] { return openProjectState.uid; };
    hooks.loadProjects = [this] { return loadProjects(); };
    hooks.showRemovedProjects = [this] { showRemovedProjects(); };
    hooks.loadProjectInto = [this] (const juce::String& uid) { loadProjectInto (uid); };
    hooks.offerImportIfEmpty = [this] { offerImportIfEmpty(); };
    // finishTour() calls this at each end of the tour, so the question comes up only while consent
    // is pending.
    hooks.askPendingUsageConsent = [this]
    {
        if (usage->consentPending())
            maybeAskUsageConsent();
    };
    return std::make_unique<TourFeature> (library, settings, tourRunning, *this, tabs, settingsButton, libraryView, studioView,
                                          dnaView, pluginView, clipPlayer, samplePlayer, std::move (hooks));
}

void MainContent::maybeStartFirstTour()
{
    tour->maybeStartFirstTour();
}

void MainContent::startTour()
{
    tour->startTour();
}
