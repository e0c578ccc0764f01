#pragma once

#include "App/Import/ImportViews.h"
#include "Library/Places/AppConfig.h"
#include "Library/Samples/SampleChoice.h"
#include "Library/Places/TonvikLibrary.h"
#include "Scan/Walk/ImportProgress.h"
#include "Scan/Walk/ScanProgress.h"
#include "Scan/Walk/SlowFileWatch.h"
#include "UI/Import/ImportDialog.h"
#include "UI/Library/LibraryUpdateBox.h"
#include "UI/Widgets/ReadingProgressChip.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <vector>

/** The one queue of reading requests of the main window: folders added or read again, lists
    of project files, the library update after a program update and the once-per-version
    retry of the stored folders. One scan runs at a time, in request order; the owner's timer
    calls poll() while isReading(), which feeds the import dialog, the reading chip and the
    library update box and, when a scan has ended, records its run and starts the next.

    The queue decides; the rest of the window it reaches through its Host, and the scan
    itself through a ScanMaker, so that both can be stood in for. Message thread only. */
class ScanQueue
{
public:
    /** One running read: a FolderScan in the program. */
    class Scan
    {
    public:
        virtual ~Scan() = default;
        virtual void start() = 0;
        /** A copy taken under the scan's own locks. */
        virtual ScanProgress progress() const = 0;
        /** Ends after the file in hand; returns at once. */
        virtual void cancel() = 0;
        /** Asks the scan to end and waits at most that long; true when it ended. */
        virtual bool waitForEnd (int milliseconds) = 0;
    };

    /** One queued read. */
    struct Request
    {
        /** A folder to walk or one project file or bundle; empty when only `files` are read. */
        juce::File folder;
        bool readUnchanged = false;
        /** Also reads projects the user removed, which puts them back. */
        bool includeRemoved = false;
        /** Index of the request's row in runs(). */
        int run = -1;
        std::vector<juce::File> files;
    };

    /** What a new scan is made of besides its request. */
    struct ScanSetup
    {
        juce::File databaseFile;
        WriteQueue* writeQueue = nullptr;
        std::vector<juce::File> sampleFolders;
        std::vector<SampleChoice> choices;
    };

    using ScanMaker = std::function<std::unique_ptr<Scan> (const Request&, ScanSetup)>;

    /** The parts of the window the queue drives, other than its three views. Every answer has
        a harmless default, so a window without a piece (no settings window, no tour) need
        not say anything about it. */
    class Host
    {
    public:
        virtual ~Host() = default;

        virtual bool libraryOpen() = 0;
        /** Why the library is not open, as the start page says it; empty while it is. */
        virtual juce::String libraryProblem() { return {}; }

        virtual bool tourRunning() { return false; }
        virtual void skipTour() {}
        virtual bool modalOpen() { return juce::Component::getCurrentlyModalComponent() != nullptr; }
        virtual bool libraryBarShowing() { return true; }
        /** A clip or a sample plays. */
        virtual bool somethingPlays() { return false; }
        virtual bool studioVisible() { return false; }
        /** The Filter studio snapshot is stale and no load of it runs. */
        virtual bool studioStaleAndIdle() { return false; }
        virtual bool usageConsentWaiting() { return false; }

        virtual void loadProjects() {}
        virtual void reloadOpenProject() {}
        virtual void rebuildProjectTree() {}
        virtual void markStudioStale() {}
        virtual void loadStudio() {}
        virtual void updateTimer() {}
        virtual void countScanErrors (const ScanProgress&) {}
        virtual void noteChoiceRun (const ScanProgress&) {}
        virtual void endChoiceRunUnread (int /*run*/) {}
        virtual void showSampleChoiceResult (bool /*moreQueued*/) {}
        virtual void maybeAskUsageConsent() {}

        virtual void setPluginsUpdateNote (bool) {}
        virtual bool settingsWindowOpen() { return false; }
        virtual void setTourAvailable (bool) {}
        /** The number of projects a sample search would read (none when unknown). */
        virtual void setSampleSearch (std::optional<int> /*count*/, bool /*canStart*/) {}

        /** Opens the library update box as a call-out at the reading chip. */
        virtual void showLibraryUpdateBox() {}
        virtual void dismissLibraryUpdateBox() {}
        virtual void selectLibraryTab() {}
        /** Makes the import dialog visible and brings it to the front. */
        virtual void showImportDialog() {}
        /** What the library bar's Add projects button does. */
        virtual void openAddProjects() {}
        /** The what's-new sentence of this version; empty when it has none. */
        virtual juce::String whatsNewSentence() { return {}; }
    };

    struct Views
    {
        ImportDialog& dialog;
        ReadingProgressChip& chip;
        LibraryUpdateBox& box;
    };

    /** How long the end of the program waits for a running scan, which was asked to end at
        the close request already: a scan still reading then is left to the process's end, so
        that closing the window never waits for one long file. */
    static constexpr int shutdownWaitMs = 300;

    /** Settings: the calculation stamp the library was last fully updated for, and the
        program version whose folder retry completed. */
    static constexpr const char* libraryUpdatedKey = "library_updated_for";
    static constexpr const char* foldersReadKey = "folders_read_for";

    /** Scans are FolderScans until setScanMaker() says otherwise. */
    ScanQueue (TonvikLibrary& library, AppConfig& config, Host& host, Views views);

    /** Waits for a running scan as at shutdown. */
    ~ScanQueue();

    void setScanMaker (ScanMaker);

    /** The scan the program runs: a FolderScan of the request. */
    static std::unique_ptr<Scan> makeFolderScan (const Request&, ScanSetup);

    //==============================================================================
    // The queue

    /** Queues one read and starts it when nothing runs. An empty title names the run after
        the folder, or "Search now" for a list of files. */
    void startScan (const juce::File& folder, bool readUnchanged, bool includeRemoved, std::vector<juce::File> files,
                    const juce::String& title = {});
    /** Starts the front request when nothing runs. */
    void startNextScan();
    /** The timer's look at the running scan. */
    void poll();
    /** Feeds one snapshot to the views and handles the end of reading. */
    void updateScanStatus (const ScanProgress&);
    /** Records the finished run of the snapshot. */
    void finishScanRun (const ScanProgress&);
    void updateImportDialog (bool showFinished);
    /** Stops reading: the running scan after its file, the queued ones at once. */
    void cancelScan();
    /** The close request: the queued reads are dropped and the running scan is asked to end
        without writing anything more (what the writer holds still finishes or rolls back);
        returns at once. */
    void endForQuit();
    /** Waits for a running scan at most shutdownWaitMs; one that does not end is logged and
        left to the process's end. */
    void stopScanForShutdown();
    /** Reads again the projects whose samples a new search of the sample folders may change. */
    void searchSampleFoldersAgain();
    void showSampleSearch();

    //==============================================================================
    // The library update after a program update

    /** At start: updates the library when its stamp is old. */
    void maybeUpdateLibrary();
    /** Starts (or continues) the update with the projects outdated now. */
    void startLibraryUpdate();
    /** Pauses the update: a queued one at once, a running one after its project. */
    void stopLibraryUpdate();
    void showLibraryUpdateProgress (const ScanProgress&);
    void finishLibraryUpdate (const ScanProgress&);

    /** The reading chip was clicked. */
    void chipClicked();
    /** The box's call-out went out of sight. */
    void libraryUpdateBoxClosed();
    /** The box's Details button. */
    void showUpdateDetails();

    /** The calculations in use with their versions: "name@version" joined by ",". */
    static juce::String calcStamp();

    //==============================================================================
    // Reading the stored folders again once per version

    void maybeReadFoldersForNewVersion();
    void finishFolderRetry (const ScanProgress&);

    /** The folder the running run reads, by full path, with the library tree's progress text:
        "Reading..." until the walk has found a file, then "reading DONE / TOTAL". Empty while
        nothing reads or the run reads a list of files. */
    std::map<juce::String, juce::String> readingFolders() const;

    //==============================================================================
    const std::vector<ImportRunView>& runs() const noexcept { return importRuns; }
    const std::deque<Request>& queued() const noexcept { return scanQueue; }
    bool isReading() const noexcept { return reading; }
    bool scanRunning() const noexcept { return folderScan != nullptr; }
    int currentRunIndex() const noexcept { return currentRun; }
    int libraryUpdateRunIndex() const noexcept { return libraryUpdateRun; }
    bool stopRequested() const noexcept { return scanStopped; }
    /** The running scan is the library update. */
    bool updateRunReading() const noexcept { return folderScan != nullptr && libraryUpdateRun >= 0 && currentRun == libraryUpdateRun; }

    /** The program's version number, as the folder retry stores it. */
    static juce::String versionNumber();

private:
    bool validRun (int index) const noexcept { return index >= 0 && index < (int) importRuns.size(); }
    void reopenDialogIfClosedWhileReading();
    void endReading();
    void recordFolderRead (const juce::File& folder);
    std::optional<ImportDawTiles::Counts> dawCounts();

    TonvikLibrary& library;
    AppConfig& config;
    Host& host;
    Views views;
    ScanMaker makeScan;

    std::unique_ptr<Scan> folderScan;
    std::deque<Request> scanQueue;
    std::vector<ImportRunView> importRuns;
    int currentRun = -1;
    int libraryUpdateRun = -1;
    bool scanStopped = false;
    bool reading = false;
    SlowFileWatch slowFiles;
    ImportViews::ReasonTexts reasonTexts;

    int libraryUpdateTotal = 0;
    /** The run finishScanRun recorded last was the library update. */
    bool finishedUpdateRun = false;

    std::vector<int> folderRetryRuns;
    int folderRetryNew = 0;
    bool folderRetryIncomplete = false;

    JUCE_DECLARE_WEAK_REFERENCEABLE (ScanQueue)
    JUCE_DECLARE_NON_COPYABLE (ScanQueue)
};
