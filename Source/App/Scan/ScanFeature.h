#pragma once

#include "App/Scan/ScanQueue.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <memory>

class LibraryView;
class PluginOverviewView;
class SettingsWindow;
class TonvikTabBar;

/** The window's side of the one reading queue: owns the ScanQueue, answers what it asks of the
    window, and wires the import dialog, the library update box and the reading chip to it.
    Message thread only. */
class ScanFeature final : private ScanQueue::Host
{
public:
    /** The views the queue shows itself in; window gives the library update box its place. */
    struct Views
    {
        juce::Component& window;
        LibraryView& libraryView;
        ReadingProgressChip& readingChip;
        TonvikTabBar& tabs;
        PluginOverviewView& pluginView;
    };

    /** What the queue asks of the rest of the program; every one is set. */
    struct Hooks
    {
        std::function<bool()> tourRunning;
        std::function<void()> skipTour;
        /** A clip or a sample plays or loads. */
        std::function<bool()> somethingPlays;
        std::function<bool()> studioVisible;
        std::function<bool()> studioStaleAndIdle;
        std::function<bool()> usageConsentWaiting;
        std::function<void()> loadProjects;
        std::function<void()> reloadOpenProject;
        std::function<void()> rebuildProjectTree;
        std::function<void()> markStudioStale;
        std::function<void()> loadStudio;
        /** Whether a scan reads, for the controller's own checks. */
        std::function<void (bool)> setScanRunning;
        std::function<void()> updateTimer;
        std::function<void (const ScanProgress&)> countScanErrors;
        std::function<void (const ScanProgress&)> noteChoiceRun;
        std::function<void (int run)> endChoiceRunUnread;
        std::function<void (bool moreQueued)> showSampleChoiceResult;
        std::function<void()> maybeAskUsageConsent;
        /** The open settings window, or null. */
        std::function<SettingsWindow*()> settingsWindow;
        /** The import dialog's folder chooser. */
        std::function<void()> chooseFolder;
        /** The library tree's reading marks follow the queue. */
        std::function<void()> showReadingFolders;
    };

    ScanFeature (TonvikLibrary& library, AppConfig& settings, Views views, Hooks hooks);

    ScanQueue& queue() noexcept { return *scans; }

    /** Connects the import dialog's buttons. */
    void wireScanQueue();
    /** The poll timer's look at the running scan. */
    void updateScanStatus();
    /** See ScanQueue::endForQuit and ScanQueue::stopScanForShutdown. */
    void endForQuit();
    void stopScanForShutdown();
    /** Connects the library update box and the chip, then updates the library when its stamp
        is old. */
    void maybeUpdateLibrary();
    /** Opens the mail program with the report of the failed files of the runs. */
    void mailImportFailures();

private:
    bool libraryOpen() override;
    juce::String libraryProblem() override;
    bool tourRunning() override { return hooks.tourRunning(); }
    void skipTour() override { hooks.skipTour(); }
    bool libraryBarShowing() override;
    bool somethingPlays() override { return hooks.somethingPlays(); }
    bool studioVisible() override { return hooks.studioVisible(); }
    bool studioStaleAndIdle() override { return hooks.studioStaleAndIdle(); }
    bool usageConsentWaiting() override { return hooks.usageConsentWaiting(); }
    void loadProjects() override { hooks.loadProjects(); }
    void reloadOpenProject() override { hooks.reloadOpenProject(); }
    void rebuildProjectTree() override { hooks.rebuildProjectTree(); }
    void markStudioStale() override { hooks.markStudioStale(); }
    void loadStudio() override { hooks.loadStudio(); }
    void updateTimer() override;
    void countScanErrors (const ScanProgress& progress) override { hooks.countScanErrors (progress); }
    void noteChoiceRun (const ScanProgress& progress) override { hooks.noteChoiceRun (progress); }
    void endChoiceRunUnread (int run) override { hooks.endChoiceRunUnread (run); }
    void showSampleChoiceResult (bool moreQueued) override { hooks.showSampleChoiceResult (moreQueued); }
    void maybeAskUsageConsent() override { hooks.maybeAskUsageConsent(); }
    juce::String whatsNewSentence() override;
    void setPluginsUpdateNote (bool on) override;
    bool settingsWindowOpen() override { return hooks.settingsWindow() != nullptr; }
    void setTourAvailable (bool on) override;
    void setSampleSearch (std::optional<int> count, bool canStart) override;
    void showLibraryUpdateBox() override;
    void dismissLibraryUpdateBox() override;
    void selectLibraryTab() override;
    void showImportDialog() override;
    void openAddProjects() override;

    TonvikLibrary& library;
    Views views;
    Hooks hooks;
    std::unique_ptr<ScanQueue> scans;
};
