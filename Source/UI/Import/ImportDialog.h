#pragma once

#include "Scan/Walk/ImportProgress.h"
#include "UI/Import/ImportDawTiles.h"
#include "UI/Import/ImportDropArea.h"
#include "UI/Import/ImportPanel.h"
#include "UI/Widgets/TonvikButton.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <optional>
#include <vector>

/** The add-projects dialog: covers the library view with a dimmed backdrop and draws a card in
    its middle, in one of three states. Choose offers the folder chooser, the drop area and
    the supported DAWs; Reading shows the folder being read, the other runs and the live
    status; Result shows the counts, the result per folder, help for failures and every file
    of every run.

    The scan controller feeds it only through the setters and learns the user's wishes through
    the six callbacks; the dialog never reads the library or the scan. Message thread only. */
class ImportDialog : public juce::Component,
                     public juce::TooltipClient,
                     private juce::Timer
{
public:
    enum class State { Choose = 0, Reading = 1, Result = 2 };

    using Clock = std::function<juce::uint32()>;

    /** "Choose folders..." was pressed. */
    std::function<void()> onChooseFolders;
    /** Stop (or Pause) was pressed. */
    std::function<void()> onStop;
    /** Close was pressed or Escape typed. */
    std::function<void()> onClose;
    /** A log row asked to show its file. */
    std::function<void (const juce::File&)> onRevealFile;
    /** "Open email" was pressed. */
    std::function<void()> onOpenEmail;
    /** "Show update" was pressed. */
    std::function<void()> onShowUpdate;

    /** `clock` gives milliseconds (it may wrap around); the panel and the drop area time
        everything with it. Starts in Choose. */
    explicit ImportDialog (Clock clock);
    ~ImportDialog() override;

    void setState (State);
    State getState() const noexcept { return state; }

    /** The Reading state shows the library update: Pause instead of Stop, and the DAW strip
        unless the user asked for the tiles. */
    void setLibraryUpdateRun (bool);

    /** The note about a running library update shown in Choose; empty for none. */
    void setLibraryUpdateNotice (const juce::String&);

    /** Projects per DAW; absent while the library is not open. */
    void setDawCounts (std::optional<ImportDawTiles::Counts>);

    /** The live status of the running scan. */
    void setImportStatus (ImportStatusView);

    /** One run per folder read, in the controller's order, and whether the user asked the
        scan to stop. A new folder being read restarts the time-left estimate. */
    void setRuns (std::vector<ImportRunView>, bool stopRequested);
    const std::vector<ImportRunView>& getRuns() const noexcept { return runs; }

    /** True once after Close was pressed in Reading. */
    bool takeClosedWhileReading();

    /** What Close does: remembers a close while reading, then calls onClose. */
    void close();

    /** A drag over the window, and whether it carries something that is not a folder. */
    void setFolderDragState (bool dragging, bool rejected);

    /** Tooltips are on in the settings: the DAW tiles show their versions. */
    void setVersionTooltips (bool);

    /** The support mail address and file-transfer service named in the failure help. */
    void setHelpContacts (const juce::String& supportAddress, const juce::String& transferService);

    /** Why the library could not be used, in the sentence the start page shows; empty while it
        can. A folder that failed then failed for the library, and the help says so instead of
        blaming the folder. */
    void setLibraryProblem (const juce::String&);

    /** Index of the first run being read, or -1. */
    int activeRunIndex() const;

    //==============================================================================
    /** Where the pieces of the Choose state go at the current size. */
    struct ChooseLayout
    {
        juce::Rectangle<int> card, title, line1, line2, dropArea, heading, note, tiles, chooseButton, closeButton;
        juce::TextLayout line1Layout, line2Layout, noteLayout;
        juce::String noteText;
        /** Line 2 is one ellipsised line and its full text a tooltip. */
        bool line2AsTooltip = false;
        /** Smaller tile rows and halved gaps. */
        bool tight = false;
    };

    struct ReadingLayout
    {
        bool tilesShown = false, strip = false;
        juce::Rectangle<int> tilesBounds;
        /** Only the "Reading NAME (INDEX of TOTAL)" line fits. */
        bool compact = false;
        int rowsShown = 0;
        bool more = false;
        int currentCellHeight = 0;
        int height = 0;
    };

    struct ResultLayout
    {
        /** 0 no help, 1 full help box, 2 headline-only box, 3 no room: the mail button moves
            to the button row. */
        int helpMode = 0;
        int helpHeight = 0;
        int singleRowHeight = 0;
        int rowsShown = 0;
        bool more = false;
        int summaryHeight = 0;
    };

    ChooseLayout computeChooseLayout() const;
    ReadingLayout computeReadingLayout() const;
    ResultLayout computeResultLayout() const;

    juce::String titleText() const;
    juce::String message() const;
    /** "In your library" when some DAW has projects, else "Supported DAWs". */
    juce::String listHeading() const;
    /** A run state's word; out of range gives "Done". */
    static juce::String stateWord (int runState);
    /** One run's result line in the per-folder list. */
    static juce::String folderSummary (const ImportRunView&);
    /** The translation key of that line, in UTF-8. */
    static const char* const folderSummaryKey;
    /** "Reading NAME (INDEX of TOTAL)" for the run being read; empty when none. */
    juce::String compactReadingLine() const;

    int failedFileCount() const;
    bool hasFolderFailure() const;
    /** A folder failed while the library could not be used. */
    bool failedForTheLibrary() const;
    juce::String helpHeadline() const;
    juce::String helpBody() const;
    int fullHelpHeight() const;
    juce::Rectangle<int> helpBounds() const;

    /** The Copy button's width: wide enough for "Copied" with its tick, so the caption
        change never moves the buttons. */
    int copyWidth() const;

    /** Puts the visible log rows on the clipboard and shows "Copied" for 2 s. */
    void copyLog();

    juce::String tooltipAt (juce::Point<int>) const;
    juce::String getTooltip() override;

    ImportPanel& getPanel() noexcept { return importPanel; }
    ImportDawTiles& getTiles() noexcept { return dawTiles; }
    ImportDropArea& getDropArea() noexcept { return dropArea; }
    TonvikButton& getChooseButton() noexcept { return chooseButton; }
    TonvikButton& getStopButton() noexcept { return stopButton; }
    TonvikButton& getCloseButton() noexcept { return closeButton; }
    TonvikButton& getCopyButton() noexcept { return copyButton; }
    TonvikButton& getEmailButton() noexcept { return emailButton; }
    TonvikButton& getShowUpdateButton() noexcept { return showUpdateButton; }
    TonvikButton& getShowDawsButton() noexcept { return showDawsButton; }
    /** Where the DAW strip goes; empty without one. */
    juce::Rectangle<int> getStripBounds() const noexcept { return stripBounds; }

    bool keyPressed (const juce::KeyPress&) override;
    void visibilityChanged() override;
    void resized() override;
    void paint (juce::Graphics&) override;

private:
    /** The card and content frame of Reading and Result. */
    struct Frame
    {
        juce::Rectangle<int> card;
        int contentLeft = 0, contentWidth = 0, contentHeight = 0, header = 0, contentTop = 0;
        juce::Rectangle<int> buttonRow;
    };

    Frame frame() const;
    void timerCallback() override;
    void resetCopyButton();
    void showResultList();
    int removedSum() const;
    juce::TextLayout helpLayout (int width) const;
    juce::Rectangle<int> helpMailBounds (juce::Rectangle<int> help) const;

    void paintChoose (juce::Graphics&, const ChooseLayout&) const;
    void paintReading (juce::Graphics&) const;
    void paintStrip (juce::Graphics&) const;
    void paintRunRow (juce::Graphics&, const ImportRunView&, juce::Rectangle<int>) const;
    void paintResult (juce::Graphics&) const;
    void paintHelp (juce::Graphics&, const ResultLayout&) const;

    State state = State::Choose;
    ImportPanel importPanel;
    ImportDawTiles dawTiles;
    ImportDropArea dropArea;
    std::vector<ImportRunView> runs;
    bool stopRequested = false;
    bool closedWhileReading = false;
    bool versionTooltips = true;
    juce::String libraryUpdateNotice;
    bool libraryUpdateRun = false;
    bool showDaws = false;
    juce::Rectangle<int> stripBounds;
    TonvikButton showDawsButton;
    TonvikButton showUpdateButton;
    juce::File currentFolder;
    TonvikButton chooseButton;
    TonvikButton stopButton;
    TonvikButton closeButton;
    TonvikButton copyButton;
    TonvikButton emailButton;
    juce::String libraryProblem;
    juce::String supportAddress, transferService;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ImportDialog)
};
