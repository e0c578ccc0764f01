#include "App/Tour/TourFeature.h"

#include "App/Tour/TourDemo.h"
#include "Audio/Players/ClipPlayer.h"
#include "Audio/Players/SamplePlayer.h"
#include "Library/Places/AppConfig.h"
#include "Library/Places/TonvikLibrary.h"
#include "UI/Library/LibraryView.h"
#include "UI/Plugins/PluginOverviewView.h"
#include "UI/FilterStudio/FilterStudioView.h"
#include "UI/Widgets/TonvikTabBar.h"

// The guided tour: eleven steps over the main screens, filled with made-up projects and clips
// that live only in the views, and the user's own screens given back when it ends.

namespace
{
// Kept on the Filter studio view: whether the user had closed its dock before the tour did.
const juce::Identifier dockClosedBeforeTour { "tourDockClosedBefore" };
} // namespace

TourFeature::TourFeature (TonvikLibrary& libraryToUse, AppConfig& settingsToUse, bool& running, juce::Component& hostToUse,
                          TonvikTabBar& tabBar, juce::Component& gear, LibraryView& library, FilterStudioView& studio,
                          MusicDnaView& dna, PluginOverviewView& plugins, ClipPlayer& clips, SamplePlayer& samples,
                          Hooks hooksToUse)
    : library (libraryToUse),
      settings (settingsToUse),
      tourRunning (running),
      host (hostToUse),
      tabs (tabBar),
      settingsButton (gear),
      libraryView (library),
      studioView (studio),
      dnaView (dna),
      pluginView (plugins),
      clipPlayer (clips),
      samplePlayer (samples),
      hooks (std::move (hooksToUse))
{
}

void TourFeature::maybeStartFirstTour()
{
    if (library.isOpen() && settings.readText ("tour_seen") != "1" && ! hooks.scanRunning())
        startTour();
}

void TourFeature::startTour()
{
    hooks.stopArrangement();
    if (tourRunning || hooks.scanRunning() || ! library.isOpen())
        return;

    auto& page = libraryView.projectDetail();
    tourSaved.mainTab = tabs.selectedTab();
    tourSaved.pageShowing = page.isVisible();
    tourSaved.pageTab = (int) page.kindAt (page.tabBar().selectedTab());
    tourSaved.filterOpen = studioView.isFilterOpen();
    tourSaved.removedShowing = hooks.showingRemoved();
    studioView.getProperties().set (dockClosedBeforeTour, studioView.isDockClosedByUser());

    clipPlayer.stop();
    samplePlayer.stop();
    hooks.clearStudioPlayback();
    studioView.setPlayback (0, std::nullopt, std::nullopt);
    tourRunning = true;
    hooks.markStudioStale();
    libraryView.importDialog().setVisible (false);
    hooks.showTourNote (true);

    overlay.onFinished = [this] (bool) { finishTour(); };
    host.resized();
    overlay.start (tourSteps());
    host.repaint();
}

void TourFeature::finishTour()
{
    tourRunning = false;
    hooks.showTourNote (false);
    host.resized();
    if (library.isOpen())
        settings.writeText ("tour_seen", "1");

    // The demo clips go; a studio load fills the views again once it is shown.
    hooks.forgetLoadedProject();
    hooks.markStudioStale();
    studioView.setResults ({}, {}, {});
    studioView.setMenus ({}, {});
    studioView.setMoreMenus ({});
    studioView.setTypeMenu ({});
    // A clip reopens a dock the tour closed, and the empty record after it shows none.
    if (studioView.isDockClosedByUser() && ! studioView.getProperties()[dockClosedBeforeTour])
        studioView.setDock (TourDemo::dock());
    studioView.setDock ({});
    studioView.tileGrid().setSelected (0);
    // The demo plugins go; the Music DNA demo goes with the stale mark, which loads it anew.
    hooks.showPluginState();
    studioView.setStudioMode (hooks.studioMode());
    studioView.setFilterOpen (tourSaved.filterOpen);

    const bool listed = hooks.loadProjects();
    if (tourSaved.removedShowing)
        hooks.showRemovedProjects();

    if (const auto uid = hooks.openProjectUid(); tourSaved.pageShowing && uid.isNotEmpty())
    {
        hooks.loadProjectInto (uid);
        libraryView.projectDetail().selectTab ((ProjectTabKind) tourSaved.pageTab);
    }
    else
    {
        libraryView.showDetail (false);
    }

    tabs.setSelectedTab (tourSaved.mainTab);
    if (tourSaved.mainTab != 0)
        hooks.showTab (tourSaved.mainTab);

    if (listed)
        hooks.offerImportIfEmpty();
    hooks.askPendingUsageConsent();
    host.repaint();
}
