#pragma once

#include "FilterStudio/StudioMode.h"
#include "UI/Widgets/Overlays/TourOverlay.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <vector>

class AppConfig;
class ClipPlayer;
class FilterStudioView;
class LibraryView;
class MusicDnaView;
class PluginOverviewView;
class SamplePlayer;
class TonvikLibrary;
class TonvikTabBar;

/** The guided tour: eleven steps over the main screens, filled with made-up projects and clips
    that live only in the views, and the user's own screens given back when it ends. Message
    thread only. */
class TourFeature
{
public:
    /** What the tour asks of the rest of the program. */
    struct Hooks
    {
        std::function<void()> stopArrangement;
        /** A scan run is marked as running. */
        std::function<bool()> scanRunning;
        std::function<bool()> showingRemoved;
        /** The Filter studio's playback mark is cleared. */
        std::function<void()> clearStudioPlayback;
        std::function<void()> markStudioStale;
        /** The drop panel says that folders are added once the tour has ended. */
        std::function<void (bool on)> showTourNote;
        std::function<void (int index)> showTab;
        /** The Filter studio's own mode, to give back when the tour ends. */
        std::function<StudioMode()> studioMode;
        /** The Plugins tab's own state goes back into its view. */
        std::function<void()> showPluginState;
        /** The page's project is read again the next time it is shown. */
        std::function<void()> forgetLoadedProject;
        /** The uid of the project on the page; empty when none is open. */
        std::function<juce::String()> openProjectUid;
        std::function<bool()> loadProjects;
        std::function<void()> showRemovedProjects;
        std::function<void (const juce::String& uid)> loadProjectInto;
        std::function<void()> offerImportIfEmpty;
        /** The usage question that waited for the tour is asked. */
        std::function<void()> askPendingUsageConsent;
    };

    /** running: the controller's flag, which every feature that holds back during the tour
        reads. host shows the overlay above the main views and gives the steps their areas. */
    TourFeature (TonvikLibrary& library, AppConfig& settings, bool& running, juce::Component& host, TonvikTabBar& tabs,
                 juce::Component& settingsButton, LibraryView& libraryView, FilterStudioView& studioView,
                 MusicDnaView& dnaView, PluginOverviewView& pluginView, ClipPlayer& clipPlayer,
                 SamplePlayer& samplePlayer, Hooks hooks);

    /** The first start of an open library shows the tour unless it was seen. */
    void maybeStartFirstTour();
    /** The guided tour over the main screens; nothing while a scan runs, the library is closed
        or the tour already runs. */
    void startTour();

    /** Over everything, hidden while no tour runs. */
    TourOverlay overlay;

private:
    std::vector<TourOverlay::Step> tourSteps();
    void showTourProjects();
    void showTourPluginProjects();
    void showTourProjectPage();
    void showTourStudio (bool withDock);
    /** The overlay's end, completed or skipped alike. */
    void finishTour();

    TonvikLibrary& library;
    AppConfig& settings;
    bool& tourRunning;
    juce::Component& host;
    TonvikTabBar& tabs;
    juce::Component& settingsButton;
    LibraryView& libraryView;
    FilterStudioView& studioView;
    MusicDnaView& dnaView;
    PluginOverviewView& pluginView;
    ClipPlayer& clipPlayer;
    SamplePlayer& samplePlayer;
    Hooks hooks;

    /** The screens as the tour found them, given back when it ends. */
    struct TourSavedView
    {
        int mainTab = 0;
        bool pageShowing = false;
        /** A ProjectTabKind. */
        int pageTab = 0;
        bool filterOpen = true;
        bool removedShowing = false;
    } tourSaved;

    JUCE_DECLARE_NON_COPYABLE (TourFeature)
};
